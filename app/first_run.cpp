/*
 * Brings a new user's game to a playable state, from the level and the font to stored settings and
 * the first messages. firstRunSetUp drives the helpers in a fixed order, and each works through
 * the references in FirstRun. The game is started up before its level is set and before the
 * defaults are applied to it. Notices are modal, so the steps after one wait until the player has
 * closed it.
 */
#include "app/first_run.h"

#include "app/main_window.h"
#include "game/game.h"
#include "game/highscores.h"
#include "game/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

namespace knuspolin {
namespace {

// In milliseconds; the wait goes through run.clock, so the clock handed in decides how it passes.
constexpr int kFirstRunWaitMs = 1000;

// Blocks until the box is closed, which keeps successive notices from piling up on the screen.
// With a null owner the box stands on its own.
void notice(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// Copies the font file into the font folder, replacing an older copy, and
// makes it known to this run.
bool copyFont(const QString& source, const QString& folder) {
    // The source is looked for first, so that a missing font file leaves an older copy in place.
    // mkpath creates missing parent folders too and also succeeds when the folder is already
    // there.
    if (!QFileInfo::exists(source) || !QDir().mkpath(folder)) return false;
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    // QFile::copy refuses to overwrite, so the older copy has to go first. If it can't be removed,
    // the function gives up and the old file stays.
    if (QFileInfo::exists(target) && !QFile::remove(target)) return false;
    if (!QFile::copy(source, target)) return false;
    // The target is registered, not the source, so this run uses the installed copy.
    QFontDatabase::addApplicationFont(target);
    return true;
}

// The messages keep their Windows wording on every platform.
void installFont(const FirstRun& run) {
    if (copyFont(run.options.fontSource, run.options.fontFolder)) {
        notice(nullptr, QMessageBox::Information, QStringLiteral("Knuspolin Update"),
               QStringLiteral("Es wurde die Schriftart QUARTZ installiert, die für Knuspolin nötig ist."));
    } else {
        notice(nullptr, QMessageBox::Warning, QStringLiteral("FEHLER"),
               QStringLiteral("Die Schriftart QUARTZ konnte nicht installiert werden. Sie müssen sie manuell in Ihr "
                              "Windows\\Fonts Verzeichnis kopieren."));
    }
    // Shown after either message above, as it depends on the option and not on how the copy went.
    if (run.options.windowsNtNotice) {
        notice(nullptr, QMessageBox::Information, QStringLiteral("Hinweis"),
               QStringLiteral("Unter WindowsNT ist es möglich, daß die Schriftart QUARTZ nicht richtig installiert "
                              "wurde. Holen Sie dies gegebenenfalls selbst nach."));
    }
}

// Each default is applied as soon as it is written, in the order of the
// first start: the six settings, the empty highscore table (names, dates,
// points), then the speed. They reach the store in one write: a start cut
// short leaves no file, or one with every value.
void writeDefaults(const FirstRun& run) {
    SettingsStore& store = run.store;
    Game& game = run.game;
    // Both this group and the turn below last to the end of the function. Being declared first,
    // the group is destroyed last, so the game's turn has ended by the time the group closes.
    const SettingsWriteGroup together(store);
    // Hands back the value it has just written, so the store and the game get the same number from
    // one source, settingInfo.
    auto write = [&](SettingId id) {
        const int value = settingInfo(id).firstRunDefault;
        writeSetting(store, id, value);
        return value;
    };
    const OwnedTurn turn = game.stateTurn();  // the game waits, paused, for its first steering key
    game.setAnimSpeed(write(SettingId::AnimSpeed));
    game.setIntelligence(write(SettingId::Intelligence));
    game.setLarge(write(SettingId::PillSize));
    game.setModeX(write(SettingId::ModeX));
    game.selectPlayerSprites(write(SettingId::ThreeD));
    game.setSound(write(SettingId::Sound));
    const HighscoreEntry empty = emptyHighscoreEntry();
    // Ranks count from 1 in the value names, so the loop runs up to and including kHighscoreRanks.
    // One loop for each field keeps the write order by field, not by rank.
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        writeTextSetting(store, highscoreValueName(rank, HighscoreField::Name), empty.name, kFirstRunBlockBytes);
    }
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        writeTextSetting(store, highscoreValueName(rank, HighscoreField::Datum), empty.date, kFirstRunBlockBytes);
    }
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        writeSetting(store, highscoreValueName(rank, HighscoreField::Punkte), empty.points);
    }
    game.setTickDelay(write(SettingId::Speed));
}

// An option of 0 or more overrides the measured depth; a negative one asks for measuring. The
// window's own screen goes before the primary one, as they can differ in depth. With no screen the
// result is 0, for which colourDepthNotice has no notice.
int screenDepth(const FirstRun& run) {
    if (run.options.colourDepth >= 0) return run.options.colourDepth;
    const QScreen* screen = run.window != nullptr ? run.window->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->depth() : 0;
}

}  // namespace

// On Windows the folder follows WINDIR, with C:\Windows standing in when that is unset. Elsewhere
// it is "fonts" below the user's data folder, usually ~/.local/share/fonts. The folder need not
// exist yet, since copyFont creates it.
QString defaultFontFolder() {
#ifdef Q_OS_WIN
    return QDir(qEnvironmentVariable("WINDIR", QStringLiteral("C:\\Windows"))).filePath(QStringLiteral("Fonts"));
#else
    // The user's own font folder, which fontconfig reads.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("fonts"));
#endif
}

// Exactly 8 bits gets the first notice and 17 or more the second, so 24 and 32 both count as too
// many colours. Any other depth, such as 16 or the 0 of an unknown screen, falls through to a pair
// of empty strings.
ColourDepthNotice colourDepthNotice(int bitsPerPixel) {
    if (bitsPerPixel == 8) {
        return {
            QStringLiteral("nur 256 Farben"),
            QStringLiteral("Knuspolin hat festgestellt, daß Ihre Bildschirmanzeige mit 256 Farben (8Bit) arbeitet. "
                           "Damit sind die Animationen zwar am flüssigsten, dafür aber eher häßlich. Wenn Sie nicht "
                           "einen sehr langsamen Computer haben, empfiehlt Knuspolin, die Bildschirmanzeige auf "
                           "High Color (16 Bit) umzustellen.")};
    }
    if (bitsPerPixel >= 17) {
        return {QStringLiteral("mehr als 65.636 Farben"),
                QStringLiteral("Knuspolin hat festgestellt, daß Ihre Bildschirmanzeige mit mehr als 65.536 Farben "
                               "(High Color / 16 Bit) arbeitet. Wenn Sie nicht einen sehr schnellen Computer haben, "
                               "sind die Animationen möglicherweise sehr langsam. In diesem Fall sollten Sie die "
                               "Bildschirmanzeige auf High Color (16 Bit) umstellen. Oder aber Sie aktivieren in "
                               "Einstellungen\\Spielgeschwindigkeit die Option MODE X, falls Sie mindestens eine "
                               "Bildschirmauflösung von 960 x 720 eingestellt haben.")};
    }
    return {};
}

void firstRunSetUp(FirstRun& run) {
    run.clock.sleepMs(kFirstRunWaitMs);
    // The game thread starts here and stays paused through the notices.
    run.game.startUp();
    // Level numbers start at 0 here, so this is level 1.
    run.game.setUpLevel(0, Game::kBuiltinSource);
    installFont(run);
    writeDefaults(run);
    const ColourDepthNotice depth = colourDepthNotice(screenDepth(run));
    // An empty caption is the sign for "no notice".
    if (!depth.caption.isEmpty()) notice(run.window, QMessageBox::Information, depth.caption, depth.text);
    notice(run.window, QMessageBox::Information, QStringLiteral("Herzlich willkommen zu Knuspolin !!!"),
           QStringLiteral(
               "Hallo !!!\n\nIch bin sehr erfreut, daß Sie Varnhorsts 'Knuspolin' spielen wollen.\n\n\nUm etwaigem "
               "Frust vorzubeugen, ein kleiner Hinweis an dieser Stelle:\n\nUnter Einstellungen\\Intelligenz kann "
               "angegeben werden, wie intelligent die Geister bei der Verfolgung des Knuspolins sein sollen. Je "
               "intelligenter sie sind, desto schwieriger wird das Spiel. Die Intelligenz kann aber immer nur vor "
               "einem Level eingestellt werden. Gegebenenfalls muß das jeweilige Level nochmals von vorne gespielt "
               "werden. Die Punkte und Leben bleiben aber erhalten.\n\nSollte das Spiel zu schnell laufen, ist es "
               "fast unspielbar und sollte unter Einstellungen/Spielgeschwindigkeit gedrosselt werden.\n\nNun aber "
               "viel Spaß beim Spielen !"));
}

}  // namespace knuspolin
