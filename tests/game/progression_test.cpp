// The sequences of a level's end, a lost life, an eaten ghost and a restart:
// their frames, waits, cues and messages in order.
#include "flow_fixture.h"

#include "game/passwords.h"

namespace knuspolin {
namespace {

using testing::appendTimes;
using testing::FlowTest;

// The events of the figure shrinking: fifteen rounds of two frames each, with one pump at the
// start of a round. Mode X drops the wait between the two frames but keeps the number of frames,
// so the sequence is 30 frames long either way.
std::vector<std::string> shrinkingFigure(bool modeX) {
    std::vector<std::string> events;
    appendTimes(events, 15,
                modeX ? std::vector<std::string>{"pump", "frame", "frame"}
                      : std::vector<std::string>{"pump", "frame", "sleep 50", "frame"});
    return events;
}

// Joins partial sequences into one flat list, in the order given, so that an expectation can be
// compared with the log in one step.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// --- completeLevel ---------------------------------------------------------

struct NoticeCase {
    // The zero-based index expected after the level is completed. The test therefore starts at
    // levelIndex - 1, and the notice names levelIndex + 1: with 24 the game plays level 24 and
    // announces level 25.
    int levelIndex;
    const char* text;
    const char* caption;
};

class NextLevelTest : public FlowTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NextLevelTest, CompletingABuiltinLevelSetsUpTheNextWithItsNotice) {
    const NoticeCase c = GetParam();
    playBuiltin(c.levelIndex - 1);
    game.setLives(4);
    game.setScore(1234);
    // Drops whatever the preparation logged, so that the comparison sees completeLevel's events
    // alone.
    platform.log.clear();
    game.completeLevel();
    EXPECT_EQ(log(), (std::vector<std::string>{"invalidate", "cue 266", "box " + std::string(c.caption), "cue 270"}));
    // The element access below needs exactly this one box, so a different count ends the test.
    ASSERT_EQ(platform.shell.boxes.size(), 1u);
    EXPECT_EQ(platform.shell.boxes[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(platform.shell.boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(game.levelIndex, c.levelIndex);
    // Lives and points carry over to the next level. The mark set in passwordEarned is what later
    // lets a game over show a password.
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.score, 1234);
    EXPECT_EQ(game.passwordEarned, 1);
    // Paused and not started together mean PlayPhase::WaitingForStart: the new level stands still
    // until a steering key comes.
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(game.levelStarted(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NextLevelTest,
    ::testing::Values(NoticeCase{1, "Machen Sie sich für Level 2 bereit.", "Knuspolin: Level 2"},
                      NoticeCase{24, "Machen Sie sich für Level 25 bereit.", "Knuspolin: Level 25"},
                      NoticeCase{25, "Machen Sie sich für das letzte Level bereit.", "Knuspolin: Level 26"}));

// Compared letter for letter, line breaks and the spelling "daß" included, so a change to the
// game's text has to be made here too.
const QString kFinaleText = QStringLiteral(
    "Herzlichen Glückwunsch !!!\n\n\nSie haben das letzte Level von Knuspolin abgeschlossen.\n\nDer Programmierer "
    "entschuldigt sich an dieser Stelle für alle kleinen Programmfehler und hofft, daß das Spielen dennoch viel Spaß "
    "bereitet hat.");

TEST_F(FlowTest, TheFinaleWaitsForItsCueAndChecksTheHighscoreWithoutAPassword) {
    // Index 25 is the last built-in level. Completing it moves the index to 26, one past the end,
    // instead of setting up another level.
    playBuiltin(25);
    game.setScore(900);
    game.completeLevel();
    // The wait of 5800 comes between the cue and the box, so the box appears only after it. The
    // highscore check follows once the box is closed, and no password box appears.
    EXPECT_EQ(log(), (std::vector<std::string>{"frame", "cue 339", "sleep 5800", "box GRATULATION", "cue 270",
                                               "name 1 900", "highscore table"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text, kFinaleText);
    EXPECT_EQ(game.levelIndex, 26);
    EXPECT_EQ(game.gameEnded(), 1);
    EXPECT_EQ(game.levelStarted(), 0);
    // The dialogs record one entry per check: 1 when the score enters the table, 0 when it does
    // not.
    EXPECT_EQ(platform.dialogs.checks, std::vector<int>{1});
}

TEST_F(FlowTest, TheFinaleWithoutSoundWaitsLessAndIsSilent) {
    playBuiltin(25);
    // With the sound off both cues disappear from the log and the wait drops from 5800 to 1500, as
    // there is no cue to sit through.
    game.setSound(0);
    game.completeLevel();
    EXPECT_EQ(log(), (std::vector<std::string>{"frame", "sleep 1500", "box GRATULATION"}));
    EXPECT_EQ(platform.dialogs.checks, std::vector<int>{0}) << "a score of 0 does not enter";
}

TEST_F(FlowTest, CompletingAUserLevelEndsTheGameWithItsNameInUpperCase) {
    playGrid("YPY\n");
    // Set by hand so that the 0 expected below proves a reset.
    game.passwordEarned = 1;
    game.completeLevel();
    EXPECT_EQ(log(), (std::vector<std::string>{"cue 266", "box User - Level", "cue 270"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text,
              QStringLiteral("Sie haben das Level \n\n\tTEST\n\n erfolgreich abgeschlossen."));
    EXPECT_EQ(game.userLevelName, "TEST");
    EXPECT_EQ(game.gameEnded(), 1);
    EXPECT_EQ(game.passwordEarned, 0);
    EXPECT_TRUE(platform.dialogs.checks.empty()) << "no highscore check";
}

// --- loseLife --------------------------------------------------------------

std::vector<std::string> lifeLost(bool modeX) {
    std::vector<std::string> iconAndFigure;
    const std::vector<std::string> frame =
        modeX ? std::vector<std::string>{"pump", "frame"} : std::vector<std::string>{"pump", "frame", "sleep 50"};
    // The icon and the returning figure take the same fifteen rounds, one frame each, so one list
    // serves for both.
    appendTimes(iconAndFigure, 15, frame);
    return concat({{"cue 312"},
                   shrinkingFigure(modeX),
                   {"sleep 1000", "frame", "frame", "cue 319"},
                   iconAndFigure,
                   {"cue 320"},
                   iconAndFigure,
                   {"frame"}});
}

class LoseLifeTest : public FlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoseLifeTest, ALostLifeShrinksTheFigureAndTheIconAndGrowsTheFigureBack) {
    const bool modeX = GetParam();
    playBuiltin(0);
    game.setModeX(modeX ? 1 : 0);
    // The level has to be running, the ghosts frightened and the figure away from its start tile
    // (15, 11). Otherwise the checks after loseLife would also pass if nothing had been reset.
    steer(kLeft);
    game.ghosts.setFrightened(1);
    game.player.place(10, 11);
    game.loseLife();
    EXPECT_EQ(log(), lifeLost(modeX));
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(game.paused(), 1);
    EXPECT_EQ(game.levelStarted(), 0) << "the level waits for a new steering key";
    EXPECT_EQ(game.gameEnded(), 0);
    EXPECT_EQ(game.ghosts.frightMode, 0);
    EXPECT_EQ(game.player.tileX, 15);
    EXPECT_EQ(game.player.tileY, 11);
    // Each ghost is back in its home column, whatever it was doing when the figure was caught.
    for (int i = 0; i < game.ghosts.ghostCount; ++i) EXPECT_EQ(game.ghosts.ghost(i).tileX, game.ghosts.ghost(i).homeX);
}

INSTANTIATE_TEST_SUITE_P(ModeX, LoseLifeTest, ::testing::Bool());

TEST_F(FlowTest, TheLostIconOfTheThirteenthLifeShrinksRightOfTheTwelfth) {
    playBuiltin(0);
    game.setLives(13);
    // Frames are kept from here on, so index 0 is the first frame of the death animation.
    platform.shell.keepFrames = true;
    game.loseLife();
    EXPECT_EQ(game.lives, 12);
    // 30 frames of the shrinking figure, two repaints, then the full-size icon.
    ASSERT_GT(platform.shell.frames.size(), 32u);
    // Indices 0 to 29 are the shrinking figure, 30 and 31 the two repaints, and 32 the first frame
    // of the icon animation. The expected picture is therefore repaint 31 with the whole icon
    // drawn on it at x 690.
    Surface expected(platform.shell.frames[31]);
    game.lifeIcon.draw(expected, 690, 0, 30, 30, 0, 0);
    EXPECT_EQ(platform.shell.frames[32], expected.image());
}

TEST_F(FlowTest, AGhostTouchedInTheTickOfTheCatchComesBackWithTheOthers) {
    playBuiltin(0);
    game.ghosts.setFrightened(1);
    // Marks ghost 2 as touched but not yet dealt with. loseLife has to clear the mark to -1; if it
    // stayed, a later eatGhost would take a ghost that is already home for a fresh catch.
    game.ghosts.eatenGhost = 2;
    game.loseLife();
    EXPECT_EQ(game.ghosts.eatenGhost, -1);
    EXPECT_EQ(game.ghosts.ghost(2).frightened, 0);
}

TEST_F(FlowTest, TheThirdCatchOfANewGameEndsItWithTheHighscoreCheckAndNoPassword) {
    playBuiltin(0);
    game.setScore(120);
    // lives counts the spare ones. A new game has 2, so two catches use them up and the third
    // finds 0 and ends the game; the count stays at 0 and does not go negative.
    game.lives = 0;
    game.loseLife();
    // The start is the same as for any lost life up to the wait of 1000. Then cue 322 takes the
    // place of the repaints, the icon and the returning figure, and the highscore check closes the
    // sequence.
    EXPECT_EQ(log(), concat({{"cue 312"},
                             shrinkingFigure(false),
                             {"sleep 1000", "cue 322", "frame", "sleep 500", "name 1 120", "highscore table"}}));
    EXPECT_EQ(game.gameEnded(), 1);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.levelStarted(), 0);
}

TEST_F(FlowTest, AGameOverAfterACompletedLevelShowsAPasswordForTheLevelPlayed) {
    playBuiltin(4);
    // Stands for a level completed earlier in this game; without this mark the game over shows no
    // password.
    game.passwordEarned = 1;
    game.lives = 0;
    game.loseLife();
    const std::vector<std::string> events = log();
    // Only the last five events matter here. The first wait of 500 ends the game-over sequence,
    // the second comes before the password box. With a score of 0 no name is asked for in between.
    const std::vector<std::string> tail(events.end() - 5, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"sleep 500", "sleep 500", "cue 266", "box Neues Paßwort:", "cue 266"}));
    const testing::FlowShell::Box& box = platform.shell.boxes.at(0);
    EXPECT_EQ(box.icon, MessageIcon::Information);
    // The window thread's generator gives 7, 7: the letters H and H, then E
    // for level 5 and Z for the check.
    EXPECT_EQ(box.text, QStringLiteral("Ihr neues Paßwort lautet: \n\n\tHHEZ\n\nBei Eingabe dieses Paßwortes können "
                                       "Sie mit Level 5 fortfahren."));
    // The shown password has to work when typed in: H, H and Z give 8 + 8 + 26 = 42, and E stands
    // for level 5, index 4.
    EXPECT_EQ(passwordLevelIndex(QStringLiteral("HHEZ")), 4);
}

TEST_F(FlowTest, AGameOverOnAUserLevelChecksTheHighscoreButShowsNoPassword) {
    playGrid("YPY\n");
    // Enough points to enter the table, so the check answers 1 and the missing box cannot be put
    // down to a skipped sequence.
    game.setScore(40);
    game.lives = 0;
    game.loseLife();
    EXPECT_EQ(platform.dialogs.checks, std::vector<int>{1});
    EXPECT_TRUE(platform.shell.boxes.empty());
}

TEST_F(FlowTest, AShutDownInsideTheDeathAnimationStopsItsDrawing) {
    playBuiltin(0);
    int pumps = 0;
    // The pump is the point where window events get in during an animation, so the shut-down
    // arrives in the middle of the third round. loseLife has to look at the state after each pump,
    // before it draws.
    platform.shell.onPump = [&] {
        if (++pumps == 3) game.shutDown();
    };
    game.loseLife();
    const std::vector<std::string> events = log();
    EXPECT_EQ(events.back(), "pump") << "nothing drawn or played after the shut-down";
    // The life is not taken off at the start of the sequence: an animation broken off this early
    // leaves the count at 2.
    EXPECT_EQ(game.lives, 2);
}

// --- eatGhost --------------------------------------------------------------

class EatGhostTest : public FlowTest, public ::testing::WithParamInterface<int> {};

// The parameter is the intelligence, which changes the value of the pills. An eaten ghost brings
// 50 points at either setting: 70 + 50 = 120.
TEST_P(EatGhostTest, AnEatenGhostSinksHomeForFiftyPointsWhateverTheIntelligence) {
    playBuiltin(0);
    game.setIntelligence(GetParam());
    game.setModeX(1);  // the ghost's frames keep their pace in Mode X too
    game.ghosts.setFrightened(1);
    // The ghost is moved to column 12 so that its return home can be seen, and eatenGhost tells
    // eatGhost by index which ghost to send back.
    game.ghosts.ghost(1).tileX = 12;
    game.ghosts.eatenGhost = 1;
    game.setScore(70);
    platform.log.clear();
    game.eatGhost();
    std::vector<std::string> expected{"cue 323"};
    // Six rounds of two frames with a wait between them, then one closing repaint: 13 frames.
    // There is no pump in this sequence, unlike in the death animation.
    appendTimes(expected, 6, {"frame", "sleep 50", "frame"});
    expected.push_back("frame");
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(game.score, 120);
    const Ghost& g = game.ghosts.ghost(1);
    EXPECT_EQ(g.tileX, g.homeX);
    // At home the ghost is no longer frightened and may pass the door, so that it can get out
    // again.
    EXPECT_EQ(g.frightened, 0);
    EXPECT_EQ(g.mayPassDoor, 1);
    EXPECT_EQ(game.ghosts.eatenGhost, -1);
}

INSTANTIATE_TEST_SUITE_P(Intelligence, EatGhostTest, ::testing::Values(1, 4));

// --- restartLevel and new games --------------------------------------------

TEST_F(FlowTest, ARestartWhilePlayingKeepsLivesAndPoints) {
    // Lives, points and the earned password get values that differ from those of a new game, so
    // keeping them can be told from resetting them.
    playBuiltin(2);
    game.setLives(1);
    game.setScore(300);
    game.passwordEarned = 1;
    platform.log.clear();
    game.restartLevel();
    // A restart uses the caption form with "Knuspolin:" in front, where a new game shows the bare
    // "Level 1".
    EXPECT_EQ(log(), (std::vector<std::string>{"invalidate", "cue 266", "box Knuspolin: Level 3", "cue 270"}));
    EXPECT_EQ(game.levelIndex, 2);
    EXPECT_EQ(game.lives, 1);
    EXPECT_EQ(game.score, 300);
    EXPECT_EQ(game.passwordEarned, 1);
}

TEST_F(FlowTest, ARestartAfterTheGameEndedStartsOverWithTwoLivesAndNoPoints) {
    playBuiltin(2);
    game.setLives(0);
    game.setScore(300);
    game.passwordEarned = 1;
    // Ends the game through the phase alone, without the sequence of a lost life, so the values
    // set above are still there when the restart has to replace them.
    game.changePhase(PhaseEvent::GameOver);
    game.restartLevel();
    EXPECT_EQ(game.levelIndex, 2);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 0);
    // Step 1 means that the first extra life is due again at the first multiple of the life step.
    EXPECT_EQ(game.nextLifeStep, 1);
    EXPECT_EQ(game.passwordEarned, 0);
    EXPECT_EQ(game.gameEnded(), 0);
}

TEST_F(FlowTest, ARestartAfterTheFinaleBeginsAgainAtLevelOne) {
    playBuiltin(25);
    // Leaves the index at 26, for which there is no level, so the restart has to go back to index
    // 0 instead of setting up the same index again.
    game.completeLevel();
    platform.log.clear();
    game.restartLevel();
    EXPECT_EQ(log(), (std::vector<std::string>{"invalidate", "cue 266", "box Knuspolin: Level 1", "cue 270"}));
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.gameEnded(), 0);
}

TEST_F(FlowTest, ARestartOfAUserLevelReadsItsFileAgain) {
    playGrid("YPY\n");
    game.restartLevel();
    EXPECT_EQ(log(), (std::vector<std::string>{"invalidate", "cue 266", "box User - Level", "cue 270"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text, QStringLiteral("Machen Sie sich bereit für das Level \n\n\tTEST."));
    EXPECT_EQ(game.userLevelName, "TEST");
}

TEST_F(FlowTest, ARestartOfAUserLevelWhoseFileIsGoneReturnsToLevelOne) {
    playGrid("YPY\n");
    game.setScore(500);
    // Copied before the restart, because the restart gives up the user level and the expected
    // message still needs the path.
    const QString path = game.userLevelPath;
    // If the file were still there the restart would simply succeed, so the test stops when it
    // cannot be removed.
    ASSERT_TRUE(QFile::remove(path));
    game.restartLevel();
    // The error box comes first and without a cue. Then level 1 is set up with the notice of a new
    // game, but without the cue 270 that newGame plays at its start.
    EXPECT_EQ(log(), (std::vector<std::string>{"box Fehler beim Öffnen der Datei", "invalidate", "cue 266",
                                               "box Level 1", "cue 270"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text,
              QStringLiteral("Die angegebene Datei \n\n") + path + QStringLiteral("\n\nkann nicht geöffnet werden."));
    EXPECT_EQ(platform.shell.boxes.at(1).text, QStringLiteral("Machen Sie sich für Level 1 bereit."));
    // "-" is the name while a built-in level is played.
    EXPECT_EQ(game.userLevelName, "-");
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.lives, 2);
}

TEST_F(FlowTest, ANewGameStartsAtLevelOneWithItsNotice) {
    playBuiltin(6);
    game.setScore(800);
    game.setLives(5);
    game.newGame();
    // The first cue 270 belongs to the command itself, the second follows the closed notice.
    EXPECT_EQ(log(), (std::vector<std::string>{"cue 270", "invalidate", "cue 266", "box Level 1", "cue 270"}));
    EXPECT_EQ(platform.shell.boxes.at(0).text, QStringLiteral("Machen Sie sich für Level 1 bereit."));
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.paused(), 1);
}

// --- the two messages ------------------------------------------------------

TEST_F(FlowTest, MessagesOutdatedByASetUpAreDropped) {
    playBuiltin(0);
    steer(kLeft);
    game.pillsLeft = 0;
    // The tag names one particular set-up of a level. It is taken before newGame, as a message
    // already under way would carry it; the set-up then makes it outdated, and both handlers must
    // drop what arrives with it.
    const int level = game.levelTag();
    game.newGame();  // chosen before the window got to the messages
    platform.log.clear();
    game.handleLevelDone(level);
    game.handleGhostContact(GhostGroup::kCaught, level);
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.lives, 2);
}

TEST_F(FlowTest, TheMessagesRunTheirSequences) {
    playBuiltin(0);
    steer(kLeft);
    game.handleGhostContact(GhostGroup::kCaught, game.levelTag());
    EXPECT_EQ(game.lives, 1);
    // The lost life put the level back to waiting, so it needs a new steering key before it can be
    // completed.
    steer(kLeft);
    game.pillsLeft = 0;
    game.handleLevelDone(game.levelTag());
    EXPECT_EQ(game.levelIndex, 1);
}

// A command that changes the level waits for the sequence it was chosen in:
// a new game chosen during the death animation starts once the animation has
// ended, with two lives and no points.
TEST_F(FlowTest, ANewGameChosenDuringTheDeathAnimationStartsWithTwoLivesAndNoPoints) {
    playBuiltin(3);
    game.setScore(700);
    steer(kLeft);
    bool chosen = false;
    platform.shell.onPump = [&] {
        // The pump runs many times during the animation; the exchange makes sure that the command
        // is given on the first one only.
        if (!std::exchange(chosen, true)) game.newGame();
    };
    game.handleGhostContact(GhostGroup::kCaught, game.levelTag());
    ASSERT_TRUE(chosen);
    // If the new game had started at once, the rest of the death animation would have worked on it
    // and taken one of its two lives.
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.gameEnded(), 0);
    EXPECT_EQ(game.levelStarted(), 0);
    EXPECT_EQ(game.paused(), 1);
    // The figure grew back (cue 320) before the new game clicked and showed its notice.
    const std::vector<std::string> cues = platform.log.only({"cue", "box"});
    // Guards the step back of five from the end.
    ASSERT_GE(cues.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(cues.end() - 5, cues.end()),
              (std::vector<std::string>{"cue 320", "cue 270", "cue 266", "box Level 1", "cue 270"}));
}

}  // namespace
}  // namespace knuspolin
