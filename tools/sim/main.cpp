// knuspolin-sim: plays the game without a window and prints its state after
// every frame in which something happened, one JSON object per line.
#include "tools/sim/simulator.h"

#include <QGuiApplication>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

using knuspolin::sim::SimOptions;

constexpr const char* kUsage =
    "usage: knuspolin-sim [--level N | --level-file PATH] [--intelligence I] [--seed S]\n"
    "                     [--window-seed S] [--sound 0|1] [--keys F:KEY,...] [--frames N]\n"
    "                     [--until-end] [--name NAME]\n"
    "  KEY is one of left right up down return space pause; F is the frame it is pressed in.\n";

// The whole text has to be the number: an empty text, a leading blank or plus sign, "12x" and a
// value too large for the type are refused. A refused "12x" has already stored 12, so the value is
// of use only after true.
template <typename Number>
bool parseNumber(const QString& text, Number& value) {
    const std::string s = text.toStdString();
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size();
}

// Reads the options; false with a message on stderr for anything wrong.
bool parseOptions(const QStringList& args, SimOptions& options) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        // The one option without a value, so it is handled before the check that another argument
        // follows.
        if (option == QStringLiteral("--until-end")) {
            options.untilEnd = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "knuspolin-sim: %s needs a value\n%s", option.toLocal8Bit().constData(), kUsage);
            return false;
        }
        // Whatever follows is taken as the value, even if it looks like an option: "--name
        // --until-end" sets the name.
        const QString& value = args[++i];
        bool ok = true;
        if (option == QStringLiteral("--level")) {
            // The range is looked at only once the number has been read.
            ok = parseNumber(value, options.level) && options.level >= 1 && options.level <= 26;
        } else if (option == QStringLiteral("--level-file")) {
            options.levelFile = value;
        } else if (option == QStringLiteral("--intelligence")) {
            ok = parseNumber(value, options.intelligence) && options.intelligence >= 1 && options.intelligence <= 4;
        } else if (option == QStringLiteral("--seed")) {
            ok = parseNumber(value, options.seed);
        } else if (option == QStringLiteral("--window-seed")) {
            ok = parseNumber(value, options.windowSeed);
        } else if (option == QStringLiteral("--sound")) {
            ok = parseNumber(value, options.sound) && (options.sound == 0 || options.sound == 1);
        } else if (option == QStringLiteral("--frames")) {
            ok = parseNumber(value, options.frames) && options.frames >= 0;
        } else if (option == QStringLiteral("--name")) {
            options.name = value;
        } else if (option == QStringLiteral("--keys")) {
            std::string error;
            // The key parser explains the error itself, so this branch returns before the general
            // message below. A second --keys adds to the schedule, whereas other options given
            // twice keep the last value.
            if (!knuspolin::sim::parseKeySchedule(value.toStdString(), options.keys, error)) {
                std::fprintf(stderr, "knuspolin-sim: %s\n", error.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, "knuspolin-sim: unknown option %s\n%s", option.toLocal8Bit().constData(), kUsage);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "knuspolin-sim: bad value for %s: %s\n%s", option.toLocal8Bit().constData(),
                         value.toLocal8Bit().constData(), kUsage);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is made, so this must come first. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps a desktop theme named in the environment from being loaded.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    const QGuiApplication app(argc, argv);
    // Qt has already taken out the options it handles itself; the first entry left is the
    // program's name.
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    // Looked for before parsing, so it wins over mistakes elsewhere on the command line.
    if (args.contains(QStringLiteral("--help"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    SimOptions options;
    // Bad options and a failed set-up both exit with 2; a finished run exits with 0, however the
    // game went.
    if (!parseOptions(args, options)) return 2;

    knuspolin::sim::Simulator simulator(options);
    std::string error;
    if (!simulator.setUp(error)) {
        std::fprintf(stderr, "knuspolin-sim: %s\n", error.c_str());
        return 2;
    }
    int framesRun = 0;
    // With --frames 0 the loop is skipped and just the end line is printed.
    for (int frame = 0; frame < options.frames; ++frame) {
        const knuspolin::sim::FrameRecord record = simulator.runFrame(frame);
        framesRun = frame + 1;
        // A paused frame without events prints nothing, so frame numbers in the output can have
        // gaps.
        if (record.ticked || !record.events.empty()) std::puts(simulator.frameLine(frame, record).c_str());
        // Tested after printing, so the frame in which the game ends still gets its line.
        if (options.untilEnd && simulator.game().gameEnded()) break;
    }
    std::puts(simulator.endLine(framesRun).c_str());
    return 0;
}
