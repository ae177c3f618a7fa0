// knuspolin FILE.lev: the game starts on that level file, loaded as the
// "&Level laden" command loads a picked one.
#include "app_test_support.h"
#include "media/cue_catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace knuspolin::testing {
namespace {

// Runs one table of cases through openLevelFile: a good level file, a file with another extension
// and a missing one. Each case gets a new window and answers exactly the boxes it expects; then
// captions, first text and level name are compared. A good file brings only its own notice, while
// a refused one brings the error and then the usual level 1 notice.
struct StartCase {
    const char* what;
    const char* fileName;  // copied from level 18's file; nullptr: no such file
    std::vector<QString> captions;
    QString firstText;  // %1 is the full path
    QString levelName;
};

class LevelArgumentTest : public ::testing::Test {
protected:
    // QFile::copy does not overwrite, so two cases sharing a name in this folder would also share
    // the first copy.
    QString place(const char* name) {
        QString path = folder.filePath(QString::fromLatin1(name));
        QFile::copy(QStringLiteral(KNUSPOLIN_TEST_DATA "/level18.lev"), path);
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(LevelArgumentTest, StartsOnTheFileOrSaysWhyAndStaysOnLevelOne) {
    const QString error = QStringLiteral("Fehler beim Öffnen der Datei");
    const StartCase cases[] = {
        {"a level file",
         "Mein.lev",
         {QStringLiteral("User - Level")},
         QStringLiteral("Machen Sie sich bereit für das Level \n\n\tMEIN."),
         QStringLiteral("Mein")},
        {"another extension",
         "mein.txt",
         {error, QStringLiteral("Level 1")},
         QStringLiteral("Die Datei \n\n%1\n\nentspricht nicht dem erwarteten Format."),
         Game::kBuiltinSource},
        {"a missing file",
         nullptr,
         {error, QStringLiteral("Level 1")},
         QStringLiteral("Die angegebene Datei \n\n%1\n\nkann nicht geöffnet werden."),
         Game::kBuiltinSource},
    };
    for (const StartCase& c : cases) {
        WindowFixture f;
        const QString path = c.fileName ? place(c.fileName) : folder.filePath(QStringLiteral("fehlt.lev"));
        f.window->create();
        ModalAnswerer answers;
        // One OK for each expected caption: a refused file needs two, for the error and for level
        // 1.
        for (size_t i = 0; i < c.captions.size(); ++i) answers.then(pressOk());
        f.window->show();
        f.window->openLevelFile(path);
        ASSERT_TRUE(waitFor([&] { return answers.answersLeft() == 0 && QApplication::activeModalWidget() == nullptr; }))
            << c.what;
        // Leaves time for a box too many to appear, which the comparison of the whole caption list
        // would then show.
        QTest::qWait(20);
        EXPECT_EQ(answers.captions(), c.captions) << c.what;
        // Only the error texts have a place for the path, and QString::arg prints a warning when
        // there is none.
        EXPECT_EQ(answers.seen()[0].text, c.firstText.contains(QLatin1String("%1"))
                                              ? c.firstText.arg(QDir::toNativeSeparators(path))
                                              : c.firstText)
            << c.what;
        EXPECT_EQ(f.game().userLevelName, c.levelName) << c.what;
        // The index is 0 for a user level as well, so only userLevelName tells it from the
        // built-in level 1.
        EXPECT_EQ(f.game().levelIndex, 0) << c.what;
        EXPECT_EQ(f.game().paused(), 1) << c.what << ": the level waits for the first steering key";
    }
}

}  // namespace
}  // namespace knuspolin::testing
