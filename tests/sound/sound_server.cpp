#include "sound_server.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <string>

namespace knuspolin::testing {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr char kSinkName[] = "knuspolin";

// Starts a program found on PATH with stdout going to outFd (or the log
// file), stderr to the log file, and the environment extended by extraEnv;
// -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int outFd,
            const QString& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray log = logPath.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, outFd);
    } else {
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    argp.reserve(args.size() + 1);
    for (std::string& arg : args) argp.push_back(arg.data());
    argp.push_back(nullptr);

    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

void stopProcess(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

bool socketAnswers(const QByteArray& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return answered;
}

}  // namespace

SoundServer::SoundServer() : folder_(QStringLiteral("/tmp/knuspolin-sound-XXXXXX")) {
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no folder for the sound server");
        return;
    }
    const std::string dir = folder_.path().toStdString();
    // The folder stands in for the user's runtime folder and home, so that
    // the daemon finds no other server, writes its cookie here and leaves
    // nothing behind. No real-time priority: that would ask the session bus.
    // Should the test program die before it stops the daemon, the daemon
    // ends by itself once no client has been connected for a while.
    daemon_ = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=20", "--use-pid-file=no", "--realtime=no",
                     "--high-priority=no", "--log-target=stderr",
                     std::string("--load=module-null-sink sink_name=") + kSinkName + " rate=48000 channels=1",
                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir + "/native"},
                    {"XDG_RUNTIME_DIR=" + dir, "HOME=" + dir}, -1, folder_.filePath(QStringLiteral("pulseaudio.log")));
    if (daemon_ < 0) {
        failure_ = QStringLiteral("pulseaudio could not be started (is it installed? scripts/setup.sh installs it)");
        return;
    }
    if (!waitUntilAnswering()) {
        QFile log(folder_.filePath(QStringLiteral("pulseaudio.log")));
        const QString said = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
        failure_ = QStringLiteral("the sound server did not start:\n") + said;
        stopProcess(daemon_);
    }
}

SoundServer::~SoundServer() { stopProcess(daemon_); }

QString SoundServer::address() const { return QStringLiteral("unix:") + folder_.filePath(QStringLiteral("native")); }

bool SoundServer::waitUntilAnswering() {
    const QByteArray socketPath = folder_.filePath(QStringLiteral("native")).toLocal8Bit();
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (exited(daemon_)) {
            daemon_ = -1;
            return false;
        }
        if (socketAnswers(socketPath)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Piece k's last sample played no later than it arrived, so at moment t
// at least samplesSoFar + (t - arrived) * rate samples had been played; the
// largest of these bounds is the closest.
std::int64_t Recording::sampleAt(SteadyTime t) const {
    constexpr auto kNear = std::chrono::seconds(1);
    std::int64_t best = -1;
    for (const Piece& piece : pieces) {
        if (piece.arrived < t - kNear || piece.arrived > t + kNear) continue;
        const double sinceArrival = std::chrono::duration<double>(t - piece.arrived).count();
        best = std::max<std::int64_t>(best, piece.samplesSoFar + std::llround(sinceArrival * kRateHz));
    }
    return best;
}

SinkRecorder::SinkRecorder(const SoundServer& server) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const std::string rate = std::to_string(Recording::kRateHz);
    // A short latency: the monitor is delivered in small pieces, close to
    // the moment the sink played them, and the sink, which plays as far
    // ahead as its listeners allow, adds no more than these 5 ms to a cue.
    recorder_ = spawn(
        {"parecord", "--server=" + server.address().toStdString(), std::string("--device=") + kSinkName + ".monitor",
         "--raw", "--format=s16le", "--rate=" + rate, "--channels=1", "--latency-msec=5"},
        {}, pipeFds[1], QStringLiteral("/dev/null"));
    close(pipeFds[1]);
    if (recorder_ < 0) {
        close(pipeFds[0]);
        return;
    }
    reader_ = std::thread([this, fd = pipeFds[0]] { read(fd); });
}

SinkRecorder::~SinkRecorder() { stop(); }

void SinkRecorder::read(int fd) {
    std::vector<char> piece(8192);
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got <= 0) break;
        const auto arrived = std::chrono::steady_clock::now();
        std::scoped_lock lock(mutex_);
        bytes_.insert(bytes_.end(), piece.begin(), piece.begin() + got);
        pieces_.push_back({arrived, static_cast<std::int64_t>(bytes_.size() / sizeof(std::int16_t))});
    }
    close(fd);
}

bool SinkRecorder::waitUntilRecording() {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::scoped_lock lock(mutex_);
            if (!bytes_.empty()) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

Recording SinkRecorder::stop() {
    stopProcess(recorder_);
    if (reader_.joinable()) reader_.join();
    std::scoped_lock lock(mutex_);
    Recording recording{std::vector<std::int16_t>(bytes_.size() / sizeof(std::int16_t)), pieces_};
    std::memcpy(recording.samples.data(), bytes_.data(), recording.samples.size() * sizeof(std::int16_t));
    return recording;
}

}  // namespace knuspolin::testing
