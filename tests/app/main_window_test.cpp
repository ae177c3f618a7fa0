// The main window as the player meets it: the level 1 notice, the keys, the
// size rule, pausing around focus changes and menus, the hidden-menu mode.
#include "app_test_support.h"
#include "support/owned_state.h"

#include "media/cue_catalogue.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>

namespace knuspolin::testing {
namespace {

// Drives the main window with simulated keys, mouse clicks, sizes and menu commands and checks
// what the player would notice: boxes, sounds, picture, pausing and menus. WindowFixture supplies
// the window with its game, clock, sound recorder and store, while ModalAnswerer presses the
// buttons of boxes as they open. The game ticks on a thread of its own, so tests that set its
// state directly hold an OwnedState meanwhile. Effects that may arrive after a call has returned
// are waited for with waitFor, and a fixed wait comes before checks that nothing more has
// happened.
QRect clientOnScreen(MainWindow& window) {
    QWidget* client = window.client();
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

TEST(MainWindowStart, ShowsTheLevelOneNoticeOnceAtTheFirstPaint) {
    WindowFixture f;
    // Creates the window without start(), so that the answerer is in place before the first paint
    // can open the notice.
    f.window->create();
    ModalAnswerer answers;
    answers.then(pressOk());
    f.window->show();
    ASSERT_TRUE(waitFor([&] { return answers.seen().size() == 1 && QApplication::activeModalWidget() == nullptr; }));
    const SeenModal& notice = answers.seen().front();
    EXPECT_EQ(notice.caption, QStringLiteral("Level 1"));
    EXPECT_EQ(notice.text, QStringLiteral("Machen Sie sich für Level 1 bereit."));
    EXPECT_EQ(notice.icon, QMessageBox::Warning);
    // The attention sound belongs to the box and the click to its OK button.
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kAttentionCueId, kClickCueId}));
    EXPECT_EQ(f.game().paused(), 1) << "the game waits for the first steering key";

    // Later paints, a new size and a hide and show bring no second notice.
    f.window->client()->repaint();
    f.window->resize(700, 400);
    f.window->hide();
    f.window->show();
    QTest::qWait(100);
    EXPECT_EQ(answers.seen().size(), 1u);
}

TEST(MainWindowStart, HasTheTitleTheMenuAndTheLevelOnePicture) {
    WindowFixture f;
    f.start();
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Knuspolin"));
    EXPECT_FALSE(f.window->windowIcon().isNull());
    EXPECT_TRUE(f.window->menuBar()->isVisible());
    // The initial client area: 2 x (3 x 1280 / 8) wide, half as high.
    EXPECT_EQ(f.window->client()->size(), QSize(960, 480));
    const QImage picture = f.window->shownFrame();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(960, 480));
    // Not a black picture: the maze of level 1 has been drawn.
    int coloured = 0;
    // A point every 15 pixels gives 64 x 32 = 2048 samples, of which more than 100 must not be
    // black. The mask drops the alpha byte, since opaque black is 0xFF000000 and would otherwise
    // count as coloured.
    for (int y = 0; y < picture.height(); y += 15) {
        for (int x = 0; x < picture.width(); x += 15) coloured += (picture.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    }
    EXPECT_GT(coloured, 100);
}

TEST(MainWindowKeys, SteerPauseOrDoNothingAsTheKeyTableSays) {
    WindowFixture f;
    f.start();
    Game& game = f.game();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int direction;  // kNone: the key does nothing
    };
    // Digits steer only with the keypad modifier, and there 5 means down just as 2 does. An arrow
    // key held with Alt is no steering key.
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, kLeft},      {Qt::Key_Right, Qt::NoModifier, kRight},
        {Qt::Key_Up, Qt::NoModifier, kUp},          {Qt::Key_Down, Qt::NoModifier, kDown},
        {Qt::Key_2, Qt::KeypadModifier, kDown},     {Qt::Key_4, Qt::KeypadModifier, kLeft},
        {Qt::Key_5, Qt::KeypadModifier, kDown},     {Qt::Key_6, Qt::KeypadModifier, kRight},
        {Qt::Key_8, Qt::KeypadModifier, kUp},       {Qt::Key_2, Qt::NoModifier, kNone},
        {Qt::Key_8, Qt::NoModifier, kNone},         {Qt::Key_A, Qt::NoModifier, kNone},
        {Qt::Key_Left, Qt::AltModifier, kNone},     {Qt::Key_Escape, Qt::NoModifier, kNone},
        {Qt::Key_Clear, Qt::KeypadModifier, kNone},
    };
    for (const Case& c : cases) {
        // Owning the state keeps the game thread from ticking meanwhile.
        testing::OwnedState owned(game);
        // Each case starts from a level that is set up and waiting, with no direction. A direction
        // left over from the case before would hide a key that does nothing.
        game.player.direction = kNone;
        game.changePhase(PhaseEvent::LevelSetUp);
        QTest::keyClick(f.window.get(), c.key, c.modifiers);
        const bool steers = c.direction != kNone;
        EXPECT_EQ(game.player.direction, c.direction) << c.key;
        // A steering key does three things at once: it sets the direction, starts the level and
        // ends the pause. Any other key in the table must leave all three as they were.
        EXPECT_EQ(game.levelStarted(), steers ? 1 : 0) << c.key;
        EXPECT_EQ(game.paused(), steers ? 0 : 1) << c.key;
        // Pauses before the state is released at the end of the round, so that the game thread has
        // nothing to play between two cases.
        game.pause();
    }

    // Pause only pauses; the next steering key goes on.
    testing::OwnedState owned(game);
    game.startPlay();
    // Pressed in a running game; the Up key afterwards shows that a steering key also ends a pause
    // within a level, not just the wait at its start.
    QTest::keyClick(f.window.get(), Qt::Key_Pause);
    EXPECT_EQ(game.paused(), 1);
    QTest::keyClick(f.window.get(), Qt::Key_Up);
    EXPECT_EQ(game.paused(), 0);
    game.pause();
}

TEST(MainWindowKeys, EnterAndSpaceStartANewGameOnlyOnceTheGameHasEnded) {
    WindowFixture f;
    f.start();
    Game& game = f.game();
    ModalAnswerer answers;
    QTest::keyClick(f.window.get(), Qt::Key_Return);
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    // Gives a notice that should not come the time to open before the list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(answers.seen().empty()) << "during a game Enter and Space do nothing";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
        {
            testing::OwnedState owned(game);
            // The game is ended by hand, and the block lets the state go again before the key is
            // pressed.
            game.changePhase(PhaseEvent::GameOver);
            // Any score but 0 will do: it makes the reset by the new game visible.
            game.score = 1234;
        }
        f.sound.clear();
        answers.then(pressOk());
        QTest::keyClick(f.window.get(), key);
        ASSERT_TRUE(waitFor([&] { return answers.answersLeft() == 0 && !QApplication::activeModalWidget(); })) << key;
        EXPECT_EQ(answers.seen().back().caption, QStringLiteral("Level 1"));
        EXPECT_EQ(game.gameEnded(), 0);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.lives, 2);
        // One click more than at the first start, where the notice gave attention and click: the
        // new game itself clicks before its notice opens.
        EXPECT_EQ(f.sound.cues(), (std::vector<int>{kClickCueId, kAttentionCueId, kClickCueId}));
    }
}

// However fast the game thread ticks (here as fast as it can), its frames
// are painted at most once a screen refresh; a paused game wakes the
// window for no paint at all.
TEST(MainWindowFrames, GameThreadFramesArePaintedAtMostOnceARefreshAndNotAtAllWhilePaused) {
    WindowFixture f;
    f.start();
    Game& game = f.game();
    {
        // No ghost: no contact sequence, whose frames are painted at once.
        testing::OwnedState owned(game);
        game.ghosts.ghostCount = 0;
    }
    PaintCounter paints(f.window->client());
    QElapsedTimer playing;
    playing.start();
    QTest::keyClick(f.window.get(), Qt::Key_Left);
    QTest::qWait(400);
    // The count is read before the time, so the time covers at least the span in which these
    // paints happened and the limit cannot come out too small.
    const int painted = paints.count;
    const qint64 ms = playing.elapsed();
    EXPECT_GT(painted, 0);
    // After 400 ms the limit is 400 / 16 + 2 = 27 paints. The 2 allows for paints at the edges of
    // the span.
    EXPECT_LE(painted, ms / 16 + 2) << "in " << ms << " ms";

    QTest::keyClick(f.window.get(), Qt::Key_Pause);
    // Paints already under way when the pause came may still arrive, so the count is set to 0 only
    // after this wait.
    QTest::qWait(100);
    paints.count = 0;
    QTest::qWait(300);
    EXPECT_EQ(paints.count, 0);
}

TEST(MainWindowSize, ClientAreaKeepsTwoToOneWithAnEvenWidth) {
    WindowFixture f;
    f.start();
    MainWindow& window = *f.window;
    // The height the window has beyond its client area. resize() takes the whole window while the
    // table speaks of the client area, so this is added to each proposed height.
    const int bar = window.height() - window.client()->height();
    struct Case {
        QSize proposed;  // of the client area
        QSize client;
    };
    const Case cases[] = {
        {{601, 300}, {600, 300}},    // an odd width is rounded down to even
        {{700, 200}, {700, 350}},    // the height follows the width
        {{700, 500}, {700, 350}},    // dragging only the bottom border changes nothing
        {{3000, 900}, {1272, 636}},  // the widest: the screen less the sizing borders
    };
    // The rows run in one window, each starting from the size before it. 700 x 500 thus proposes
    // only a new height after 700 x 350, and the height goes back to half the width. For the
    // widest, the 1280 pixels of the screen less 8 give 1272, and half of that is 636.
    for (const Case& c : cases) {
        window.resize(c.proposed.width(), c.proposed.height() + bar);
        EXPECT_TRUE(waitFor([&] { return window.client()->size() == c.client; }, 2000))
            << c.proposed.width() << "x" << c.proposed.height() << " gave " << window.client()->width() << "x"
            << window.client()->height();
        // The window's own idea of its client size must agree with the widget's.
        EXPECT_EQ(window.clientSize(), (Size{c.client.width(), c.client.height()}));
    }

    // The narrowest window: at least 250 wide, 2:1, and wide enough for the
    // menu bar to keep to one row.
    window.resize(100, 50 + bar);
    QTest::qWait(100);
    const QSize narrowest = window.client()->size();
    EXPECT_GE(narrowest.width(), 250);
    // Compared by multiplying, because halving an odd width would round and let a wrong ratio
    // pass.
    EXPECT_EQ(narrowest.height() * 2, narrowest.width());
    EXPECT_EQ(window.height() - narrowest.height(), bar) << "the menu bar has one row";
    const QList<QAction*> menus = window.menuBar()->actions();
    // If the bar had wrapped, its last menu would lie lower than its first.
    EXPECT_EQ(window.menuBar()->actionGeometry(menus.front()).top(),
              window.menuBar()->actionGeometry(menus.back()).top());
}

// The window manager's size and move loop: a burst of changes pauses, the
// quiet after it resumes; in Mode X each attempt to size gets the notice once.
TEST(MainWindowPause, SizingAndMovingPauseAndModeXSizingIsNoticed) {
    WindowFixture f(testScreen(), StoreStatus::Ready, true);
    // Stored before start(), so that the window finds Mode X when it comes up; its client area is
    // then 900 x 450 and not 960 x 480.
    f.store.put(QStringLiteral("ModeX"), 1);
    f.start();
    Game& game = f.game();
    ASSERT_EQ(f.window->client()->size(), QSize(900, 450));
    ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    QTest::qWait(400);  // the placement's own burst is over
    QTest::keyClick(f.window.get(), Qt::Key_Left);
    ASSERT_EQ(game.paused(), 0);

    ModalAnswerer answers;
    // Queued before the move although only the sizing may use it: a box opened by the move would
    // be answered and seen, and the check after the move would fail.
    answers.then(pressOk());
    f.window->move(f.window->pos() + QPoint(5, 5));
    EXPECT_EQ(game.paused(), 1) << "moving pauses";
    EXPECT_TRUE(waitFor([&] { return game.paused() == 0; })) << "and the end of the move resumes";
    EXPECT_TRUE(answers.seen().empty()) << "moving is no sizing";

    // Two sizes directly after each other, with no wait between them, form a single attempt and so
    // bring a single notice.
    f.window->resize(f.window->width() + 60, f.window->height() + 30);
    f.window->resize(f.window->width() + 60, f.window->height() + 30);
    ASSERT_TRUE(waitFor([&] { return answers.seen().size() == 1u && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(answers.seen()[0].caption, QStringLiteral("Hinweis: MODE X aktiviert."));
    EXPECT_EQ(answers.seen()[0].icon, QMessageBox::Information);
    EXPECT_TRUE(waitFor([&] { return game.paused() == 0; }));
    // Time for a second notice to show itself, in case the burst were counted twice.
    QTest::qWait(100);
    EXPECT_EQ(answers.seen().size(), 1u) << "once per attempt";
    game.pause();
}

TEST(MainWindowPause, FocusLossPausesAndComingBackDoesNotResume) {
    WindowFixture f;
    f.start();
    Game& game = f.game();
    f.window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return f.window->isActiveWindow(); }));
    QTest::keyClick(f.window.get(), Qt::Key_Left);
    EXPECT_EQ(game.paused(), 0);

    // A second top-level window takes the activation away, as switching to another program would.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return !f.window->isActiveWindow(); }));
    EXPECT_EQ(game.paused(), 1);

    f.window->activateWindow();
    ASSERT_TRUE(waitFor([&] { return f.window->isActiveWindow(); }));
    // A late resume would need a moment to arrive, so the pause is checked again only after this
    // wait.
    QTest::qWait(20);
    EXPECT_EQ(game.paused(), 1);
}

TEST(MainWindowPause, AMenuPausesWhileItIsOpenAndResumesAStartedLevel) {
    WindowFixture f;
    f.start();
    Game& game = f.game();
    QMenu* menu = f.window->menuBar()->findChild<QMenu*>(QStringLiteral("menu1"));
    ASSERT_NE(menu, nullptr);

    // Before the first steering key, closing the menu leaves the game waiting.
    menu->popup(f.window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(game.paused(), 1);
    // No steering key has come yet, so hiding the menu must not count as the start of the level.
    menu->hide();
    EXPECT_EQ(game.paused(), 1);

    QTest::keyClick(f.window.get(), Qt::Key_Right);
    ASSERT_EQ(game.paused(), 0);
    // Drops what the first opening and the steering key played, so that only the second opening is
    // heard.
    f.sound.clear();
    menu->popup(f.window->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kMenuSelectCueId})) << "the highlighted menu clicks";
    menu->hide();
    // Hiding the same menu now resumes, because the level has been started and was running when
    // the menu opened.
    EXPECT_EQ(game.paused(), 0);
    game.pause();
}

TEST(MainWindowMenu, EveryItemHasItsTextCheckMarkAndIdAndHelpIsAtTheRight) {
    WindowFixture f;
    f.start();
    QMenuBar* bar = f.window->menuBar();
    struct Item {
        int id;
        const char* text;
    };
    const Item items[] = {
        {40002, "&Neues Spiel"},
        {40006, "&Level laden"},
        {40011, "&Paßwort eingeben ..."},
        {40001, "&Beenden\tAlt + F4"},
        {40012, "&Highscorer ..."},
        {40007, "&Menü- und Titelleiste verbergen"},
        {40005, "&Sound"},
        {40008, "&Animationsgeschwindigkeit ..."},
        {40009, "&Erscheinungsbild ..."},
        {40010, "&Intelligenz der Geister ..."},
        {40013, "&Spielgeschwindigkeit"},
        {40004, "&Info ..."},
    };
    // Actions are found by object name, "action" followed by the command number, and carry the
    // same number as their data. A new menu item has to keep both in step to be found this way.
    for (const Item& item : items) {
        auto* action = bar->findChild<QAction*>(QStringLiteral("action%1").arg(item.id));
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.text));
        EXPECT_EQ(action->data().toInt(), item.id);
        // Of all these items only the sound is checked after a normal start.
        EXPECT_EQ(action->isChecked(), item.id == 40005);
    }
    QStringList titles;
    QAction* help = nullptr;
    for (QAction* action : bar->actions()) {
        // Entries of the bar that open no menu are passed over. As help is set anew on each round,
        // it ends as the last menu, the one that has to stand at the right edge.
        if (action->menu() == nullptr) continue;
        titles << action->text();
        help = action;
    }
    EXPECT_EQ(titles, (QStringList{"&Spiel", "&Optionen", "&Einstellungen", "&Hilfe"}));
    EXPECT_GT(bar->actionGeometry(help).right(), bar->width() - 10);

    // Highlighting an item clicks; a separator cannot be highlighted.
    QMenu* game = bar->findChild<QMenu*>(QStringLiteral("menu0"));
    f.sound.clear();
    game->popup(f.window->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(waitFor([&] { return game->isVisible(); }));
    // Opening the menu may have clicked already, so the list is emptied again and only the
    // highlighting below is counted.
    f.sound.clear();
    game->setActiveAction(bar->findChild<QAction*>(QStringLiteral("action40006")));
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kMenuSelectCueId}));
    game->hide();
}

TEST(MainWindowHiddenMenu, CaptionAndMenuGoAndComeWhileTheClientAreaStays) {
    WindowFixture f;
    f.start();
    MainWindow& window = *f.window;
    // Taken in screen coordinates: the window's frame changes with the mode, so only the picture's
    // place on the screen can be compared before and after.
    const QRect client = clientOnScreen(window);
    const std::uint32_t before = f.clock.nowMs();

    window.runCommand(40007);
    // Qt hides a window when its flags change, so the test waits until it is shown again and its
    // picture is back in the old place.
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && clientOnScreen(window) == client; }))
        << "client at " << clientOnScreen(window).x() << "," << clientOnScreen(window).y();
    EXPECT_FALSE(window.menuShown());
    EXPECT_FALSE(window.menuBar()->isVisible());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowTitleHint);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Knuspolin"));
    EXPECT_GE(f.clock.nowMs() - before, 2600u) << "the hint blinks twice before the menu goes";

    // The right button opens the whole menu under "Hallo", with a click.
    struct PopupSeen {
        QString toggleText;
        bool soundChecked = false;
        bool underHallo = false;
    };
    auto openPopup = [&] {
        PopupSeen seen;
        // Set before the click, since a popup that runs its own event loop keeps the click from
        // returning until it closes. The function works on the local seen, so it has to run before
        // openPopup returns.
        QTimer::singleShot(50, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            // The whole menu hangs under a single top entry, so the popup itself has exactly one
            // action and the items are found further down.
            seen.underHallo = popup->objectName() == QStringLiteral("popupMenu") && popup->actions().size() == 1 &&
                              popup->actions().front()->text() == QStringLiteral("Hallo");
            if (auto* item = popup->findChild<QAction*>(QStringLiteral("action40007"))) seen.toggleText = item->text();
            if (auto* item = popup->findChild<QAction*>(QStringLiteral("action40005"))) {
                seen.soundChecked = item->isChecked();
            }
            // Closes the popup so that the click can come to an end and the next command finds no
            // menu open.
            popup->hide();
        });
        QTest::mouseClick(window.client(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        return seen;
    };
    f.sound.clear();
    PopupSeen seen = openPopup();
    EXPECT_TRUE(seen.underHallo);
    EXPECT_EQ(seen.toggleText, QStringLiteral("&Menü- und Titelleiste zeigen"));
    EXPECT_TRUE(seen.soundChecked);
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kClickCueId}));

    // Sound switched off with the menu hidden: stored, and shown by the popup.
    f.sound.clear();
    window.runCommand(40005);
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kClickCueId})) << "the sound command clicks itself";
    EXPECT_EQ(f.store.readSetting(QStringLiteral("Sound")), 0);
    // The sounds are not cleared before this popup: the one click listed afterwards is still the
    // sound command's own, so the popup has added none.
    seen = openPopup();
    EXPECT_FALSE(seen.soundChecked);
    EXPECT_EQ(f.sound.cues(), (std::vector<int>{kClickCueId})) << "with the sound off the popup is silent";

    // The same command leads back, so the client area must again be where it was at the very
    // beginning.
    window.runCommand(40007);
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && clientOnScreen(window) == client; }));
    EXPECT_TRUE(window.menuShown());
    EXPECT_TRUE(window.menuBar()->isVisible());
    auto* toggle = window.menuBar()->findChild<QAction*>(QStringLiteral("action40007"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("&Menü- und Titelleiste verbergen"));
    // The sound was switched off while the menu bar was hidden, and the bar's own item must show
    // that as well.
    EXPECT_FALSE(window.menuBar()->findChild<QAction*>(QStringLiteral("action40005"))->isChecked());
}

TEST(MainWindowHiddenMenu, ThePictureDragsTheWindow) {
    WindowFixture f;
    f.start();
    MainWindow& window = *f.window;
    // Without the title bar there is no caption to drag by, so the picture has to take over that
    // part.
    window.runCommand(40007);
    ASSERT_TRUE(waitFor([&] { return window.isVisible(); }));
    const QPoint start = window.pos();
    QTest::mousePress(window.client(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // From (50, 50) to (90, 80) is 40 to the right and 30 down, and the window must move by just
    // that much.
    QTest::mouseMove(window.client(), QPoint(90, 80));
    QTest::mouseRelease(window.client(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
    EXPECT_TRUE(waitFor([&] { return window.pos() == start + QPoint(40, 30); }))
        << window.pos().x() << "," << window.pos().y();
}

}  // namespace
}  // namespace knuspolin::testing
