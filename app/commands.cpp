// The menu commands of the main window: what each of the thirteen ids does,
// with the clicks around its dialog and the pause or resume after it.
#include "app/about_dialog.h"
#include "app/highscore_dialogs.h"
#include "app/level_file_dialog.h"
#include "app/main_window.h"
#include "app/password_dialog.h"
#include "app/settings_dialogs.h"
#include "game/passwords.h"
#include "game/settings.h"
#include "media/cue_catalogue.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace knuspolin {
namespace {

constexpr int kLastBuiltinLevelIndex = 25;

}  // namespace

void MainWindow::runCommand(int id) {
    if (destroyed_) return;
    switch (id) {
        case kCmdExit:
            cue(kClickCueId);
            closingByCommand_ = true;
            close();
            closingByCommand_ = false;
            return;
        case kCmdNewGame: newGame(); return;
        case kCmdAbout: showAbout(); return;
        case kCmdSound: toggleSound(); return;
        case kCmdLoadLevel: chooseLevelFile(); return;
        case kCmdToggleMenu: toggleMenu(); return;
        case kCmdAnimSpeed: chooseAnimSpeed(); return;
        case kCmdAppearance: chooseAppearance(); return;
        case kCmdIntelligence: chooseIntelligence(); return;
        case kCmdPassword: enterPassword(); return;
        case kCmdHighscores: showHighscores(); return;
        case kCmdSpeed: chooseSpeed(); return;
        default: return;  // the separators' id and anything unknown
    }
}

void MainWindow::cue(int cueId) { game_.playCue(cueId); }

int MainWindow::runModal(QDialog& dialog) {
    game_.pause();
    if (auto* own = dynamic_cast<GameDialog*>(&dialog)) return own->run();
    return dialog.exec();
}

// The game's own steps: pause, the click, level 1 with its notice.
void MainWindow::newGame() { game_.newGame(); }

// Clicks also with the sound off, before the setting flips. Neither pauses
// nor resumes.
void MainWindow::toggleSound() {
    game_.playCueAlways(kClickCueId);
    const int on = game_.isSoundOn() ? 0 : 1;
    // In the hidden-menu mode there is no menu bar; the popup shows the
    // setting the next time it opens.
    if (QAction* item = menu_.actions.value(kCmdSound)) item->setChecked(on != 0);
    game_.setSound(on);
    writeSetting(services_.store, SettingId::Sound, on);
}

void MainWindow::chooseLevelFile() {
    game_.pause();
    cue(kClickCueId);
    // Before the first pick of the run: the game's own folder.
    const QString folder = lastLevelFolder_.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0
                               ? QCoreApplication::applicationDirPath()
                               : lastLevelFolder_;
    QFileDialog dialog(this, QStringLiteral("Knuspolin-Level laden"), folder,
                       QStringLiteral("Knuspolin-Level (*.lev)"));
    dialog.setObjectName(QStringLiteral("levelFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !options_.nativeFileDialog);
    fitLevelFileDialog(dialog);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString path = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    // Also a refused file's folder is where the next pick starts.
    lastLevelFolder_ = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    rules_.loadLevelFile(path);
}

void MainWindow::loadLevelFile(const QString& path) { rules_.loadLevelFile(path); }

// A level file given when the game starts: its notice takes the place of the
// one for level 1. Built-in level 1, set up at start-up, stays when the file
// cannot be used, and its notice follows the message that says why.
void MainWindow::openLevelFile(const QString& path) {
    levelOneNoticePending_ = false;
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // From the event loop, once the window is up, like a command.
    QMetaObject::invokeMethod(
        this,
        [this, fullPath] {
            lastLevelFolder_ = QDir::toNativeSeparators(QFileInfo(fullPath).absolutePath());
            loadLevelFile(fullPath);
            // After the load, whenever it runs: the game started on built-in
            // level 1 and is on a user level now only when the file was taken.
            game_.whenOwned([this] {
                if (!game_.isUserLevel()) showLevelOneNotice();
            });
        },
        Qt::QueuedConnection);
}

void MainWindow::enterPassword() {
    cue(kClickCueId);
    PasswordDialog dialog(this, screen_, [](const QString& text) { return passwordLevelIndex(text); });
    const int level = runModal(dialog);
    cue(kClickCueId);
    if (level < 0 || level > kLastBuiltinLevelIndex) return;
    game_.startAtPasswordLevel(level);
}

void MainWindow::showHighscores() {
    cue(kClickCueId);
    HighscoreDialog dialog(this, screen_, services_.store);
    runModal(dialog);
    cue(kClickCueId);
    game_.resume();
}

void MainWindow::chooseAnimSpeed() {
    cue(kClickCueId);
    AnimSpeedDialog dialog(this, screen_, services_.store);
    game_.setAnimSpeed(runModal(dialog));
    cue(kClickCueId);
    game_.resume();
}

void MainWindow::chooseAppearance() {
    const Size client = clientSize();
    cue(kClickCueId);
    AppearanceDialog dialog(this, screen_, services_.store);
    runModal(dialog);
    // Cancelled or not, the stored looks are the ones shown.
    game_.whenOwned([this, client] {
        game_.setLarge(readSetting(services_.store, SettingId::PillSize));
        game_.selectPlayerSprites(readSetting(services_.store, SettingId::ThreeD));
        game_.repaint(Rect{0, 0, client.w, client.h});
        cue(kClickCueId);
        game_.resume();
    });
}

void MainWindow::chooseIntelligence() {
    cue(kClickCueId);
    IntelligenceDialog dialog(this, screen_, services_.store);
    if (runModal(dialog) != 1) {
        game_.resume();
        return;
    }
    game_.pause();
    game_.whenOwned([this] {
        game_.setIntelligence(readSetting(services_.store, SettingId::Intelligence));
        cue(kClickCueId);
        game_.restartLevel();
    });
}

void MainWindow::chooseSpeed() {
    cue(kClickCueId);
    SpeedDialog dialog(this, screen_, services_.store);
    const int delayMs = runModal(dialog);
    game_.setTickDelay(delayMs);
    game_.setModeX(readSetting(services_.store, SettingId::ModeX));
    cue(kClickCueId);
    if (isSetToOne(services_.store, SettingId::ModeX)) placeModeXWindow();
    game_.resume();
}

void MainWindow::showAbout() {
    cue(kClickCueId);
    AboutDialog dialog(this, screen_);
    runModal(dialog);
    cue(kClickCueId);
    game_.resume();
}

}  // namespace knuspolin
