// Where the game finds the files it ships: beside the executable in the build
// folder, in share/knuspolin when installed.
#include "media/shipped_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

namespace {

// The install folders of this build, relative to the prefix.
const QString kGames = QStringLiteral(KNUSPOLIN_TEST_GAMES_DIR);
const QString kData = QStringLiteral(KNUSPOLIN_TEST_DATADIR);

enum class Place { BesideExecutable, DataFolder };

// One row of the test: which of the two copies exist on disk, and which path must come back.
struct Layout {
    const char* what;
    bool besideExecutable;
    bool inDataFolder;
    Place expected;
};

constexpr std::array kLayouts = {
    Layout{"build folder", true, false, Place::BesideExecutable},
    Layout{"installed", false, true, Place::DataFolder},
    Layout{"both: the one beside the executable wins", true, true, Place::BesideExecutable},
    Layout{"neither: the place beside the executable, for the message", false, false, Place::BesideExecutable},
};

// Creates an empty file, making its missing parent folders first. A failed ASSERT here marks the
// test failed but returns only from this function, so the caller runs on.
void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ShippedFiles, FoundBesideTheExecutableOrInTheDataFolder) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.what);
        // A fresh prefix for each row, deleted at the end of the pass; a shared one would let the
        // file made for "build folder" turn "installed" into the "both" case.
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString games = prefix.filePath(kGames);
        ASSERT_TRUE(QDir().mkpath(games));
        const QString beside = QDir(games).filePath(QStringLiteral("Quatzre.ttf"));
        const QString inData = QDir(prefix.filePath(kData)).filePath(QStringLiteral("Quatzre.ttf"));
        if (layout.besideExecutable) touch(beside);
        if (layout.inDataFolder) touch(inData);

        // Only the games folder is passed in, so the data folder has to be found from there. With
        // neither file made, the path beside the executable is still expected.
        EXPECT_EQ(knuspolin::shippedFilePath(games, QStringLiteral("Quatzre.ttf")),
                  layout.expected == Place::BesideExecutable ? beside : inData);
    }
}

}  // namespace
