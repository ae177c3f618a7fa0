// knuspolin-sim as a user runs it: the lines it prints, checked against the
// figure's movement worked out by hand.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the simulator program as a child process and checks its exit code and the JSON lines it
// prints. runSim turns an argument list into a SimRun that keeps the raw bytes beside the parsed
// objects, and ints turns an array field into a vector that compares in one step. Tests that look
// into the lines assert the exit code first, because a run that did not finish has no lines to
// index.
struct SimRun {
    // Stays -1 when the program does not finish, which matches neither the 0 of a good run nor the
    // 2 of refused options.
    int exitCode = -1;
    std::vector<QJsonObject> lines;
    QByteArray output;
};

SimRun runSim(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KNUSPOLIN_SIM_PATH), args);
    SimRun run;
    // Also false when the program could not be started. The limit is two minutes; a process still
    // running then is killed as QProcess is destroyed.
    if (!process.waitForFinished(120000)) return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    for (const QByteArray& line : run.output.split('\n')) {
        // Output that ends in a newline leaves an empty last piece after the split, which would
        // not parse as JSON.
        if (line.isEmpty()) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        // EXPECT, since ASSERT works only in functions returning void. A line that fails to parse
        // is still added, as an empty object, so the line count stays true.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        run.lines.push_back(doc.object());
    }
    return run;
}

std::vector<int> ints(const QJsonValue& value) {
    std::vector<int> all;
    for (const auto& v : value.toArray()) all.push_back(v.toInt());
    return all;
}

// Level 1: the figure starts on (15, 11) and runs left along row 11, eating
// a small pill (20 points at intelligence 3) on each of the tiles 14 .. 5;
// the wall on (4, 11) stops it after 100 ticks, its mouth closed. The ghosts
// do not reach it within 200 ticks with the default seeds.
TEST(SimCommand, TheFigureRunsLeftAsWorkedOutByHand) {
    const SimRun run = runSim({"--level", "1", "--keys", "0:left", "--frames", "200"});
    ASSERT_EQ(run.exitCode, 0);
    // One line for each of the 200 ticks, and the closing line.
    ASSERT_EQ(run.lines.size(), 201u);
    for (int k = 1; k <= 200; ++k) {
        const QJsonObject& line = run.lines[static_cast<std::size_t>(k - 1)];
        SCOPED_TRACE("tick " + std::to_string(k));
        ASSERT_EQ(line.value("frame").toInt(), k - 1);
        ASSERT_EQ(line.value("tick").toInt(), k);
        // Ten ticks cross one tile, and nothing moves after tick 100. At tick 37 three tiles are
        // entered, so the figure is on tile 12 with a step of -7.
        const int moved = std::min(k, 100);
        const int entered = moved / 10;
        const int tileX = 15 - entered;
        const int stepX = -(moved % 10);
        // Counts down within a tile: 3 at tick 37. The outer remainder turns the 10 of a whole
        // tile into 0.
        const int mouth = k <= 100 ? (10 - k % 10) % 10 : 0;
        EXPECT_EQ(ints(line.value("player")), (std::vector<int>{tileX, 11, stepX, 0, 0, -1, mouth, 1, 0}));
        const std::vector<int> game = ints(line.value("game"));
        // At tick 37 the score is 60 and 222 pills are left.
        EXPECT_EQ(game, (std::vector<int>{20 * entered, 2, 1, 225 - entered, 0, 0, 1, 0, 0}));
        const std::vector<int> group = ints(line.value("group"));
        ASSERT_EQ(group.size(), 6u);
        EXPECT_EQ(group[3], tileX) << "the ghosts' target is the tile entered last";
        EXPECT_EQ(group[4], 11);
        EXPECT_EQ(line.value("ghosts").toArray().size(), 4);
        const QJsonArray events = line.value("events").toArray();
        // A pill is eaten as a tile is entered, at ticks 10, 20 and so on up to 100.
        if (k <= 100 && k % 10 == 0) {
            EXPECT_EQ(events, QJsonArray({"cue 268"}));
        } else {
            EXPECT_TRUE(events.isEmpty());
        }
    }
    EXPECT_EQ(run.lines.back(), QJsonObject({{"end", true}, {"frames", 200}, {"ticks", 200}}));
}

TEST(SimCommand, TheSameSeedsPlayTheSameGameAndOtherSeedsAnother) {
    const QStringList args{"--level", "3", "--keys", "0:up,40:left,90:down,150:right", "--frames", "600"};
    const SimRun first = runSim(args);
    const SimRun second = runSim(args);
    ASSERT_EQ(first.exitCode, 0);
    // Compares the raw bytes, so the order of the lines counts too.
    EXPECT_EQ(first.output, second.output);
    const SimRun other = runSim(args + QStringList{"--seed", "77"});
    EXPECT_NE(first.output, other.output);
}

TEST(SimCommand, NothingIsPrintedWhileTheGameWaitsForItsFirstKey) {
    // The pause key at frame 30 does not start the game: all 50 frames pass without a tick.
    const SimRun run = runSim({"--level", "2", "--frames", "50", "--keys", "30:pause"});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], QJsonObject({{"end", true}, {"frames", 50}, {"ticks", 0}}));
}

TEST(SimCommand, UntilEndStopsAtTheGameOver) {
    // Standing still on level 1, the figure is caught three times; each time
    // a steering key starts the level again.
    QStringList keys;
    for (int f = 0; f < 3000; f += 100) keys << QStringLiteral("%1:right").arg(f);
    const SimRun run = runSim({"--level", "1", "--keys", keys.join(','), "--frames", "5000", "--until-end"});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject end = run.lines.back();
    // Ending below the frame limit shows that the game over stopped the run.
    EXPECT_LT(end.value("frames").toInt(), 5000);
    // The closing line comes last, so the final tick is the line before it.
    const QJsonObject last = run.lines[run.lines.size() - 2];
    EXPECT_EQ(ints(last.value("game"))[7], 1) << "gameEnded";
    const QJsonArray events = last.value("events").toArray();
    EXPECT_TRUE(events.contains(QJsonValue("cue 322")));
    EXPECT_TRUE(events.contains(QJsonValue("highscore 1")));
}

TEST(SimCommand, WrongOptionsAreRefused) {
    const QStringList wrong[] = {
        {"--level", "27"}, {"--level", "x"},     {"--intelligence", "5"},
        {"--sound", "2"},  {"--keys", "3:jump"}, {"--keys", "left"},
        {"--frames"},      {"--bogus", "1"},     {"--level-file", "/nonexistent/level.lev"},
    };
    for (const QStringList& args : wrong) EXPECT_EQ(runSim(args).exitCode, 2) << args.join(' ').toStdString();
}

}  // namespace
