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
              is paused for 10 s; the X server's share alongside; and the
              window thread's and the game thread's shares apart;
  latency     from a steering key pressed with XTest while the figure stands
              still to the X server's first report (DAMAGE) that the window's
              picture changed where the figure stands, 50 presses a run
              (bench/probe/x11_probe.cpp, built as knuspolin-x11-probe);
  pacing      the intervals between the picture's updates, as the X server
              reports them, while the figure runs straight for 5 s.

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
PROBE = "knuspolin-x11-probe"  # set from --probe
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


def thread_cpu_ns(pid):
    """CPU time of the window thread (the process's first) and of the game
    thread (the busiest other thread with the process's own name; Qt names
    its own threads), from the scheduler, in ns."""
    window = game = None
    try:
        with open(f"/proc/{pid}/comm") as f:
            name = f.read()
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                ran_ns = int(f.read().split()[0])
            if int(task) == pid:
                window = ran_ns
                continue
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                if f.read() == name and (game is None or ran_ns > game):
                    game = ran_ns
    except (FileNotFoundError, ProcessLookupError):
        return None
    return window, game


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


def run(cmd, env, check=True, timeout=120):
    """A command's output; a command that hangs (xdotool waiting for a
    window the manager will not activate) is given up after the timeout."""
    try:
        return subprocess.run(cmd, env=env, check=check, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return subprocess.CompletedProcess(cmd, 1, "", "")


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
        return self.search("--name", name)

    def windows_of_class(self, name):
        return self.search("--class", name)

    def windows_of_process(self, pid):
        return self.search("--pid", str(pid))

    def search(self, *how):
        """The visible windows xdotool finds that the window manager
        manages: a window's own X windows inside it (the game's client area
        has one) carry its name and process too, but are no window of their
        own."""
        out = run(["xdotool", "search", "--onlyvisible", *how], self.env, check=False).stdout
        return [w for w in out.split() if w and self.managed(w)]

    def managed(self, window):
        out = run(["xprop", "-id", window, "WM_STATE"], self.env, check=False).stdout
        return "window state" in out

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


def percentile(values, fraction):
    """The value below which that fraction of the values lie (nearest rank)."""
    ordered = sorted(values)
    if not ordered:
        return None
    return ordered[min(len(ordered) - 1, max(0, int(round(fraction * len(ordered) + 0.5)) - 1))]


def probe_json(display, args):
    out = run([PROBE] + args, display.env, check=False).stdout.strip().splitlines()
    try:
        return json.loads(out[-1]) if out else None
    except json.JSONDecodeError:
        return None


def measure_feel(display, window, answer, presses, pacing_s):
    """Key-to-picture latency over `presses` turns of the figure, and the
    picture's pacing over `pacing_s` s of it running straight (in stretches:
    the ghosts of level 1 catch a figure running to and fro every few
    seconds). The probe stops when the figure is caught; answer() then closes
    whatever box or dialog is open (a game over) and gives the window the
    focus again, and the probe goes on from where the figure stands."""
    latencies, intervals, without_move, to_start_play = [], [], 0, 0
    end = time.monotonic() + 10 * presses
    while (len(latencies) < presses or sum(intervals) < 1e3 * pacing_s) and time.monotonic() < end:
        answer()
        # A stretch shorter than a second would end before it holds an interval.
        pacing_left = max(1.0, pacing_s - sum(intervals) / 1e3) if sum(intervals) < 1e3 * pacing_s else 0.0
        result = probe_json(display, ["run", window, "--presses", str(max(1, presses - len(latencies))),
                                      "--seconds", f"{pacing_left:.3f}", "--max-seconds", "60"])
        if not result:
            continue
        latencies += result["latency_ms"]
        intervals += result["interval_ms"]
        without_move += result["presses_without_a_move"]
        to_start_play += result["presses_to_start_play"]
    feel = {"latency_ms": latencies, "presses_without_a_move": without_move, "presses_to_start_play": to_start_play,
            "pacing_interval_ms": intervals}
    feel.update(feel_summary(latencies, intervals))
    return feel


def feel_summary(latencies, intervals):
    """Median and 95th percentile of the latencies; median and 95th
    percentile of the intervals, and the share of them longer than 1.5 times
    their median."""
    interval_median = statistics.median(intervals) if intervals else None
    return {
        "latency_median_ms": statistics.median(latencies) if latencies else None,
        "latency_p95_ms": percentile(latencies, 0.95),
        "pacing_median_ms": interval_median,
        "pacing_p95_ms": percentile(intervals, 0.95),
        "pacing_long_pct": 100 * sum(1 for i in intervals if i > 1.5 * interval_median) / len(intervals)
        if intervals else None,
    }


def close_with(display, boxes_open, key, window):
    """Answers each box or dialog that boxes_open() lists with the key, the
    newest first, then gives the main window the focus."""
    for _ in range(10):
        boxes = boxes_open()
        if not boxes:
            break
        run(["xdotool", "windowactivate", "--sync", boxes[-1]], display.env, check=False, timeout=5)
        display.key(key)
        time.sleep(0.3)
    run(["xdotool", "windowactivate", "--sync", window], display.env, check=False, timeout=5)


def answer_game(display, pid, window):
    """Closes the game's boxes and dialogs with Return, starts a new game if
    one has ended (Space), and gives the window the focus."""
    def others():
        return [w for w in display.windows_of_process(pid) if w != window]

    for _ in range(3):
        close_with(display, others, "Return", window)
        display.key("space")
        time.sleep(0.3)
        if not others():
            return


def measure_game(game, display, env, play_s, pause_s, presses=0, pacing_s=5):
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
        return len(display.windows_of_process(p.pid)) > 1

    def share(seconds, keys):
        """CPU share over the seconds in which no dialog of the game was open;
        a dialog (the name and table after a game over, a password, the
        notice of a new game) is answered with Return and its seconds are
        left out."""
        game_ns, server_ns, counted, skipped = 0, 0, 0, 0
        moving_ns, moving = 0, 0
        moving_window_ns, moving_game_thread_ns = 0, 0
        game_s0 = cpu_ticks(p.pid)
        start = time.monotonic()
        for i in range(int(seconds)):
            before_game, before_server = cpu_ns(p.pid), cpu_ns(display.xvfb.pid)
            before_wakeups = game_thread_wakeups(p.pid)
            before_threads = thread_cpu_ns(p.pid)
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
            threads = thread_cpu_ns(p.pid)
            if wakeups is not None and before_wakeups is not None and (wakeups - before_wakeups) / elapsed >= 90:
                moving_ns += second_ns
                moving += 1
                if threads and before_threads and None not in threads + before_threads:
                    moving_window_ns += (threads[0] - before_threads[0]) / elapsed
                    moving_game_thread_ns += (threads[1] - before_threads[1]) / elapsed
        total = time.monotonic() - start
        return {
            "cpu_pct": 100 * game_ns / 1e9 / counted if counted else None,
            "cpu_pct_ticking_throughout": 100 * moving_ns / 1e9 / moving if moving else None,
            "window_thread_cpu_pct_ticking_throughout": 100 * moving_window_ns / 1e9 / moving if moving else None,
            "game_thread_cpu_pct_ticking_throughout": 100 * moving_game_thread_ns / 1e9 / moving if moving else None,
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
    if presses > 0:
        result["feel"] = measure_game_feel(game, display, env, presses, pacing_s)
    return result


def measure_game_feel(game, display, env, presses, pacing_s):
    """The game's latency and pacing, in a start of its own. The ghosts play
    at intelligence 1 meanwhile, so that they catch a figure running to and
    fro less often (each catch ends a stretch of the measurement); what the
    ghosts choose costs nothing measurable, and the settings are put back."""
    settings = os.path.join(env["XDG_CONFIG_HOME"], "Tarvold", "Knuspolin.conf")
    with open(settings) as f:
        kept = f.read()
    with open(settings, "w") as f:
        f.write("\n".join("Intelligenz=1" if line.startswith("Intelligenz=") else line
                          for line in kept.split("\n")))
    p = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: display.windows("^Knuspolin$"), 10)
        close_boxes(display, "Level 1")
        return measure_feel(display, window[0], lambda: answer_game(display, p.pid, window[0]), presses, pacing_s)
    finally:
        stop(p)
        with open(settings, "w") as f:
            f.write(kept)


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


def answer_kapman(display, window):
    """Closes kapman's dialogs (the highscore table after a game over) with
    Escape, gives its window the focus and presses an arrow key, which
    starts play from its start screen ("Press any arrow key to start"): that
    screen blinks, so the probe never sees a figure standing still on it."""
    close_with(display, lambda: [w for w in display.windows_of_class("kapman") if w != window], "Escape", window)
    display.key("Left")
    time.sleep(0.3)


# The probe finds the figure by its yellow: kapman's Retro theme draws it so
# (its default theme, Mummies' Crypt, a cowboy). The CPU figures are taken in
# the default theme, latency and pacing in this one.
KAPMAN_FEEL_THEME = "[General]\nTheme=themes/retro.desktop\n"


def measure_kapman_feel(display, env, size, presses, pacing_s):
    """kapman's latency and pacing, as the game's, with the Retro theme."""
    p = subprocess.Popen([shutil.which("kapman") or "/usr/games/kapman"], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: display.windows_of_class("kapman"), 20)
        time.sleep(3)
        run(["xdotool", "windowsize", "--sync", window[0], str(size[0]), str(size[1])], display.env, check=False)
        run(["xdotool", "windowactivate", "--sync", window[0]], display.env, check=False)
        time.sleep(1.0)
        display.key("Left")  # any arrow key starts the game
        time.sleep(0.5)
        return measure_feel(display, window[0], lambda: answer_kapman(display, window[0]), presses, pacing_s)
    finally:
        stop(p)


def measure_kapman_all(runs, play_s, pause_s, first_display, presses, pacing_s):
    """kapman at 900 x 600 and 1920 x 1080, N runs each, with a session bus
    of its own (KDE applications need one)."""
    report = {}
    for label, screen, size in (("900x600", (1200, 900), (900, 600)), ("1920x1080", (2560, 1440), (1920, 1080))):
        home = tempfile.mkdtemp(prefix="kapman-measure-")
        display = Display(first_display + len(report), *screen)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=display.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            address = bus.stdout.readline().strip()
            env = dict(display.env, DBUS_SESSION_BUS_ADDRESS=address, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home)
            # The first start writes kapman's own settings; the measured ones are later starts.
            measure_kapman(display, env, size, 1, 1)
            each = [measure_kapman(display, env, size, play_s, pause_s) for _ in range(runs)]
            feels = []
            if presses > 0:
                with open(os.path.join(home, "config", "kapmanrc"), "a") as f:
                    f.write("\n" + KAPMAN_FEEL_THEME)
                feels = [measure_kapman_feel(display, env, size, presses, pacing_s) for _ in range(runs)]
                for r, feel in zip(each, feels):
                    r["feel"] = feel
        finally:
            stop(bus, 5)
            display.close()
            shutil.rmtree(home, ignore_errors=True)
        report[label] = {
            "median": dict({key: median([r[key] for r in each])
                            for key in ("window_ms", "first_paint_ms", "rss_mib_5s", "idle_cpu_pct", "playing_cpu_pct",
                                        "paused_cpu_pct")}, **feel_medians(each)),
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
        "playing_window_thread_cpu_pct_ticking_throughout": each("playing", "window_thread_cpu_pct_ticking_throughout"),
        "playing_game_thread_cpu_pct_ticking_throughout": each("playing", "game_thread_cpu_pct_ticking_throughout"),
        "playing_server_cpu_pct": each("playing", "server_cpu_pct"),
        "playing_cpu_pct_ticks_all_seconds": each("playing", "cpu_pct_ticks_all_seconds"),
        "playing_seconds_with_a_dialog": sum(r["playing"]["seconds_with_a_dialog"] for r in runs),
        "paused_cpu_pct": each("paused", "cpu_pct"),
        "paused_server_cpu_pct": each("paused", "server_cpu_pct"),
        **feel_medians(runs),
    }


def feel_medians(runs):
    """The medians over the runs of each run's latency and pacing figures."""
    feels = [r["feel"] for r in runs if r.get("feel")]
    if not feels:
        return {}
    return {key: median([f[key] for f in feels]) for key in feel_summary([], [])}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--play", type=float, default=20)
    parser.add_argument("--pause", type=float, default=10)
    parser.add_argument("--out", default=None)
    parser.add_argument("--kapman", action="store_true", help="measure KDE's kapman the same way, side by side")
    parser.add_argument("--sizes", default="900x450,1800x900", help="client areas to measure the game at")
    parser.add_argument("--presses", type=int, default=50, help="timed key presses a run; 0: no latency or pacing")
    parser.add_argument("--pacing", type=float, default=5, help="seconds of the figure running straight")
    parser.add_argument("--probe", default=None, help="knuspolin-x11-probe (default: bench/ of the game's build)")
    parser.add_argument("--display", type=int, default=90, help="the first of the X display numbers to use")
    args = parser.parse_args()
    global PROBE
    PROBE = args.probe or os.path.join(os.path.dirname(os.path.abspath(args.game)), "bench", "knuspolin-x11-probe")
    if args.presses > 0 and not os.access(PROBE, os.X_OK):
        print(f"{PROBE} is missing (libx11-dev, libxdamage-dev, libxtst-dev): no latency or pacing", file=sys.stderr)
        args.presses = 0

    # The game sizes its client area to three quarters of the screen's width.
    all_screens = {"900x450": (1200, 900), "1800x900": (2400, 1350)}
    screens = {label: all_screens[label] for label in args.sizes.split(",") if label}
    report = {"date": time.strftime("%Y-%m-%d"), "game": os.path.abspath(args.game), "runs": args.runs}
    for index, (label, (width, height)) in enumerate(screens.items()):
        home = tempfile.mkdtemp(prefix="knuspolin-measure-")
        env_base = {"XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_RUNTIME_DIR": home}
        display = Display(args.display + index, width, height)
        try:
            env = dict(display.env, **env_base)
            first_start(args.game, display, env)
            runs = [measure_game(args.game, display, env, args.play, args.pause, args.presses, args.pacing)
                    for _ in range(args.runs)]
        finally:
            display.close()
            shutil.rmtree(home, ignore_errors=True)
        report[label] = {"median": summarise(runs), "runs": runs}
        print(label, json.dumps(report[label]["median"]), flush=True)
    if args.kapman:
        report["kapman"] = measure_kapman_all(args.runs, args.play, args.pause, args.display + 5, args.presses,
                                              args.pacing)
    text = json.dumps(report, indent=2)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text + "\n")
    print(text)


if __name__ == "__main__":
    sys.exit(main())
