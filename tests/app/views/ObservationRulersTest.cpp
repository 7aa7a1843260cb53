#include "app/views/ObservationRulers.h"
#include "app/core/DpiScale.h"
#include "app/views/ObservationPanelLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zy {
namespace {

using Anchor = ObservationRulers::Anchor;
using Label = ObservationRulers::Label;
using Tick = ObservationRulers::Tick;

ObservationRulers::View Picture(int span, int originX, int originY, int zoom) {
    ObservationRulers::View v;
    v.picture = LayoutRect::At(16, 16, 396, 396);
    v.imageWidth = 980;
    v.span = span;
    v.originX = originX;
    v.originY = originY;
    v.zoomPercent = zoom;
    v.visible = {originX, originY, originX + span - 1, originY + span - 1};
    // numbers small enough that no tick runs into them (the test below has the panel's own)
    v.labelWidth = 10;
    v.labelHeight = 7;
    return v;
}

bool Has(const std::vector<Tick>& ticks, const Tick& t) {
    return std::find(ticks.begin(), ticks.end(), t) != ticks.end();
}

std::vector<Label> LabelsOf(const ObservationRulers::Marks& m, int value) {
    std::vector<Label> out;
    for (const Label& l : m.labels)
        if (l.value == value) out.push_back(l);
    return out;
}

TEST(ObservationRulers, AtFullViewTicksEveryTenPixelsAndNumbersEveryHundred) {
    const auto m = ObservationRulers::Compute(Picture(980, 0, 0, 100));
    // 98 coordinates, each a column tick above and below and a row tick left and right
    EXPECT_EQ(m.ticks.size(), 98u * 4);
    struct Case {
        int o, length;
    } cases[] = {{0, 15}, {10, 4}, {20, 7}, {50, 4}, {100, 15}, {960, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.o);
        const int x = c.o * 396 / 980 + 16;
        EXPECT_TRUE(Has(m.ticks, {x, 15, x, 15 - c.length}));
        EXPECT_TRUE(Has(m.ticks, {x, 412, x, 412 + c.length}));
        EXPECT_TRUE(Has(m.ticks, {15, x, 15 - c.length, x}));
        EXPECT_TRUE(Has(m.ticks, {412, x, 412 + c.length, x}));
    }
    // numbers at 100 ... 900 on all four sides, none at 0 and none between
    EXPECT_EQ(m.labels.size(), 9u * 4);
    EXPECT_TRUE(LabelsOf(m, 0).empty());
    EXPECT_EQ(LabelsOf(m, 100), (std::vector<Label>{{100, 57, 1, Anchor::TopLeft},
                                                    {100, 57, 427, Anchor::BottomLeft},
                                                    {100, 1, 56, Anchor::TopLeft},
                                                    {100, 427, 56, Anchor::TopRight}}));
}

TEST(ObservationRulers, NumbersKeepALabelAwayFromThePictureEdges) {
    auto v = Picture(980, 0, 0, 100);
    v.labelWidth = 41; // 100 lies 40 pixels from the left edge: no column number
    v.labelHeight = 40;
    const auto m = ObservationRulers::Compute(v);
    const auto at100 = LabelsOf(m, 100);
    ASSERT_EQ(at100.size(), 2u);
    EXPECT_EQ(at100[0].x, 1); // the row numbers stay
    v.labelHeight = 41;
    EXPECT_TRUE(LabelsOf(ObservationRulers::Compute(v), 100).empty());
}

TEST(ObservationRulers, ANumberThatWouldTouchThePreviousOneIsLeftOut) {
    // The numbers every 100 pixels stand about 40 pixels apart; a label 40 wide (a large text
    // resolution) leaves every second one out, on every side alike.
    auto v = Picture(980, 0, 0, 100);
    v.labelWidth = 40;
    v.labelHeight = 40;
    const auto m = ObservationRulers::Compute(v);
    for (const int value : {100, 300, 500, 700})
        EXPECT_EQ(LabelsOf(m, value).size(), 4u) << value;
    for (const int value : {200, 400, 600, 800, 900})
        EXPECT_TRUE(LabelsOf(m, value).empty()) << value;
}

TEST(ObservationRulers, ZoomedInTheCornersGiveTheVisibleRectangle) {
    // 400 %: 245 image pixels across, starting at (100, 200)
    const auto m = ObservationRulers::Compute(Picture(245, 100, 200, 400));
    // 100 falls on the left edge: its tick, but its number would touch the edge
    EXPECT_TRUE(Has(m.ticks, {16, 15, 16, 0}));
    const std::vector<Label> left = LabelsOf(m, 100);
    EXPECT_EQ(left, (std::vector<Label>{{100, 17, 1, Anchor::TopLeft}, {100, 17, 427, Anchor::BottomLeft}}));
    EXPECT_EQ(LabelsOf(m, 344),
              (std::vector<Label>{{344, 413, 1, Anchor::TopLeft}, {344, 413, 427, Anchor::BottomLeft}}));
    EXPECT_EQ(LabelsOf(m, 444),
              (std::vector<Label>{{444, 1, 412, Anchor::TopLeft}, {444, 427, 412, Anchor::TopRight}}));
    // a coordinate just before the origin is off the picture, not on its edge
    const auto near = ObservationRulers::Compute(Picture(695, 11, 11, 141));
    EXPECT_FALSE(Has(near.ticks, {16, 15, 16, 11}));
    EXPECT_TRUE(Has(near.ticks, {21, 15, 21, 8}));
    EXPECT_TRUE(ObservationRulers::Compute(Picture(0, 0, 0, 100)).ticks.empty());
}

// The panel's rulers at its resolution, with the numbers as large as its nine-pixel ruler text makes
// "999" there (measured on the test display): every number stands clear of every tick but its own and
// inside its band, off the frame lines around the picture. A number's box is taken one pixel in on
// every side, where a glyph's bearings and leading leave no ink.
TEST(ObservationRulers, NumbersStandClearOfTheTicksAndTheFrameAtEveryResolution) {
    struct Case {
        int dpi, labelWidth, labelHeight;
    } cases[] = {{96, 14, 9}, {144, 21, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ObservationPanelGeometry g = ObservationPanelLayout::Initial(c.dpi, 1400, 800);
        ObservationPanelLayout::LayoutCrossSections(g, 0, c.dpi);
        for (const int zoom : {100, 400}) {
            SCOPED_TRACE(zoom);
            ObservationRulers::View v;
            v.picture = g.picture;
            v.imageWidth = 980;
            v.span = 980 * 100 / zoom;
            v.zoomPercent = zoom;
            v.visible = {0, 0, v.span - 1, v.span - 1};
            v.labelWidth = c.labelWidth;
            v.labelHeight = c.labelHeight;
            v.dpi = c.dpi;
            const ObservationRulers::Marks m = ObservationRulers::Compute(v);
            ASSERT_FALSE(m.labels.empty());
            const LayoutRect& p = g.picture;
            for (const Label& l : m.labels) {
                int x = l.x, y = l.y;
                if (l.anchor == Anchor::BottomLeft) y -= c.labelHeight;
                if (l.anchor == Anchor::TopRight) x -= c.labelWidth;
                const LayoutRect ink{x + 1, y + 1, x + c.labelWidth - 1, y + c.labelHeight - 1};
                const std::string where =
                    std::to_string(l.value) + " at " + std::to_string(l.x) + "," + std::to_string(l.y);
                // in the band: left of or above the frame lines (one pixel out), or right of or below
                // the picture's own edge lines
                const bool inBand = ink.bottom <= p.top - 1 || ink.top > p.bottom ||
                                    ink.right <= p.left - 1 || ink.left > p.right;
                EXPECT_TRUE(inBand) << where;
                EXPECT_GE(ink.left, 0) << where;
                EXPECT_GE(ink.top, 0) << where;
                for (const Tick& t : m.ticks) {
                    // the pixels of the tick, its end left out
                    const int dx = (t.x2 > t.x1) - (t.x2 < t.x1), dy = (t.y2 > t.y1) - (t.y2 < t.y1);
                    for (int px = t.x1, py = t.y1; px != t.x2 || py != t.y2; px += dx, py += dy)
                        if (px >= ink.left && px < ink.right && py >= ink.top && py < ink.bottom) {
                            ADD_FAILURE() << where << " crossed by the tick from " << t.x1 << "," << t.y1
                                          << " to " << t.x2 << "," << t.y2;
                            break;
                        }
                }
            }
        }
    }
}

} // namespace
} // namespace zy
