/*
 * Checks the pixel arithmetic that places the parts of the observation panel, and the table that
 * decides which parts show. A geometry comes from Initial and is then changed in place by
 * LayoutCrossSections, LayoutChromaticityDiagram and LayoutLists; the helper Laid runs them in
 * that order, and the splitter and minimum-size tests start from its result. Expected edges are
 * mostly written relative to other rectangles, not as absolute pixels. Squareness of the picture
 * is the rule checked again after each kind of change.
 */
#include "app/views/ObservationPanelLayout.h"
#include "app/core/DpiScale.h"
#include "app/views/PanelPartsVisibility.h"

#include <gtest/gtest.h>

using zy::LayoutRect;
using zy::ObservationPanelGeometry;
using zy::ObservationPanelLayout;

namespace {

constexpr int kWidth = 1400, kHeight = 700;

// Only the cross-section step receives the view mode; the diagram and list steps work from the
// panel size. Tests can therefore repeat those two for another size without touching the picture.
ObservationPanelGeometry Laid(int viewMode, int dpi = 96) {
    ObservationPanelGeometry g = ObservationPanelLayout::Initial(dpi, kWidth, kHeight);
    ObservationPanelLayout::LayoutCrossSections(g, viewMode, dpi);
    ObservationPanelLayout::LayoutChromaticityDiagram(g, kWidth, kHeight);
    ObservationPanelLayout::LayoutLists(g, kWidth, kHeight, dpi);
    return g;
}

void ExpectSquare(const LayoutRect& r) {
    EXPECT_EQ(r.Width(), r.Height());
    // An empty rectangle would pass the equality alone.
    EXPECT_GT(r.Width(), 0);
}

} // namespace

TEST(ObservationPanelLayout, CreationPlacesPartsFromTheDesignedTemplate) {
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const ObservationPanelGeometry g = ObservationPanelLayout::Initial(dpi, kWidth, kHeight);
        const ObservationPanelGeometry t = ObservationPanelLayout::Template(dpi);
        // the rulers' band scales with their numbers
        EXPECT_EQ(zy::ScaleByDpi(16, dpi), g.picture.left);
        EXPECT_EQ(zy::ScaleByDpi(16, dpi), g.picture.top);
        ExpectSquare(g.picture);
        EXPECT_EQ(t.picture.Width(), g.picture.Width());
        // The part of the template's height that exceeds its width is cut off to make the picture
        // square. The checks below expect the colour bar and the slider to lose the same height
        // and the lower box to move up by it.
        EXPECT_EQ(t.picture.Height() - t.picture.Width(), g.extraHeight);
        EXPECT_EQ(g.picture.right + zy::ScaleByDpi(15, dpi), g.colorBar.left);
        EXPECT_EQ(t.colorBar.top + 22, g.colorBar.top);
        // The bar starts 22 pixels lower and also ends 22 pixels higher than the shortened
        // template, which makes the 44.
        EXPECT_EQ(t.colorBar.Height() - 44 - g.extraHeight, g.colorBar.Height());
        EXPECT_EQ(g.slider.left, g.upperBox.left);
        EXPECT_EQ(g.upperBox.right + 3, g.upperEdit.left);
        EXPECT_EQ(t.lowerBox.top - g.extraHeight, g.lowerBox.top);
        EXPECT_EQ(t.slider.Height() - g.extraHeight, g.slider.Height());
        EXPECT_EQ((LayoutRect{t.regionList.left - 4, 1, kWidth - 1, kHeight - 1}), g.statistics);
        // The parts of the scale column stay left of the splitter.
        EXPECT_LT(g.upperEdit.right, ObservationPanelLayout::SplitterRect(g, kHeight).left);
        // The margins of 9 and 34 pixels do not scale: the same numbers are expected at 96 and at
        // 144 dpi.
        EXPECT_EQ((LayoutRect{g.spotTabs.left + 9, g.spotTabs.top + 34, g.spotTabs.right - 9,
                              g.spotTabs.bottom - 9}),
                  g.resultList);
    }
}

TEST(ObservationPanelLayout, PictureIsSquareInBothBranchesAndLayoutIsRepeatable) {
    const ObservationPanelGeometry plain = Laid(0);
    ExpectSquare(plain.picture);
    EXPECT_EQ(plain.lowerEdit.bottom, plain.picture.bottom);
    EXPECT_EQ(plain.picture.right + 15, plain.colorBar.left);

    ObservationPanelGeometry cross = Laid(1);
    ExpectSquare(cross.picture);
    const int w = plain.picture.Width();
    // A third of the plain width goes to the section strips. For w = 300 the picture is 200 wide
    // and a strip 100 - 20 = 80; with the gap of 21 they end at 200 + 21 + 80 = 301, about where
    // the plain picture ended. Subtracting w / 3 leaves the rounding remainder with the picture: w
    // = 301 gives 201, where w * 2 / 3 would give 200.
    EXPECT_EQ(w - w / 3, cross.picture.Width());
    const int g = w / 3 - 20;
    EXPECT_EQ(LayoutRect::At(cross.picture.right + 21, cross.picture.top, g, cross.picture.Height()),
              cross.verticalSection);
    EXPECT_EQ(LayoutRect::At(cross.picture.left, cross.picture.bottom + 21, cross.picture.Width(), g),
              cross.horizontalSection);
    // A second run in the same mode must not take a third off again (200 would become 134), so the
    // reduction has to start from the full size and not from the current picture.
    const ObservationPanelGeometry again = cross;
    ObservationPanelLayout::LayoutCrossSections(cross, 1, 96);
    EXPECT_EQ(again.picture, cross.picture);
    // Returning to mode 0 must bring back the full picture, so the full size has to survive the
    // reduction.
    ObservationPanelLayout::LayoutCrossSections(cross, 0, 96);
    EXPECT_EQ(plain.picture, cross.picture);
}

TEST(ObservationPanelLayout, DiagramKeepsMinimumAndHeightLimit) {
    ObservationPanelGeometry g = Laid(3);
    const int left = g.diagram.left, top = g.diagram.top;
    // The side is the smaller of width - left - 50 and height - 70, but at least 150. In the last
    // case the width would allow 400 and the height gives 300 - 70 = 230. One geometry runs
    // through all three cases, so its top left corner must not drift.
    struct Case {
        int width, height, side;
    } cases[] = {
        {left + 50 + 149, 1000, 150}, // narrow: 150 x 150
        {left + 50 + 400, 1000, 400}, // room enough
        {left + 50 + 400, 300, 230},  // low: height - 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ObservationPanelLayout::LayoutChromaticityDiagram(g, c.width, c.height);
        EXPECT_EQ(LayoutRect::At(left, top, c.side, c.side), g.diagram);
    }
}

TEST(ObservationPanelLayout, SplitterDeadZoneMovesAndLimits) {
    const ObservationPanelGeometry start = Laid(0);
    const int edge = start.regionList.left;
    // Offsets up to and including 20 pixels, in either direction, count as no move and leave the
    // picture alone.
    for (int offset : {15, -15, 20, -20}) {
        ObservationPanelGeometry g = start;
        EXPECT_EQ(0, ObservationPanelLayout::MoveSplitter(g, 0, edge + offset, kWidth, kHeight, 96).dx);
        EXPECT_EQ(start.picture, g.picture);
    }
    ObservationPanelGeometry g = start;
    // Just past the dead zone the whole offset applies: 21 pixels, not the 1 pixel beyond the
    // limit.
    EXPECT_EQ(21, ObservationPanelLayout::MoveSplitter(g, 0, edge + 21, kWidth, kHeight, 96).dx);
    ExpectSquare(g.picture);
    EXPECT_EQ(start.picture.Width() + 21, g.picture.Width());
    EXPECT_EQ(start.colorBar.left + 21, g.colorBar.left);
    EXPECT_EQ(start.colorBar.Height() + 21, g.colorBar.Height());
    EXPECT_EQ(start.slider.left + 21, g.slider.left);
    EXPECT_EQ(start.lowerEdit.top + 21, g.lowerEdit.top);
    // The picture grows downwards from a fixed top, so the lower edit follows its bottom edge and
    // the upper edit stays.
    EXPECT_EQ(start.upperEdit.top, g.upperEdit.top);
    EXPECT_EQ(start.statistics.left + 21, g.statistics.left);
    // The right edge is tied to the panel, so the statistics lose the width that the picture
    // gains.
    EXPECT_EQ(kWidth - 1, g.statistics.right);

    // Beyond the panel's right edge nothing moves.
    g = start;
    const auto outside = ObservationPanelLayout::MoveSplitter(g, 0, kWidth + 5, kWidth, kHeight, 96);
    EXPECT_EQ(0, outside.dx);
    EXPECT_TRUE(outside.enableAgain);

    // Far left stops where the colour bar keeps a quarter of its first height.
    g = start;
    const auto shrink = ObservationPanelLayout::MoveSplitter(g, 0, 0, kWidth, kHeight, 96);
    EXPECT_TRUE(shrink.enableAgain);
    // In this mode the bar's height changes pixel for pixel with the splitter, so a floor on the
    // height is also a limit on how far left the splitter goes.
    EXPECT_EQ(start.colorBarFirstHeight / 4, g.colorBar.Height());
    ExpectSquare(g.picture);

    // Far right stops where the diagram keeps 150 pixels.
    g = start;
    // kWidth - 1 is still inside the panel, so this move is shortened to the limit, not refused
    // like the one at kWidth + 5.
    const auto grow = ObservationPanelLayout::MoveSplitter(g, 0, kWidth - 1, kWidth, kHeight, 96);
    EXPECT_TRUE(grow.enableAgain);
    EXPECT_EQ(start.diagram.Width() - 150, grow.dx);
}

TEST(ObservationPanelLayout, SplitterInCrossSectionModeMovesTwoThirds) {
    const ObservationPanelGeometry start = Laid(1);
    ObservationPanelGeometry g = start;
    // The result is the full splitter offset, although the picture takes only two thirds of it. Of
    // the 30 pixels, 20 come off the picture and the length of each strip, and 10 off the strip's
    // thickness, which keeps strips and picture aligned.
    EXPECT_EQ(-30,
              ObservationPanelLayout::MoveSplitter(g, 1, start.regionList.left - 30, kWidth, kHeight, 96).dx);
    EXPECT_EQ(start.picture.Width() - 20, g.picture.Width());
    EXPECT_EQ(start.picture.Height() - 20, g.picture.Height());
    ExpectSquare(g.picture);
    EXPECT_EQ(start.horizontalSection.Width() - 20, g.horizontalSection.Width());
    EXPECT_EQ(start.horizontalSection.Height() - 10, g.horizontalSection.Height());
    EXPECT_EQ(start.verticalSection.Width() - 10, g.verticalSection.Width());
    EXPECT_EQ(start.verticalSection.Height() - 20, g.verticalSection.Height());
    // 26 pixels move the picture by 16 (the third is truncated before doubling).
    g = start;
    ObservationPanelLayout::MoveSplitter(g, 1, start.regionList.left + 26, kWidth, kHeight, 96);
    // Doubling first would give 52 / 3 = 17, so this offset tells the two orders of calculation
    // apart.
    EXPECT_EQ(start.picture.Width() + 16, g.picture.Width());
}

// Feeds the computed minimum back into the layout, so a change to a margin in the layout steps has
// to be matched in MinimumClientSize.
TEST(ObservationPanelLayout, MinimumClientSizeHoldsEveryPartWhole) {
    for (int dpi : {96, 144})
        for (int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, view mode " << mode);
            const ObservationPanelGeometry g = Laid(mode, dpi);
            const LayoutRect::Size least = ObservationPanelLayout::MinimumClientSize(g, mode, dpi);
            // laid out at that size, nothing reaches past it and the lists keep their first width
            ObservationPanelGeometry at = g;
            ObservationPanelLayout::LayoutChromaticityDiagram(at, least.width, least.height);
            ObservationPanelLayout::LayoutLists(at, least.width, least.height, dpi);
            const LayoutRect client{0, 0, least.width, least.height};
            const auto inside = [&client](const LayoutRect& r) {
                return r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                       r.bottom <= client.bottom;
            };
            for (const LayoutRect& part : {at.picture, at.colorBar, at.upperEdit, at.lowerEdit, at.slider})
                EXPECT_TRUE(inside(part))
                    << part.left << "," << part.top << "," << part.right << "," << part.bottom;
            if (mode == 1) EXPECT_TRUE(inside(at.horizontalSection));
            if (mode == 3) {
                // the diagram whole, without the lists, which this mode does not show
                EXPECT_GE(at.diagram.Width(), 150);
                EXPECT_TRUE(inside(at.diagram));
                // The list checks below do not apply to mode 3, although LayoutLists has run for
                // it as well.
                continue;
            }
            for (const LayoutRect& part : {at.statistics, at.regionList, at.resultList})
                EXPECT_TRUE(inside(part))
                    << part.left << "," << part.top << "," << part.right << "," << part.bottom;
            EXPECT_GE(at.regionList.Width(), zy::ScaleByDpi(300, dpi));
            EXPECT_GT(at.resultList.Height(), 0);
        }
    // At 144 dpi in a maximised 1920-pixel window the view is about 1300 pixels wide: the diagram's
    // mode needs no more than that, so it is laid out at the view's width, whole and without a scroll.
    const ObservationPanelGeometry g = Laid(3, 144);
    const LayoutRect::Size least = ObservationPanelLayout::MinimumClientSize(g, 3, 144);
    EXPECT_LE(least.width, 1300);
    ObservationPanelGeometry at = g;
    ObservationPanelLayout::LayoutChromaticityDiagram(at, 1300, 880);
    // Holds only if the room at this width reaches the diagram's minimum of 150; a diagram forced
    // up to that minimum would eat into the 50 pixel margin.
    EXPECT_LE(at.diagram.right + 50, 1300);
    // a larger text needs a larger panel
    EXPECT_GT(ObservationPanelLayout::MinimumClientSize(Laid(0, 144), 0, 144).width,
              ObservationPanelLayout::MinimumClientSize(Laid(0, 96), 0, 96).width * 14 / 10);
}

// Each row gives the expected parts for one mix of data, view mode and flat image. Flat data takes
// away only the slider. Without data, modes 0 and 1 keep the region list but empty it, mode 2
// keeps the spot tabs but clears them, and mode 3 shows nothing.
TEST(PanelPartsVisibility, TableByDataAndViewMode) {
    struct Case {
        bool data;
        int mode;
        bool flat;
        bool picture, slider, regionList, emptyList, recompute, spotTabs, clearTabs, chromaticity;
    } cases[] = {
        {true, 0, false, true, true, true, false, false, false, false, false},
        {true, 0, true, true, false, true, false, false, false, false, false},
        {false, 0, false, false, false, true, true, false, false, false, false},
        {false, 1, false, false, false, true, true, true, false, false, false},
        {true, 1, false, true, true, true, false, false, false, false, false},
        {true, 2, false, true, true, false, false, false, true, false, false},
        {false, 2, false, false, false, false, false, false, true, true, false},
        {true, 3, false, true, true, false, false, false, false, false, true},
        {false, 3, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "data " << c.data << " mode " << c.mode << " flat " << c.flat);
        const auto v = zy::PanelPartsVisibility::For(true, c.data, c.mode, c.flat);
        EXPECT_TRUE(v.enabled);
        EXPECT_EQ(c.picture, v.picture);
        // Colour bar and limit controls share the picture's column because they appear and vanish
        // with it; the statistics do the same with the region list.
        EXPECT_EQ(c.picture, v.colorBar);
        EXPECT_EQ(c.picture, v.limitControls);
        EXPECT_EQ(c.slider, v.slider);
        EXPECT_EQ(c.regionList, v.regionList);
        EXPECT_EQ(c.regionList, v.statistics);
        EXPECT_EQ(c.emptyList, v.emptyRegionList);
        EXPECT_EQ(c.recompute, v.recomputeCrossSections);
        EXPECT_EQ(c.spotTabs, v.spotTabs);
        EXPECT_EQ(c.clearTabs, v.clearSpotTabs);
        EXPECT_EQ(c.chromaticity, v.chromaticity);
    }
    // The first argument alone decides enabled; data and mode are valid here.
    EXPECT_FALSE(zy::PanelPartsVisibility::For(false, true, 0, false).enabled);
}
