// knuspolin-x11-probe: what a player sees of a game's window, in the X
// server's own terms. Key presses are made with XTest; the moments the
// window's picture changes are the server's Damage reports, read as they
// arrive (no screenshot is polled for timing). The figure is found once
// before a press by its colour in one picture of the window; it is yellow in
// both games this is used on.
//
//   knuspolin-x11-probe run      WINDOW [--presses N] [--seconds S] [--max-seconds S] [--keys L,R,U,D]
//   knuspolin-x11-probe snapshot WINDOW FILE.ppm
//   knuspolin-x11-probe patches  WINDOW           (the yellow patches, for a check by hand)
//   knuspolin-x11-probe changes  WINDOW --seconds S
//
// run: waits until the figure stands still (nothing changes where it stands
// while the rest of the picture goes on changing), sets it running with a
// key that moves it, and then turns it round every quarter second, so that
// it runs straight to and fro. Each turn is one timed press: from the key to
// the X server's first report of a change where the figure is after which
// the picture shows it going the other way. The intervals between the
// picture's updates (bursts of reports) over the first S seconds are the
// pacing, as far as the figure ran in them: an interval counts when the
// update it began with moved the figure. It stops after N timed presses
// and S seconds, or when the game stops changing or the figure is gone (a
// catch, a box), and prints one JSON line: every latency and interval in ms.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kKeyHeldMs = 30;     // how long a pressed key is held down
constexpr int kMinPatchPixels = 48;   // fewer are a speck, not a figure
constexpr int kMinFigurePx = 10;      // the figure is at least this wide and high,
constexpr int kWindowPerFigure = 80;  // and at least a window's width over this (a large pill is less)
constexpr int kWhiteEyePixels = 4;    // this many white pixels in a patch: a ghost's eyes

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    int cx4 = 0, cy4 = 0;                // a patch's centre of mass, in quarter pixels
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool meets(int x, int y, int w, int h) const { return x < x1 && x + w > x0 && y < y1 && y + h > y0; }
    bool operator==(const Box&) const = default;
    Box grown(int by) const { return Box{x0 - by, y0 - by, x1 + by, y1 + by, cx4, cy4}; }
};

// The figure's yellow, shaded: strong red and green, little blue, red and
// green close (an orange has much less green).
bool figurePixel(unsigned long pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r >= 200 && g >= 150 && b <= 110 && r - g <= 70;
}

class Probe {
public:
    Probe(Display* display, Window window) : display_(display), window_(window) {
        int errorBase = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &errorBase)) fail("no DAMAGE extension");
        int major = 0, minor = 0;
        if (!XTestQueryExtension(display_, &errorBase, &errorBase, &major, &minor)) fail("no XTEST extension");
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        XSync(display_, False);
    }
    ~Probe() {
        releaseDue();
        XDamageDestroy(display_, damage_);
        XSync(display_, False);
    }

    [[noreturn]] static void fail(const char* why) {
        std::fprintf(stderr, "knuspolin-x11-probe: %s\n", why);
        std::exit(1);
    }

    // The yellow things in the window now, each the bounding box of one
    // connected patch of figure-coloured pixels: the figure, and in some
    // games a ghost or the large pills as well. In the whole window every
    // other pixel is sampled; in a part of it (around the figure) every one.
    std::vector<Box> yellowPatches(std::optional<Box> part = std::nullopt) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window_, &attributes)) fail("the window is gone");
        Box area{0, 0, attributes.width, attributes.height};
        const int step = part ? 1 : 2;
        if (part) {
            area = Box{std::max(0, part->x0), std::max(0, part->y0), std::min(attributes.width, part->x1),
                       std::min(attributes.height, part->y1)};
            if (area.empty()) return {};
        }
        XImage* image = XGetImage(display_, window_, area.x0, area.y0, static_cast<unsigned>(area.x1 - area.x0),
                                  static_cast<unsigned>(area.y1 - area.y0), AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        const int w = (area.x1 - area.x0) / step, h = (area.y1 - area.y0) / step;
        std::vector<int> label(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (figurePixel(XGetPixel(image, step * x, step * y))) label[static_cast<std::size_t>(y) * w + x] = -1;
        std::vector<Box> patches;
        std::vector<int> stack;
        for (int start = 0; start < w * h; ++start) {
            if (label[start] != -1) continue;
            Box box{w, h, 0, 0};
            int cells = 0;
            long sumX = 0, sumY = 0;
            stack.assign(1, start);
            label[start] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int x = at % w, y = at / w;
                ++cells;
                sumX += x;
                sumY += y;
                box = Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || label[ny * w + nx] != -1) continue;
                    label[ny * w + nx] = 1;
                    stack.push_back(ny * w + nx);
                }
            }
            if (cells * step * step < kMinPatchPixels) continue;
            const Box found{step * box.x0, step * box.y0, step * box.x1, step * box.y1};
            if (!figureShaped(found, attributes.width / kWindowPerFigure) || hasWhite(image, found)) continue;
            patches.push_back(Box{area.x0 + found.x0, area.y0 + found.y0, area.x0 + found.x1, area.y0 + found.y1,
                                  static_cast<int>(4L * area.x0 + 4L * step * sumX / cells),
                                  static_cast<int>(4L * area.y0 + 4L * step * sumY / cells)});
        }
        XDestroyImage(image);
        return patches;
    }

    // Round, about as wide as high, and not a speck.
    static bool figureShaped(const Box& b, int minPx) {
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        minPx = std::max(minPx, kMinFigurePx);
        return w >= minPx && h >= minPx && 3 * w <= 5 * h && 3 * h <= 5 * w;
    }

    // A yellow ghost has white eyes; the figure's eye is dark.
    static bool hasWhite(XImage* image, const Box& b) {
        int white = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                if ((XGetPixel(image, x, y) & 0xE0E0E0) == 0xE0E0E0) ++white;
        return white >= kWhiteEyePixels;
    }

    struct Change {
        double atMs;
        int x, y, w, h;
    };

    // The next Damage report, or none before the deadline.
    std::optional<Change> nextChange(double deadlineMs) {
        for (;;) {
            releaseDue(true);
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != damageEvent_ + XDamageNotify) continue;
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                return Change{nowMs(), notify.area.x, notify.area.y, notify.area.width, notify.area.height};
            }
            const double left = deadlineMs - nowMs();
            if (left <= 0) return std::nullopt;
            const double wait = held_ != 0 ? std::min(left, std::max(0.0, releaseAt_ - nowMs())) : left;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(wait) + 1);
        }
    }

    bool pending() { return XPending(display_) > 0; }

    void drainChanges() {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // A key held down for a moment, as a finger does: some games look for
    // a key that is down when their timer next fires. The release is sent
    // while the probe waits for changes, so that their times stay exact.
    void press(KeyCode key) {
        releaseDue();
        XTestFakeKeyEvent(display_, key, True, CurrentTime);
        XFlush(display_);
        held_ = key;
        releaseAt_ = nowMs() + kKeyHeldMs;
    }

    void releaseDue(bool onlyWhenDue = false) {
        if (held_ == 0 || (onlyWhenDue && nowMs() < releaseAt_)) return;
        XTestFakeKeyEvent(display_, held_, False, CurrentTime);
        XFlush(display_);
        held_ = 0;
    }

    KeyCode keyCode(const std::string& name) {
        const KeySym sym = XStringToKeysym(name.c_str());
        if (sym == NoSymbol) fail("unknown key name");
        return XKeysymToKeycode(display_, sym);
    }

    bool writeSnapshot(const char* path) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window_, &attributes)) return false;
        XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        FILE* out = std::fopen(path, "wb");
        if (out == nullptr) {
            XDestroyImage(image);
            return false;
        }
        std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                              static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, out);
            }
        }
        XDestroyImage(image);
        return std::fclose(out) == 0;
    }

private:
    Display* display_;
    Window window_;
    KeyCode held_ = 0;
    double releaseAt_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
};

constexpr double kStillMs = 150;     // no change where the figure stands for this long: it stands still
constexpr double kReactionMs = 500;  // a press without a change there by then did not move it
constexpr double kMovedOffMs = 120;  // when to look whether the figure has left its place
constexpr double kBurstGapMs = 3;    // reports closer than this belong to one update of the picture
constexpr double kReversalMs = 250;  // while running, the figure turns round this often
constexpr double kGoneMs = 1000;     // no change, or no figure, for this long: the run has stopped
constexpr int kIdleLooksBeforeGivingUp = 6;

struct Options {
    int presses = 50;
    double maxSeconds = 240;
    double seconds = 5;
    std::vector<std::string> keys{"Left", "Right", "Up", "Down"};
};

// The key that moves the figure back the way it came.
int oppositeOf(int key) { return key ^ 1; }

int distance(const Box& a, const Box& b) { return std::abs(a.x0 - b.x0) + std::abs(a.y0 - b.y0); }

// Which yellow patch is the figure: the one that stood still on its own
// while the rest of the picture went on (ghosts move, large pills turn), and
// from then on the patch nearest to where it was last seen.
class FigureTracker {
public:
    enum class Look { Still, Moving, GameIdle };

    explicit FigureTracker(Probe& probe) : probe_(probe) {}

    // Watches for kStillMs. Still: the figure stood still all that time, and
    // something else changed (the game runs). GameIdle: nothing changed at all
    // (the game waits for a key, or a sequence holds the picture).
    Look look() {
        probe_.drainChanges();
        const std::vector<Box> before = probe_.yellowPatches();
        std::vector<Probe::Change> changes;
        const double until = nowMs() + kStillMs;
        while (auto change = probe_.nextChange(until)) changes.push_back(*change);
        const std::vector<Box> after = probe_.yellowPatches();
        if (!figure_ && after.size() == 1) figure_ = after.front();
        if (changes.empty()) return Look::GameIdle;
        auto untouched = [&](const Box& patch) {
            const Box place = patch.grown(2);
            for (const Probe::Change& c : changes)
                if (place.meets(c.x, c.y, c.w, c.h)) return false;
            return std::find(before.begin(), before.end(), patch) != before.end();
        };
        if (figure_) {
            const std::optional<Box> now = nearest(after);
            figure_ = now;
            return now && untouched(*now) ? Look::Still : Look::Moving;
        }
        std::vector<Box> still;
        for (const Box& patch : after)
            if (untouched(patch)) still.push_back(patch);
        if (still.size() != 1) return Look::Moving;
        figure_ = still.front();
        return Look::Still;
    }

    bool found() const { return figure_.has_value(); }
    const Box& figure() const { return *figure_; }

    // After a press: whether the figure has left its place.
    bool movedOff(const Box& from) {
        figure_ = nearest(probe_.yellowPatches());
        return figure_ && !(*figure_ == from);
    }

private:
    // The patch nearest to the figure's last place, if it is near enough to
    // be the figure having moved on; otherwise the figure is lost.
    std::optional<Box> nearest(const std::vector<Box>& patches) const {
        const int reach = 3 * std::max(figure_->x1 - figure_->x0, figure_->y1 - figure_->y0);
        std::optional<Box> best;
        for (const Box& patch : patches)
            if (distance(patch, *figure_) <= reach && (!best || distance(patch, *figure_) < distance(*best, *figure_)))
                best = patch;
        return best;
    }

    Probe& probe_;
    std::optional<Box> figure_;
};

// One press at the figure standing still: the time to the first change
// where it stands, if it then moved off.
std::optional<double> timedPress(Probe& probe, FigureTracker& tracker, KeyCode key) {
    const Box figure = tracker.figure();
    const Box place = figure.grown(2);
    const double pressed = nowMs();
    probe.press(key);
    std::optional<double> reacted;
    while (auto change = probe.nextChange(pressed + kReactionMs)) {
        if (place.meets(change->x, change->y, change->w, change->h)) {
            reacted = change->atMs - pressed;
            break;
        }
    }
    if (!reacted) return std::nullopt;
    const double look = nowMs() + kMovedOffMs;
    while (probe.nextChange(look)) {
    }
    // Not moved: it turned in place towards a wall, or a ghost passed by.
    return tracker.movedOff(figure) ? reacted : std::nullopt;
}

// Presses at the still figure until one moves it; returns that key's index,
// and the times of the presses that moved it in latencies. Stops after
// `wanted` such presses or at the deadline.
int pressUntilMoved(Probe& probe, FigureTracker& tracker, const std::vector<KeyCode>& keys, int wanted,
                    double deadlineMs, std::vector<double>& latencies, int& withoutMove, int& toStartPlay) {
    int next = 0;  // the key to try next; after a move, the one that leads back
    int moved = -1;
    int idleLooks = 0;
    while (static_cast<int>(latencies.size()) < wanted && nowMs() < deadlineMs) {
        const FigureTracker::Look look = tracker.look();
        if (std::getenv("KNUSPOLIN_PROBE_DEBUG")) std::fprintf(stderr, "look %d\n", static_cast<int>(look));
        if (look != FigureTracker::Look::GameIdle) idleLooks = 0;
        switch (look) {
            case FigureTracker::Look::Moving: continue;
            case FigureTracker::Look::GameIdle:
                // The game waits for a key after a catch: this press starts
                // play again and is not timed. When presses do not start it,
                // a box or dialog is open; whoever runs the probe answers it.
                if (++idleLooks > kIdleLooksBeforeGivingUp) return moved;
                ++toStartPlay;
                if (!tracker.found()) {
                    probe.press(keys[static_cast<std::size_t>(next)]);
                    probe.nextChange(nowMs() + 300);
                    continue;
                }
                break;
            case FigureTracker::Look::Still: break;
        }
        if (auto latency = timedPress(probe, tracker, keys[static_cast<std::size_t>(next)])) {
            // A press that ends a wait for a key is not timed: the game
            // looks at its pause only every 50 ms.
            if (look == FigureTracker::Look::GameIdle) return next;
            latencies.push_back(*latency);
            moved = next;
            next = oppositeOf(next);
        } else {
            ++withoutMove;
            next = (next + 1) % static_cast<int>(keys.size());
        }
    }
    return moved;
}

void printList(const char* name, const std::vector<double>& values) {
    std::printf("\"%s\": [", name);
    for (std::size_t i = 0; i < values.size(); ++i) std::printf("%s%.3f", i ? ", " : "", values[i]);
    std::printf("]");
}

std::vector<KeyCode> keyCodes(Probe& probe, const Options& options) {
    std::vector<KeyCode> keys;
    for (const std::string& name : options.keys) keys.push_back(probe.keyCode(name));
    return keys;
}

// Left, Right, Up, Down: the axis (0 across, 1 down) and the way along it.
int axisOf(int key) { return key / 2; }
int signOf(int key) { return key % 2 == 0 ? -1 : 1; }
// Where the figure is along the axis: its centre of mass. Its edges move with
// the mouth as it opens and closes; the centre of mass moves with the figure,
// shifted at most a little towards its back while the mouth is wide open.
int centreOn(const Box& box, int axis) { return axis == 0 ? box.cx4 : box.cy4; }

// The figure is set running from a standstill and turned round every
// kReversalMs, so that it runs straight to and fro (between one and four
// tiles from the wall it started at, where the corridor is long enough).
// Each turn is timed: from the press to the first report of a change where
// the figure is after which the picture shows it going the other way. The
// picture's updates are timed meanwhile for the first S seconds.
//
// Where the figure is, is read from the picture around it after each change
// there: the change is handled as it arrives, so the picture read is that
// change's (a frame comes some 16 ms after the one before).
int measureRun(Probe& probe, const Options& options) {
    FigureTracker tracker(probe);
    const std::vector<KeyCode> keys = keyCodes(probe, options);
    std::vector<double> ignored;
    int withoutMove = 0, toStartPlay = 0;
    const int forward = pressUntilMoved(probe, tracker, keys, 1, nowMs() + 30e3, ignored, withoutMove, toStartPlay);
    std::vector<double> latencies, intervals;
    double lastSeenRunning = 0;
    std::vector<double> burstAt;  // when each interval ended
    // Whether the figure moved in the update that began each interval: one
    // that began while it stood at a wall, until a reversal took it away,
    // is no interval of it running.
    std::vector<bool> intervalRan;
    bool burstMoved = false;
    if (forward >= 0 && tracker.found()) {
        const int axis = axisOf(forward);
        int heading = signOf(forward);
        Box figure = tracker.figure();
        const int size = std::max(figure.x1 - figure.x0, figure.y1 - figure.y0);
        auto figureLike = [&](const Box& b) {
            return std::abs((b.x1 - b.x0) - (figure.x1 - figure.x0)) * 4 <= size &&
                   std::abs((b.y1 - b.y0) - (figure.y1 - figure.y0)) * 4 <= size;
        };
        const double start = nowMs();
        const double pacingEnd = start + options.seconds * 1e3;
        const double end = start + options.maxSeconds * 1e3;
        double nextReversal = start + kReversalMs;
        double pressedAt = 0, lastBurst = -1, lastReport = start, lastSeen = start;
        double candidateAt = 0;  // the first change that showed the figure going the new way
        int wanted = 0;          // the way the figure is to go after the last press; 0: nothing awaited
        while ((static_cast<int>(latencies.size()) < options.presses || nowMs() < pacingEnd) && nowMs() < end) {
            // A press only once every report that came before it has been
            // taken: a report read after the press must be one made after it.
            if (nowMs() >= nextReversal && !probe.pending()) {
                if (wanted != 0) ++withoutMove;
                candidateAt = 0;
                wanted = -heading;
                pressedAt = nowMs();
                probe.press(keys[static_cast<std::size_t>(axis) * 2 + (wanted > 0 ? 1U : 0U)]);
                nextReversal += kReversalMs;
            }
            auto change = probe.nextChange(std::max(nextReversal, nowMs()));
            if (!change) {
                // Nothing changes any more (a catch, a box): the run ends here.
                if (nowMs() - lastReport > kGoneMs) break;
                continue;
            }
            if (change->atMs - lastReport >= kBurstGapMs && change->atMs < pacingEnd) {
                if (lastBurst >= 0) {
                    intervals.push_back(change->atMs - lastBurst);
                    burstAt.push_back(change->atMs);
                    intervalRan.push_back(burstMoved);
                }
                lastBurst = change->atMs;
                burstMoved = false;
            }
            lastReport = change->atMs;
            const Box around = figure.grown(size);
            if (!around.meets(change->x, change->y, change->w, change->h)) continue;
            std::optional<Box> seen;
            for (const Box& patch : probe.yellowPatches(around))
                if (figureLike(patch) && (!seen || distance(patch, figure) < distance(*seen, figure))) seen = patch;
            if (!seen) {
                if (nowMs() - lastSeen > kGoneMs) break;  // taken off the board: caught
                continue;
            }
            lastSeen = nowMs();
            lastSeenRunning = lastSeen;
            const int moved = centreOn(*seen, axis) - centreOn(figure, axis);
            figure = *seen;
            if (moved == 0) continue;
            burstMoved = true;
            heading = moved > 0 ? 1 : -1;
            if (wanted == 0) continue;
            // The turn counts once the next step goes the new way too: a
            // mouth that opens can shift the figure's centre back a little.
            if (heading != wanted) {
                candidateAt = 0;
            } else if (candidateAt == 0) {
                candidateAt = change->atMs;
            } else {
                latencies.push_back(candidateAt - pressedAt);
                wanted = 0;
                candidateAt = 0;
            }
        }
    }
    // Only while the figure ran: not the updates after it was last seen
    // (caught, the picture of its death sequence).
    while (!burstAt.empty() && burstAt.back() > lastSeenRunning) {
        burstAt.pop_back();
        intervals.pop_back();
        intervalRan.pop_back();
    }
    std::vector<double> running;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (intervalRan[i]) running.push_back(intervals[i]);
    }
    intervals = std::move(running);
    std::printf("{");
    printList("latency_ms", latencies);
    std::printf(", ");
    printList("interval_ms", intervals);
    std::printf(", \"presses_without_a_move\": %d, \"presses_to_start_play\": %d}\n", withoutMove, toStartPlay);
    return latencies.empty() ? 1 : 0;
}

std::vector<std::string> splitKeys(const char* list) {
    std::vector<std::string> keys;
    std::string current;
    for (const char* c = list;; ++c) {
        if (*c == ',' || *c == '\0') {
            if (!current.empty()) keys.push_back(current);
            current.clear();
            if (*c == '\0') break;
        } else {
            current += *c;
        }
    }
    return keys;
}

int usage() {
    std::fprintf(stderr,
                 "usage: knuspolin-x11-probe run WINDOW [--presses N] [--keys L,R,U,D] [--seconds S] "
                 "[--max-seconds S]\n"
                 "       knuspolin-x11-probe snapshot WINDOW FILE.ppm\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    const Window window = std::strtoul(argv[2], nullptr, 0);
    Options options;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--presses") {
            options.presses = std::atoi(argv[i + 1]);
        } else if (name == "--keys") {
            options.keys = splitKeys(argv[i + 1]);
        } else if (name == "--seconds") {
            options.seconds = std::atof(argv[i + 1]);
        } else if (name == "--max-seconds") {
            options.maxSeconds = std::atof(argv[i + 1]);
        } else if (mode != "snapshot") {
            return usage();
        }
    }
    if (options.keys.size() != 4) return usage();

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) Probe::fail("cannot open the display");
    int result = 0;
    {
        Probe probe(display, window);
        if (mode == "run") {
            result = measureRun(probe, options);
        } else if (mode == "patches") {
            for (const Box& b : probe.yellowPatches()) std::printf("%d,%d-%d,%d\n", b.x0, b.y0, b.x1, b.y1);
        } else if (mode == "changes") {
            // How many Damage reports come in the given seconds, for a check by hand.
            int count = 0;
            const double end = nowMs() + options.seconds * 1e3;
            while (auto c = probe.nextChange(end)) {
                ++count;
                if (std::getenv("KNUSPOLIN_PROBE_DEBUG")) std::fprintf(stderr, "%d,%d %dx%d\n", c->x, c->y, c->w, c->h);
            }
            std::printf("{\"changes\": %d}\n", count);
        } else if (mode == "snapshot" && argc >= 4) {
            result = probe.writeSnapshot(argv[3]) ? 0 : 1;
        } else {
            result = usage();
        }
    }
    XCloseDisplay(display);
    return result;
}
