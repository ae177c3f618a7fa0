#pragma once

#include "platform/picture_output.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct xcb_connection_t;

namespace knuspolin {

// Puts the window's picture into the client area's own X window from
// whichever thread presented it, through a connection to the X server of its
// own and a shared-memory image (MIT-SHM): a frame reaches the screen as soon
// as it is drawn, with no repaint through Qt, no refresh timer and no round
// trip to the server per frame. The server is waited for only when it has
// not yet read the image the last put left it, before that image is written
// again; at some 100 frames a second it has long done so.
//
// Errors the server reports (a put into a window already destroyed while the
// window is rebuilt) are read and passed over; once the connection breaks,
// nothing more is put.
class X11PictureOutput final : public PictureOutput {
public:
    // An output on the display Qt is connected to; null where that is not an
    // X server this machine shares memory with, or its pixels are not 32-bit
    // xRGB: the window then paints through Qt as before. `background` fills
    // the window where the picture does not reach.
    static std::unique_ptr<X11PictureOutput> open(std::uint32_t background);
    ~X11PictureOutput() override;
    X11PictureOutput(const X11PictureOutput&) = delete;
    X11PictureOutput& operator=(const X11PictureOutput&) = delete;

    // The X window shown into, the size of that window and where the
    // picture's top-left lies in it, in device pixels. 0: none (nothing is put).
    void setTarget(std::uint32_t window, QSize windowSize, QPoint pictureAt);
    // Waits until the X server has drawn everything put so far.
    void sync();

    void show(const QImage& picture, std::span<const Rect> redrawn) override;
    void showAll(const QImage& picture) override;

private:
    struct Segment;

    X11PictureOutput(xcb_connection_t* connection, std::uint32_t background);
    bool waitForServer();
    bool fitSegment(QSize size);
    void put(const QImage& picture, std::span<const Rect> rects);
    void putShared(const QImage& picture, QRect part, bool last);
    void putThroughSocket(const QImage& picture, QRect part);
    void fillAround(QSize picture);
    bool usable() const;

    std::mutex mutex_;
    xcb_connection_t* connection_;
    std::uint32_t backgroundPixel_;
    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::uint8_t depth_ = 0;
    QSize windowSize_;
    QPoint pictureAt_;
    std::unique_ptr<Segment> segment_;   // none: the pixels go through the socket
    std::vector<std::uint8_t> scratch_;  // rows gathered for a put through the socket
    // The sequence number of the last put not yet known to be drawn.
    std::uint32_t lastPut_ = 0;
    bool putPending_ = false;
    bool broken_ = false;
};

}  // namespace knuspolin
