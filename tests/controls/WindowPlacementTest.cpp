/*
 * Tests the pure geometry helpers of WindowPlacement against fixed screen areas and one frame that
 * is 6 pixels at the sides and bottom and 32 at the top. fitted and keptOn take a wanted or saved
 * inner rectangle and return the inner geometry whose frame-expanded outer rectangle lies inside
 * the area. sideBySide and sideBySideShrinking move two rectangles in place and report whether
 * they fit, leaving them where they were when not.
 */
#include "controls/WindowPlacement.h"

#include <gtest/gtest.h>

using pg::controls::WindowPlacement;

namespace {
// Left, top, right, bottom: the outer window is 12 pixels wider and 38 taller than its contents.
const QMargins frame{6, 32, 6, 6};
}

// The window's outer rectangle lies inside the free area of any screen, its title bar on it.
TEST(WindowPlacement, AWindowIsFittedToTheAvailableAreaAndCentredOnIt)
{
    struct Case
    {
        const char* screen;
        QSize wanted;
        QSize minimum;
        QRect area;
        QRect inner; // the expected geometry of the contents
    };
    // Centring works on the outer rectangle and rounds down. A 1000x700 window becomes 1012x738
    // outside, so on 1920x1080 the outer left is (1920-1012)/2=454, the inner left 460 and the
    // inner top (1080-738)/2+32=203. On 600 rows the height drops to 600-38=562, and at 1093 wide
    // (1093-1012)/2=40.5 gives 40, hence 46.
    const Case cases[] = {
        {"large screen: as wanted, centred", {1000, 700}, {0, 0}, {0, 0, 1920, 1080}, {460, 203, 1000, 700}},
        {"1024x600: shrunk to the area", {1000, 700}, {0, 0}, {0, 0, 1024, 600}, {12, 32, 1000, 562}},
        {"1366x768 at 125%", {1000, 700}, {0, 0}, {0, 0, 1093, 614}, {46, 32, 1000, 576}},
        {"a panel on top: centred on what is left", {600, 380}, {0, 0}, {0, 40, 1024, 560}, {212, 143, 600, 380}},
        {"second screen on the right", {600, 380}, {0, 0}, {1920, 0, 1280, 800}, {2260, 223, 600, 380}},
        {"a minimum larger than the screen gives way", {900, 900}, {900, 900}, {0, 0, 800, 600}, {6, 32, 788, 562}},
    };
    for (const Case& c : cases) {
        const QRect inner = WindowPlacement::fitted(c.wanted, c.minimum, frame, c.area);
        EXPECT_EQ(inner, c.inner) << c.screen;
        EXPECT_TRUE(c.area.contains(inner.marginsAdded(frame))) << c.screen;
    }
}

TEST(WindowPlacement, TwoWindowsGoSideBySideOnlyWhereBothFit)
{
    struct Case
    {
        const char* screen;
        QRect area;
        bool fits;
        QPoint first;
        QPoint second;
    };
    // The pair is centred as one 1800-wide block, and each window is centred vertically on its
    // own. On 1920x1080 the block starts at 60, the second window follows at 1060, and their tops
    // are (1080-800)/2=140 and (1080-500)/2=290. Any area lower than 800 or narrower than 1800
    // fails.
    const Case cases[] = {
        {"wide screen", {0, 0, 1920, 1080}, true, {60, 140}, {1060, 290}},
        {"1024x600", {0, 0, 1024, 600}, false, {}, {}},
        {"exactly wide enough", {0, 0, 1800, 800}, true, {0, 0}, {1000, 150}},
        {"too low", {0, 0, 3000, 700}, false, {}, {}},
    };
    for (const Case& c : cases) {
        QRect first(5, 5, 1000, 800);
        QRect second(7, 7, 800, 500);
        EXPECT_EQ(WindowPlacement::sideBySide(first, second, c.area), c.fits) << c.screen;
        if (c.fits) {
            EXPECT_EQ(first.topLeft(), c.first) << c.screen;
            EXPECT_EQ(second.topLeft(), c.second) << c.screen;
            EXPECT_FALSE(first.intersects(second)) << c.screen;
            EXPECT_TRUE(c.area.contains(first) && c.area.contains(second)) << c.screen;
        } else {
            EXPECT_EQ(first.topLeft(), QPoint(5, 5)) << c.screen << ": nothing moves";
        }
    }
}

// Where the pair is too wide as it stands, the second window gives up width first and then the
// first, neither below its minimum; a pair that cannot fit even so is left alone.
TEST(WindowPlacement, TwoWindowsTooWideSideBySideAreNarrowedDownToTheirMinimum)
{
    struct Case
    {
        const char* screen;
        QRect area;
        bool fits;
        int firstWidth;
        int secondWidth;
    };
    // Width comes from the second window down to its 400 before the first loses any. At 1280 the
    // 520 excess costs the second 400 and the first 120, giving 880 and 400. Areas 800 high still
    // fit the 900-high first window, so heights give way too; 599 falls below the first window's
    // 600 minimum.
    const Case cases[] = {
        {"wide: as they are", {0, 0, 2000, 1000}, true, 1000, 800},
        {"second narrowed", {0, 0, 1500, 1000}, true, 1000, 500},
        {"second at its minimum, first narrowed", {0, 0, 1280, 800}, true, 880, 400},
        {"both at their minimum", {0, 0, 1180, 800}, true, 780, 400},
        {"narrower than both minimums", {0, 0, 1179, 800}, false, 1000, 800},
        {"shorter than a minimum", {0, 0, 2000, 599}, false, 1000, 800},
    };
    for (const Case& c : cases) {
        QRect first(5, 5, 1000, 900);
        QRect second(7, 7, 800, 500);
        EXPECT_EQ(
            WindowPlacement::sideBySideShrinking(first, QSize(780, 600), second, QSize(400, 300), c.area),
            c.fits)
            << c.screen;
        EXPECT_EQ(first.width(), c.firstWidth) << c.screen;
        EXPECT_EQ(second.width(), c.secondWidth) << c.screen;
        if (c.fits) {
            EXPECT_FALSE(first.intersects(second)) << c.screen;
            EXPECT_TRUE(c.area.contains(first) && c.area.contains(second)) << c.screen;
        } else {
            EXPECT_EQ(first.topLeft(), QPoint(5, 5)) << c.screen << ": nothing moves";
        }
    }
}

// A window put back where it was stays there while that lies whole on the screen; otherwise it is
// shrunk and moved onto the screen as little as needed.
TEST(WindowPlacement, AWindowComesBackWhereItWasAndIsFittedWhenTheScreenChanged)
{
    struct Case
    {
        const char* screen;
        QRect saved;
        QRect area;
        QRect inner;
    };
    // A window off the area is shifted back in as little as needed, not centred. At 1500, its
    // outer right 1500+900+6 overshoots 1920, so the inner left becomes 1920-6-900=1014. On
    // 1366x728 the saved 2200 ends at 1366-912+6=460, and the 688-high outer window is raised to
    // top 728-688=40, inner 72.
    const Case cases[] = {
        {"same screen: as it was", {300, 200, 900, 650}, {0, 0, 1920, 1080}, {300, 200, 900, 650}},
        {"left at the screen's corner", {6, 32, 900, 650}, {0, 0, 1920, 1080}, {6, 32, 900, 650}},
        {"screen now smaller: shrunk and moved on",
         {900, 400, 1000, 700},
         {0, 0, 1024, 600},
         {18, 32, 1000, 562}},
        {"partly off to the right: moved back",
         {1500, 100, 900, 650},
         {0, 0, 1920, 1080},
         {1014, 100, 900, 650}},
        {"title bar above the area: moved down",
         {200, 10, 900, 650},
         {0, 40, 1920, 1040},
         {200, 72, 900, 650}},
        {"second screen gone: onto the first", {2200, 100, 900, 650}, {0, 0, 1366, 728}, {460, 72, 900, 650}},
    };
    for (const Case& c : cases) {
        const QRect inner = WindowPlacement::keptOn(c.saved, {0, 0}, frame, c.area);
        EXPECT_EQ(inner, c.inner) << c.screen;
        EXPECT_TRUE(c.area.contains(inner.marginsAdded(frame))) << c.screen;
    }
}
