// Level passwords: every one handed out is accepted for its level; every
// wrong input is refused.
#include "flow_fixture.h"

#include "game/passwords.h"

namespace knuspolin {
namespace {

using testing::FlowTest;
using testing::ScriptedRandom;

// Makes 200 passwords for each level from 1 to 26 and reads each one back. The maker takes a
// one-based level and the reader returns a zero-based index, so level 1 comes back as 0 and level
// 26 as 25.
TEST(Passwords, EveryGeneratedPasswordLeadsToItsLevel) {
    Random random(12345);
    for (int level = 1; level <= 26; ++level) {
        QString previous;
        int different = 0;
        for (int i = 0; i < 200; ++i) {
            const QString password = makePassword(level, random);
            // The length must hold before password[2] is read below, so a failure here ends the
            // test.
            ASSERT_EQ(password.size(), 4);
            for (QChar c : password) ASSERT_TRUE(c >= u'A' && c <= u'Z') << password.toStdString();
            // The third letter carries the level openly: level 1 gives A, level 26 gives Z.
            EXPECT_EQ(password[2], QChar(u'A' + level - 1));
            ASSERT_EQ(passwordLevelIndex(password), level - 1) << password.toStdString();
            // Counts changes from one password to the next. The first one is compared with an
            // empty string and so counts too, which makes 200 the maximum; the limit of 150 leaves
            // room for chance repeats.
            different += password != previous ? 1 : 0;
            previous = password;
        }
        EXPECT_GT(different, 150) << "a new password each time";
    }
}

TEST(Passwords, DrawsAgainUntilTheCheckLetterIsALetter) {
    // 0 and 0 give A and A, whose check letter would be 40: drawn again;
    // then 19 and 1 give T and B and the check letter T (20 + 2 + 20 = 42).
    ScriptedRandom random{0, 0, 19, 1};
    EXPECT_EQ(makePassword(3, random), QStringLiteral("TBCT"));
    // Four draws show that a rejected pair is replaced as a whole: two numbers for A and A, two
    // more for T and B. The level letter takes no draw.
    EXPECT_EQ(random.draws(), 4u);
}

TEST(Passwords, EveryKindOfWrongInputIsRefused) {
    // The first, second and fourth letters must add up to 42. "TBCS" gives 20 + 2 + 19 = 41 and
    // "ABCD" gives 1 + 2 + 4 = 7. The last three entries do reach 42, so they are refused for
    // their level letter alone.
    const char* wrong[] = {
        "",       // empty
        "TBC",    // too short
        "TBCTA",  // too long, though it starts with a valid one
        "TBCTTT",
        "TBCS",  // failing check
        "ABCD",
        "TB[T",  // correct check, the level letter is no letter
        "TB@T",   "TB1T",
    };
    for (const char* text : wrong) EXPECT_EQ(passwordLevelIndex(QString::fromLatin1(text)), -1) << text;
    EXPECT_EQ(QString::fromUtf16(kInvalidPasswordText),
              QStringLiteral("Dieser Code ist ungültig. Geben Sie einen gültigen Code ein."));
    EXPECT_EQ(QString::fromUtf16(kInvalidPasswordCaption), QStringLiteral("Fehler"));
}

TEST(Passwords, LowerCaseTypingCountsAsUpperCaseAndZIsTheLastLevel) {
    // Without the conversion to upper case, t would count as 116 - 65 + 1 = 52 and the check sum
    // could not come to 42.
    EXPECT_EQ(passwordLevelIndex(QStringLiteral("tbct")), 2);
    // The level letter is not part of the check sum, so TB?T is valid with Z (index 25) as well as
    // with A (index 0).
    EXPECT_EQ(passwordLevelIndex(QStringLiteral("TBZT")), 25);
    EXPECT_EQ(passwordLevelIndex(QStringLiteral("TBAT")), 0);
}

TEST(Passwords, CharactersOutsideTheAlphabetCountByTheirCode) {
    EXPECT_EQ(passwordLetterValue(QChar(u'A')), 1);
    EXPECT_EQ(passwordLetterValue(QChar(u'Z')), 26);
    EXPECT_EQ(passwordLetterValue(QChar(u'[')), 27);
    EXPECT_EQ(passwordLetterValue(QChar(u'0')), 48 - 65 + 1);
    EXPECT_EQ(passwordLetterValue(QChar(u'Ä')), -60 - 65 + 1) << "code 0xC4 as a signed byte";
}

TEST_F(FlowTest, APasswordStartsANewGameAtItsLevel) {
    // The running game gets points, extra lives, a direction and an earned password first, so that
    // the checks below can tell a reset from a value that was never changed.
    playBuiltin(3);
    game.setScore(999);
    game.setLives(6);
    steer(kLeft);
    game.passwordEarned = 1;
    // L is the twelfth letter, hence index 11 and "Level 12" in the notice.
    game.startAtPasswordLevel(passwordLevelIndex(QStringLiteral("TBLT")));
    EXPECT_EQ(log(), (std::vector<std::string>{"invalidate", "cue 266", "box Level 12", "cue 270"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text, QStringLiteral("Machen Sie sich für Level 12 bereit."));
    EXPECT_EQ(game.levelIndex, 11);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.passwordEarned, 0);
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(game.levelStarted(), 0);
}

TEST_F(FlowTest, AGameOverAfterAPasswordStartShowsNoPasswordUntilALevelIsDone) {
    playBuiltin(0);
    game.startAtPasswordLevel(7);
    // The start notice was a box as well; it has to go before the test can claim that the game
    // over shows none.
    platform.shell.boxes.clear();
    game.lives = 0;
    game.loseLife();
    EXPECT_TRUE(platform.shell.boxes.empty());
}

}  // namespace
}  // namespace knuspolin
