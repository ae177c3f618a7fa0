/*
 * Reads and writes X window properties through Qt's own xcb connection. Each call except
 * canConnect() fetches that connection anew and, where Qt does not run on X11, gives up quietly
 * with a false or empty result. Properties without a predefined atom have their name turned into
 * one by internAtom() first; reads then wait for the server's reply, while writes are queued and
 * flushed. canConnect() opens and closes a connection of its own, so it needs no Qt application.
 * Built without xcb, the same functions do nothing, and canConnect() answers true.
 */
#include "app/x11_window.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef KNUSPOLIN_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace knuspolin::x11 {

#ifdef KNUSPOLIN_HAVE_XCB
namespace {

// WM_SIZE_HINTS (ICCCM 4.1.2.3): 18 32-bit fields.
constexpr int kSizeHintsFields = 18;
// A flag marks its fields as set; a window manager ignores the values of fields whose flag is
// clear.
constexpr std::uint32_t kResizeIncFlag = 1u << 6;  // PResizeInc
constexpr std::uint32_t kAspectFlag = 1u << 7;     // PAspect
constexpr std::uint32_t kBaseSizeFlag = 1u << 8;   // PBaseSize
// Positions count 32-bit fields, not bytes: the increments take 9 and 10, the aspect ratios 11 to
// 14, the base size 15 and 16.
constexpr int kFlagsField = 0;
constexpr int kResizeIncField = 9;   // width, height
constexpr int kMinAspectField = 11;  // numerator, denominator, then the maximum's two
constexpr int kBaseSizeField = 15;   // width, height

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr int kMotifHintsFields = 5;
constexpr std::uint32_t kMotifFunctionsFlag = 1u << 0;
constexpr std::uint32_t kMotifDecorationsFlag = 1u << 1;
// Bit 0 of the functions would mean "all except those listed", so it stays clear and the bits here
// list what is allowed.
constexpr std::uint32_t kMotifFuncResize = 1u << 1;
constexpr std::uint32_t kMotifFuncMove = 1u << 2;
constexpr std::uint32_t kMotifFuncClose = 1u << 5;
// The border alone: with the resize handles or the title among the
// decorations, openbox draws every decoration, the caption included.
constexpr std::uint32_t kMotifDecorBorder = 1u << 1;

// The connection belongs to Qt and must not be disconnected here.
xcb_connection_t* connection() {
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

// Costs a round trip. The 0 makes the server create an atom it does not know yet, so XCB_ATOM_NONE
// comes back only when the request itself failed.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem > 0 ? it.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

bool windowManagerRunning() {
    xcb_connection_t* c = connection();
    if (c == nullptr) return false;
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE) return false;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, rootWindow(c), check, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    // A missing property, or one of another type, has a value length of 0; one window id takes 4
    // bytes.
    return reply && xcb_get_property_value_length(reply.get()) >= 4;
}

void addAspectHint(QWidget* window, int baseHeight) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) return;
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::array<std::uint32_t, kSizeHintsFields> hints{};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kSizeHintsFields);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    // The format is 0 where the property does not exist; the hints then start out as all zeros.
    if (reply && reply->format == 32) {
        // The request's length counts 32-bit units, so up to 72 bytes arrive; after a shorter
        // property the remaining fields stay zero.
        const int bytes = std::min<int>(xcb_get_property_value_length(reply.get()), sizeof(hints));
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), static_cast<std::size_t>(bytes));
    }
    // Or-ed in, so that the flags Qt has set, and with them its size limits, stay in force.
    hints[kFlagsField] |= kAspectFlag | kBaseSizeFlag | kResizeIncFlag;
    hints[kResizeIncField] = 2;
    hints[kResizeIncField + 1] = 1;
    hints[kBaseSizeField] = 0;
    // A negative height would wrap to a huge unsigned value. With a base of 30, a 900 x 480 window
    // passes as 900 : 450, which is 2:1.
    hints[kBaseSizeField + 1] = static_cast<std::uint32_t>(std::max(baseHeight, 0));
    // Minimum and maximum are both 2/1, which leaves exactly one permitted ratio.
    hints[kMinAspectField] = 2;
    hints[kMinAspectField + 1] = 1;
    hints[kMinAspectField + 2] = 2;
    hints[kMinAspectField + 3] = 1;
    // Replaces the whole property, which is why the existing fields were read first.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        kSizeHintsFields, hints.data());
    xcb_flush(c);
}

void showBorderWithoutCaption(QWidget* window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) return;
    const xcb_atom_t motif = internAtom(c, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE) return;
    const std::array<std::uint32_t, kMotifHintsFields> hints{kMotifFunctionsFlag | kMotifDecorationsFlag,
                                                             kMotifFuncResize | kMotifFuncMove | kMotifFuncClose,
                                                             kMotifDecorBorder, 0, 0};
    // The property's type is the same atom as its name.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif, motif, 32,
                        kMotifHintsFields, hints.data());
    xcb_flush(c);
}

QMargins frameExtents(QWidget* window) {
    xcb_connection_t* c = connection();
    if (c == nullptr || window == nullptr) return {};
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) return {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                          &std::free);
    // Four 32-bit values take 16 bytes; anything shorter would be read past its end below.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return {};
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order: left, right, top, bottom.
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

void flush() {
    if (xcb_connection_t* c = connection()) xcb_flush(c);
}

// The server handles one connection's requests in order, so the reply to this small query shows
// that those before it have been processed. Waiting for the reply also flushes the queue.
void sync() {
    // xcb hands out its replies from malloc, to be released with free.
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc)
    if (xcb_connection_t* c = connection()) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// xcb_connect() returns an object even on failure, so the error has to be asked for, and the
// object is released in either case.
bool canConnect() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
}

#else

bool windowManagerRunning() { return false; }
void addAspectHint(QWidget*, int) {}
void showBorderWithoutCaption(QWidget*) {}
QMargins frameExtents(QWidget*) { return {}; }
void flush() {}
void sync() {}
bool canConnect() { return true; }

#endif

}  // namespace knuspolin::x11
