#include "platform/frame_presenter.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KNUSPOLIN_SHUFFLE_STRETCH 1
#endif

namespace knuspolin {
namespace {

constexpr int kTile = Surface::kTrackedTilePx;

using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

void copyPixels(std::uint32_t* out, const std::uint32_t* in, int n) {
    std::memcpy(out, in, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
}

void gatherPixels(std::uint32_t* out, const std::uint32_t* in, const int* colMap, int x0, int x1) {
    for (int x = x0; x < x1; ++x) out[x] = in[colMap[x]];
}

#ifdef KNUSPOLIN_SHUFFLE_STRETCH
// Four neighbouring picture pixels of a stretch of at least 1:1 sample source
// pixels s, s + a, s + a + b and s + a + b + c with a, b, c each 0 or 1; the
// code a | b << 1 | c << 2 picks the byte shuffle that builds them from the
// four source pixels from s on.
constexpr std::array<std::array<std::uint8_t, 16>, 8> kShuffles = [] {
    std::array<std::array<std::uint8_t, 16>, 8> shuffles{};
    for (int code = 0; code < 8; ++code) {
        int pixel = 0;
        for (int k = 0; k < 4; ++k) {
            if (k > 0) pixel += (code >> (k - 1)) & 1;
            for (int byte = 0; byte < 4; ++byte)
                shuffles[code][4 * k + byte] = static_cast<std::uint8_t>(4 * pixel + byte);
        }
    }
    return shuffles;
}();

// Picture columns left .. right - 1 in blocks of four; a block reads the 16
// bytes from its first sample, so blocks from firstUnsafe on, whose read
// would run past the source row, and the rest at the end are done one by one.
__attribute__((target("ssse3"))) void shufflePixels(std::uint32_t* out, const std::uint32_t* in, const int* colMap,
                                                    const std::uint8_t* codes, int left, int right, int firstUnsafe) {
    int x = left;
    for (; x + 4 <= right && x < firstUnsafe; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + colMap[x]));
        const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShuffles[codes[x]].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(source, shuffle));
    }
    gatherPixels(out, in, colMap, x, right);
}
#endif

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
        picture_ = QImage();  // first let go of the old one: it may be the output's memory
        if (target.w > 0 && target.h > 0) {
            if (output_ != nullptr) picture_ = output_->newPicture(target);
            if (picture_.isNull()) {
                picture_ = QImage(target.w, target.h, QImage::Format_RGB32);
                picture_.fill(0xFF000000u);
            }
        }
        mapsFor_ = Size{};
    }
    shownValid_ = false;
    changed_ = Rect{0, 0, target.w, target.h};
    wholeChanged_ = true;
}

Size FramePresenter::size() const {
    std::scoped_lock lock(mutex_);
    return Size{picture_.width(), picture_.height()};
}

void FramePresenter::redrawAll() {
    std::scoped_lock lock(mutex_);
    shownValid_ = false;
}

QImage FramePresenter::picture() const {
    std::scoped_lock lock(mutex_);
    return picture_.copy();
}

Rect FramePresenter::takeChanged() {
    std::scoped_lock lock(mutex_);
    const Rect changed = changed_;
    clearChanged();
    return changed;
}

bool FramePresenter::hasChanges() const {
    std::scoped_lock lock(mutex_);
    return changed_.w > 0 && changed_.h > 0;
}

void FramePresenter::clearChanged() {
    changed_ = Rect{};
    changedRuns_.clear();
    runsOverflowed_ = false;
    wholeChanged_ = false;
}

void FramePresenter::present(const Surface& frame, FrameScale scale) {
    std::scoped_lock lock(mutex_);
    if (picture_.isNull() || frame.isNull()) return;
    if (frame.size() != mapsFor_) {
        buildMaps(frame.size());
        shownValid_ = false;
    }
    // The output may still be reading what the last present left there.
    if (output_ != nullptr) output_->waitUntilRead();
    View view = viewFor(scale);
    // Rows are reached from the first one: a scan line asked of QImage
    // costs a call and a check for a shared copy, some thousand times a frame.
    view.out = reinterpret_cast<std::uint32_t*>(picture_.bits());
    view.outStride = picture_.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t));
    view.in = frame.row(0);
    view.inStride = frame.image().bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t));
    const bool whole = !shownValid_ || scale != lastScale_;
    if (whole) {
        redrawWhole(frame, view);
    } else {
        redrawChangedTiles(frame, view);
    }
    const std::span<const std::uint64_t> ids = frame.tileIds();
    std::copy(ids.begin(), ids.end(), shownTiles_.begin());
    shownValid_ = true;
    lastScale_ = scale;
    if (output_ != nullptr) {
        if (whole) {
            output_->showAll(picture_);
        } else if (runsOverflowed_) {
            output_->show(picture_, std::span<const Rect>(&changed_, 1));
        } else {
            output_->show(picture_, changedRuns_);
        }
        clearChanged();
    }
}

void FramePresenter::setOutput(PictureOutput* output) {
    std::scoped_lock lock(mutex_);
    output_ = output;
    clearChanged();
}

void FramePresenter::showAll() {
    std::scoped_lock lock(mutex_);
    if (output_ != nullptr && !picture_.isNull()) output_->showAll(picture_);
}

void FramePresenter::buildMaps(Size source) {
    centreMaps(source.w, picture_.width(), colMap_, colFirst_);
    centreMaps(source.h, picture_.height(), rowMap_, rowFirst_);
    buildShuffleCodes(source.w);
    identityMap_.resize(static_cast<std::size_t>(std::max(source.w, source.h)) + 1);
    for (std::size_t i = 0; i < identityMap_.size(); ++i) identityMap_[i] = static_cast<int>(i);
    const std::size_t tiles = static_cast<std::size_t>((source.w + kTile - 1) / kTile) *
                              static_cast<std::size_t>((source.h + kTile - 1) / kTile);
    shownTiles_.assign(tiles, 0);
    // Room for the runs of a few frames; a frame has at most one run for every two tiles.
    changedRuns_.clear();
    changedRuns_.reserve(2 * tiles);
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
    view.shuffled = shuffled_;
    view.colMap = colMap_.data();
    view.rowMap = rowMap_.data();
    view.colFirst = colFirst_.data();
    view.rowFirst = rowFirst_.data();
    return view;
}

void FramePresenter::redrawWhole(const Surface& frame, const View& view) {
    for (int top = 0; top < frame.height(); top += kTile) {
        const int bottom = std::min(frame.height(), top + kTile);
        for (int sy = top; sy < bottom; ++sy) drawSpan(view, sy, 0, frame.width());
        markChanged(coveredBy(view, 0, frame.width(), top, bottom));
    }
}

void FramePresenter::redrawChangedTiles(const Surface& frame, const View& view) {
    const int columns = frame.tileColumns();
    const std::span<const std::uint64_t> ids = frame.tileIds();
    for (int tr = 0; tr < frame.tileRows(); ++tr) {
        const std::uint64_t* now = ids.data() + static_cast<std::ptrdiff_t>(tr) * columns;
        const std::uint64_t* shown = shownTiles_.data() + static_cast<std::ptrdiff_t>(tr) * columns;
        const int top = tr * kTile;
        const int bottom = std::min(frame.height(), top + kTile);
        // Each run of changed tiles is one span of every source row of the band.
        for (int tc = 0; tc < columns;) {
            if (now[tc] == shown[tc]) {
                ++tc;
                continue;
            }
            const int first = tc;
            while (tc < columns && now[tc] != shown[tc]) ++tc;
            const int x0 = first * kTile;
            const int x1 = std::min(frame.width(), tc * kTile);
            for (int sy = top; sy < bottom; ++sy) drawSpan(view, sy, x0, x1);
            markChanged(coveredBy(view, x0, x1, top, bottom));
        }
    }
}

// Source row sy, columns x0 .. x1 - 1, into every picture pixel that samples them.
void FramePresenter::drawSpan(const View& view, int sy, int x0, int x1) {
    const std::uint32_t* in = view.in + sy * view.inStride;
    if (view.identity) {
        const int end = std::min(x1, view.w);
        if (sy >= view.h || x0 >= end) return;
        copyPixels(view.out + sy * view.outStride + x0, in + x0, end - x0);
        return;
    }
    const int y0 = view.rowFirst[sy];
    const int y1 = view.rowFirst[sy + 1];
    const int left = view.colFirst[x0];
    const int right = view.colFirst[x1];
    if (y0 >= y1 || left >= right) return;
    std::uint32_t* first = view.out + y0 * view.outStride;
    stretchRowSpan(first, in, view, x0, x1);
    // The other picture rows that sample this source row are copies.
    for (int y = y0 + 1; y < y1; ++y) copyPixels(view.out + y * view.outStride + left, first + left, right - left);
}

// The picture pixels that source columns x0 .. x1 - 1 of rows top .. bottom - 1 land in.
Rect FramePresenter::coveredBy(const View& view, int x0, int x1, int top, int bottom) {
    if (view.identity) {
        const int right = std::min(x1, view.w);
        const int end = std::min(bottom, view.h);
        if (x0 >= right || top >= end) return Rect{};
        return Rect{x0, top, right - x0, end - top};
    }
    const int left = view.colFirst[x0];
    const int y0 = view.rowFirst[top];
    return Rect{left, y0, view.colFirst[x1] - left, view.rowFirst[bottom] - y0};
}

void FramePresenter::stretchRowSpan(std::uint32_t* out, const std::uint32_t* in, const View& view, int x0,
                                    int x1) const {
    const int left = view.colFirst[x0];
    const int right = view.colFirst[x1];
#ifdef KNUSPOLIN_SHUFFLE_STRETCH
    if (view.shuffled) {
        shufflePixels(out, in, view.colMap, shuffleCodes_.data(), left, right, firstUnsafeBlock_);
        return;
    }
#endif
    gatherPixels(out, in, view.colMap, left, right);
}

// The shuffle codes of every block of four picture columns, when the machine
// can shuffle bytes and the stretch is at least 1:1, so that neighbouring
// columns sample the same or the next source pixel.
void FramePresenter::buildShuffleCodes(int sourceWidth) {
    shuffled_ = false;
    const int w = static_cast<int>(colMap_.size());
#ifdef KNUSPOLIN_SHUFFLE_STRETCH
    if (w < sourceWidth || !__builtin_cpu_supports("ssse3")) return;
    shuffleCodes_.assign(static_cast<std::size_t>(w), 0);
    firstUnsafeBlock_ = w;
    for (int x = 0; x < w; ++x) {
        if (colMap_[x] + 4 > sourceWidth && firstUnsafeBlock_ == w) firstUnsafeBlock_ = x;
        if (x + 3 >= w) continue;
        int code = 0;
        for (int k = 1; k < 4; ++k) code |= (colMap_[x + k] - colMap_[x + k - 1]) << (k - 1);
        shuffleCodes_[x] = static_cast<std::uint8_t>(code);
    }
    shuffled_ = true;
#else
    (void)sourceWidth;
    (void)w;
#endif
}

void FramePresenter::markChanged(Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    changed_ = unite(changed_, r);
    if (runsOverflowed_) return;
    if (changedRuns_.size() == changedRuns_.capacity()) {
        runsOverflowed_ = true;
        return;
    }
    changedRuns_.push_back(r);
}

}  // namespace knuspolin
