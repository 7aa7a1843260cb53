/*
 * Checks the chromaticity diagram from its coordinate model through the scatter plot and the spot
 * markers to the finished picture. The model turns client pixels into diagram units and back,
 * handles zoom, pan and mouse tools, and reports to a host that merely records here. The scatter
 * plots measured pixels into a bitmap of its own, markers are built from range results, and the
 * picture combines both with the model's view. Tests change the settings directly and expect the
 * next call on the model to follow them.
 */
#include "app/core/ColorImage.h"
#include "app/views/ChromaticityDiagramModel.h"
#include "app/views/ChromaticityDiagramPicture.h"
#include "app/views/ChromaticityScatter.h"
#include "app/views/ViewDisplaySettings.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using zy::views::ChromaticityDiagramModel;
using zy::views::ChromaticityPlanes;
using zy::views::ChromaticityScatter;
using zy::views::ChromaticitySpotMarker;
using zy::views::DiagramKeys;
using zy::views::DiagramRange;

// Stands in for the window around the diagram: commands are kept in order as pairs of operation
// and value, and update requests are counted. The int functions answer 0 through the comma
// operator.
class RecordingHost : public zy::views::ChromaticityDiagramHost {
public:
    void PostObservationCommand(int operation, int value) override { posts.emplace_back(operation, value); }
    int UpdateChromaticityDiagram() override { return ++rangeUpdates, 0; }
    int InvalidateChromaticityMargins() override { return ++margins, 0; }
    void ShowInternalError(int code) override { errors.push_back(code); }
    std::vector<std::pair<int, int>> posts;
    std::vector<int> errors;
    int rangeUpdates = 0;
    int margins = 0;
};

// A client area of 500 pixels over 1000 diagram units makes one pixel two units at 100 %. The
// model gets the addresses of settings and host, so later changes to them take effect without
// being set again.
struct ModelFixture {
    zy::ViewDisplaySettings settings;
    RecordingHost host;
    ChromaticityDiagramModel model;
    ModelFixture() {
        model.SetSettings(&settings);
        model.SetHost(&host);
        model.SetClientSize(500, 500);
        settings.viewMode = 3;
    }
};

TEST(ChromaticityDiagramModel, ConvertsBetweenClientPixelsAndDiagramUnits) {
    ModelFixture f;
    EXPECT_EQ(0, f.model.Units(0, 500));
    EXPECT_EQ(500, f.model.Units(250, 500));
    // Plain scaling would give 998; the last pixel is mapped to the last unit so that the edge can
    // be reached.
    EXPECT_EQ(999, f.model.Units(499, 500)) << "the last pixel is the last unit";
    int x = 0, y = 0;
    f.model.ClientToDiagram(0, 0, x, y);
    // The diagram's y axis points upwards: the top pixel is 1000, and the last one is 1000 - 999 =
    // 1.
    EXPECT_EQ(std::pair(0, 1000), std::pair(x, y));
    f.model.ClientToDiagram(499, 499, x, y);
    EXPECT_EQ(std::pair(999, 1), std::pair(x, y));
    EXPECT_EQ(250, f.model.DiagramToClient(500, 1, 0));
    // The second argument divides the value into units and the third chooses the axis. On the y
    // axis 300 lies 700 units below the top, thus at pixel 350; 33000 / 100 = 330 units on the x
    // axis give pixel 165.
    EXPECT_EQ(350, f.model.DiagramToClient(300, 1, 1));
    EXPECT_EQ(165, f.model.DiagramToClient(33000, 100, 0));
    EXPECT_EQ((PixelRect{0, 0, 1000, 1000}), f.model.GetVisibleRange());

    // At 400 % from (300, 200) of the diagram's left and upper edge.
    ASSERT_EQ(0, f.model.SetZoom(300, 800, true, 400.0, 0, 0));
    EXPECT_EQ(400, f.settings.diagramZoom);
    // Scrolls count from the left and upper edge, so y = 800 becomes 1000 - 800 = 200. At 400 % an
    // extent of 1000 / 4 = 250 units is visible.
    EXPECT_EQ(std::pair(300, 200), std::pair(f.model.ScrollX(), f.model.ScrollY()));
    EXPECT_EQ(250, f.model.VisibleExtent());
    f.model.ClientToDiagram(0, 0, x, y);
    EXPECT_EQ(std::pair(300, 800), std::pair(x, y));
    EXPECT_EQ(0, f.model.DiagramToClient(300, 1, 0));
    // From the top, y = 700 is 300 units away, 100 after the scroll of 200, and 250 units fill 500
    // pixels: 100 * 2 = 200.
    EXPECT_EQ(200, f.model.DiagramToClient(700, 1, 1));
    EXPECT_EQ((PixelRect{300, 550, 550, 800}), f.model.GetVisibleRange());
}

TEST(ChromaticityDiagramModel, ZoomStaysWithinItsLimitsAndBackAt100PercentTheScrollsReset) {
    ModelFixture f;
    // With false, the last two arguments name the client point under which the given diagram point
    // is to stay.
    ASSERT_EQ(0, f.model.SetZoom(700, 300, false, 283.0, 350, 350));
    EXPECT_EQ(283, f.model.ZoomPercent());
    // The clicked point stays under the cursor.
    int x = 0, y = 0;
    f.model.ClientToDiagram(350, 350, x, y);
    EXPECT_NEAR(700, x, 1);
    EXPECT_NEAR(300, y, 1);
    ASSERT_EQ(0, f.model.SetZoom(700, 300, false, 100000.0, 350, 350));
    EXPECT_EQ(3200, f.model.ZoomPercent());
    ASSERT_EQ(0, f.model.SetZoom(10, 990, false, 1.0, 400, 20));
    EXPECT_EQ(100, f.model.ZoomPercent());
    EXPECT_EQ(std::pair(0, 0), std::pair(f.model.ScrollX(), f.model.ScrollY()));
    // Each of the three SetZoom calls asked for new margins once, including the two whose value
    // was limited.
    EXPECT_EQ(3, f.host.margins);
}

TEST(ChromaticityDiagramModel, PansNoFurtherThanTheZoomedDiagram) {
    ModelFixture f;
    ASSERT_EQ(0, f.model.SetZoom(0, 1000, true, 200.0, 0, 0));
    // At 200 % half the diagram is visible, so a scroll ends at 500. The values are positions and
    // not steps: the next call gives 120, not 620.
    f.model.Pan(900, -5);
    EXPECT_EQ(std::pair(500, 0), std::pair(f.model.ScrollX(), f.model.ScrollY()));
    f.model.Pan(120, 501);
    EXPECT_EQ(std::pair(120, 500), std::pair(f.model.ScrollX(), f.model.ScrollY()));
}

TEST(ChromaticityDiagramModel, ZoomToolsPostTheirOperationsAndGiveUpAtTheLimits) {
    ModelFixture f;
    f.settings.tool = 2;
    f.settings.zoomInButton = 1;
    f.model.LeftDown(250, 250, {});
    f.model.LeftUp(250, 250, {});
    // One click zooms by the square root of 2: 100 * 1.4142 = 141.42, shown as 141.
    EXPECT_EQ(141, f.model.ZoomPercent());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}}), f.host.posts);

    // A rectangle of 100 x 50 pixels zooms by the client width over its width.
    f.host.posts.clear();
    f.model.LeftDown(100, 100, {});
    f.model.MouseMove(200, 150, {.leftDown = true});
    EXPECT_EQ((PixelRect{100, 100, 200, 150}), f.model.ZoomRect());
    f.model.LeftUp(200, 150, {});
    // The factor is 500 / 100 = 5. It applies to the unrounded zoom: 141.42 * 5 = 707.1, whereas
    // the shown 141 would give 705.
    EXPECT_EQ(707, f.model.ZoomPercent());
    EXPECT_EQ((PixelRect{}), f.model.ZoomRect());

    // A rectangle under 6 pixels is a click; at 3200 % the click changes nothing but gives up the tool.
    f.model.SetZoom(500, 500, false, 3200.0, 250, 250);
    const int sx = f.model.ScrollX();
    f.host.posts.clear();
    f.model.LeftDown(100, 100, {});
    // A width of 4 is enough to make this a click, although the height is 40.
    f.model.MouseMove(104, 140, {.leftDown = true});
    EXPECT_EQ((PixelRect{}), f.model.ZoomRect());
    f.model.LeftUp(104, 140, {});
    EXPECT_EQ(3200, f.model.ZoomPercent());
    EXPECT_EQ(sx, f.model.ScrollX());
    EXPECT_EQ(0, f.settings.tool);
    EXPECT_EQ(0, f.settings.zoomInButton);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}, {25, 0}}), f.host.posts);

    // Shift+Ctrl with the right button zooms out.
    f.host.posts.clear();
    f.model.RightDown(10, 10);
    f.model.RightUp(10, 10, {.shift = true, .control = true});
    // One step out divides by the square root of 2: 3200 / 1.4142 = 2262.7, cut off to 2262. The
    // keys are given with the release and work although the tool was given up before.
    EXPECT_EQ(2262, f.model.ZoomPercent());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}}), f.host.posts);
}

TEST(ChromaticityDiagramModel, TheRangeIsDraggedOnlyWhenItIsNotFixed) {
    ModelFixture f;
    f.settings.tool = 0;
    f.settings.diagramRangeSelection = 1;
    f.model.LeftDown(300, 100, {});
    f.model.MouseMove(100, 200, {.leftDown = true});
    // The drag runs from (600, 800) to (200, 600) in units, leftwards and down; the range comes
    // out sorted, lower values first.
    EXPECT_EQ((DiagramRange{200, 600, 600, 800}), f.model.GetRange());
    f.model.LeftUp(100, 200, {});
    EXPECT_EQ(1, f.host.rangeUpdates);

    f.settings.rangeFixed = 1;
    f.settings.range = {0.25f, 0.3f, 0.45f, 0.5f};
    f.model.LeftDown(10, 10, {});
    f.model.MouseMove(400, 400, {.leftDown = true});
    f.model.LeftUp(400, 400, {});
    // The count remains at 1 because a fixed range ignores the drag. The range then comes from the
    // settings, multiplied by 1000.
    EXPECT_EQ(1, f.host.rangeUpdates);
    EXPECT_EQ((DiagramRange{250, 300, 450, 500}), f.model.GetRange());
}

TEST(ChromaticityDiagramModel, FocusAsksForTheZoomTargetAndKeysChooseTheTool) {
    ModelFixture f;
    f.model.FocusGained();
    f.settings.diagramIsZoomTarget = 1;
    f.model.FocusGained();
    // The first focus posts the request; the second posts nothing because the diagram is already
    // the zoom target.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{26, 0}}), f.host.posts);

    f.settings.tool = 3;
    // At 100 % there is nothing to pan, so the space key leaves the tool as it is. At 200 % the
    // same key gives tool 5.
    EXPECT_EQ(3, f.model.EffectiveTool({.space = true}));
    EXPECT_EQ(2, f.model.EffectiveTool({.shift = true, .control = true}));
    f.model.SetZoom(500, 500, true, 200.0, 0, 0);
    EXPECT_EQ(5, f.model.EffectiveTool({.space = true}));
    // The cursor depends on the mouse being over the diagram, so a move comes first; after
    // MouseLeave there is none.
    f.model.MouseMove(10, 10, {});
    EXPECT_EQ(zy::views::DiagramCursor::Pan, f.model.Cursor({.space = true}));
    EXPECT_EQ(zy::views::DiagramCursor::Zoom, f.model.Cursor({.shift = true, .control = true}));
    EXPECT_EQ(zy::views::DiagramCursor::ZoomOut, f.model.Cursor({}));
    f.model.MouseLeave();
    EXPECT_EQ(zy::views::DiagramCursor::None, f.model.Cursor({}));
}

// A measured picture of 4 x 4 pixels with equal values everywhere until a test sets some. The
// planes point into the vectors, so a copy of this object would still refer to the original's
// data.
struct ScatterFixture {
    static constexpr int kWidth = 4;
    std::vector<float> x, y, u, v;
    ChromaticityPlanes planes;
    ScatterFixture()
        : x(kWidth * kWidth, 0.5f), y(kWidth * kWidth, 0.5f), u(kWidth * kWidth, 0.2f),
          v(kWidth * kWidth, 0.4f) {
        planes = {x.data(), y.data(), u.data(), v.data(), kWidth * kWidth, kWidth};
    }
    void Set(int column, int row, float cx, float cy) {
        x[row * kWidth + column] = cx;
        y[row * kWidth + column] = cy;
    }
};

// The bitmap is addressed by row first. The third byte of a pixel goes to the lowest bits, which
// gives the same byte order as the colours passed to Build.
std::uint32_t At(const ChromaticityScatter& s, int x, int yTop) {
    const std::uint8_t* p = s.Bitmap().GetPixelAddress(yTop, x);
    return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
}

int CountOf(const ChromaticityScatter& s, std::uint32_t color) {
    int n = 0;
    for (int r = 0; r < ChromaticityScatter::kSize; ++r)
        for (int c = 0; c < ChromaticityScatter::kSize; ++c)
            n += At(s, c, r) == color;
    return n;
}

TEST(ChromaticityScatter, EachPixelLeavesA2x2DotInsideTheDiagram) {
    ScatterFixture f;
    f.Set(0, 0, 0.3127f, 0.3290f);
    f.Set(1, 0, 0.999f, 0.5f);         // would leave the picture on the right
    f.Set(2, 0, 0.5f, -0.001f);        // below the bottom
    f.Set(3, 0, -0.001f, 0.2f);        // left of the left edge
    f.Set(0, 1, zy::ErrorValue, 0.3f); // sentinels are not plotted
    f.Set(1, 1, 0.2f, zy::OverRangeValue);
    f.Set(2, 1, std::nanf(""), 0.2f);
    f.Set(3, 3, 0.7f, 0.2f); // the last column and row count
    ChromaticityScatter s;
    ASSERT_EQ(0, s.Build(f.planes, 0, 0, {}, {0, 0, 3, 3}, {0, 0, 0, 0}, 0x00FF00FF));
    const std::uint32_t dark = ChromaticityScatter::kRegionColor;
    // x 312, y 999 - 329 = 670, and the pixels right of and above it.
    for (auto [c, r] : {std::pair(312, 670), {313, 670}, {312, 669}, {313, 669}})
        EXPECT_EQ(dark, At(s, c, r));
    EXPECT_EQ(0xFFFFFFu, At(s, 311, 670));
    EXPECT_EQ(0xFFFFFFu, At(s, 312, 671));
    EXPECT_EQ(dark, At(s, 700, 799));
    EXPECT_EQ(dark, At(s, 500, 499)) << "the rest of the pixels";
    // Eight pixels keep (0.5, 0.5) and share one dot. With the dots of (0.3127, 0.3290) and (0.7,
    // 0.2) that makes three dots of four pixels.
    EXPECT_EQ(4 * 3, CountOf(s, dark));

    // The u'v' planes for kind 1.
    ASSERT_EQ(0, s.Build(f.planes, 1, 0, {}, {0, 0, 3, 3}, {0, 0, 0, 0}, 0x00FF00FF));
    // All 16 pixels have u' 0.2 and v' 0.4, so they fall on one dot at column 200 and row 999 -
    // 400 = 599.
    EXPECT_EQ(4, CountOf(s, dark));
    EXPECT_EQ(dark, At(s, 200, 599));
}

TEST(ChromaticityScatter,
     RegionsAndTheSelectedRectangleTakeTheirColoursAndTheBackgroundAvoidsTheRangeColour) {
    ScatterFixture f;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            f.Set(c, r, 0.1f + 0.2f * c, 0.1f + 0.2f * r);
    ChromaticityScatter s;
    // An entry is the spot's number, its inclusive rectangle and whether it is checked. Spots 1
    // and 3 are single pixels and checked; spot 2 covers 2 x 2 pixels and is not.
    const std::vector<zy::SpotEntry> spots{{1, 0, 0, 0, 0, 1}, {2, 2, 2, 3, 3, 0}, {3, 3, 0, 3, 0, 1}};
    ASSERT_EQ(0, s.Build(f.planes, 0, 1, spots, {0, 0, 3, 3}, {0, 0, 2, 2}, 0x0000FF00));
    EXPECT_EQ(0x00FFFFFFu, s.Background());
    // Spots 1 and 3 only; the selection too keeps to them, and covers spot 1.
    EXPECT_EQ(4, CountOf(s, ChromaticityScatter::kRegionColor));
    EXPECT_EQ(ChromaticityScatter::kRegionColor, At(s, 700, 899));
    EXPECT_EQ(4, CountOf(s, 0x0000FF00));
    EXPECT_EQ(0x0000FF00u, At(s, 100, 899));

    // The visible rectangle in region mode 2 (inclusive).
    ASSERT_EQ(0, s.Build(f.planes, 0, 2, spots, {1, 2, 2, 3}, {0, 0, 0, 0}, 0x0000FF00));
    // Columns 1 to 2 and rows 2 to 3 are four pixels with four dots of four.
    EXPECT_EQ(16, CountOf(s, ChromaticityScatter::kRegionColor));

    // A white range colour turns the background black; a black one keeps it white.
    ASSERT_EQ(0, s.Build(f.planes, 0, 0, {}, {0, 0, 3, 3}, {0, 0, 4, 1}, 0x00FFFFFF));
    EXPECT_EQ(0u, s.Background());
    EXPECT_EQ(0u, At(s, 0, 0));
    ASSERT_EQ(0, s.Build(f.planes, 0, 0, {}, {0, 0, 3, 3}, {0, 0, 4, 1}, 0x00000000));
    EXPECT_EQ(0x00FFFFFFu, s.Background());

    ChromaticityScatter none;
    // Plotting before a successful Build has no bitmap to draw into and returns 7.
    EXPECT_EQ(7, none.Plot({0, 0, 1, 1}, 0));
}

// Builds the results of one range from rows of x, y, u' and v'; the calibration flag applies to
// all its spots.
zy::RangeSpotResults Range(int number, std::initializer_list<std::array<float, 4>> chromaticities,
                           int calibrated = 0) {
    zy::RangeSpotResults r;
    r.rangeNumber = number;
    for (const auto& c : chromaticities) {
        zy::SpotResult s{};
        s.userCalibrationOn = calibrated;
        s.values[SpotColorValues::SmallX] = c[0];
        s.values[SpotColorValues::SmallY] = c[1];
        s.values[SpotColorValues::UPrime] = c[2];
        s.values[SpotColorValues::VPrime] = c[3];
        r.spots.push_back(s);
    }
    return r;
}

TEST(ChromaticitySpotMarkers, OneMarkerPerValidResultFilteredByCheckedSpotsInRegionMode1) {
    const std::vector<zy::RangeSpotResults> results{
        Range(1, {{0.3125f, 0.328125f, 0.1875f, 0.46875f}, {zy::ErrorValue, 0.3f, 0.2f, 0.4f}}),
        Range(2, {{0.4f, 0.4f, 0.22f, 0.5f}}, 1),
        Range(3, {{0.4f, 1.2f, 0.22f, 0.5f}}),
    };
    // With false no markers are built, whatever the results hold.
    EXPECT_TRUE(zy::views::BuildSpotMarkers(results, false, 1, 2).empty());
    const auto markers = zy::views::BuildSpotMarkers(results, true, 0x00FFFFFF, 0x0000FF80);
    // Two of the four results drop out: one x is the error value and one y is 1.2, outside the
    // diagram.
    ASSERT_EQ(2u, markers.size());
    EXPECT_EQ(1, markers[0].spotNumber);
    // Coordinates are stored in units of 1/100000. The inputs are binary fractions such as 5/16 =
    // 0.3125, so the products are exact.
    EXPECT_EQ(31250, markers[0].x);
    EXPECT_EQ(46875, markers[0].v);
    EXPECT_EQ(0x00FFFFFFu, markers[0].color);
    EXPECT_EQ(2, markers[1].spotNumber);
    // The second colour marks results with user calibration on, the first those without it.
    EXPECT_EQ(0x0000FF80u, markers[1].color);

    zy::ViewDisplaySettings settings;
    settings.spots = {{1, 0, 0, 1, 1, 0}, {2, 0, 0, 1, 1, 1}};
    EXPECT_TRUE(zy::views::IsMarkerShown(markers[0], settings));
    // In region mode 1 a marker needs a checked entry with its number: spot 1 is unchecked, spot 2
    // is checked.
    settings.regionMode = 1;
    EXPECT_FALSE(zy::views::IsMarkerShown(markers[0], settings));
    EXPECT_TRUE(zy::views::IsMarkerShown(markers[1], settings));
    EXPECT_FALSE(zy::views::IsMarkerShown({3, 0, 0, 0, 0, 0}, settings)) << "no such entry";
}

TEST(ChromaticityDiagramPicture, WithoutTheDrawingLibraryTheGridAndMarkersAreStillDrawn) {
    ModelFixture f;
    f.settings.diagramGridPitch = 100;
    f.settings.diagramRangeSelection = 1;
    f.settings.rangeFixed = 1;
    zy::views::ViewRaster target;
    ASSERT_TRUE(target.Create(200, 200));
    ScatterFixture planes;
    ChromaticityScatter scatter;
    ASSERT_EQ(0, scatter.Build(planes.planes, 0, 0, {}, {0, 0, 3, 3}, {}, 0x00FF00FF));
    const std::vector<ChromaticitySpotMarker> markers{{1, 53000, 47000, 20000, 40000, 0x000000FF}};
    zy::views::ChromaticityDiagramPicture picture;
    ASSERT_EQ(0, picture.Paint(target, nullptr, f.model, scatter, markers, f.settings));
    EXPECT_EQ(0x808080u, target.Pixel(1, 1));
    // The picture scales to the target's 200 pixels, so a pitch of 100 units is 20 pixels; y 0.9
    // lies 100 units below the top and also falls on 20.
    EXPECT_EQ(0x339999u, target.Pixel(20, 0)) << "grid line of x 0.1";
    EXPECT_EQ(0x339999u, target.Pixel(0, 20)) << "grid line of y 0.9";
    // The centre is at 530 / 5 = 106 on both axes and the edge 5 pixels to its left. Pixel returns
    // red in the high byte, so 0x000000FF reads as 0xFF0000.
    EXPECT_EQ(0xFF0000u, target.Pixel(101, 106)) << "the marker's left edge";
    EXPECT_EQ(0x808080u, target.Pixel(106, 106)) << "no fill";

    // With the library: the diagram, the scatter (white is transparent) and the fixed range.
    zy::views::DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    // The grid is switched off so that its lines cannot affect the pixels compared below.
    f.settings.diagramGridShown = 0;
    f.settings.range = {0.1f, 0.1f, 0.3f, 0.3f};
    ASSERT_EQ(0, picture.Paint(target, &library, f.model, scatter, markers, f.settings));
    const std::uint32_t withDot = target.Pixel(100, 99);
    // A scatter that was never built is accepted and adds no dots, so a difference at this pixel
    // can come only from the dot.
    ChromaticityScatter empty;
    ASSERT_EQ(0, picture.Paint(target, &library, f.model, empty, markers, f.settings));
    EXPECT_NE(withDot, target.Pixel(100, 99)) << "the dot of (0.5, 0.5)";
    EXPECT_NE(0x808080u, target.Pixel(50, 120)) << "the diagram's inside";
    EXPECT_EQ(0x808080u, target.Pixel(195, 5)) << "outside the diagram";
    EXPECT_EQ(DiagramRange({100, 100, 300, 300}), f.model.Range());
}

} // namespace
