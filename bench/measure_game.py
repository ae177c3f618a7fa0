#!/usr/bin/env python3
"""Measures the real game under Xvfb with a window manager, with the
operating system's own figures (/proc/<pid>/stat, status, task/*/schedstat):

  start-up    process creation to the first frame of level 1 painted and
              received by the X server (the game prints that moment on the
              monotonic clock when KNUSPOLIN_FIRST_FRAME_STAMP is set), and
              to the window being mapped (polled with xwininfo), on a second
              start with the settings present;
  memory      resident set (VmRSS) 5 s after the start;
  CPU         share of one core while level 1 is played at Speed 0 for 20 s
              with a steering key every second (xdotool), and while the game
              is paused for 10 s; the X server's share alongside.

Each figure is the median of N runs. Run through bench/measure_game.sh.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
STEER_KEYS = ["Left", "Up", "Right", "Down", "Left", "Down", "Right", "Up"]


def cpu_ns(pid):
    """CPU time of all the process's threads, from the scheduler, in ns."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
    except FileNotFoundError:
        return None
    return total


def game_thread_wakeups(pid):
    """How often the game thread has run: the third figure of schedstat, of
    the thread that carries the main thread's name (Qt names its own).
    The game thread wakes about 100 times a second while it ticks at Speed 0
    and 20 times while the game is paused."""
    try:
        with open(f"/proc/{pid}/comm") as f:
            name = f.read()
        best = None
        for task in os.listdir(f"/proc/{pid}/task"):
            if int(task) == pid:
                continue
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read() != name:
                    continue
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                ran_ns, _, slices = (int(v) for v in f.read().split())
            if best is None or ran_ns > best[0]:
                best = (ran_ns, slices)
        return best[1] if best else None
    except (FileNotFoundError, ProcessLookupError):
        return None


def cpu_ticks(pid):
    """utime + stime of the process (ended threads included), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def stop(process, wait_s=10):
    """Ends a process this script started: asked first, killed if it will not go."""
    process.terminate()
    try:
        process.wait(wait_s)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def run(cmd, env, check=True):
    return subprocess.run(cmd, env=env, check=check, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


class Display:
    """Xvfb with openbox on a display of its own."""

    def __init__(self, number, width, height):
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("QT_QPA_PLATFORMTHEME", None)
        self.xvfb = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if run(["xdpyinfo"], self.env, check=False).returncode == 0:
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("Xvfb did not start")
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in run(["xprop", "-root"], self.env, check=False).stdout:
                break
            time.sleep(0.05)
        time.sleep(0.5)

    def close(self):
        for p in (self.wm, self.xvfb):
            stop(p, 5)

    def windows(self, name):
        out = run(["xdotool", "search", "--onlyvisible", "--name", name], self.env, check=False).stdout
        return [w for w in out.split() if w]

    def windows_of_class(self, name):
        out = run(["xdotool", "search", "--onlyvisible", "--class", name], self.env, check=False).stdout
        return [w for w in out.split() if w]

    def key(self, key):
        run(["xdotool", "key", key], self.env, check=False)

    def client_size(self, window):
        """The game window's geometry as the X server has it."""
        out = run(["xwininfo", "-id", window], self.env, check=False).stdout
        size = {}
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("Width:"):
                size["w"] = int(line.split()[1])
            if line.startswith("Height:"):
                size["h"] = int(line.split()[1])
        return size


def painted(display, window):
    """Whether the window shows more than a plain background: a sample of
    its pixels, taken with xwd, has more than a few colours."""
    out = subprocess.run(["xwd", "-id", window, "-silent"], env=display.env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    if len(out) < 100:
        return False
    header = int.from_bytes(out[0:4], "big")
    colours = int.from_bytes(out[76:80], "big")
    pixels = out[header + colours * 12:]
    return len({pixels[i:i + 4] for i in range(0, len(pixels) - 4, 4 * 61)}) > 8


def wait_for(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.005)
    return None


def close_boxes(display, title, timeout=10):
    """Closes message boxes with that title by Return until none is left."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        boxes = display.windows(title)
        if not boxes:
            return
        run(["xdotool", "windowactivate", "--sync", boxes[0]], display.env, check=False)
        display.key("Return")
        time.sleep(0.2)


def first_start(game, display, env):
    """The first start: its notices answered, then closed. Leaves the settings."""
    p = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + 30
    while time.monotonic() < end and not display.windows("Level 1"):
        for title in ("Knuspolin Update", "FEHLER", "Hinweis", "Farben", "Herzlich willkommen"):
            for w in display.windows(title):
                run(["xdotool", "windowactivate", "--sync", w], display.env, check=False)
                display.key("Return")
        time.sleep(0.2)
    close_boxes(display, "Level 1")
    stop(p)


def measure_game(game, display, env, play_s, pause_s):
    """One start of the game: start-up, memory at 5 s, CPU playing and paused."""
    result = {}
    t0 = time.monotonic_ns()
    p = subprocess.Popen([game], env=dict(env, KNUSPOLIN_FIRST_FRAME_STAMP="1"), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    window = wait_for(lambda: display.windows("^Knuspolin$"), 10)
    result["window_ms"] = (time.monotonic_ns() - t0) / 1e6 if window else None
    first = wait_for(lambda: painted(display, window[0]), 10) if window else None
    result["first_paint_polled_ms"] = (time.monotonic_ns() - t0) / 1e6 if first else None
    line = p.stderr.readline()
    while line and not line.startswith("first-frame-ns"):
        line = p.stderr.readline()
    result["first_frame_ms"] = (int(line.split()[1]) - t0) / 1e6 if line else None
    # stderr is drained from here on so that the game never blocks on it.
    drain = subprocess.Popen(["cat"], stdin=p.stderr, stdout=subprocess.DEVNULL)
    time.sleep(max(0.0, 5.0 - (time.monotonic_ns() - t0) / 1e9))
    result["rss_mib_5s"] = rss_kib(p.pid) / 1024
    if window:
        result["window"] = display.client_size(window[0])

    close_boxes(display, "Level 1")
    run(["xdotool", "windowactivate", "--sync", window[0]], display.env, check=False)
    display.key("Left")
    time.sleep(0.5)

    def dialog_open():
        # Besides the game's own window: a box or dialog of the game.
        out = run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid)], display.env, check=False).stdout
        return len(out.split()) > 1

    def share(seconds, keys):
        """CPU share over the seconds in which no dialog of the game was open;
        a dialog (the name and table after a game over, a password, the
        notice of a new game) is answered with Return and its seconds are
        left out."""
        game_ns, server_ns, counted, skipped = 0, 0, 0, 0
        moving_ns, moving = 0, 0
        game_s0 = cpu_ticks(p.pid)
        start = time.monotonic()
        for i in range(int(seconds)):
            before_game, before_server = cpu_ns(p.pid), cpu_ns(display.xvfb.pid)
            before_wakeups = game_thread_wakeups(p.pid)
            t = time.monotonic()
            busy = dialog_open()
            if busy:
                display.key("Return")
            elif keys:
                # Space starts a new game once one has ended, and does nothing
                # in play; so the seconds counted are seconds of play (some of
                # them partly spent waiting for a key after the figure was caught).
                display.key("space")
                display.key(STEER_KEYS[i % len(STEER_KEYS)])
            time.sleep(max(0.0, start + i + 1 - time.monotonic()))
            busy = busy or dialog_open()
            if busy:
                skipped += 1
                continue
            elapsed = time.monotonic() - t
            second_ns = (cpu_ns(p.pid) - before_game) / elapsed
            game_ns += second_ns
            server_ns += (cpu_ns(display.xvfb.pid) - before_server) / elapsed
            counted += 1
            # A second in which the game ticked throughout: not one in which
            # the figure, caught, waited for the next steering key.
            wakeups = game_thread_wakeups(p.pid)
            if wakeups is not None and before_wakeups is not None and (wakeups - before_wakeups) / elapsed >= 90:
                moving_ns += second_ns
                moving += 1
        total = time.monotonic() - start
        return {
            "cpu_pct": 100 * game_ns / 1e9 / counted if counted else None,
            "cpu_pct_ticking_throughout": 100 * moving_ns / 1e9 / moving if moving else None,
            "seconds_ticking_throughout": moving,
            "server_cpu_pct": 100 * server_ns / 1e9 / counted if counted else None,
            "cpu_pct_ticks_all_seconds": 100 * (cpu_ticks(p.pid) - game_s0) / total,
            "seconds_counted": counted,
            "seconds_with_a_dialog": skipped,
        }

    result["playing"] = share(play_s, True)
    # Whatever the last second left open is closed, and the game started
    # again, before it is paused.
    for _ in range(10):
        if not dialog_open():
            break
        display.key("Return")
        time.sleep(0.3)
    display.key("Left")
    time.sleep(0.5)
    display.key("Pause")
    time.sleep(0.3)
    result["paused"] = share(pause_s, False)
    stop(p)
    drain.wait(5)
    return result


def measure_kapman(display, env, size, play_s, pause_s):
    """KDE's kapman on the same display: to its window, to its first painted
    frame (polled with xwd), resident memory at 5 s, CPU idle before a game,
    playing with a steering key every second, paused."""
    result = {}
    t0 = time.monotonic_ns()
    p = subprocess.Popen([shutil.which("kapman") or "/usr/games/kapman"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for(lambda: display.windows_of_class("kapman"), 20)
    result["window_ms"] = (time.monotonic_ns() - t0) / 1e6 if window else None
    first = wait_for(lambda: painted(display, window[0]), 20) if window else None
    result["first_paint_ms"] = (time.monotonic_ns() - t0) / 1e6 if first else None
    time.sleep(max(0.0, 5.0 - (time.monotonic_ns() - t0) / 1e9))
    result["rss_mib_5s"] = rss_kib(p.pid) / 1024
    run(["xdotool", "windowsize", "--sync", window[0], str(size[0]), str(size[1])], display.env, check=False)
    run(["xdotool", "windowactivate", "--sync", window[0]], display.env, check=False)
    time.sleep(1.0)
    result["window"] = display.client_size(window[0])

    def share(seconds, press):
        before, start = cpu_ns(p.pid), time.monotonic()
        for i in range(int(seconds)):
            if press:
                display.key(STEER_KEYS[i % len(STEER_KEYS)])
            time.sleep(max(0.0, start + i + 1 - time.monotonic()))
        return 100 * (cpu_ns(p.pid) - before) / 1e9 / (time.monotonic() - start)

    result["idle_cpu_pct"] = share(pause_s, False)
    display.key("Left")  # any key starts the game
    time.sleep(0.5)
    result["playing_cpu_pct"] = share(play_s, True)
    display.key("p")
    time.sleep(0.3)
    result["paused_cpu_pct"] = share(pause_s, False)
    stop(p)
    return result


def measure_kapman_all(runs, play_s, pause_s):
    """kapman at 900 x 600 and 1920 x 1080, N runs each, with a session bus
    of its own (KDE applications need one)."""
    report = {}
    for label, screen, size in (("900x600", (1200, 900), (900, 600)), ("1920x1080", (2560, 1440), (1920, 1080))):
        home = tempfile.mkdtemp(prefix="kapman-measure-")
        display = Display(80 + len(report), *screen)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=display.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            address = bus.stdout.readline().strip()
            env = dict(display.env, DBUS_SESSION_BUS_ADDRESS=address, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home)
            # The first start writes kapman's own settings; the measured ones are later starts.
            measure_kapman(display, env, size, 1, 1)
            each = [measure_kapman(display, env, size, play_s, pause_s) for _ in range(runs)]
        finally:
            stop(bus, 5)
            display.close()
            shutil.rmtree(home, ignore_errors=True)
        report[label] = {
            "median": {key: median([r[key] for r in each])
                       for key in ("window_ms", "first_paint_ms", "rss_mib_5s", "idle_cpu_pct", "playing_cpu_pct",
                                   "paused_cpu_pct")},
            "runs": each,
        }
        print("kapman", label, json.dumps(report[label]["median"]), flush=True)
    return report


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def summarise(runs):
    def each(part, key):
        return median([r[part][key] for r in runs])

    return {
        "window_ms": median([r["window_ms"] for r in runs]),
        "first_frame_ms": median([r["first_frame_ms"] for r in runs]),
        "first_paint_polled_ms": median([r["first_paint_polled_ms"] for r in runs]),
        "rss_mib_5s": median([r["rss_mib_5s"] for r in runs]),
        "playing_cpu_pct": each("playing", "cpu_pct"),
        "playing_cpu_pct_ticking_throughout": each("playing", "cpu_pct_ticking_throughout"),
        "playing_server_cpu_pct": each("playing", "server_cpu_pct"),
        "playing_cpu_pct_ticks_all_seconds": each("playing", "cpu_pct_ticks_all_seconds"),
        "playing_seconds_with_a_dialog": sum(r["playing"]["seconds_with_a_dialog"] for r in runs),
        "paused_cpu_pct": each("paused", "cpu_pct"),
        "paused_server_cpu_pct": each("paused", "server_cpu_pct"),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--play", type=float, default=20)
    parser.add_argument("--pause", type=float, default=10)
    parser.add_argument("--out", default=None)
    parser.add_argument("--kapman", action="store_true", help="measure KDE's kapman the same way, side by side")
    parser.add_argument("--sizes", default="900x450,1800x900", help="client areas to measure the game at")
    args = parser.parse_args()

    # The game sizes its client area to three quarters of the screen's width.
    all_screens = {"900x450": (1200, 900), "1800x900": (2400, 1350)}
    screens = {label: all_screens[label] for label in args.sizes.split(",") if label}
    report = {"date": time.strftime("%Y-%m-%d"), "game": os.path.abspath(args.game), "runs": args.runs}
    for label, (width, height) in screens.items():
        home = tempfile.mkdtemp(prefix="knuspolin-measure-")
        env_base = {"XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_RUNTIME_DIR": home}
        display = Display(90 + len(report) % 10, width, height)
        try:
            env = dict(display.env, **env_base)
            first_start(args.game, display, env)
            runs = [measure_game(args.game, display, env, args.play, args.pause) for _ in range(args.runs)]
        finally:
            display.close()
            shutil.rmtree(home, ignore_errors=True)
        report[label] = {"median": summarise(runs), "runs": runs}
        print(label, json.dumps(report[label]["median"]), flush=True)
    if args.kapman:
        report["kapman"] = measure_kapman_all(args.runs, args.play, args.pause)
    text = json.dumps(report, indent=2)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n")
    print(text)


if __name__ == "__main__":
    sys.exit(main())
