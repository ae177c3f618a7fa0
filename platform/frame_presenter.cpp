#include "platform/frame_presenter.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace knuspolin {
namespace {

std::uint32_t* pictureRow(QImage& picture, int y) { return reinterpret_cast<std::uint32_t*>(picture.scanLine(y)); }

void copyPixels(std::uint32_t* out, const std::uint32_t* in, int n) {
    std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
}

bool samePixels(const std::uint32_t* a, const std::uint32_t* b, int n) {
    return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(std::uint32_t)) == 0;
}

// Each source pixel twice, for the exact 2:1 stretch.
void doublePixels(std::uint32_t* out, const std::uint32_t* in, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint64_t p = in[i];
        const std::uint64_t pair = p | (p << 32);
        std::memcpy(out + 2 * i, &pair, sizeof pair);
    }
}

void gatherPixels(std::uint32_t* out, const std::uint32_t* in, const int* colMap, int x0, int x1) {
    for (int x = x0; x < x1; ++x) out[x] = in[colMap[x]];
}

Rect unite(Rect a, Rect b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return Rect{left, top, right - left, bottom - top};
}

// Where the centre of each of n picture pixels samples a source of length m,
// and for each source position the first picture pixel sampling it or beyond.
void centreMaps(int m, int n, std::vector<int>& map, std::vector<int>& first) {
    map.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) map[i] = static_cast<int>((2LL * i + 1) * m / (2LL * n));
    first.resize(static_cast<std::size_t>(m) + 1);
    int i = 0;
    for (int s = 0; s <= m; ++s) {
        while (i < n && map[i] < s) ++i;
        first[s] = i;
    }
}

}  // namespace

void FramePresenter::resize(Size target) {
    std::scoped_lock lock(mutex_);
    if (target.w < 0 || target.h < 0) target = Size{};
    if (target != Size{picture_.width(), picture_.height()}) {
        picture_ = target.w > 0 && target.h > 0 ? QImage(target.w, target.h, QImage::Format_RGB32) : QImage();
        if (!picture_.isNull()) picture_.fill(0xFF000000u);
        mapsFor_ = Size{};
    }
    lastValid_ = false;
    changed_ = Rect{0, 0, target.w, target.h};
}

Size FramePresenter::size() const {
    std::scoped_lock lock(mutex_);
    return Size{picture_.width(), picture_.height()};
}

void FramePresenter::redrawAll() {
    std::scoped_lock lock(mutex_);
    lastValid_ = false;
}

QImage FramePresenter::picture() const {
    std::scoped_lock lock(mutex_);
    return picture_.copy();
}

Rect FramePresenter::takeChanged() {
    std::scoped_lock lock(mutex_);
    const Rect changed = changed_;
    changed_ = Rect{};
    return changed;
}

void FramePresenter::present(const Surface& frame, FrameScale scale) {
    std::scoped_lock lock(mutex_);
    if (picture_.isNull() || frame.isNull()) return;
    const Size source = frame.size();
    if (source != mapsFor_) {
        buildMaps(source);
        lastValid_ = false;
    }
    const View view = viewFor(scale);
    // Only frames of up to 64 chunks a row are compared; larger ones are
    // always drawn whole.
    const bool comparable = source.w <= kMaxSourceWidth && source.h <= kMaxSourceHeight;
    if (lastValid_ && scale == lastScale_ && comparable) {
        redrawChanged(frame, view);
    } else {
        redrawWhole(frame, view);
    }
    lastScale_ = scale;
}

void FramePresenter::buildMaps(Size source) {
    centreMaps(source.w, picture_.width(), colMap_, colFirst_);
    centreMaps(source.h, picture_.height(), rowMap_, rowFirst_);
    identityMap_.resize(static_cast<std::size_t>(std::max(source.w, source.h)) + 1);
    for (std::size_t i = 0; i < identityMap_.size(); ++i) identityMap_[i] = static_cast<int>(i);
    last_ = Surface(source.w, source.h);
    mapsFor_ = source;
}

FramePresenter::View FramePresenter::viewFor(FrameScale scale) const {
    View view;
    if (scale == FrameScale::Unscaled || (picture_.width() == mapsFor_.w && picture_.height() == mapsFor_.h)) {
        view.w = std::min(picture_.width(), mapsFor_.w);
        view.h = std::min(picture_.height(), mapsFor_.h);
        view.identity = true;
        view.colMap = view.rowMap = view.colFirst = view.rowFirst = identityMap_.data();
        return view;
    }
    view.w = picture_.width();
    view.h = picture_.height();
    view.doubled = view.w == 2 * mapsFor_.w && view.h == 2 * mapsFor_.h;
    view.colMap = colMap_.data();
    view.rowMap = rowMap_.data();
    view.colFirst = colFirst_.data();
    view.rowFirst = rowFirst_.data();
    return view;
}

void FramePresenter::redrawWhole(const Surface& frame, const View& view) {
    if (view.identity || view.doubled) {
        for (int sy = 0; sy < frame.height(); ++sy) drawSpan(frame, view, sy, 0, frame.width());
    } else {
        // Picture rows that sample the same source row are copies of the first.
        for (int y = 0; y < view.h; ++y) {
            std::uint32_t* out = pictureRow(picture_, y);
            if (y > 0 && view.rowMap[y] == view.rowMap[y - 1]) {
                copyPixels(out, pictureRow(picture_, y - 1), view.w);
            } else {
                gatherPixels(out, frame.row(view.rowMap[y]), view.colMap, 0, view.w);
            }
        }
    }
    last_.blit(RasterOp::Copy, 0, 0, frame.width(), frame.height(), frame, 0, 0);
    lastValid_ = true;
    markChanged(Rect{0, 0, view.w, view.h});
}

void FramePresenter::redrawChanged(const Surface& frame, const View& view) {
    const int w = frame.width();
    const int chunks = (w + kChunkPx - 1) / kChunkPx;
    for (int sy = 0; sy < frame.height(); ++sy) {
        const std::uint32_t* now = frame.row(sy);
        std::uint32_t* before = last_.row(sy);
        if (samePixels(now, before, w)) continue;
        std::uint64_t dirty = 0;
        for (int c = 0; c < chunks; ++c) {
            const int x = c * kChunkPx;
            if (!samePixels(now + x, before + x, std::min(kChunkPx, w - x))) dirty |= std::uint64_t{1} << c;
        }
        copyPixels(before, now, w);
        // Each run of changed chunks is one span of the picture row.
        while (dirty) {
            const int first = std::countr_zero(dirty);
            const int run = std::countr_one(dirty >> first);
            const int x0 = first * kChunkPx;
            const int x1 = std::min(w, (first + run) * kChunkPx);
            drawSpan(frame, view, sy, x0, x1);
            dirty = run + first >= 64 ? 0 : dirty & ~((~std::uint64_t{0} >> (64 - run)) << first);
        }
    }
}

// Source row sy, columns x0 .. x1 - 1, into every picture pixel that samples them.
void FramePresenter::drawSpan(const Surface& frame, const View& view, int sy, int x0, int x1) {
    const std::uint32_t* in = frame.row(sy);
    if (view.identity) {
        const int end = std::min(x1, view.w);
        if (sy >= view.h || x0 >= end) return;
        copyPixels(pictureRow(picture_, sy) + x0, in + x0, end - x0);
        markChanged(Rect{x0, sy, end - x0, 1});
        return;
    }
    if (view.doubled) {
        std::uint32_t* out = pictureRow(picture_, 2 * sy);
        doublePixels(out + 2 * x0, in + x0, x1 - x0);
        copyPixels(pictureRow(picture_, 2 * sy + 1) + 2 * x0, out + 2 * x0, 2 * (x1 - x0));
        markChanged(Rect{2 * x0, 2 * sy, 2 * (x1 - x0), 2});
        return;
    }
    const int y0 = view.rowFirst[sy];
    const int y1 = view.rowFirst[sy + 1];
    const int left = view.colFirst[x0];
    const int right = view.colFirst[x1];
    if (y0 >= y1 || left >= right) return;
    std::uint32_t* first = pictureRow(picture_, y0);
    gatherPixels(first, in, view.colMap, left, right);
    for (int y = y0 + 1; y < y1; ++y) copyPixels(pictureRow(picture_, y) + left, first + left, right - left);
    markChanged(Rect{left, y0, right - left, y1 - y0});
}

void FramePresenter::markChanged(Rect r) { changed_ = unite(changed_, r); }

}  // namespace knuspolin
