#include "app/x11_picture_output.h"

#include <QGuiApplication>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace knuspolin {
namespace {

constexpr std::uint32_t kBytesPerPixel = 4;

// Replies and events xcb hands over are the caller's, allocated with malloc.
void freeFromXcb(void* p) {
    std::free(p);  // NOLINT(cppcoreguidelines-no-malloc): xcb's own allocation
}

template <typename T>
struct Freed {
    T* p;
    explicit Freed(T* reply) : p(reply) {}
    ~Freed() { freeFromXcb(p); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

const xcb_screen_t* screenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem > 0; --number, xcb_screen_next(&it)) {
        if (number == 0) return it.data;
    }
    return nullptr;
}

// Whether the screen's own pixels are what a QImage of Format_RGB32 holds: 32
// bits a pixel with red, green and blue in the low three bytes of a word in
// this machine's byte order.
bool takesRgb32(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool hostLsb = std::endian::native == std::endian::little;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsb) return false;
    bool bpp32 = false;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth == screen.root_depth) bpp32 = f.data->bits_per_pixel == 32;
    }
    if (!bpp32) return false;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(&screen); d.rem > 0; xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->visual_id != screen.root_visual) continue;
            return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000u &&
                   v.data->green_mask == 0x00FF00u && v.data->blue_mask == 0x0000FFu;
        }
    }
    return false;
}

// Whether the server can read memory this process shares: only when both
// run on one machine, which the MIT-SHM version alone does not tell.
bool sharesMemory(xcb_connection_t* connection) {
    const Freed<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    return static_cast<bool>(version);
}

}  // namespace

// A picture's memory, shared with the server.
struct X11PictureOutput::Segment {
    X11PictureOutput* owner = nullptr;
    std::uint8_t* bytes = nullptr;
    std::uint32_t seg = 0;  // the server's name for it
};

std::unique_ptr<X11PictureOutput> X11PictureOutput::open(std::uint32_t background, bool shareMemory) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_screen_t* screen = screenOf(connection, screenNumber);
    if (screen == nullptr || !takesRgb32(connection, *screen)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11PictureOutput>(new X11PictureOutput(connection, background & 0xFFFFFFu, shareMemory));
}

X11PictureOutput::X11PictureOutput(xcb_connection_t* connection, std::uint32_t background, bool shareMemory)
    : connection_(connection), backgroundPixel_(background), sharesMemory_(shareMemory && sharesMemory(connection)) {}

// Every picture in shared memory is gone by now: the presenter that held
// them goes first.
X11PictureOutput::~X11PictureOutput() {
    std::scoped_lock lock(mutex_);
    if (gc_ != 0) xcb_free_gc(connection_, gc_);
    xcb_disconnect(connection_);
}

void X11PictureOutput::setTarget(std::uint32_t window, QSize windowSize, QPoint pictureAt) {
    std::scoped_lock lock(mutex_);
    windowSize_ = windowSize;
    pictureAt_ = pictureAt;
    if (window == window_ || broken_) return;
    window_ = 0;
    if (gc_ != 0) xcb_free_gc(connection_, gc_);
    gc_ = 0;
    if (window == 0) return;
    // The window's depth, which every put must name; asked once per window.
    const Freed<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry) return;
    depth_ = geometry->depth;
    gc_ = xcb_generate_id(connection_);
    // No exposure events for the puts: nothing here reads them.
    const std::uint32_t values[] = {backgroundPixel_, 0};
    xcb_create_gc(connection_, gc_, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    window_ = window;
}

void X11PictureOutput::sync() {
    std::scoped_lock lock(mutex_);
    if (broken_) return;
    freeFromXcb(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    putPending_ = false;
}

void X11PictureOutput::show(const QImage& picture, std::span<const Rect> redrawn) {
    if (redrawn.empty()) return;
    std::scoped_lock lock(mutex_);
    if (!usable()) return;
    put(picture, redrawn);
}

void X11PictureOutput::showAll(const QImage& picture) {
    std::scoped_lock lock(mutex_);
    if (!usable()) return;
    fillAround(picture.size());
    const Rect all{0, 0, picture.width(), picture.height()};
    if (!picture.isNull()) put(picture, std::span<const Rect>(&all, 1));
    xcb_flush(connection_);
}

bool X11PictureOutput::usable() const { return !broken_ && window_ != 0; }

// Every event and error on this connection answers a put (its completion,
// or the error of one into a window that is gone): the server has read the
// image up to the one whose sequence number it carries.
bool X11PictureOutput::waitForServer() {
    while (putPending_) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection_);
        if (event == nullptr) event = xcb_wait_for_event(connection_);
        if (event == nullptr) {
            broken_ = true;  // the connection is gone
            putPending_ = false;
            return false;
        }
        const auto ahead = static_cast<std::int32_t>(event->full_sequence - lastPut_);
        freeFromXcb(event);
        if (ahead >= 0) putPending_ = false;
    }
    return !broken_;
}

void X11PictureOutput::waitUntilRead() {
    std::scoped_lock lock(mutex_);
    waitForServer();
}

// A black picture in a segment attached to the server; it lets go of the
// segment when the last copy of the image goes.
QImage X11PictureOutput::newPicture(Size size) {
    std::scoped_lock lock(mutex_);
    if (!sharesMemory_ || broken_ || size.w <= 0 || size.h <= 0) return {};
    const std::size_t bytes = static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h) * kBytesPerPixel;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return {};
    void* at = shmat(id, nullptr, 0);
    if (reinterpret_cast<std::intptr_t>(at) == -1) {  // shmat's failure
        shmctl(id, IPC_RMID, nullptr);
        return {};
    }
    const std::uint32_t seg = xcb_generate_id(connection_);
    const Freed<xcb_generic_error_t> error(
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, seg, static_cast<std::uint32_t>(id), 1)));
    // Once both sides have it attached, it goes when both let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // Another machine's server, as the failed attach shows: through the socket from now on.
        shmdt(at);
        sharesMemory_ = false;
        return {};
    }
    auto& segment =
        segments_.emplace_back(std::make_unique<Segment>(Segment{this, static_cast<std::uint8_t*>(at), seg}));
    QImage picture(segment->bytes, size.w, size.h, static_cast<qsizetype>(size.w) * kBytesPerPixel,
                   QImage::Format_RGB32, &X11PictureOutput::releasePicture, segment.get());
    picture.fill(0xFF000000u);
    return picture;
}

void X11PictureOutput::releasePicture(void* segment) {
    auto* s = static_cast<Segment*>(segment);
    s->owner->release(s);
}

void X11PictureOutput::release(Segment* segment) {
    std::scoped_lock lock(mutex_);
    waitForServer();  // a put from it may still be read
    if (!broken_) xcb_shm_detach(connection_, segment->seg);
    xcb_flush(connection_);
    shmdt(segment->bytes);
    std::erase_if(segments_, [&](const std::unique_ptr<Segment>& s) { return s.get() == segment; });
}

const X11PictureOutput::Segment* X11PictureOutput::segmentOf(const QImage& picture) const {
    for (const auto& s : segments_) {
        if (s->bytes == picture.constBits()) return s.get();
    }
    return nullptr;
}

void X11PictureOutput::put(const QImage& picture, std::span<const Rect> rects) {
    const Segment* segment = segmentOf(picture);
    const QRect inside(QPoint(0, 0), picture.size());
    const auto shown = [&](const Rect& r) { return QRect(r.x, r.y, r.w, r.h).intersected(inside); };
    // Only the last shared put asks for word of its completion.
    const auto last = std::find_if(rects.rbegin(), rects.rend(), [&](const Rect& r) { return !shown(r).isEmpty(); });
    for (auto it = rects.begin(); it != rects.end(); ++it) {
        const QRect part = shown(*it);
        if (part.isEmpty()) continue;
        if (segment != nullptr) {
            putShared(*segment, picture.size(), part, it == last.base() - 1);
        } else {
            putThroughSocket(picture, part);
        }
    }
    xcb_flush(connection_);
}

// The server reads the part from the picture's own memory.
void X11PictureOutput::putShared(const Segment& segment, QSize size, QRect part, bool last) {
    const xcb_void_cookie_t put = xcb_shm_put_image(
        connection_, window_, gc_, static_cast<std::uint16_t>(size.width()), static_cast<std::uint16_t>(size.height()),
        static_cast<std::uint16_t>(part.x()), static_cast<std::uint16_t>(part.y()),
        static_cast<std::uint16_t>(part.width()), static_cast<std::uint16_t>(part.height()),
        static_cast<std::int16_t>(part.x() + pictureAt_.x()), static_cast<std::int16_t>(part.y() + pictureAt_.y()),
        depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0, segment.seg, 0);
    if (last) {
        // Its completion, or an error, comes back with its sequence number.
        lastPut_ = put.sequence;
        putPending_ = true;
    }
}

// The pixels in the request itself, in bands of rows that fit one.
void X11PictureOutput::putThroughSocket(const QImage& picture, QRect part) {
    const auto rowBytes = static_cast<std::size_t>(part.width()) * kBytesPerPixel;
    const auto offset = static_cast<std::size_t>(part.x()) * kBytesPerPixel;
    const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - 64;
    const int bandRows = std::max(1, static_cast<int>(maxBytes / rowBytes));
    for (int top = part.top(); top <= part.bottom(); top += bandRows) {
        const int rows = std::min(bandRows, part.bottom() + 1 - top);
        scratch_.resize(rowBytes * static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            std::memcpy(scratch_.data() + i * rowBytes, picture.constScanLine(top + i) + offset, rowBytes);
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(part.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(part.x() + pictureAt_.x()),
                      static_cast<std::int16_t>(top + pictureAt_.y()), 0, depth_,
                      static_cast<std::uint32_t>(scratch_.size()), scratch_.data());
    }
}

// The window's background where the picture does not reach.
void X11PictureOutput::fillAround(QSize picture) {
    const QRect window(QPoint(0, 0), windowSize_);
    const QRect shown = QRect(pictureAt_, picture).intersected(window);
    std::array<xcb_rectangle_t, 4> bands{};
    std::uint32_t count = 0;
    const auto add = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        bands.at(count++) = xcb_rectangle_t{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                            static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h)};
    };
    if (shown.isEmpty()) {
        add(0, 0, window.width(), window.height());
    } else {
        add(0, 0, window.width(), shown.top());
        add(0, shown.bottom() + 1, window.width(), window.bottom() - shown.bottom());
        add(0, shown.top(), shown.left(), shown.height());
        add(shown.right() + 1, shown.top(), window.right() - shown.right(), shown.height());
    }
    if (count > 0) xcb_poly_fill_rectangle(connection_, window_, gc_, count, bands.data());
}

}  // namespace knuspolin
