/*
 * Opens level files into a grid the editor can draw, and saves grids back. openLevel reads the
 * file, has replaceUnknownCells turn cells outside the alphabet into wall, and collects the German
 * messages in the order short file, unknown characters, trailing data. saveLevel replaces the
 * target only after a complete write.
 */
#include "editor/level_io.h"

#include "editor/level_editing.h"
#include "maze/level_file.h"
#include "maze/tile_alphabet.h"

#include <QSaveFile>

#include <vector>

namespace knuspolin::editor {
namespace {

QString describeByte(unsigned char c) {
    if (c >= 0x21 && c < 0x7F) return QStringLiteral("„%1“").arg(QChar(c));
    if (c == ' ') return QStringLiteral("ein Leerzeichen");
    return QStringLiteral("das Byte 0x%1").arg(QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

// Cells outside the alphabet become wall; the short file's rest is counted
// apart, since it has one cause.
QStringList replaceUnknownCells(LevelGrid& grid, int cellsRead) {
    std::vector<TilePos> replaced;
    int odd = 0;
    TilePos firstOdd;
    unsigned char firstOddByte = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            const unsigned char c = grid.at(col, row);
            if (isInAlphabet(c)) continue;
            // Cells past cellsRead fail the first test, so odd++ is not reached and they stay
            // uncounted; they still become wall below.
            if (row * kGridColumns + col < cellsRead && odd++ == 0) {
                firstOdd = TilePos{col, row};
                firstOddByte = c;
            }
            grid.set(col, row, tileOfTool(Tool::Wall));
            replaced.push_back(TilePos{col, row});
        }
    }
    // Letters wait until every replacement is in the grid, so that replaced cells side by side see
    // each other as walls. Walls already in the file keep their letters.
    for (const TilePos at : replaced) grid.set(at.col, at.row, joinedWallLetter(grid, at.col, at.row));

    QStringList changes;
    if (odd > 0) {
        // One arg() call fills all four places at once; chained calls would search the inserted
        // text again, and describeByte may return a percent sign.
        changes << QStringLiteral(
                       "%1 Zeichen der Datei sind kein Feld des Spiels (das erste ist %2 in Spalte %3, Zeile %4). "
                       "Das Spiel zeigt dort nichts, und niemand kann das Feld betreten; der Editor hat daraus Wand "
                       "gemacht. Ein Zeichen zu viel in einer Zeile verschiebt alle folgenden Felder.")
                       .arg(QString::number(odd), describeByte(firstOddByte), QString::number(firstOdd.col),
                            QString::number(firstOdd.row));
    }
    return changes;
}

}  // namespace

std::optional<OpenedLevel> openLevel(const QString& path) {
    const std::optional<LevelFile> file = readLevelFile(path);
    if (!file) return std::nullopt;
    OpenedLevel level{file->grid, {}};
    // The number of cells read is also the index of the first missing one: 40 cells give column 40
    // % 30 = 10, row 40 / 30 = 1.
    if (file->cellsRead < kGridCells) {
        level.changes << QStringLiteral(
                             "Die Datei enthält nur %1 der 450 Felder. Das Spiel füllt die fehlenden Felder ab "
                             "Spalte %2, Zeile %3 mit dem Zeichen 0xFF, das niemand betreten kann; der Editor zeigt "
                             "sie als Wand.")
                             .arg(file->cellsRead)
                             .arg(file->cellsRead % kGridColumns)
                             .arg(file->cellsRead / kGridColumns);
    }
    level.changes << replaceUnknownCells(level.grid, file->cellsRead);
    if (file->trailingData) {
        level.changes << QStringLiteral(
            "Nach dem 450. Feld folgen weitere Zeichen. Das Spiel liest sie nicht; beim Speichern entfallen sie.");
    }
    return level;
}

bool saveLevel(const QString& path, const LevelGrid& grid, QString* error) {
    QSaveFile file(path);
    // 450 cells plus one byte per row make 465. A short write skips commit(), and QSaveFile then
    // discards its data and leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(levelFileBytes(grid)) != kGridCells + kGridRows ||
        !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace knuspolin::editor
