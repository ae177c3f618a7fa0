// The X output on its own, in shared memory and through the socket: what a
// window shows is the picture where it is put, the background round it,
// and each later show changes just the parts it names.
#include "app/x11_picture_output.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace knuspolin {
namespace {

constexpr QRgb kBackground = 0xFF000080;

// Shows the window and waits until the window manager has mapped it: one
// that has only just started may let the first request go unanswered.
bool showManaged(QWidget& window) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        window.show();
        if (QTest::qWaitFor([&] { return window.windowHandle()->isExposed(); }, 2000)) return true;
        window.hide();
    }
    return false;
}

// The window's own contents, as the X server holds them.
QImage grab(QWidget& window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void paintPattern(QImage& picture, QRect area, int seed) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            picture.setPixel(x, y, 0xFF000000u | static_cast<QRgb>((x * 7 + y * 13 + seed * 101) & 0xFFFFFF));
        }
    }
}

TEST(X11PictureOutput, TheWindowShowsThePictureWhereItIsPutAndOnlyThePartsShownLater) {
    for (const bool shareMemory : {true, false}) {
        SCOPED_TRACE(shareMemory ? "shared memory" : "through the socket");
        // A window Qt does not paint into, as the game's client area.
        QWidget window;
        window.setAttribute(Qt::WA_PaintOnScreen);
        window.setWindowTitle(QStringLiteral("Ausgabe"));
        window.resize(320, 200);
        ASSERT_TRUE(showManaged(window));

        auto output = X11PictureOutput::open(kBackground, shareMemory);
        ASSERT_NE(output, nullptr);
        const QPoint at(20, 10);
        output->setTarget(static_cast<std::uint32_t>(window.winId()), QSize(320, 200), at);
        QImage picture = output->newPicture(Size{280, 140});
        EXPECT_EQ(picture.isNull(), !shareMemory) << "a picture in shared memory only where it is shared";
        if (picture.isNull()) {
            picture = QImage(280, 140, QImage::Format_RGB32);
            picture.fill(0xFF000000u);
        }
        paintPattern(picture, picture.rect(), 1);
        // Shown whole again until the window manager has mapped and placed
        // the window (nothing else says so: Qt paints nothing into it).
        QImage screen;
        const bool shown = QTest::qWaitFor(
            [&] {
                output->showAll(picture);
                output->sync();
                screen = grab(window);
                return screen.copy(QRect(at, picture.size())) == picture;
            },
            10000);
        ASSERT_TRUE(shown) << "the picture where it was put";
        EXPECT_EQ(screen.pixel(5, 5), kBackground);
        EXPECT_EQ(screen.pixel(310, 190), kBackground);

        // Two parts change and are shown; a third changes unshown.
        output->waitUntilRead();
        const QRect named[] = {QRect(0, 0, 30, 30), QRect(200, 100, 80, 40)};
        const QRect unshown(100, 50, 30, 30);
        for (const QRect& r : named) paintPattern(picture, r, 2);
        paintPattern(picture, unshown, 3);
        const Rect parts[] = {{0, 0, 30, 30}, {200, 100, 80, 40}};
        output->show(picture, parts);
        output->sync();
        screen = grab(window);
        for (const QRect& r : named) EXPECT_EQ(screen.copy(r.translated(at)), picture.copy(r));
        EXPECT_NE(screen.copy(unshown.translated(at)), picture.copy(unshown)) << "only the parts named";
    }
}

}  // namespace
}  // namespace knuspolin
