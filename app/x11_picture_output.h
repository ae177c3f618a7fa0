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
// own: a frame reaches the screen as soon as it is drawn, with no repaint
// through Qt, no refresh timer and no round trip to the server per frame.
//
// The picture itself lives in memory shared with the server (MIT-SHM, from
// newPicture()), so a put hands the server the parts to read and copies
// nothing. The picture is drawn into again only once the server has read
// it (waitUntilRead(); at some 100 frames a second it has long done so).
// Where the server cannot share memory (over the network), the parts go
// through the socket.
//
// Errors the server reports (a put into a window already destroyed while the
// window is rebuilt) are read and passed over; once the connection breaks,
// nothing more is put.
class X11PictureOutput final : public PictureOutput {
public:
    // An output on the display Qt is connected to; null where Qt is not on
    // X11 or the server's pixels are not 32-bit xRGB: the window then paints
    // through Qt as before. `background` fills
    // the window where the picture does not reach. Without `shareMemory` the
    // pixels always go through the socket, as to a server on another machine.
    static std::unique_ptr<X11PictureOutput> open(std::uint32_t background, bool shareMemory = true);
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
    QImage newPicture(Size size) override;
    void waitUntilRead() override;

private:
    struct Segment;

    X11PictureOutput(xcb_connection_t* connection, std::uint32_t background, bool shareMemory);
    bool waitForServer();
    static void releasePicture(void* segment);
    void release(Segment* segment);
    const Segment* segmentOf(const QImage& picture) const;
    void put(const QImage& picture, std::span<const Rect> rects);
    void putShared(const Segment& segment, QSize size, QRect part, bool last);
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
    bool sharesMemory_ = false;
    std::vector<std::unique_ptr<Segment>> segments_;  // the pictures in shared memory
    std::vector<std::uint8_t> scratch_;               // rows gathered for a put through the socket
    // The sequence number of the last put not yet known to be drawn.
    std::uint32_t lastPut_ = 0;
    bool putPending_ = false;
    bool broken_ = false;
};

}  // namespace knuspolin
