// The main of the window manager tests: an X server (Xvfb) and a window
// manager (openbox) of their own, on a display found free, a QApplication on
// it, the tests, then both stopped by their process ids. Listing the tests
// starts nothing.
//
// KNUSPOLIN_XVFB_DISPLAYS=140-149 makes it try those display numbers only
// (on a machine shared with other X servers); without it Xvfb picks a free one.
#include "app/german_texts.h"
#include "app/x11_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kServerStartMs = 10000;
constexpr int kWindowManagerStartMs = 10000;

// A program started in the background, stopped and reaped when this goes.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts the program with its arguments; `keepFd` stays open in it.
    bool start(const std::vector<std::string>& args, int keepFd = -1) {
        // execv wants writable strings: the child gets copies of its own.
        std::vector<std::string> owned(args);
        std::vector<char*> argv;
        argv.reserve(owned.size() + 1);
        for (std::string& a : owned) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != keepFd) ::close(fd);
            }
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return true;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Reaps the program if it has ended on its own.
    bool ended() {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

private:
    pid_t pid_ = -1;
};

// Reads the display number Xvfb writes once it is ready; -1 when it ends or
// stays silent.
int readDisplayNumber(int fd) {
    std::string text;
    for (int waitedMs = 0; waitedMs < kServerStartMs;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        waitedMs += 100;
        if (ready <= 0) continue;
        char c = 0;
        if (::read(fd, &c, 1) != 1) return -1;
        if (c == '\n') return text.empty() ? -1 : std::atoi(text.c_str());
        text += c;
    }
    return -1;
}

std::vector<int> displayCandidates() {
    const char* range = std::getenv("KNUSPOLIN_XVFB_DISPLAYS");
    int first = -1;
    int last = -1;
    if (range == nullptr || std::sscanf(range, "%d-%d", &first, &last) != 2 || first < 0 || last < first) return {-1};
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// Xvfb at 1920 x 1080 on the first free display of the candidates.
int startServer(Child& server) {
    for (const int candidate : displayCandidates()) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        std::vector<std::string> args{"Xvfb"};
        if (candidate >= 0) args.push_back(":" + std::to_string(candidate));
        args.insert(args.end(), {"-displayfd", std::to_string(fds[1])});
        for (const char* a : {"-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"}) args.emplace_back(a);
        const bool started = server.start(args, fds[1]);
        ::close(fds[1]);
        const int number = started ? readDisplayNumber(fds[0]) : -1;
        ::close(fds[0]);
        if (number >= 0) return number;
        server.stop();  // that display was taken: the next one
    }
    return -1;
}

bool waitForWindowManager(Child& manager) {
    for (int waitedMs = 0; waitedMs < kWindowManagerStartMs; waitedMs += 20) {
        if (knuspolin::x11::windowManagerRunning()) return true;
        if (manager.ended()) return false;
        QTest::qWait(20);
    }
    return false;
}

int runTests(int argc, char** argv, const QTemporaryDir& home) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvold"));
    QApplication::setApplicationName(QStringLiteral("Knuspolin"));
    QApplication::setQuitOnLastWindowClosed(false);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(QStringLiteral("config")));
    QTranslator qtTexts;
    if (knuspolin::loadGermanQtTexts(qtTexts)) QApplication::installTranslator(&qtTexts);

    Child manager;
    if (!manager.start({"openbox", "--sm-disable"}) || !waitForWindowManager(manager)) {
        std::fputs("openbox did not start (scripts/setup.sh installs it)\n", stderr);
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    manager.stop();
    return result;
}

bool onlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (onlyListing(argc, argv)) return RUN_ALL_TESTS();

    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    Child server;
    const int display = startServer(server);
    if (display < 0) {
        std::fputs("Xvfb did not start (scripts/setup.sh installs it)\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", (":" + std::to_string(display)).c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("WAYLAND_DISPLAY");
    // The application goes before the server: Qt ends the process when its
    // display goes away under it.
    const int result = runTests(argc, argv, home);
    server.stop();
    return result;
}
