// knuspolin-settings-writer: the game's window on the real Qt settings store,
// doing nothing but what writes the store, as fast as it can: games over with
// a new highscore and its name, resets of the table, the sound switch and the
// animation speed dialog. The kill test starts it, kills it at a random moment
// and looks at the file it leaves.
//
//   knuspolin-settings-writer SEED OPERATIONS [--print-tables]
//
// The operations are a function of the seed. After each one, once the store
// has had its turn in the main loop, it prints "done K"; with --print-tables
// also the fifteen highscore values and the seven settings as the store then
// holds them, one line, as the kill test compares them.
#include "app/game_menu.h"
#include "app/main_window.h"
#include "app/qt_settings_store.h"
#include "game/highscores.h"
#include "game/settings.h"
#include "platform/null_services.h"
#include "tests/evidence/evidence_support.h"
#include "tests/support/owned_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

using namespace knuspolin;
using evidence::ModalWatcher;

enum class Operation { GameOver, Reset, Sound, AnimSpeed };

// The store's values in one line: what the kill test compares.
QString storeLine(SettingsStore& store) {
    QStringList parts;
    for (int rank = 1; rank <= kHighscoreRanks; ++rank) {
        const HighscoreEntry e = readHighscore(store, rank);
        parts << e.name << e.date << QString::number(e.points);
    }
    for (const SettingInfo& info : kSettings) parts << QString::number(readSetting(store, info.id));
    return parts.join(QLatin1Char('|'));
}

class Writer {
public:
    Writer(std::uint32_t seed, int operations, bool printTables)
        : rng_(seed),
          operations_(operations),
          printTables_(printTables),
          watcher_([this](QWidget* m, int) { answer(m); }) {
        window_ = evidence::makeWindow(clock_, sound_, store_, fonts_);
    }

    void start() {
        window_->create();
        window_->show();
        QTimer::singleShot(20, [this] {
            report(0);
            next();
        });
    }

private:
    // One operation from the main loop, as a command or a game over runs in
    // the game; "done" once the main loop has come round again.
    void next() {
        if (done_ == operations_) {
            window_->close();
            QApplication::quit();
            return;
        }
        const int k = done_ + 1;
        const Operation op = static_cast<Operation>(pick(0, 9) < 5 ? 0 : pick(1, 3));
        name_ = QStringLiteral("W%1").arg(k);
        animSpeed_ = pick(0, 5);
        switch (op) {
            case Operation::GameOver: {
                Game& game = window_->game();
                {
                    testing::OwnedState owned(game);
                    game.score = pick(1, 200000);
                }
                game.recordHighscore();
                break;
            }
            case Operation::Reset:
                resetting_ = true;
                window_->runCommand(kCmdHighscores);
                break;
            case Operation::Sound: window_->runCommand(kCmdSound); break;
            case Operation::AnimSpeed: window_->runCommand(kCmdAnimSpeed); break;
        }
        QTimer::singleShot(2, [this, k] {
            done_ = k;
            report(k);
            next();
        });
    }

    void report(int k) {
        if (printTables_) {
            std::printf("done %d %s\n", k, storeLine(store_).toUtf8().constData());
        } else {
            std::printf("done %d\n", k);
        }
        std::fflush(stdout);
    }

    // The modals the operations open: the name typed and OK; the table reset
    // with Yes when asked, then closed; the speed set and OK; boxes with Yes
    // or OK.
    void answer(QWidget* modal) {
        if (modal->objectName() == QLatin1String("NameEntryDialog")) {
            modal->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(name_);
            evidence::buttonNamed(modal, "okButton")->click();
        } else if (modal->objectName() == QLatin1String("HighscoreDialog")) {
            if (resetting_) {
                resetting_ = false;
                evidence::buttonNamed(modal, "resetButton")->click();
            } else {
                evidence::buttonNamed(modal, "okButton")->click();
            }
        } else if (modal->objectName() == QLatin1String("AnimSpeedDialog")) {
            modal->findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(animSpeed_);
            evidence::buttonNamed(modal, "okButton")->click();
        } else if (!evidence::pressBoxButton(modal, QMessageBox::Yes)) {
            testing::closeModal(modal);
        }
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::mt19937 rng_;
    int operations_;
    bool printTables_;
    int done_ = 0;
    bool resetting_ = false;
    QString name_;
    int animSpeed_ = 0;
    QTemporaryDir fonts_;
    testing::FastClock clock_;
    NullSoundPlayer sound_;
    QtSettingsStore store_;
    ModalWatcher watcher_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvold"));
    QApplication::setApplicationName(QStringLiteral("Knuspolin"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3) {
        std::fputs("usage: knuspolin-settings-writer SEED OPERATIONS [--print-tables]\n", stderr);
        return 2;
    }
    Writer writer(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)), std::atoi(argv[2]),
                  argc > 3 && QByteArray(argv[3]) == "--print-tables");
    writer.start();
    return QApplication::exec();
}
