// The window's placement rules, as plain arithmetic.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace knuspolin {
namespace {

constexpr ScreenMetrics kScreen{1024, 768, 41, 4, 4};

TEST(InitialWindow, TakesThreeQuartersOfTheScreenWidthAsClientArea) {
    struct Case {
        int screenWidth;
        int clientWidth;
    };
    for (const Case c : {Case{1024, 768}, Case{800, 600}, Case{1280, 960}, Case{1366, 1024}}) {
        ScreenMetrics screen = kScreen;
        screen.screenWidth = c.screenWidth;
        const Rect window = initialWindowRect(screen);
        EXPECT_EQ(window.w, c.clientWidth + 2 * screen.frameWidth) << c.screenWidth;
        EXPECT_EQ(window.h, c.clientWidth / 2 + screen.captionMenuHeight + 2 * screen.frameHeight) << c.screenWidth;
        EXPECT_EQ(window.x, (c.screenWidth - window.w) / 2);
        EXPECT_EQ(window.y, (screen.screenHeight - window.h) / 2);
    }
}

TEST(SizeRule, WidthIsEvenWithinItsBoundsAndHeightIsHalf) {
    struct Case {
        int proposed;
        int width;
    };
    const int widest = kScreen.screenWidth - 2 * kScreen.frameWidth;  // 1016
    for (const Case c : {Case{600, 600}, Case{601, 600}, Case{251, 250}, Case{249, 250}, Case{-40, 250},
                         Case{1016, 1016}, Case{1017, 1016}, Case{5000, widest}}) {
        const Size client = clientSizeForWidth(c.proposed, kScreen);
        EXPECT_EQ(client.w, c.width) << c.proposed;
        EXPECT_EQ(client.h, c.width / 2) << c.proposed;
    }
}

// The menu bar must stay on one row: where it needs more than 250 pixels,
// the window is never narrower than that.
TEST(SizeRule, TheNarrowestWidthKeepsTheMenuBarOnOneRow) {
    EXPECT_EQ(narrowestClientWidth(0), 250) << "no menu bar";
    EXPECT_EQ(narrowestClientWidth(180), 250);
    EXPECT_EQ(narrowestClientWidth(287), 288) << "rounded up to even";
    EXPECT_EQ(narrowestClientWidth(300), 300);
    EXPECT_EQ(clientSizeForWidth(250, kScreen, 288), (Size{288, 144}));
    EXPECT_EQ(clientSizeForWidth(400, kScreen, 288), (Size{400, 200}));
}

// A maximised window: the largest 2:1 picture below the menu bar that fits
// in what the window manager gives it.
TEST(SizeRule, TheLargestClientAreaFitsTheSpaceBelowTheMenuBar) {
    struct Case {
        Size space;
        int bar;
        Size client;
    };
    const Case cases[] = {
        {{1000, 1061}, 19, {1000, 500}},  // a high space: the width decides
        {{1016, 740}, 19, {1016, 508}},   // as wide as the size rule lets it be
        {{1016, 500}, 19, {962, 481}},    // a low space: the height decides
        {{1016, 501}, 0, {1002, 501}},    // without a menu bar
        {{5000, 5000}, 19, {1016, 508}},  // never wider than the screen less the borders
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largestClientIn(c.space, c.bar, kScreen), c.client) << c.space.w << "x" << c.space.h;
    }
}

TEST(ModeXWindow, ClientAreaOf900By450CentredOnTheScreen) {
    const Rect window = modeXWindowRect(kScreen);
    EXPECT_EQ(window.w, 900 + 8);
    EXPECT_EQ(window.h, 450 + 41 + 8);
    EXPECT_EQ(window.x, (1024 - 908) / 2);
    EXPECT_EQ(window.y, (768 - 499) / 2);
}

TEST(CentreOnParent, CentresThenKeepsTheDialogOnTheScreen) {
    struct Case {
        Rect owner;
        Size dialog;
        PixelPos expected;
    };
    const Case cases[] = {
        {{100, 100, 600, 400}, {200, 100}, {300, 250}},  // plainly centred
        {{-300, -200, 200, 100}, {300, 200}, {0, 0}},    // raised to the left and top edges
        {{900, 700, 400, 300}, {300, 200}, {724, 568}},  // lowered to the right and bottom edges
        {{0, 0, 1024, 768}, {1200, 900}, {-176, -132}},  // larger than the screen: far edge on the screen's
        {{101, 0, 601, 301}, {200, 100}, {301, 100}},    // halves truncated
    };
    for (const Case& c : cases) {
        const PixelPos at = centreOnParent(c.owner, c.dialog, kScreen);
        EXPECT_EQ(at, c.expected) << c.owner.x << "," << c.owner.y;
    }
}

TEST(CentredPicture, LargestTwoToOneRectangleInTheMiddle) {
    EXPECT_EQ(centredPictureRect(Size{600, 300}), (Rect{0, 0, 600, 300}));
    EXPECT_EQ(centredPictureRect(Size{600, 400}), (Rect{0, 50, 600, 300}));
    EXPECT_EQ(centredPictureRect(Size{800, 300}), (Rect{100, 0, 600, 300}));
    EXPECT_EQ(centredPictureRect(Size{0, 0}), (Rect{0, 0, 0, 0}));
}

}  // namespace
}  // namespace knuspolin
