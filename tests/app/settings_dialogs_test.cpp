// The settings dialogs on their own: what each way out stores and returns,
// the MODE X screen check, and the placement over the owner.
#include "app/settings_dialogs.h"
#include "app/password_dialog.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace knuspolin::testing {
namespace {

// Each test builds its own owner window, screen and in-memory store, so what one test puts or
// writes never reaches the next. The owner is shown with a known size, since the dialogs place
// themselves over it.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest() : store(StoreStatus::Ready) {
        owner.setGeometry(100, 100, 800, 450);
        owner.show();
    }
    // Runs the dialog, does what `act` does to it, and returns its result.
    template <typename Dialog>
    int run(Dialog& dialog, const std::function<void(QWidget*)>& act) {
        // dialog.run() comes back only with the dialog's result, so what is to happen inside has
        // to be handed to the answerer first. Checks made in `act` therefore see the dialog open,
        // those after run() see what it left behind.
        ModalAnswerer answers;
        answers.then(act);
        return dialog.run();
    }
    // Found by object name, which the dialogs with a slider share, so one helper serves them all.
    static QSlider* trackbar(QWidget* dialog) { return dialog->findChild<QSlider*>(QStringLiteral("trackbar")); }

    QWidget owner;
    ScreenMetrics screen = testScreen();
    MemorySettingsStore store;
};

// sendEvent delivers the event before it returns, so a caller can look right afterwards whether
// the dialog is still open. The signature is that of the other actions, which lets the function
// stand in a list beside the lambdas.
void closeBox(QWidget* dialog) {
    QCloseEvent close;
    QApplication::sendEvent(dialog, &close);
}

TEST_F(SettingsDialogTest, AnimationSpeedStoresThePositionShownHoweverItCloses) {
    // Return goes to the widget that has the focus, as from a keyboard, while Escape is sent to
    // the dialog itself. All four ways must give the same outcome: here even Escape and the close
    // box store the position.
    const std::vector<std::function<void(QWidget*)>> waysOut = {
        [](QWidget* d) { clickChild(d, "okButton"); },
        [](QWidget* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
        [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); },
        closeBox,
    };
    int position = 0;
    for (const auto& wayOut : waysOut) {
        // The dialog before this one has written its own position, so the value is set back to the
        // 2 that the next one is checked to start from.
        store.put(QStringLiteral("AnimSpeed"), 2);
        AnimSpeedDialog dialog(&owner, screen, store);
        // Runs through 1, 2, 3 and 4, one for each way out, and serves both as the expected result
        // and as the expected stored value.
        ++position;
        const int result = run(dialog, [&](QWidget* d) {
            EXPECT_EQ(trackbar(d)->value(), 2) << "starts from the stored value";
            trackbar(d)->setValue(position);
            wayOut(d);
        });
        EXPECT_EQ(result, position);
        EXPECT_EQ(store.readSetting(QStringLiteral("AnimSpeed")), position);
    }
}

TEST_F(SettingsDialogTest, AppearanceShowsAnyNonzeroAsTheSecondChoiceAndWritesOnlyOnOk) {
    // 7 is neither of the values the dialog itself writes. It must count as "not 0" and so show
    // the big pills, while the 0 below selects the choice without shadow.
    store.put(QStringLiteral("PilleSize"), 7);
    store.put(QStringLiteral("3DKnuspolin"), 0);
    AppearanceDialog cancelled(&owner, screen, store);
    bool big = false;
    bool flat = false;
    const int result = run(cancelled, [&](QWidget* d) {
        // Both buttons are read before the click further down changes the choice, and kept in
        // locals because the dialog is checked after it has closed.
        big = d->findChild<QRadioButton*>(QStringLiteral("bigPills"))->isChecked();
        flat = d->findChild<QRadioButton*>(QStringLiteral("withoutShadow"))->isChecked();
        clickChild(d, "withShadow");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(big);
    EXPECT_TRUE(flat);
    // The two put() calls above prepare the store and are not counted here; a write by the dialog
    // would be. The click on withShadow before Escape makes sure there was a change to throw away.
    EXPECT_EQ(store.writes(), 0);

    AppearanceDialog confirmed(&owner, screen, store);
    // OK returns 0 just as Escape did, so the result does not tell them apart; only the store
    // does. Both values change on the way: PilleSize from 7 to 0, 3DKnuspolin from 0 to 1.
    EXPECT_EQ(run(confirmed,
                  [](QWidget* d) {
                      clickChild(d, "normalPills");
                      clickChild(d, "withShadow");
                      clickChild(d, "okButton");
                  }),
              0);
    EXPECT_EQ(store.readSetting(QStringLiteral("PilleSize")), 0);
    EXPECT_EQ(store.readSetting(QStringLiteral("3DKnuspolin")), 1);
}

// Unlike the animation speed, this setting is dropped unless the OK button itself is clicked: even
// Return leaves without storing.
TEST_F(SettingsDialogTest, IntelligenceReturnsOneOnlyForOk) {
    // wayOut is one of the words "enter", "escape" and "close", handled one by one below, or else
    // the object name of the button to click.
    struct Case {
        const char* wayOut;
        int result;
    };
    for (const Case c :
         {Case{"enter", 0}, Case{"cancelButton", 0}, Case{"escape", 0}, Case{"close", 0}, Case{"okButton", 1}}) {
        store.put(QStringLiteral("Intelligenz"), 3);
        IntelligenceDialog dialog(&owner, screen, store);
        const int result = run(dialog, [&](QWidget* d) {
            // Moved away from the stored 3 before each way out. A dialog that stores then leaves
            // 4, one that does not leaves 3, which is what the last check tells apart.
            trackbar(d)->setValue(4);
            const QString way = QString::fromLatin1(c.wayOut);
            if (way == QLatin1String("enter")) {
                QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            } else if (way == QLatin1String("escape")) {
                QTest::keyClick(d, Qt::Key_Escape);
            } else if (way == QLatin1String("close")) {
                closeBox(d);
            } else {
                clickChild(d, c.wayOut);
            }
        });
        EXPECT_EQ(result, c.result) << c.wayOut;
        EXPECT_EQ(store.readSetting(QStringLiteral("Intelligenz")), c.result == 1 ? 4 : 3) << c.wayOut;
    }
}

// One run covers everything: Escape and the close box are tried first and must leave the dialog
// open, then OK ends it. If either closed it, the flags read right after would show it.
TEST_F(SettingsDialogTest, SpeedClosesOnlyWithOkAndShowsTheDelay) {
    store.put(QStringLiteral("Speed"), 20);
    store.put(QStringLiteral("ModeX"), 2);
    SpeedDialog dialog(&owner, screen, store);
    // Collects five texts: the one for the stored 20 as the dialog opens, then one for each value
    // the slider is set to.
    QStringList texts;
    bool modeXChecked = true;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    const int result = run(dialog, [&](QWidget* d) {
        auto* delay = d->findChild<QLabel*>(QStringLiteral("delayText"));
        texts << delay->text();
        // The label has to follow setValue() at once, as it is read on the very next line. 1 is
        // the only value here that takes the singular.
        for (const int ms : {0, 1, 2, 50}) {
            trackbar(d)->setValue(ms);
            texts << delay->text();
        }
        modeXChecked = d->findChild<QPushButton*>(QStringLiteral("modeXButton"))->isChecked();
        QTest::keyClick(d, Qt::Key_Escape);
        openAfterEscape = d->isVisible();
        closeBox(d);
        openAfterClose = d->isVisible();
        // Set after the two refused ways out, so the 7 that is returned and stored also shows that
        // the dialog still works after them.
        trackbar(d)->setValue(7);
        clickChild(d, "okButton");
    });
    EXPECT_EQ(texts, (QStringList{"20 Millisekunden", "0 Millisekunden", "1 Millisekunde", "2 Millisekunden",
                                  "50 Millisekunden"}));
    EXPECT_FALSE(modeXChecked) << "only a stored 1 checks MODE X";
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(openAfterClose);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(store.readSetting(QStringLiteral("Speed")), 7);
    // The stored 2 left the button unchecked, and OK writes the state of the button, not the old
    // value: 2 becomes 0.
    EXPECT_EQ(store.readSetting(QStringLiteral("ModeX")), 0);
}

// Only the width changes between the cases, at a height of 768: 949 is refused, 950 is enough. The
// 960x720 in the message is wording for the player and not the limit tested here.
TEST_F(SettingsDialogTest, ModeXNeedsAScreenAtLeast950Wide) {
    struct Case {
        int screenWidth;
        bool refused;
    };
    for (const Case c : {Case{949, true}, Case{950, false}, Case{1280, false}}) {
        // The button starts unchecked in each case, so one click is an attempt to switch MODE X
        // on.
        store.put(QStringLiteral("ModeX"), 0);
        const ScreenMetrics narrow = testScreen(c.screenWidth, 768);
        SpeedDialog dialog(&owner, narrow, store);
        ModalAnswerer answers;
        bool checked = false;
        answers.then([&](QWidget* d) {
            clickChild(d, "modeXButton");  // a refusal opens the box, answered next
            checked = d->findChild<QPushButton*>(QStringLiteral("modeXButton"))->isChecked();
            clickChild(d, "okButton");
        });
        // Queued in all cases but used only for a refusal. With 950 or 1280 no box opens and just
        // the dialog is seen.
        answers.then(pressOk());
        dialog.run();
        EXPECT_EQ(checked, !c.refused) << c.screenWidth;
        EXPECT_EQ(store.readSetting(QStringLiteral("ModeX")), c.refused ? 0 : 1) << c.screenWidth;
        // Has to be an ASSERT: the checks below read entry 1, which exists only if the box came
        // up. Entry 0 is the speed dialog itself.
        ASSERT_EQ(answers.seen().size(), c.refused ? 2u : 1u) << c.screenWidth;
        if (c.refused) {
            EXPECT_EQ(answers.seen()[1].caption, QStringLiteral("Fehler"));
            EXPECT_EQ(answers.seen()[1].icon, QMessageBox::Information);
            EXPECT_EQ(answers.seen()[1].text,
                      QStringLiteral("Ihre Bildschirmauflösung ist nicht hoch genug für MODE X. Stellen Sie sie auf "
                                     "mindestens 960x720 Pixel ein."));
        }
    }
}

TEST_F(SettingsDialogTest, OpensCentredOnItsOwner) {
    AnimSpeedDialog dialog(&owner, screen, store);
    QPoint at;
    run(dialog, [&](QWidget* d) {
        // Taken while the dialog is open, as the position it was given on opening is what counts.
        at = d->pos();
        clickChild(d, "okButton");
    });
    // The frame with the title bar and borders is what the dialog is centred on, not the client
    // area. The sum itself comes from centreOnParent, so this test shows only that the dialog
    // hands it the right rectangles.
    const QRect frame = owner.frameGeometry();
    const PixelPos expected = centreOnParent(Rect{frame.x(), frame.y(), frame.width(), frame.height()},
                                             Size{dialog.width(), dialog.height()}, screen);
    EXPECT_EQ(at, QPoint(expected.x, expected.y));
}

// Zero takes the plural, as any number but 1 does here.
TEST(DelayText, SingularOnlyForOneMillisecond) {
    EXPECT_EQ(delayText(0), QStringLiteral("0 Millisekunden"));
    EXPECT_EQ(delayText(1), QStringLiteral("1 Millisekunde"));
    EXPECT_EQ(delayText(50), QStringLiteral("50 Millisekunden"));
}

// Types the text key by key as a keyboard would deliver it; QTest's own key
// clicks know only ASCII.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Qt's codes for letters and digits equal the upper-case character, so 'a' is sent with
        // key 0x41, Key_A. Everything else goes as an unknown key, and the field has to judge it
        // by the text of the event, which keeps the case as typed.
        const int key = c.isLetter() || c.isDigit() ? int{c.toUpper().unicode()} : int{Qt::Key_unknown};
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Only the letters A to Z reach the password field, in upper case; anything
// else is not taken, and the cursor stays where the player left it.
TEST_F(SettingsDialogTest, PasswordFieldTakesOnlyTheLettersAToZInUpperCase) {
    struct Case {
        const char16_t* before;  // in the field already
        int cursor;              // where the cursor stands before typing
        const char16_t* typed;
        const char16_t* text;  // the field afterwards
        int cursorAfter;
    };
    // The fourth row, traced: the field holds LD with the cursor at 1, ß is dropped and moves
    // nothing, then o goes in as O at 1. That gives LOD with the cursor at 2.
    const Case cases[] = {
        {u"", 0, u"abcd", u"ABCD", 4},
        {u"", 0, u"\u00dfld", u"LD", 2},  // ß is no letter of a password, not "SS"
        {u"LD", 1, u"\u00df", u"LD", 1},  // and typing it leaves the cursor alone
        {u"LD", 1, u"\u00dfo", u"LOD", 2},
        {u"", 0, u"\u00e4\u00f6\u00fc\u00e9x", u"X", 1},  // umlauts and accents likewise
        {u"", 0, u"a1 b-c.d", u"ABCD", 4},                // digits, spaces, punctuation
        {u"ABC", 3, u"de", u"ABCDE", 5},                  // a fifth letter is taken (and refused at OK)
    };
    for (const Case& c : cases) {
        PasswordDialog dialog(&owner, screen, [](const QString&) { return -1; });
        dialog.show();
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        ASSERT_NE(edit, nullptr);
        // setText() moves the cursor to the end, so the position has to be set after it.
        edit->setText(QString::fromUtf16(c.before));
        edit->setCursorPosition(c.cursor);
        typeInto(edit, QString::fromUtf16(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(edit->cursorPosition(), c.cursorAfter) << QString::fromUtf16(c.typed).toStdString();
        dialog.hide();
    }
}

// insert() puts a whole string at the cursor without any key events, so filtering keys alone would
// not pass. With AD and the cursor at 1, only b and c survive of the five characters: A, BC, D,
// and the cursor ends at 1 + 2 = 3.
TEST_F(SettingsDialogTest, PasswordFieldKeepsOnlyTheLettersOfAPastedText) {
    PasswordDialog dialog(&owner, screen, [](const QString&) { return -1; });
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("AD"));
    edit->setCursorPosition(1);
    edit->insert(QString::fromUtf16(u"b \u00df-c"));
    EXPECT_EQ(edit->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(edit->cursorPosition(), 3) << "after the last letter taken";
}

// The three weights add up to 1, so the result runs from 0 for black to 255 for white. The image
// must have at least one pixel, as the sum is divided by their number.
double meanLuminance(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
        }
    }
    return sum / (static_cast<double>(image.width()) * image.height());
}

// A player sees at a glance whether MODE X is on: the pressed button is far
// darker than the raised one.
TEST_F(SettingsDialogTest, ModeXOnLooksPlainlyUnlikeModeXOff) {
    SpeedDialog dialog(&owner, screen, store);
    dialog.show();
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("modeXButton"));
    ASSERT_NE(button, nullptr);
    button->setChecked(false);
    // grab() renders the widget into a pixmap of its own, so other windows on the screen do not
    // enter the measurement.
    const double off = meanLuminance(button->grab().toImage());
    button->setChecked(true);
    const double on = meanLuminance(button->grab().toImage());
    // The order matters: off minus on is positive only if the pressed button is the darker one. 80
    // is on the scale of 0 to 255. The caption stays the same, so the look alone has to show the
    // state.
    EXPECT_GT(off - on, 80.0) << "off " << off << ", on " << on;
    EXPECT_EQ(button->text(), QStringLiteral("MODE X"));
    dialog.hide();
}

}  // namespace
}  // namespace knuspolin::testing
