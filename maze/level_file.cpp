/*
 * Turns the bytes of a level file into a grid and a grid back into bytes. Parsing from memory and
 * reading from disk both push one byte at a time, with one byte of look-ahead, through the same
 * collector, so both follow the same skipping rules. Its finish() must come last, as it pads the
 * cells the input left open.
 */
#include "maze/level_file.h"

#include "maze/tile_alphabet.h"

#include <QFile>
#include <QFileInfo>

namespace knuspolin {
namespace {

constexpr bool isLayoutByte(char c) { return c == '\n' || c == '\'' || c == ',' || c == '{' || c == '}'; }

// Collects grid cells from the bytes of a level file, one byte at a time.
class CellCollector {
public:
    // Returns false once the grid is full and a further cell has turned up.
    bool take(char c, bool nextIsLineFeed) {
        // Only the CR is dropped here; its LF is skipped as a layout byte on the next call.
        if (c == '\r' && nextIsLineFeed) return true;  // text mode: CR LF reads as LF
        if (isLayoutByte(c)) return true;
        // Layout bytes have already returned, so a line feed after cell 450 is not trailing data;
        // only a further cell is.
        if (file_.cellsRead == kGridCells) {
            file_.trailingData = true;
            return false;
        }
        file_.grid.cells()[file_.cellsRead++] = static_cast<unsigned char>(c);
        return true;
    }

    LevelFile finish() {
        for (int i = file_.cellsRead; i < kGridCells; ++i) file_.grid.cells()[i] = tile::kEndOfFile;
        return file_;
    }

private:
    LevelFile file_;
};

}  // namespace

LevelFile parseLevelFile(QByteArrayView bytes) {
    CellCollector cells;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool nextIsLineFeed = i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (!cells.take(bytes[i], nextIsLineFeed)) break;
    }
    return cells.finish();
}

std::optional<LevelFile> readLevelFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    CellCollector cells;
    char c = 0;
    while (in.getChar(&c)) {
        char next = 0;
        // peek leaves the byte in place for the next getChar; at the end of the file it yields
        // nothing, so a final CR becomes a cell.
        const bool nextIsLineFeed = in.peek(&next, 1) == 1 && next == '\n';
        if (!cells.take(c, nextIsLineFeed)) break;
    }
    return cells.finish();
}

QByteArray levelFileBytes(const LevelGrid& grid) {
    QByteArray bytes;
    bytes.reserve(kGridCells + kGridRows);
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) bytes.append(static_cast<char>(grid.at(col, row)));
        bytes.append('\n');
    }
    return bytes;
}

QString levelNameFromPath(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    qsizetype start = path.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    start = std::max({start, path.lastIndexOf(QLatin1Char('\\')) + 1, path.lastIndexOf(QLatin1Char(':')) + 1});
#endif
    QString name = path.mid(start);
    // Searched after the folder is cut off, so a dot in a folder name does no harm; "a.b.lev"
    // gives "a.b".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return name;
}

}  // namespace knuspolin
