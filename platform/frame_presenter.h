#pragma once

#include "platform/geometry.h"
#include "platform/picture_output.h"
#include "platform/shell.h"
#include "platform/surface.h"

#include <QImage>

#include <cstdint>
#include <mutex>
#include <vector>

namespace knuspolin {

// Turns the frames the game presents into the window's picture at the size
// of the client area in device pixels: stretched by nearest-neighbour
// sampling of pixel centres, exactly as Surface::stretchBlit stretches, or
// copied 1:1 into the top-left corner in Mode X.
//
// Most of a frame is the same as the one before, so a present redraws only
// the parts of the picture whose source tiles carry another content identity
// (Surface::tileIds) than in the last frame it showed: the places the sprites
// left and entered, an eaten pill's tile, the score. The picture is always
// what a full stretch of the newest frame would be. The whole picture is
// redrawn after resize(), redrawAll(), a change between the stretched and the
// unscaled form and a frame of another size.
//
// The game thread presents and the window thread paints from the picture;
// both go through the presenter's own lock. Nothing allocates after resize().
//
// With an output, every present hands what it redrew to the output at once,
// on the presenting thread, and keeps no changes for the window to take.
class FramePresenter {
public:
    FramePresenter() = default;
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // The picture's new size in device pixels; it starts out black.
    void resize(Size target);
    Size size() const;
    // The next present redraws the whole picture (a set-up, a full repaint).
    void redrawAll();

    void present(const Surface& frame, FrameScale scale);

    // Where presents go from now on; null: only into the picture, for the
    // window to take its changes. Set it before the first resize(), so that
    // the picture can live in the output's memory; the output must outlive
    // the presenter.
    void setOutput(PictureOutput* output);
    // The whole picture to the output again (the window was exposed).
    void showAll();

    // Calls paint(const QImage& picture) under the presenter's lock.
    template <typename Paint>
    void read(Paint&& paint) const {
        std::scoped_lock lock(mutex_);
        paint(picture_);
    }
    // A copy of the picture.
    QImage picture() const;
    // The part of the picture redrawn since the last call, in device pixels;
    // empty when nothing changed. For asking the window to repaint just that.
    Rect takeChanged();
    // Whether anything was redrawn since the changes were last taken.
    bool hasChanges() const;
    // The same, as rectangles: one for each run of redrawn tiles in a row
    // of tiles. The sprites of a frame lie far apart, and one rectangle
    // round them all is much more than was redrawn. Calls each(Rect) for
    // every rectangle; both forms start afresh afterwards. When very many
    // frames came in between, it is the one rectangle round all of it.
    template <typename Each>
    void takeChangedRects(Each&& each) {
        std::scoped_lock lock(mutex_);
        if (wholeChanged_ || runsOverflowed_) {
            if (changed_.w > 0 && changed_.h > 0) each(changed_);
        } else {
            for (const Rect& run : changedRuns_) each(run);
        }
        clearChanged();
    }

private:
    // How source pixels land in the picture for the present in progress.
    struct View {
        int w = 0;  // picture columns and rows covered
        int h = 0;
        bool identity = false;  // 1:1
        bool shuffled = false;  // rows are built four pixels at a time by byte shuffles
        const int* colMap = nullptr;
        const int* colFirst = nullptr;  // per source column x, the first picture column sampling x or beyond
        const int* rowMap = nullptr;
        const int* rowFirst = nullptr;
        std::uint32_t* out = nullptr;       // the picture's first row
        qsizetype outStride = 0;            // in pixels
        const std::uint32_t* in = nullptr;  // the frame's first row
        qsizetype inStride = 0;
    };

    void buildMaps(Size source);
    View viewFor(FrameScale scale) const;
    void redrawWhole(const Surface& frame, const View& view);
    void redrawChangedTiles(const Surface& frame, const View& view);
    void drawSpan(const View& view, int sy, int x0, int x1);
    void buildShuffleCodes(int sourceWidth);
    void stretchRowSpan(std::uint32_t* out, const std::uint32_t* in, const View& view, int x0, int x1) const;
    static Rect coveredBy(const View& view, int x0, int x1, int top, int bottom);
    void markChanged(Rect r);
    void clearChanged();

    mutable std::mutex mutex_;
    PictureOutput* output_ = nullptr;
    QImage picture_;
    std::vector<std::uint64_t> shownTiles_;  // the tile identities of the frame the picture shows
    bool shownValid_ = false;
    FrameScale lastScale_ = FrameScale::Stretched;
    Size mapsFor_{};  // the source size the maps were built for
    bool shuffled_ = false;
    std::vector<std::uint8_t> shuffleCodes_;
    int firstUnsafeBlock_ = 0;
    std::vector<int> colMap_, rowMap_, colFirst_, rowFirst_;
    std::vector<int> identityMap_;
    Rect changed_{};
    std::vector<Rect> changedRuns_;  // its capacity is kept, so that marking allocates nothing
    bool runsOverflowed_ = false;
    bool wholeChanged_ = false;  // the picture was made anew: changed_ is all of it
};

}  // namespace knuspolin
