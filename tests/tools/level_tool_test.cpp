/*
 * Runs the level tool in-process through runLevelTool and checks its exit codes and the text it
 * writes. Each test passes an argument list to run, which hands the tool two temporary streams and
 * returns what landed in them as strings. Expected grids and broken input come from the test data
 * folder, whose path is compiled in as a macro. The dump tests feed one command's output into the
 * next check, so a level has to survive the round trip through a file.
 */
#include "tools/levels/level_tool.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace knuspolin {
namespace {

QString dataFile(const char* name) { return QStringLiteral(KNUSPOLIN_TEST_DATA "/") + QLatin1String(name); }

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string drain(std::FILE* f) {
    // The tool leaves the position at the end of what it wrote, so without this the loop would
    // read nothing.
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // Closing a tmpfile stream also deletes it, so each stream can be drained just once.
    std::fclose(f);
    return text;
}

ToolRun run(const QStringList& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = runLevelTool(args, out, err);
    return ToolRun{code, drain(out), drain(err)};
}

std::string contents(const QString& path) {
    QFile file(path);
    // A failed open marks the test as failed but carries on, and the comparison then runs against
    // an empty string.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

TEST(LevelTool, DumpPrintsTheGivenGridsExactly) {
    for (const char* n : {"1", "18", "26"}) {
        const ToolRun dump = run({"dump", n});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.out, contents(dataFile(std::atoi(n) < 10    ? "level01.lev"
                                              : std::atoi(n) == 18 ? "level18.lev"
                                                                   : "level26.lev")))
            << "level " << n;
    }
}

TEST(LevelTool, DumpedLevelsPassTheCheck) {
    QTemporaryDir folder;
    QStringList files;
    for (int n = 1; n <= 26; ++n) {
        const ToolRun dump = run({"dump", QString::number(n)});
        if (dump.exitCode != 0) continue;  // not authored yet
        const QString path = folder.filePath(QStringLiteral("level%1.lev").arg(n));
        // Declared inside the loop so that its destructor flushes and closes the file before the
        // check below reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dump.out.data(), static_cast<qint64>(dump.out.size()));
        files << path;
    }
    // Skipped levels must not leave the check with next to nothing to do; levels 1, 18 and 26
    // alone satisfy this.
    ASSERT_GE(files.size(), 3);
    const ToolRun check = run(QStringList{"check"} << files);
    // The last level's letters are decoration and draw warnings as a user file.
    EXPECT_EQ(check.exitCode, 0) << check.out;
    // The counts before this text are left out because they depend on how many levels were dumped.
    EXPECT_NE(check.out.find("with errors, 0 unreadable"), std::string::npos) << check.out;
}

TEST(LevelTool, CheckReportsBrokenFilesWithPositions) {
    const ToolRun check = run({"check", dataFile("broken.lev")});
    EXPECT_EQ(check.exitCode, 1);
    // Each line is searched for on its own, so their order in the output is not tested. Columns
    // and rows count from 0.
    for (const char* line : {
             "error at column 3, row 2: character 'x' (0x78) is not a tile",
             "error at column 1, row 5: 2 player starts 'P'",
             "error at column 6, row 0: pill the player cannot reach",
             "error at column 0, row 1: open tile on the outer border that the player can reach",
             "warning at column 28, row 9: wall letter 'Q' does not join its neighbours; 'L' would",
             "1 file(s) checked: 0 playable, 1 with errors, 0 unreadable",
         }) {
        EXPECT_NE(check.out.find(line), std::string::npos) << line << "\nin:\n" << check.out;
    }
}

TEST(LevelTool, ExitCodesAndUsage) {
    EXPECT_EQ(run({"check", dataFile("level01.lev")}).exitCode, 0);
    EXPECT_EQ(run({"check", dataFile("no-such-file.lev")}).exitCode, 2);
    // 27 and 0 lie just outside the levels 1 to 26.
    EXPECT_EQ(run({"dump", "27"}).exitCode, 2);
    EXPECT_EQ(run({"dump", "0"}).exitCode, 2);
    EXPECT_EQ(run({"frobnicate"}).exitCode, 2);
    EXPECT_NE(run({}).err.find("usage"), std::string::npos);
}

TEST(LevelTool, InfoTellsWhatSetUpMakesOfALevel) {
    const ToolRun info = run({"info", "1"});
    EXPECT_EQ(info.exitCode, 0);
    for (const char* line : {
             "pills: 225 (221 small, 4 large)",
             "large pills in order: (2, 1) (27, 1) (2, 13) (27, 13)",
             "ghosts in order: 4",
             " 0  home (13, 8)  start code 10  heads left, no door passage  blue",
             " 1  home (14, 8)  start code 0  heads left, may pass one door  red",
             " 2  home (15, 8)  start code 1  heads right, may pass one door  green",
             " 3  home (16, 8)  start code 11  heads right, no door passage  yellow",
             "player start: (15, 11)",
         }) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\nin:\n" << info.out;
    }
    const ToolRun file = run({"info", dataFile("level18.lev")});
    EXPECT_EQ(file.exitCode, 0);
    // A level read from a file is titled by its file name without folder or extension.
    EXPECT_NE(file.out.find("Level 'level18'"), std::string::npos);
    EXPECT_NE(file.out.find("walled in, stands still"), std::string::npos);
}

}  // namespace
}  // namespace knuspolin
