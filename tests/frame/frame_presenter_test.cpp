// The window's picture: whatever parts a present redraws, the picture is
// exactly the full stretch of the newest frame.
#include "platform/frame_presenter.h"
#include "tests/frame/surface_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace knuspolin {
namespace {

using testing::noiseSurface;
using testing::solidSurface;

QImage fullStretch(const Surface& frame, Size size) {
    Surface picture(size.w, size.h);
    picture.stretchBlit(RasterOp::Copy, Rect{0, 0, size.w, size.h}, frame, Rect{0, 0, frame.width(), frame.height()});
    return picture.image();
}

// What a tick does to a frame: a few sprite-sized blocks move or change, a
// tile changes, the score changes; now and then everything or nothing changes.
void changeLikeATick(Surface& frame, std::mt19937& rng, int tick) {
    std::uniform_int_distribution<int> x(-20, 900), y(-20, 450), size(1, 40);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    if (tick % 17 == 16) {
        frame = noiseSurface(900, 450, rng);
        return;
    }
    if (tick % 11 == 10) return;
    const int blocks = 1 + static_cast<int>(rng() % 20);
    for (int i = 0; i < blocks; ++i) {
        frame.blit(RasterOp::Copy, x(rng), y(rng), size(rng), size(rng), solidSurface(40, 40, colour(rng)), 0, 0);
    }
    // Single pixels on tile edges, written directly and through the image.
    for (int px : {0, 29, 30, 899}) frame.row(static_cast<int>(rng() % 450))[px] ^= 0x010101;
    frame.image().setPixel(static_cast<int>(rng() % 900), 449, 0xFF0000FFu);
    // An animation stamps another frame's tiles into this one.
    if (tick % 5 == 4) {
        const Surface other = noiseSurface(90, 60, rng);
        frame.blit(RasterOp::Copy, 30 * static_cast<int>(rng() % 28), 30 * static_cast<int>(rng() % 13), 90, 60, other,
                   0, 0);
    }
}

TEST(FramePresenter, PartialPresentsShowExactlyTheFullStretch) {
    const Size sizes[] = {{1800, 900}, {1366, 683}, {901, 451},   {900, 450}, {899, 449},
                          {450, 225},  {640, 480},  {2700, 1350}, {1, 1},     {3, 700}};
    std::mt19937 rng(21);
    for (const Size size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        FramePresenter presenter;
        presenter.resize(size);
        Surface frame = noiseSurface(900, 450, rng);
        for (int tick = 0; tick < 40; ++tick) {
            changeLikeATick(frame, rng, tick);
            presenter.present(frame, FrameScale::Stretched);
            ASSERT_EQ(presenter.picture(), fullStretch(frame, size)) << "tick " << tick;
        }
    }
}

TEST(FramePresenter, FramesFromTwoSurfacesInTurnShowExactlyTheirFullStretch) {
    // The tick's back buffer and an animation surface made from it take turns.
    std::mt19937 rng(25);
    FramePresenter presenter;
    presenter.resize(Size{1366, 683});
    Surface backBuffer = noiseSurface(900, 450, rng);
    Surface animation(900, 450);
    for (int tick = 0; tick < 30; ++tick) {
        changeLikeATick(backBuffer, rng, tick);
        animation.blit(RasterOp::Copy, 0, 0, 900, 450, backBuffer, 0, 0);
        animation.blit(RasterOp::Copy, 450 + tick, tick, 30, 30, solidSurface(30, 30, 0xFF0000), 0, 0);
        const Surface& shown = tick % 2 ? animation : backBuffer;
        presenter.present(shown, FrameScale::Stretched);
        ASSERT_EQ(presenter.picture(), fullStretch(shown, Size{1366, 683})) << "tick " << tick;
    }
}

TEST(FramePresenter, ChangedAreaCoversEveryRedrawnPixel) {
    std::mt19937 rng(22);
    for (const Size size : {Size{1366, 683}, Size{1800, 900}}) {
        FramePresenter presenter;
        presenter.resize(size);
        EXPECT_EQ(presenter.takeChanged(), (Rect{0, 0, size.w, size.h}));
        Surface frame = noiseSurface(900, 450, rng);
        presenter.present(frame, FrameScale::Stretched);
        presenter.takeChanged();
        for (int tick = 0; tick < 20; ++tick) {
            const QImage before = presenter.picture();
            changeLikeATick(frame, rng, tick);
            presenter.present(frame, FrameScale::Stretched);
            const Rect changed = presenter.takeChanged();
            const QImage after = presenter.picture();
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < size.w; ++x) {
                    if (before.pixel(x, y) == after.pixel(x, y)) continue;
                    ASSERT_TRUE(x >= changed.x && x < changed.x + changed.w && y >= changed.y &&
                                y < changed.y + changed.h)
                        << "(" << x << ", " << y << ") changed outside the reported area";
                }
            }
        }
        presenter.present(frame, FrameScale::Stretched);
        EXPECT_EQ(presenter.takeChanged(), Rect{}) << "an unchanged frame redraws nothing";
    }
}

// The rectangles the window repaints: every pixel redrawn since the last
// take lies in one of them, after one frame or after very many (then it is
// the one rectangle round all of it); after a single frame they cover far
// less than the rectangle round all changes, or whole rows of tiles would.
TEST(FramePresenter, ChangedRectsCoverEveryRedrawnPixelAfterOneFrameOrMany) {
    std::mt19937 rng(26);
    for (const Size size : {Size{900, 450}, Size{1366, 683}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        FramePresenter presenter;
        presenter.resize(size);
        Surface frame = noiseSurface(900, 450, rng);
        presenter.present(frame, FrameScale::Stretched);
        presenter.takeChanged();
        for (const int frames : {1, 2, 5, 1, 400}) {
            const QImage before = presenter.picture();
            for (int i = 0; i < frames; ++i) {
                if (frames < 100) {
                    // Sprites moving about, two by two in the same rows far apart.
                    std::uniform_int_distribution<int> x(0, 300), y(0, 420);
                    for (int k = 0; k < 5; ++k) {
                        const int left = x(rng), top = y(rng);
                        for (const int at : {left, left + 570}) {
                            frame.blit(RasterOp::Copy, at, top, 30, 30, solidSurface(30, 30, rng() & 0xFFFFFF), 0, 0);
                        }
                    }
                } else {
                    changeLikeATick(frame, rng, i);
                }
                presenter.present(frame, FrameScale::Stretched);
            }
            std::vector<Rect> rects;
            long long area = 0;
            presenter.takeChangedRects([&](Rect r) {
                rects.push_back(r);
                area += static_cast<long long>(r.w) * r.h;
            });
            const QImage after = presenter.picture();
            Rect bounds{};
            for (int y = 0; y < size.h; ++y) {
                for (int x = 0; x < size.w; ++x) {
                    if (before.pixel(x, y) == after.pixel(x, y)) continue;
                    const bool inside = std::any_of(rects.begin(), rects.end(), [&](Rect r) {
                        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                    });
                    ASSERT_TRUE(inside) << "(" << x << ", " << y << ") after " << frames << " frames";
                    bounds = bounds.w == 0 ? Rect{x, y, 1, 1}
                                           : Rect{std::min(bounds.x, x), std::min(bounds.y, y),
                                                  std::max(bounds.x + bounds.w, x + 1) - std::min(bounds.x, x),
                                                  std::max(bounds.y + bounds.h, y + 1) - std::min(bounds.y, y)};
                }
            }
            if (frames == 1) {
                EXPECT_LT(area * 2, static_cast<long long>(bounds.w) * bounds.h) << "one frame's rectangles";
            }
            EXPECT_EQ(presenter.takeChanged(), Rect{}) << "taken once";
        }
    }
}

// A screen that takes only what the presenter hands it.
class ScreenOutput final : public PictureOutput {
public:
    void show(const QImage& picture, std::span<const Rect> redrawn) override {
        for (const Rect& r : redrawn) copy(picture, QRect(r.x, r.y, r.w, r.h));
    }
    void showAll(const QImage& picture) override {
        screen = QImage(picture.size(), QImage::Format_RGB32);
        screen.fill(0xFF00FF00u);
        copy(picture, picture.rect());
        ++wholeShows;
    }
    QImage screen;
    int wholeShows = 0;

private:
    void copy(const QImage& picture, QRect r) {
        ASSERT_FALSE(screen.isNull()) << "a part shown before the whole";
        ASSERT_TRUE(picture.rect().contains(r));
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::copy_n(reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + r.x(), r.width(),
                        reinterpret_cast<QRgb*>(screen.scanLine(y)) + r.x());
        }
    }
};

// With an output, each present hands it what it redrew before it returns:
// the screen is the picture after every frame, with a whole show only where
// the picture was redrawn whole, and nothing is left for the window to take.
TEST(FramePresenter, AnOutputGetsEveryRedrawnPartAtOnce) {
    std::mt19937 rng(27);
    FramePresenter presenter;
    ScreenOutput output;
    presenter.setOutput(&output);
    Surface frame = noiseSurface(900, 450, rng);
    for (const Size size : {Size{900, 450}, Size{1366, 683}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        presenter.resize(size);
        const int wholeBefore = output.wholeShows;
        for (int tick = 0; tick < 30; ++tick) {
            changeLikeATick(frame, rng, tick);
            presenter.present(frame, tick == 20 ? FrameScale::Unscaled : FrameScale::Stretched);
            ASSERT_EQ(output.screen, presenter.picture()) << "tick " << tick;
            ASSERT_EQ(presenter.takeChanged(), Rect{});
        }
        // After the resize, and on the change to and from the unscaled form.
        EXPECT_EQ(output.wholeShows - wholeBefore, 3);
    }
    output.screen.fill(0);
    presenter.showAll();
    EXPECT_EQ(output.screen, presenter.picture()) << "an exposed window gets the whole picture again";

    presenter.setOutput(nullptr);
    changeLikeATick(frame, rng, 1);
    presenter.present(frame, FrameScale::Stretched);
    EXPECT_NE(output.screen, presenter.picture()) << "no longer the output";
    EXPECT_NE(presenter.takeChanged(), Rect{}) << "the changes wait for the window again";
}

TEST(FramePresenter, ModeXCopiesOneToOneIntoTheTopLeftAndLeavesTheRest) {
    std::mt19937 rng(23);
    for (const Size size : {Size{900, 450}, Size{1366, 683}, Size{640, 300}}) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        FramePresenter presenter;
        presenter.resize(size);
        Surface frame = noiseSurface(900, 450, rng);
        QImage expected = solidSurface(size.w, size.h, 0).image();
        for (int tick = 0; tick < 30; ++tick) {
            changeLikeATick(frame, rng, tick);
            // Ticks in Mode X show the frame unscaled; a repaint now and then stretches it.
            const bool stretched = tick % 7 == 3;
            presenter.present(frame, stretched ? FrameScale::Stretched : FrameScale::Unscaled);
            if (stretched) {
                expected = fullStretch(frame, size);
            } else {
                const int w = std::min(size.w, 900), h = std::min(size.h, 450);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) expected.setPixel(x, y, frame.image().pixel(x, y));
                }
            }
            ASSERT_EQ(presenter.picture(), expected) << "tick " << tick;
        }
    }
}

TEST(FramePresenter, RedrawsWholeAfterAResizeOrWhenAskedAndStartsBlack) {
    std::mt19937 rng(24);
    FramePresenter presenter;
    presenter.resize(Size{1366, 683});
    EXPECT_EQ(presenter.picture(), solidSurface(1366, 683, 0).image());
    const Surface frame = noiseSurface(900, 450, rng);
    presenter.present(frame, FrameScale::Stretched);
    presenter.resize(Size{901, 451});
    EXPECT_EQ(presenter.size(), (Size{901, 451}));
    presenter.present(frame, FrameScale::Stretched);
    EXPECT_EQ(presenter.picture(), fullStretch(frame, Size{901, 451}));
    presenter.takeChanged();
    presenter.redrawAll();
    presenter.present(frame, FrameScale::Stretched);
    EXPECT_EQ(presenter.takeChanged(), (Rect{0, 0, 901, 451}));
    // A window shrunk to nothing shows nothing and comes back whole.
    presenter.resize(Size{0, 0});
    presenter.present(frame, FrameScale::Stretched);
    presenter.resize(Size{1800, 900});
    presenter.present(frame, FrameScale::Stretched);
    EXPECT_EQ(presenter.picture(), fullStretch(frame, Size{1800, 900}));
}

TEST(FramePresenter, PaintingWhileTheGameThreadPresentsNeverShowsHalfAFrame) {
    FramePresenter presenter;
    presenter.resize(Size{1366, 683});
    std::atomic<bool> done = false;
    // Each frame is one colour, so a picture of two colours is a torn one.
    std::thread gameThread([&] {
        for (std::uint32_t i = 1; i <= 150; ++i)
            presenter.present(solidSurface(900, 450, i * 0x010203), FrameScale::Stretched);
        done = true;
    });
    int paints = 0;
    while (!done || paints < 5) {
        presenter.read([&](const QImage& picture) {
            const QRgb first = picture.pixel(0, 0);
            EXPECT_EQ(picture.pixel(1365, 682), first);
            EXPECT_EQ(picture.pixel(683, 341), first);
        });
        ++paints;
    }
    gameThread.join();
}

}  // namespace
}  // namespace knuspolin
