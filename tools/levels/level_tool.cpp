/*
 * Runs one command on built-in levels or level files and returns an exit code. runLevelTool picks
 * the command by its first argument and hands the others on. dump and check work on grids and
 * findings, while info and render first set up a Game without a window and then read or draw its
 * state, so they show what the game makes of a level. Results go to out and usage text to err;
 * check reports unreadable files on out, as part of its result.
 */
#include "tools/levels/level_tool.h"

#include "game/game.h"
#include "maze/builtin_levels.h"
#include "maze/level_check.h"
#include "maze/level_file.h"
#include "maze/start_codes.h"
#include "maze/tile_alphabet.h"
#include "platform/frame_presenter.h"
#include "platform/null_services.h"

#include <set>

namespace knuspolin {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;
// Also returned for wrong usage and for a picture that cannot be written.
constexpr int kExitUnreadable = 2;

constexpr const char* kUsage =
    "usage: knuspolin-levels dump N\n"
    "       knuspolin-levels check FILE...\n"
    "       knuspolin-levels check --builtin\n"
    "       knuspolin-levels info N|FILE\n"
    "       knuspolin-levels render N|FILE OUT.png [--width W]\n"
    "N is a built-in level number, 1 to 26.\n";

constexpr const char* kColours[4] = {"blue", "red", "green", "yellow"};

// A built-in level number 1..26 as its index, or -1.
int levelIndexFromArg(const QString& arg) {
    bool ok = false;
    const int n = arg.toInt(&ok);
    // 26 gives index 25, while 0, 27 and text that is not a number give -1. setUpFromArg takes -1
    // to mean a file path, so a file whose name is just such a level number needs a path like ./5.
    return ok && n >= 1 && n <= kBuiltinLevelCount ? n - 1 : -1;
}

// The result is a temporary: its constData() holds only until the end of the full expression,
// which is enough for a printf argument but not for a stored pointer.
QByteArray local(const QString& s) { return s.toLocal8Bit(); }

const char* severityName(Severity s) {
    switch (s) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return "";
}

void printFindings(std::FILE* out, const QString& what, const LevelCheck& check) {
    for (const Finding& f : check.findings) {
        // A negative column marks a finding that has no position in the grid.
        if (f.col >= 0) {
            std::fprintf(out, "%s: %s at column %d, row %d: %s\n", local(what).constData(), severityName(f.severity),
                         f.col, f.row, f.message.c_str());
        } else {
            std::fprintf(out, "%s: %s: %s\n", local(what).constData(), severityName(f.severity), f.message.c_str());
        }
    }
}

// Notes are not counted. Two errors and one warning give "not playable, 2 error(s), 1 warning(s)";
// warnings alone leave a level playable.
QString verdict(const LevelCheck& check) {
    const int errors = check.count(Severity::Error);
    const int warnings = check.count(Severity::Warning);
    QString text = errors == 0 ? QStringLiteral("playable") : QStringLiteral("not playable, %1 error(s)").arg(errors);
    if (warnings > 0) text += QStringLiteral(", %1 warning(s)").arg(warnings);
    return text;
}

int dump(const QStringList& args, std::FILE* out, std::FILE* err) {
    const int index = args.size() == 1 ? levelIndexFromArg(args[0]) : -1;
    if (index < 0) {
        std::fputs(kUsage, err);
        return kExitUnreadable;
    }
    const std::optional<LevelGrid> grid = builtinGrid(index);
    if (!grid) {
        std::fprintf(err, "level %d is not authored yet\n", index + 1);
        return kExitErrors;
    }
    const QByteArray bytes = levelFileBytes(*grid);
    // Written by length and not as a format string, so the bytes reach out as they are, percent
    // signs included.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out);
    return kExitOk;
}

// Goes on after a bad file, so that one run reports on all paths. An unreadable file outweighs a
// broken one in the exit code: one playable, one broken and one unreadable file give 2.
int checkFiles(const QStringList& paths, std::FILE* out) {
    int playable = 0, broken = 0, unreadable = 0;
    for (const QString& path : paths) {
        const std::optional<LevelFile> file = readLevelFile(path);
        if (!file) {
            std::fprintf(out, "%s: cannot be read\n", local(path).constData());
            ++unreadable;
            continue;
        }
        const LevelCheck check = checkLevelFile(*file);
        printFindings(out, path, check);
        std::fprintf(out, "%s: %s\n", local(path).constData(), local(verdict(check)).constData());
        // The conditional yields the counter itself, not a copy, so the increment lands in the one
        // chosen.
        ++(check.playable() ? playable : broken);
    }
    std::fprintf(out, "%d file(s) checked: %d playable, %d with errors, %d unreadable\n",
                 static_cast<int>(paths.size()), playable, broken, unreadable);
    if (unreadable > 0) return kExitUnreadable;
    return broken > 0 ? kExitErrors : kExitOk;
}

// Checks each built-in level by itself and gathers the ghost start codes of those that pass, to
// see afterwards whether the set as a whole covers them all.
int checkBuiltin(std::FILE* out) {
    int failed = 0;
    std::set<int> codes;
    for (int index = 0; index < kBuiltinLevelCount; ++index) {
        const LevelCheck check = checkBuiltinLevel(index);
        // The field width of 2 lines up the names: level 3 is padded to the width of level 12.
        const QString name = QStringLiteral("Level %1").arg(index + 1, 2);
        printFindings(out, name, check);
        if (!check.playable()) {
            ++failed;
            std::fprintf(out, "%s: %s\n", local(name).constData(), local(verdict(check)).constData());
            // A failing level adds nothing to codes.
            continue;
        }
        // The loop below dereferences the grid without a test, relying on a level that passed the
        // check having one.
        const std::optional<LevelGrid> grid = builtinGrid(index);
        for (int row = 0; row < kGridRows; ++row) {
            for (int col = 0; col < kGridColumns; ++col) {
                if (grid->at(col, row) == tile::kGhostHome) codes.insert(ghostStartCode(*grid, col, row));
            }
        }
        const LevelCatalogueEntry& entry = levelCatalogue()[index];
        std::fprintf(out,
                     "%s: matches its catalogue (%d ghosts, %d large and %d small pills, player at (%d, %d)); %s\n",
                     local(name).constData(), entry.ghosts, entry.largePills, entry.smallPills, entry.playerStart.col,
                     entry.playerStart.row, local(verdict(check)).constData());
    }
    // Over the whole set every kind of ghost start occurs.
    const int allCodes[] = {kStandingGhost, 0, 1, 2, 3, 10, 11, 12, 13};
    QStringList missing;
    for (int code : allCodes) {
        if (!codes.count(code)) missing << QString::number(code);
    }
    // Judged only when no level failed, since a code that seems missing could belong to a level
    // that was skipped above.
    const bool codesMissing = failed == 0 && !missing.isEmpty();
    if (codesMissing) {
        std::fprintf(out, "start codes missing over all levels: %s\n", local(missing.join(' ')).constData());
    }
    std::fprintf(out, "%d built-in levels checked: %d playable and matching their catalogue, %d failing\n",
                 kBuiltinLevelCount, kBuiltinLevelCount - failed, failed);
    return failed > 0 || codesMissing ? kExitErrors : kExitOk;
}

// Sets up built-in level N or a level file in game; returns -1 when that
// worked, otherwise the exit code after saying why on err.
int setUpFromArg(Game& game, const QString& arg, std::FILE* err) {
    // A valid level number wins over a file of the same name. For a file the level index is 0 and
    // the path itself is the source.
    const int index = levelIndexFromArg(arg);
    const SetUpResult result = index >= 0 ? game.setUpLevel(index, Game::kBuiltinSource) : game.setUpLevel(0, arg);
    switch (result) {
        // -1 cannot clash with an exit code, as those start at 0; callers go on only when the
        // result is negative.
        case SetUpResult::Done: return -1;
        case SetUpResult::FileUnreadable:
            std::fprintf(err, "%s: cannot be read\n", local(arg).constData());
            return kExitUnreadable;
        case SetUpResult::NoPlayerStart:
            std::fprintf(err, "%s: has no player start 'P'; the game refuses it\n", local(arg).constData());
            return kExitErrors;
    }
    return -1;
}

// The services of a game without a window: a 900 x 450 client area.
struct HeadlessPlatform {
    VirtualClock clock;
    Random windowRandom;
    NullSoundPlayer sound;
    NullShell shell;
    GameServices services() { return GameServices{clock, windowRandom, sound, shell}; }
};

// Prints the state of the game after set-up, not the text of the level, so the order of pills and
// ghosts is the one the game holds.
int info(const QStringList& args, std::FILE* out, std::FILE* err) {
    if (args.size() != 1) {
        std::fputs(kUsage, err);
        return kExitUnreadable;
    }
    // Declared before game, so it is destroyed after it and the services outlast their user.
    HeadlessPlatform platform;
    Game game(platform.services());
    if (const int failed = setUpFromArg(game, args[0], err); failed >= 0) return failed;
    // Parsed again because setUpFromArg returns only success or an exit code.
    const int index = levelIndexFromArg(args[0]);

    if (index >= 0) {
        std::fprintf(out, "Level %d\n", index + 1);
    } else {
        std::fprintf(out, "Level '%s' from %s\n", local(game.userLevelName).constData(), local(args[0]).constData());
    }
    const PillField& pills = game.pillField;
    // pillsLeft covers both sizes and the pill field only the large ones: 200 left with 4 large
    // makes 196 small.
    std::fprintf(out, "pills: %d (%d small, %d large)\n", game.pillsLeft, game.pillsLeft - pills.count(),
                 pills.count());
    std::fprintf(out, "large pills in order:");
    for (int i = 0; i < pills.count(); ++i)
        std::fprintf(out, " (%d, %d)", pills.position(i).col, pills.position(i).row);
    std::fprintf(out, "\nghosts in order: %d\n", game.ghosts.ghostCount);
    for (int i = 0; i < game.ghosts.ghostCount; ++i) {
        const Ghost& g = game.ghosts.ghost(i);
        const int code = game.ghostStartDirection(g.homeX, g.homeY);
        std::fprintf(out, "  %2d  home (%d, %d)  start code %d  ", i, g.homeX, g.homeY, code);
        // A ghost that stands still has no heading worth printing, so its direction and door
        // fields are left out.
        if (code == kStandingGhost) {
            std::fprintf(out, "walled in, stands still");
        } else {
            std::fprintf(out, "heads %s, %s", directionName(g.homeDirection),
                         g.homeMayPassDoor ? "may pass one door" : "no door passage");
        }
        // The colours repeat after four ghosts: ghost 4 is blue again, ghost 5 red.
        std::fprintf(out, "  %s\n", kColours[i % 4]);
    }
    std::fprintf(out, "player start: (%d, %d)\n", game.player.startX, game.player.startY);
    return kExitOk;
}

// The level's first frame as the game shows it after set-up: the full
// repaint, written as a PNG, stretched like the window stretches it when a
// width is given.
int render(const QStringList& args, std::FILE* out, std::FILE* err) {
    QStringList rest = args;
    int width = 0;
    // The option may stand before, between or after the two other arguments. If it comes last,
    // value() gives an empty string, toInt fails and the usage text follows.
    if (const qsizetype at = rest.indexOf(QStringLiteral("--width")); at >= 0) {
        bool ok = false;
        width = rest.value(at + 1).toInt(&ok);
        // The height is half the width, so 2 is the least that still leaves one row of pixels.
        // This also keeps 0 free to mean that no width was given.
        if (!ok || width < 2 || width > 16384) {
            std::fputs(kUsage, err);
            return kExitUnreadable;
        }
        // Takes out the option and its number, so that the level and the output path are left at 0
        // and 1.
        rest.remove(at, 2);
    }
    if (rest.size() != 2) {
        std::fputs(kUsage, err);
        return kExitUnreadable;
    }
    HeadlessPlatform platform;
    Game game(platform.services());
    if (const int failed = setUpFromArg(game, rest[0], err); failed >= 0) return failed;
    game.loadPictures();
    const Size client = platform.shell.clientSize();
    // One repaint of the whole client area fills the back buffer, which is then read directly.
    game.repaint(Rect{0, 0, client.w, client.h});

    QImage picture = game.backBufferDc.image();
    if (width > 0) {
        FramePresenter window;
        // Twice as wide as high, like the client area: 1000 gives 1000 x 500, and an odd 901
        // rounds down to 450 rows.
        window.resize(Size{width, width / 2});
        window.present(game.backBufferDc, FrameScale::Stretched);
        picture = window.picture();
    }
    // The format is named outright, so the file's extension does not decide it.
    if (!picture.save(rest[1], "PNG")) {
        std::fprintf(err, "%s: cannot be written\n", local(rest[1]).constData());
        return kExitUnreadable;
    }
    std::fprintf(out, "%s: %dx%d\n", local(rest[1]).constData(), picture.width(), picture.height());
    return kExitOk;
}

}  // namespace

int runLevelTool(const QStringList& args, std::FILE* out, std::FILE* err) {
    // value() gives an empty string for an empty list, which matches no command and ends at the
    // usage text.
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("dump")) return dump(rest, out, err);
    if (command == QLatin1String("info")) return info(rest, out, err);
    if (command == QLatin1String("render")) return render(rest, out, err);
    // Has to come before the file case, which would otherwise take --builtin for a path.
    if (command == QLatin1String("check") && rest == QStringList{QStringLiteral("--builtin")}) return checkBuiltin(out);
    if (command == QLatin1String("check") && !rest.isEmpty()) return checkFiles(rest, out);
    std::fputs(kUsage, err);
    return kExitUnreadable;
}

}  // namespace knuspolin
