#pragma once

#include "platform/geometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace knuspolin {

class GlyphStrip;

// How a block transfer combines source and destination pixels.
enum class RasterOp {
    Copy,  // destination := source
    Or,    // destination := destination OR source
    And,   // destination := destination AND source
};

// A memory drawing surface: a 32-bit RGB raster (QImage Format_RGB32) with the
// block transfers the game draws with. Transfers are clipped to both surfaces;
// nothing outside either raster is ever read or written. The raster operations
// work on the 24 colour bits; every pixel keeps its opaque top byte.
//
// A surface also knows which parts of it may have changed: it is divided into
// tiles of 30 x 30 pixels, and each tile carries an identity of its content.
// Every write gives the tiles it touches new identities, except a copy of
// whole tiles from a tile-aligned place of another surface, which hands on
// the source tiles' identities. Two equal identities therefore always stand
// for equal pixels, which lets the window's picture redraw only the tiles
// whose identity differs from the frame it showed before.
class Surface {
public:
    static constexpr int kTrackedTilePx = 30;

    Surface() = default;
    Surface(int width, int height);           // filled black
    explicit Surface(const QImage& picture);  // converted to RGB32

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool isNull() const { return image_.isNull(); }
    Size size() const { return Size{width(), height()}; }

    const QImage& image() const { return image_; }
    // Writing through the image counts as changing every tile at the moment
    // it is asked for, and the repeated text is forgotten.
    QImage& image();

    // Row y as 0xFFRRGGBB pixels; the caller stays inside the raster. The
    // writable form counts as changing the tiles of that row.
    std::uint32_t* row(int y);
    const std::uint32_t* row(int y) const { return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)); }

    // 0xRRGGBB of one pixel; 0 outside the raster.
    std::uint32_t pixel(int x, int y) const;
    void fill(std::uint32_t rgb);

    // Unscaled transfer of the w x h block at (sx, sy) of source to (dx, dy).
    void blit(RasterOp op, int dx, int dy, int w, int h, const Surface& source, int sx, int sy);
    // A sprite pair's two transfers of the same block in one pass: OR with
    // paint, then AND with mask.
    void blitPair(int dx, int dy, int w, int h, const Surface& paint, const Surface& mask, int sx, int sy);

    // Scaled transfer: the source rectangle is stretched (or shrunk) over the
    // destination rectangle by nearest-neighbour sampling of pixel centres:
    // destination column c takes source column src.x + (2c + 1) * src.w / (2 * dest.w),
    // rows likewise. Destination pixels whose sample falls outside the source
    // are left alone.
    void stretchBlit(RasterOp op, Rect dest, const Surface& source, Rect src);

    // Text with a transparent background in the text colour, its top edge at
    // y and its left edge at x: the background between the strokes is left
    // as it is. With an aliased font the Latin-1 characters are rendered once
    // per font and colour and then stamped from that strip, so drawing and
    // measuring such text allocates nothing; any other text goes through QPainter.
    void setFont(const QFont& font);
    const QFont& font() const { return font_; }
    void setTextColor(QColor colour);
    QColor textColor() const { return textColour_; }
    void drawText(int x, int y, const QString& text);
    void drawText(int x, int y, std::string_view latin1);
    int textWidth(const QString& text) const;
    int textWidth(std::string_view latin1) const;
    // The same as drawText, for a text drawn anew in every frame, like the
    // score: when it is the same text at the same place in the same font
    // and colour as at the previous call, over tiles of the same identities,
    // its pixels are the same as then, so the tiles it touches get back the
    // identities they got then, and the window need not redraw them.
    void drawRepeatedText(int x, int y, std::string_view latin1);

    // The whole of background, a surface of the same size, copied onto this
    // one as blit copies it, for a frame that ends with drawRepeatedText
    // again, as each tick's frame starts from the maze background and ends
    // with the score: the tiles that show nothing but the last repeated text
    // over what background holds there are left as they are, so that the
    // same text drawn again costs nothing. Until the next drawRepeatedText
    // those tiles still show the text: any write into them first puts back
    // what lay under it, and a reader that comes before the text calls
    // restoreUnderText.
    void copyBackground(const Surface& background);
    void restoreUnderText();

    // The content identities of the tiles, row by row.
    int tileColumns() const { return tileColumns_; }
    int tileRows() const { return tileRows_; }
    std::span<const std::uint64_t> tileIds() const { return tileIds_; }

private:
    void rebuildGlyphs();
    void trackTiles();
    void renewTiles(int x, int y, int w, int h);
    void renewAllTiles();
    void inheritTiles(int dx, int dy, int w, int h, const Surface& source, int sx, int sy);

    QImage image_;
    QFont font_;
    bool fontSet_ = false;
    QColor textColour_{0, 0, 0};
    std::shared_ptr<const GlyphStrip> glyphs_;
    int tileColumns_ = 0;
    int tileRows_ = 0;
    std::vector<std::uint64_t> tileIds_;

    // What the previous drawRepeatedText drew, over which tiles, and what
    // lay under it. The vectors keep their capacity from call to call.
    struct RepeatedText {
        bool valid = false;
        int x = 0;
        int y = 0;
        std::array<char, 64> text{};
        std::size_t length = 0;
        std::shared_ptr<const GlyphStrip> glyphs;
        // The tiles round the text's ink, cols x rows from tile (col0, row0),
        // and the pixels they cover.
        int col0 = 0;
        int row0 = 0;
        int cols = 0;
        int rows = 0;
        Rect area;
        // Per tile of the box: the identity under the text and with it, and
        // whether copyBackground left the tile showing the text.
        std::vector<std::uint64_t> before;
        std::vector<std::uint64_t> after;
        std::vector<std::uint8_t> kept;
        int keptCount = 0;
        std::vector<std::uint32_t> under;  // the pixels of area under the text, area.w a row
    };
    void beforeWrite(int x, int y, int w, int h);
    void restoreTile(int boxTile);
    void startRepeatedText(int x, int y, std::string_view latin1);
    void saveUnder(int boxTile);
    int boxTileOf(int tileIndex) const;
    int tileOfBox(int boxTile) const;
    Rect boxTileRect(int boxTile) const;

    RepeatedText repeated_;
};

}  // namespace knuspolin
