// The level editor's window, driven by the mouse as a player draws.
#include "editor/editor_window.h"
#include "app_test_support.h"
#include "editor/tile_pictures.h"
#include "maze/builtin_levels.h"
#include "maze/level_check.h"
#include "maze/level_file.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

namespace knuspolin::editor {
namespace {

using knuspolin::testing::ModalAnswerer;
using knuspolin::testing::pressBoxButton;

// Uses the level editor as a person would: it picks tools by their action names, presses and drags
// on the canvas at tile centres, and then checks the grid, the list of findings, the verdict and
// the files written. Each test has its own window and temporary folder, and the document is marked
// as saved before the final close so that no question box holds up the end. Where a box is
// expected, a ModalAnswerer is set up before the call that opens it. The picture test at the end
// needs no window: it grabs a canvas and compares it with the tile sheet.
class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1100, 500);
        window.show();
        // The mouse positions come from the canvas layout, so the window has to be on screen
        // before a test draws.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        // Must come before close, which otherwise asks about unsaved changes with nobody there to
        // answer.
        window.document().markSaved();
        window.close();
    }

    QWidget* canvas() { return &window.canvas(); }
    // Asks the canvas where the tile lies, so the tests need not know at what size the tiles are
    // drawn.
    QPoint centreOf(int col, int row) { return window.canvas().tileRect(TilePos{col, row}).center(); }
    void chooseTool(const char* name) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // A press, a drag through the tiles given and a release.
    void drag(std::initializer_list<TilePos> tiles, Qt::MouseButton button = Qt::LeftButton) {
        // The list must hold at least one tile, since its first and last entries are read without
        // a check.
        const TilePos first = *tiles.begin();
        QTest::mousePress(canvas(), button, Qt::NoModifier, centreOf(first.col, first.row));
        // Only the tiles given get a move. A wall from (0, 0) to (29, 0) is one jump, with no
        // events for the tiles between.
        for (TilePos at : tiles) QTest::mouseMove(canvas(), centreOf(at.col, at.row));
        const TilePos last = *(tiles.end() - 1);
        QTest::mouseRelease(canvas(), button, Qt::NoModifier, centreOf(last.col, last.row));
    }
    QStringList findings() {
        QStringList texts;
        auto* list = window.findChild<QListWidget*>(QStringLiteral("findings"));
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }
    // Gives the row of the first finding that contains the words, or -1 if there is none. Rows
    // match those of the list widget, so the result can be used to select the entry.
    int findingRow(const QString& words) {
        const QStringList all = findings();
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].contains(words)) return i;
        }
        return -1;
    }
    QString verdict() { return window.findChild<QLabel*>(QStringLiteral("verdict"))->text(); }

    EditorWindow window;
    QTemporaryDir folder;
};

TEST_F(EditorWindowTest, DrawsAMazeFindsTheMissingStartAndSavesWhatTheGameReads) {
    // The enclosing wall, a wall inside, pills, and a rectangle of pills.
    chooseTool("toolWall");
    // Walks round the outer edge of the grid, columns 0 to 29 and rows 0 to 14, and back to its
    // start to close the wall.
    drag({{0, 0}, {29, 0}, {29, 14}, {0, 14}, {0, 0}});
    drag({{4, 4}, {10, 4}});
    chooseTool("toolSmallPill");
    // The action is a toggle: it is triggered again after the rectangle, so that the next drag
    // draws along its path.
    window.findChild<QAction*>(QStringLiteral("rectangleMode"))->trigger();
    drag({{1, 1}, {28, 3}});
    window.findChild<QAction*>(QStringLiteral("rectangleMode"))->trigger();
    drag({{1, 5}, {1, 13}, {28, 13}});
    EXPECT_EQ(window.document().grid().at(0, 0), 'A');
    // The same wall tool gives different letters by position: 'A' at the corner of the frame, 'J'
    // at the left end of a free line.
    EXPECT_EQ(window.document().grid().at(4, 4), 'J');
    // The mouse visited only (1, 1) and (28, 3), so a pill at (20, 2) shows that the rectangle was
    // filled.
    EXPECT_EQ(window.document().grid().at(20, 2), 'I');
    // A right-drag erases to floor.
    drag({{20, 2}, {21, 2}}, Qt::RightButton);
    EXPECT_EQ(window.document().grid().at(21, 2), '-');

    const int noStart = findingRow(QStringLiteral("Kein Startfeld der Figur"));
    ASSERT_GE(noStart, 0) << findings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(verdict().startsWith(QStringLiteral("Nicht spielbar")));
    // Selecting a finding about a tile marks that tile.
    chooseTool("toolGhost");
    // This tile already holds a pill from the rectangle, which lets the undo below show that the
    // old content returns, not just floor.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, centreOf(15, 1));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("findings"));
    // The finding's text uses the same column and row numbers as TilePos, both counted from zero.
    const int ghostFinding = findingRow(QStringLiteral("Spalte 15, Zeile 1"));
    ASSERT_GE(ghostFinding, 0) << findings().join(QLatin1Char('\n')).toStdString();
    list->setCurrentRow(ghostFinding);
    EXPECT_EQ(window.canvas().markedTile(), (TilePos{15, 1}));
    // Keys go to the window, not the canvas, as undo and redo are shortcuts of the window.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.document().grid().at(15, 1), 'I') << "Strg+Z takes the ghost back";
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.document().grid().at(15, 1), 'Z') << "Strg+Y brings it again";
    // Takes the ghost away for good, so that its finding cannot affect the verdict checked below.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);

    chooseTool("toolPlayerStart");
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, centreOf(15, 8));
    EXPECT_EQ(findingRow(QStringLiteral("Kein Startfeld der Figur")), -1);
    // The missing start was the last thing in the way: placing it turns the verdict from "Nicht
    // spielbar" to "Spielbar".
    EXPECT_EQ(verdict(), QStringLiteral("Spielbar")) << findings().join(QLatin1Char('\n')).toStdString();

    const QString path = folder.filePath(QStringLiteral("gezeichnet.lev"));
    ASSERT_TRUE(window.saveTo(path));
    EXPECT_FALSE(window.isWindowModified());
    // Read back with the maze code's own reader, so the test covers the file itself and not just
    // the editor's memory.
    const std::optional<LevelFile> read = readLevelFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->grid, window.document().grid());
    EXPECT_TRUE(checkLevelFile(*read).playable());
}

TEST_F(EditorWindowTest, UnsavedChangesAreAskedAboutOnClose) {
    chooseTool("toolWall");
    drag({{3, 3}});
    ASSERT_TRUE(window.isWindowModified());
    {
        ModalAnswerer answers;
        answers.then(pressBoxButton(QMessageBox::Cancel));
        window.close();
        EXPECT_EQ(answers.seen().size(), 1u);
        EXPECT_TRUE(window.isVisible()) << "cancelled: the editor stays";
    }
    ModalAnswerer answers;
    // Discard lets the window close without saving, where Cancel kept it open with the change
    // still in it.
    answers.then(pressBoxButton(QMessageBox::Discard));
    window.close();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.contains(QStringLiteral("geändert")));
}

TEST_F(EditorWindowTest, ARepairedFileOpensWithItsAccountAndCountsAsChanged) {
    const QString path = folder.filePath(QStringLiteral("kurz.lev"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Keeps only the first 300 bytes of a built-in level's file, so that the reader has to repair
    // it.
    out.write(levelFileBytes(*builtinGrid(0)).left(300));
    // Closing writes out what is still buffered; the editor opens the same path next.
    out.close();
    // No answer is queued: the box is recorded and then closed by the answerer itself.
    ModalAnswerer answers;
    ASSERT_TRUE(window.openFile(path));
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.contains(QStringLiteral("liest das Spiel anders")))
        << answers.seen()[0].text.toStdString();
    // The repaired grid no longer matches the file on disk, so it counts as unsaved although
    // nobody has drawn anything.
    EXPECT_TRUE(window.isWindowModified());
}

// "Testen" writes the level under its own name and starts the game on it.
TEST_F(EditorWindowTest, TestingWritesTheLevelAndStartsTheGameOnIt) {
    window.openBuiltinLevel(0);
    // A program that does nothing and ends at once takes the game's place, so the test checks only
    // what is written for it.
    window.setGameProgram(QStringLiteral("/bin/true"));
    window.findChild<QAction*>(QStringLiteral("testAction"))->trigger();
    ASSERT_FALSE(window.lastTestFile().isEmpty());
    // A level that has no file of its own yet is written under the name "Unbenannt".
    EXPECT_TRUE(window.lastTestFile().endsWith(QStringLiteral("/Unbenannt.lev")));
    const std::optional<LevelFile> read = readLevelFile(window.lastTestFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->grid, *builtinGrid(0));
}

// A level with errors is played only when the player says so.
TEST_F(EditorWindowTest, TestingALevelWithErrorsAsksFirst) {
    // Nothing is drawn or opened first: the new document has no player start and so counts as not
    // playable.
    window.setGameProgram(QStringLiteral("/bin/true"));
    ModalAnswerer answers;
    answers.then(pressBoxButton(QMessageBox::No));
    window.findChild<QAction*>(QStringLiteral("testAction"))->trigger();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.contains(QStringLiteral("nicht spielbar")));
    // After No, no test file may have been written.
    EXPECT_TRUE(window.lastTestFile().isEmpty());
    // The same answerer serves the second attempt, so its answer is added only now.
    answers.then(pressBoxButton(QMessageBox::Yes));
    window.findChild<QAction*>(QStringLiteral("testAction"))->trigger();
    EXPECT_FALSE(window.lastTestFile().isEmpty());
}

}  // namespace
}  // namespace knuspolin::editor

namespace knuspolin::editor {
namespace {

// The canvas draws the game's tile sheet cells, pixel for pixel at the
// game's size and as whole blocks of pixels at twice the size.
TEST(LevelCanvasPicture, DrawsTheTileSheetsCellsCrisplyAtAnySize) {
    // Declared before the canvas, which is built on it, so that it also outlives it.
    LevelDocument document;
    document.reset(*builtinGrid(0));
    LevelCanvas canvas(document);
    canvas.setTileSheet(4);
    TilePictures pictures;
    // Must be the same sheet number as the canvas uses, as the two pictures are compared directly.
    pictures.setSheet(4);
    // Both images are brought to the same format, so that equal colours have equal pixel values.
    const QImage sheet = pictures.sheetImage().convertToFormat(QImage::Format_RGB32);
    for (const int scale : {1, 2}) {
        canvas.resize(kPlayfieldWidthPx * scale, kPlayfieldHeightPx * scale);
        const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Checked first because the loops below address pixels by the expected size; a grab of
        // another size would put them in the wrong place.
        ASSERT_EQ(shown.width(), kPlayfieldWidthPx * scale);
        // Wall pieces of level 1's first row and a pill tile.
        for (const TilePos at : {TilePos{0, 0}, TilePos{6, 0}, TilePos{1, 1}, TilePos{29, 14}}) {
            const QRect cell = pictures.cellOf(document.grid().at(at.col, at.row));
            int differing = 0;
            for (int y = 0; y < kTilePx * scale; ++y) {
                for (int x = 0; x < kTilePx * scale; ++x) {
                    // Adds 1 for each pixel that differs. Dividing by the scale maps a block to
                    // one sheet pixel: at scale 2, x = 4 and x = 5 are both compared with column 2
                    // of the cell, so any smoothing would be counted.
                    differing += shown.pixel(at.col * kTilePx * scale + x, at.row * kTilePx * scale + y) !=
                                 sheet.pixel(cell.x() + x / scale, cell.y() + y / scale);
                }
            }
            EXPECT_EQ(differing, 0) << "tile (" << at.col << ", " << at.row << ") at scale " << scale;
        }
    }
}

}  // namespace
}  // namespace knuspolin::editor
