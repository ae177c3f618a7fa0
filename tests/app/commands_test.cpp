// The thirteen menu commands as the player triggers them, with their dialogs
// and boxes answered from the test.
#include "app_test_support.h"
#include "support/owned_state.h"

#include "game/highscores.h"
#include "game/passwords.h"
#include "media/cue_catalogue.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>

#include <thread>

namespace knuspolin::testing {
namespace {

// Triggers the main window's menu commands and checks the boxes they open, the cues played, the
// settings stored and the state the game is left in. A test that expects a modal queues its
// answers in a ModalAnswerer before it triggers the command, because the command blocks in the
// modal's event loop and the answerer's timer runs the next answer from inside that loop. A box
// opened from within an answer takes the next one in the queue, so answers are queued in the order
// in which the modals appear. Window, store and recorded sound live in one fixture that is built
// anew for each test.
constexpr int kClick = kClickCueId;
// In the cue lists it stands between the click that chose the command or closed its dialog and the
// click that answers the level notice.
constexpr int kAttention = kAttentionCueId;

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shows the window with the level 1 notice already answered. The cues of that start are
        // cleared, so a test's cue list begins with its own command's click.
        f.start();
        f.sound.clear();
    }
    // Triggers the menu item as a click on it does.
    void trigger(int id) {
        // The actions are found by object name, so id 40002 looks for "action40002".
        QAction* action = f.window->menuBar()->findChild<QAction*>(QStringLiteral("action%1").arg(id));
        ASSERT_NE(action, nullptr) << id;
        // For a command with a modal this returns only after the modal has closed, which is why
        // the tests can check the results on the next line.
        action->trigger();
    }
    // A level that has been started, so that resume lets it run.
    void startLevel() {
        // Started and paused at once: the level counts as begun but stands still. A later paused()
        // of 0 can then only come from the command resuming it.
        game().startPlay();
        game().pause();
    }
    // Undoes the command's resume, so that the level does not run on during the remaining checks
    // or while the window is taken down.
    void stopLevel() { game().pause(); }
    Game& game() { return f.game(); }
    // The cues since the last clear, in the order they were played.
    std::vector<int> cues() { return f.sound.cues(); }

    WindowFixture f;
};

TEST_F(CommandTest, NewGameSetsUpLevelOneWithTwoLivesAndNoPoints) {
    {
        // The block ends the life of owned before the command works on the same game.
        testing::OwnedState owned(game());
        // Level index 4, 777 points and five lives all differ from the values expected below, so a
        // value the command failed to reset would show up.
        game().setUpLevel(4, Game::kBuiltinSource);
        game().score = 777;
        game().lives = 5;
    }
    ModalAnswerer answers;
    answers.then(pressOk());
    trigger(40002);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].caption, QStringLiteral("Level 1"));
    EXPECT_EQ(answers.seen()[0].text, QStringLiteral("Machen Sie sich für Level 1 bereit."));
    // The command's click, the attention cue of the notice, then the click for its OK.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kAttention, kClick}));
    // The index counts from zero while the caption counts from one: "Level 1" is index 0.
    EXPECT_EQ(game().levelIndex, 0);
    EXPECT_EQ(game().lives, 2);
    EXPECT_EQ(game().score, 0);
    // Answering the notice does not start the level; it is set up and waits, paused.
    EXPECT_EQ(game().paused(), 1);
    EXPECT_EQ(game().levelStarted(), 0);
}

TEST_F(CommandTest, AboutClosesOnAMouseButtonOnlyAndResumes) {
    startLevel();
    ModalAnswerer answers;
    bool stayedOpen = false;
    answers.then([&](QWidget* about) {
        EXPECT_EQ(about->size(), QSize(540, 344)) << "exactly the picture's size";
        // Escape and Return would normally close a dialog, by rejecting it or pressing its default
        // button. Here both must leave it open.
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::keyClick(about, Qt::Key_Return);
        // Read between the keys and the mouse click, since after the click the dialog is gone in
        // any case.
        stayedOpen = about->isVisible();
        QTest::mouseClick(about, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    });
    trigger(40004);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].name, QStringLiteral("AboutDialog"));
    EXPECT_TRUE(stayedOpen);
    // One click for the command and one for the mouse button that closed the dialog.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick}));
    EXPECT_EQ(game().paused(), 0);
    stopLevel();
}

TEST_F(CommandTest, SoundClicksAlwaysThenFlipsAndStoresTheSetting) {
    QAction* item = f.window->menuBar()->findChild<QAction*>(QStringLiteral("action40005"));
    trigger(40005);
    EXPECT_EQ(game().isSoundOn(), 0);
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Sound")), 0);
    trigger(40005);
    EXPECT_EQ(game().isSoundOn(), 1);
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Sound")), 1);
    // The second trigger finds the sound switched off and still has to be heard.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick})) << "off and on both click";

    // With the sound off, nothing else is heard.
    trigger(40005);
    // Drops the clicks of the three sound commands, so that only what New Game plays could remain.
    f.sound.clear();
    ModalAnswerer answers;
    answers.then(pressOk());
    trigger(40002);
    // With the sound on, the same command and answer give click, attention, click.
    EXPECT_TRUE(cues().empty());
}

TEST_F(CommandTest, UnknownIdsAndTheSeparatorDoNothing) {
    ModalAnswerer answers;
    // Calls runCommand directly, because trigger needs a menu action to exist. 40000 and 40014 lie
    // just outside 40001 to 40013, the lowest and highest ids used in these tests.
    for (const int id : {40003, 40000, 40014, 0, -1}) f.window->runCommand(id);
    // The answerer looks every 5 ms, so 30 ms give it several chances to notice a modal that
    // opened without blocking.
    QTest::qWait(30);
    EXPECT_TRUE(answers.seen().empty());
    EXPECT_TRUE(cues().empty());
}

TEST_F(CommandTest, AnimationSpeedTakesThePositionHoweverTheDialogCloses) {
    startLevel();
    ModalAnswerer answers;
    answers.then([](QWidget* dialog) {
        // The slider is moved before Escape: leaving this way must still take the new position.
        dialog->findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(5);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    trigger(40008);
    ASSERT_EQ(answers.captions(), (std::vector<QString>{QStringLiteral("Animationsgeschwindigkeit")}));
    EXPECT_EQ(f.store.readSetting(QStringLiteral("AnimSpeed")), 5);
    // Slider position 5 is stored as 5 and corresponds to a delay of 0 in the game.
    EXPECT_EQ(game().pillAnimDelay, 0);
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick}));
    EXPECT_EQ(game().paused(), 0);
    stopLevel();
}

TEST_F(CommandTest, AppearanceStoresOnOkOnlyAndTheLooksFollowTheStore) {
    ModalAnswerer answers;
    answers.then([](QWidget* dialog) {
        clickChild(dialog, "bigPills");
        clickChild(dialog, "withoutShadow");
        clickChild(dialog, "okButton");
    });
    trigger(40009);
    EXPECT_EQ(f.store.readSetting(QStringLiteral("PilleSize")), 1);
    EXPECT_EQ(f.store.readSetting(QStringLiteral("3DKnuspolin")), 0);
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick}));

    // Taken after the accepted dialog has written its settings, so that a write by the cancelled
    // dialog would change the count.
    const int writes = f.store.writes();
    answers.then([](QWidget* dialog) {
        clickChild(dialog, "normalPills");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    trigger(40009);
    EXPECT_EQ(f.store.writes(), writes) << "cancelled: nothing written";
    // Still 1 from the first dialog, although "normalPills" was clicked in the second.
    EXPECT_EQ(f.store.readSetting(QStringLiteral("PilleSize")), 1);
}

TEST_F(CommandTest, IntelligenceRestartsTheLevelOnlyAfterOk) {
    startLevel();
    ModalAnswerer answers;
    answers.then([](QWidget* dialog) {
        dialog->findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(1);
        // The key goes to the widget with the focus and reaches the default button from there, so
        // Return cancels here instead of accepting.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);  // "Abbruch" is the default button
    });
    trigger(40010);
    // The store starts without this setting, so an absent value proves that cancelling wrote
    // nothing.
    EXPECT_FALSE(f.store.readSetting(QStringLiteral("Intelligenz")).has_value());
    // Cancelling this dialog adds no second click, unlike cancelling the password dialog.
    EXPECT_EQ(cues(), (std::vector<int>{kClick}));
    EXPECT_EQ(game().paused(), 0) << "cancelled: the level goes on";
    // The cancelled command resumed the level, so it is paused again before its state is replaced.
    stopLevel();

    {
        testing::OwnedState owned(game());
        // Level index 2, 300 points and four lives differ from a new game's 0, 0 and 2. This tells
        // a restart that keeps them from a new game.
        game().setUpLevel(2, Game::kBuiltinSource);
        game().score = 300;
        game().lives = 4;
    }
    f.sound.clear();
    answers.then([](QWidget* dialog) {
        dialog->findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(1);
        clickChild(dialog, "okButton");
    });
    // For the level notice that follows the accepted dialog.
    answers.then(pressOk());
    trigger(40010);
    // The same answerer served both commands: entry 0 is the cancelled dialog, entry 1 the
    // accepted one and entry 2 the level notice.
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[2].caption, QStringLiteral("Knuspolin: Level 3"));
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Intelligenz")), 1);
    EXPECT_EQ(game().intelligence, 1);
    EXPECT_EQ(game().levelIndex, 2);
    EXPECT_EQ(game().score, 300);
    EXPECT_EQ(game().lives, 4);
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick, kAttention, kClick}));
}

TEST_F(CommandTest, PasswordRefusesBadCodesAndStartsAGoodOnesLevel) {
    {
        testing::OwnedState owned(game());
        // Neither 900 points nor zero lives may survive: a good code starts with no points and two
        // lives.
        game().score = 900;
        game().lives = 0;
    }
    // A fixed seed, so that the code does not depend on chance from run to run.
    Random random(99);
    // makePassword takes the level number counted from one: 12 here leads to levelIndex 11 below.
    const QString good = makePassword(12, random);
    bool keptText = false;
    bool focusBack = false;
    ModalAnswerer answers;
    answers.then([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, QStringLiteral("abcd"));
        EXPECT_EQ(edit->text(), QStringLiteral("ABCD")) << "typed in upper case";
        // The click opens the error box inside this answer and returns only when the second queued
        // answer has closed it. The lines after it therefore see the dialog as the refusal left
        // it.
        clickChild(dialog, "okButton");  // refused: the answer below closes the error
        keptText = edit->text() == QStringLiteral("ABCD");
        focusBack = dialog->focusWidget() == edit;
        edit->clear();
        // Typed in lower case on purpose; the field turns it into upper case, as it did with
        // "abcd".
        QTest::keyClicks(edit, good.toLower());
        QTest::keyClick(edit, Qt::Key_Return);
    });
    answers.then(pressOk());  // "Dieser Code ist ungültig."
    answers.then(pressOk());  // the level notice
    trigger(40011);
    // Entries are added when a modal is first seen: the password dialog, the error box opened over
    // it, then the level notice.
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[0].caption, QStringLiteral("Paßworteingabe"));
    EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("Fehler"));
    EXPECT_EQ(answers.seen()[1].text, QStringLiteral("Dieser Code ist ungültig. Geben Sie einen gültigen Code ein."));
    EXPECT_EQ(answers.seen()[1].icon, QMessageBox::Warning);
    EXPECT_TRUE(keptText);
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(answers.seen()[2].caption, QStringLiteral("Level 12"));
    EXPECT_EQ(answers.seen()[2].text, QStringLiteral("Machen Sie sich für Level 12 bereit."));
    EXPECT_EQ(game().levelIndex, 11);
    EXPECT_EQ(game().lives, 2);
    EXPECT_EQ(game().score, 0);
    // The clicks of the command and the accepted OK, then the notice's cue and its click. The
    // refused attempt adds nothing.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick, kAttention, kClick}));

    // Cancelled: nothing more than the two clicks.
    f.sound.clear();
    answers.then([](QWidget* dialog) { clickChild(dialog, "cancelButton"); });
    trigger(40011);
    // Cancelling clicks too, but no attention cue follows because no level is set up.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick}));
    EXPECT_EQ(game().levelIndex, 11);
}

TEST_F(CommandTest, HighscoresShowTheTableAndResetItAfterYes) {
    // Stored names carry a leading space, and the table shows them with it.
    f.store.put(QStringLiteral("Score1Name"), QStringLiteral(" Anna"));
    f.store.put(QStringLiteral("Score1Datum"), QStringLiteral("3.4.2024"));
    f.store.put(QStringLiteral("Score1Punkte"), 4200);
    QStringList shown;
    ModalAnswerer answers;
    answers.then([&](QWidget* dialog) {
        auto text = [&](const char* name) { return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        shown << text("name1") << text("date1") << text("points1");
        // Opens the question box within this answer and waits for the queued No, so the next line
        // reads the table after the refusal.
        clickChild(dialog, "resetButton");  // No
        shown << text("name1");
        clickChild(dialog, "resetButton");  // Yes
        shown << text("name1") << text("date1") << text("points1") << text("points5");
        clickChild(dialog, "okButton");
    });
    answers.then(pressBoxButton(QMessageBox::No));
    answers.then(pressBoxButton(QMessageBox::Yes));
    trigger(40012);
    // Three texts before the reset, the name unchanged after No, then four texts after Yes. Empty
    // places show the placeholder name and date with 0 points.
    EXPECT_EQ(shown, (QStringList{" Anna", "3.4.2024", "4200", " Anna", " UNBEKANNT", "unbekannt ", "0", "0"}));
    ASSERT_EQ(answers.seen().size(), 3u);
    EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("Sind Sie sicher?"));
    EXPECT_EQ(answers.seen()[1].icon, QMessageBox::Question);
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Score1Punkte")), 0);
    // Only the command and the table's OK click; the two question boxes add no cue.
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick}));
}

TEST_F(CommandTest, SpeedIgnoresEscapeAndPlacesTheWindowForModeX) {
    startLevel();
    QString oneMs;
    bool stayedOpen = false;
    ModalAnswerer answers;
    answers.then([&](QWidget* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        stayedOpen = dialog->isVisible();
        dialog->findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(1);
        // Read after the slider has moved, to catch the singular form that 1 needs.
        oneMs = dialog->findChild<QLabel*>(QStringLiteral("delayText"))->text();
        // The button toggles: this click switches mode X on, and the same click in the second
        // dialog switches it off.
        clickChild(dialog, "modeXButton");
        clickChild(dialog, "okButton");
    });
    trigger(40013);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(oneMs, QStringLiteral("1 Millisekunde"));
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Speed")), 1);
    EXPECT_EQ(f.store.readSetting(QStringLiteral("ModeX")), 1);
    EXPECT_EQ(game().tickDelayMs.load(), 1);
    EXPECT_EQ(game().isModeX(), 1);
    EXPECT_EQ(game().paused(), 0);
    stopLevel();
    // The window may take its new size only after further events, so the test waits for the client
    // area to become 900 x 450.
    ASSERT_TRUE(waitFor([&] { return f.window->client()->size() == QSize(900, 450); }));
    const ScreenMetrics screen = f.window->screenMetrics();
    // Computed from the window's own screen metrics by the function for this placement, so the
    // test holds for other screen sizes too.
    const Rect expected = modeXWindowRect(screen);
    EXPECT_EQ(f.window->pos(), QPoint(expected.x, expected.y));

    // Switched off again, the window keeps its size.
    answers.then([](QWidget* dialog) {
        clickChild(dialog, "modeXButton");
        clickChild(dialog, "okButton");
    });
    trigger(40013);
    EXPECT_EQ(game().isModeX(), 0);
    EXPECT_EQ(f.window->client()->size(), QSize(900, 450));
}

TEST_F(CommandTest, ExitClicksAndEndsTheWindowAndTheGame) {
    trigger(40001);
    EXPECT_FALSE(f.window->isVisible());
    // This flag is what tells the game to end; hiding the window alone would not show that.
    EXPECT_EQ(game().stopRequested.load(), 1);
    EXPECT_EQ(cues(), (std::vector<int>{kClick}));
}

// The level file command, with the Qt file dialog answered from the test.
class LevelFileTest : public CommandTest {
protected:
    QString levelFile(const QString& name) {
        QString path = folder.filePath(name);
        // The content is always the same level file, so only the chosen name and extension can
        // make a difference between the tests.
        QFile::copy(QStringLiteral(KNUSPOLIN_TEST_DATA "/level18.lev"), path);
        return path;
    }
    // Picks the file in the open dialog and notes where the dialog started.
    ModalAnswerer::Answer pick(const QString& path) {
        // The path is copied into the answer because it runs long after pick has returned.
        return [this, path](QWidget* modal) {
            // The cast works because the fixture turns the native file dialog off; a native one
            // would not be a Qt widget the answerer could see.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Noted before selectFile, which moves the dialog to the folder of the file it is
            // given.
            startedIn << QDir(dialog->directory()).absolutePath();
            titles << dialog->windowTitle();
            filters << dialog->nameFilters().join(QLatin1Char('|'));
            dialog->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        };
    }
    QTemporaryDir folder;
    QStringList startedIn;
    QStringList titles;
    QStringList filters;
};

TEST_F(LevelFileTest, TakesAnyCaseOfLevAndNamesTheLevelInUpperCase) {
    const QString path = levelFile(QStringLiteral("Mein.Test.LEV"));
    ModalAnswerer answers;
    answers.then(pick(path)).then(pressOk());
    trigger(40006);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(titles, (QStringList{"Knuspolin-Level laden"}));
    EXPECT_EQ(filters, (QStringList{"Knuspolin-Level (*.lev)"}));
    EXPECT_EQ(startedIn, (QStringList{QDir(QCoreApplication::applicationDirPath()).absolutePath()}));
    EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("User - Level"));
    // Only the last extension is cut off: "Mein.Test.LEV" becomes "Mein.Test" and is then shown in
    // upper case.
    EXPECT_EQ(answers.seen()[1].text, QStringLiteral("Machen Sie sich bereit für das Level \n\n\tMEIN.TEST."));
    EXPECT_EQ(game().userLevelName, QStringLiteral("Mein.Test")) << "the caption keeps the name as written";
    // A level from a file begins like a new game, with two lives and no points.
    EXPECT_EQ(game().lives, 2);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(cues(), (std::vector<int>{kClick, kClick, kAttention, kClick}));
}

TEST_F(LevelFileTest, RefusesOtherExtensionsButRemembersTheirFolder) {
    // A folder of its own, so that the remembered place cannot be mistaken for the program's
    // folder where the first dialog starts.
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    const QString path = levelFile(QStringLiteral("sub/grid.txt"));
    ModalAnswerer answers;
    answers.then(pick(path)).then(pressOk());
    trigger(40006);
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("Fehler beim Öffnen der Datei"));
    EXPECT_EQ(answers.seen()[1].text, QStringLiteral("Die Datei \n\n%1\n\nentspricht nicht dem erwarteten Format.")
                                          .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(answers.seen()[1].icon, QMessageBox::Warning);
    EXPECT_EQ(cues(), (std::vector<int>{kClick})) << "error boxes play no cue";
    // The refused file leaves the game on its built-in levels.
    EXPECT_EQ(game().userLevelName, Game::kBuiltinSource);

    // The next pick starts where the refused file lay; cancelling changes nothing.
    answers.then([this](QWidget* modal) {
        startedIn << QDir(qobject_cast<QFileDialog*>(modal)->directory()).absolutePath();
        qobject_cast<QDialog*>(modal)->reject();
    });
    trigger(40006);
    // The first entry comes from pick, the second from the cancelling answer above.
    ASSERT_EQ(startedIn.size(), 2);
    EXPECT_EQ(startedIn[1], QFileInfo(path).absolutePath());
    EXPECT_EQ(game().paused(), 1);
}

// Game over: the caught player's last life, the name for the new entry and
// the table; the contact comes from a thread standing in for the game thread.
TEST_F(CommandTest, GameOverRecordsTheHighscoreWithTheNameTyped) {
    // Fills the table with placeholder entries, so that 2500 points take first place and "
    // UNBEKANNT" follows.
    resetHighscores(f.store);
    {
        testing::OwnedState owned(game());
        game().score = 2500;
        // With no lives in reserve, a single contact ends the game.
        game().lives = 0;
        game().startPlay();
        game().pause();
    }
    QStringList table;
    bool nameDialogStayed = false;
    ModalAnswerer answers;
    answers.then([&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("S U P E R ! ! !"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        nameDialogStayed = dialog->isVisible();
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit")), QStringLiteral("Bernd"));
        clickChild(dialog, "okButton");
    });
    answers.then([&](QWidget* dialog) {
        for (const char* name : {"name1", "points1", "name2"}) {
            table << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
        }
        clickChild(dialog, "okButton");
    });
    // Atomic because the other thread sets it while this one polls it.
    std::atomic<bool> returned = false;
    const int level = game().levelTag();
    std::thread gameThread([&] {
        // Handling the contact opens dialogs, which Qt allows only on the main thread. The call is
        // therefore handed over, and this thread goes on once it has been dealt with.
        game().handOver().send([&] { game().handleGhostContact(1, level); }, game().stopRequested);
        returned = true;
    });
    // Waiting must process events: the handed-over call, the dialogs and the answerer's timer all
    // need the main thread's event loop. Joining first would block them.
    const bool done = waitFor([&] { return returned.load(); }, 20000);
    // Joined before the ASSERT, which may leave the function: destroying a thread that is still
    // joinable ends the whole program.
    gameThread.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(nameDialogStayed) << "the name dialog cannot be cancelled";
    EXPECT_EQ(table, (QStringList{" Bernd", "2500", " UNBEKANNT"}));
    EXPECT_EQ(game().gameEnded(), 1);
    EXPECT_EQ(f.store.readTextSetting(QStringLiteral("Score1Name")), QStringLiteral(" Bernd"));
    const std::vector<int> heard = cues();
    // Only the presence of the game over cue is checked, not its place among the others.
    EXPECT_NE(std::find(heard.begin(), heard.end(), kGameOverCueId), heard.end());
}

}  // namespace
}  // namespace knuspolin::testing
