/*
 * Checks how a cross-section through an image plane becomes a drawn graph. A profile scales plane
 * values between two limits and returns polylines in graph pixels. The grid helper gives the
 * positions of the lines behind them, and the picture draws both into a stored raster. Painting
 * copies that raster to the screen and adds the cursor's curve, so the tests redraw before they
 * paint. The expected strokes are exact integer points, so a change in rounding or in the baseline
 * position shows up here.
 */
#include "app/core/ColorImage.h"
#include "app/views/CrossSectionPicture.h"
#include "app/views/CrossSectionProfile.h"
#include "app/views/ViewDisplaySettings.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using zy::views::CrossSectionGrid;
using zy::views::CrossSectionPicture;
using zy::views::CrossSectionPlane;
using zy::views::CrossSectionProfile;
using zy::views::CrossSectionScale;
using zy::views::CrossSectionViewGeometry;
using zy::views::ProfileStroke;

std::vector<std::pair<int, int>> Points(const ProfileStroke& s) {
    std::vector<std::pair<int, int>> out;
    for (auto p : s)
        out.emplace_back(p.x, p.y);
    return out;
}

TEST(CrossSectionProfile, ASquareGraphIsHorizontal) {
    // Rectangles are left, top, right, bottom. The second is 81 wide and 80 high, the third 79 by
    // 80, so a graph turns vertical only when its height exceeds its width.
    EXPECT_TRUE(CrossSectionProfile::IsHorizontal({0, 0, 80, 80}));
    EXPECT_TRUE(CrossSectionProfile::IsHorizontal({10, 10, 91, 90}));
    EXPECT_FALSE(CrossSectionProfile::IsHorizontal({0, 0, 79, 80}));
}

// The span is the distance between the limits in scaled units, with fractions cut off: (0.4 - 0.3)
// * 10000 gives 1000, while 0.30009 against 0.3 gives 0.9 and so 0, where rounding would give 1.
TEST(CrossSectionProfile, ChromaticitiesScaleBy10000AndOthersBy100) {
    struct Row {
        int quantity;
        float lower, upper;
        float factor;
        int span;
    } rows[] = {
        {4, 0.3f, 0.4f, 10000, 1000},
        {5, 0.3f, 0.4f, 10000, 1000},
        {6, 0.2f, 0.25f, 10000, 500},
        {7, 0.4f, 0.5f, 10000, 1000},
        {9, -0.01f, 0.01f, 10000, 200},
        {3, 0.0f, 150.0f, 100, 15000},
        {8, 2000.0f, 9000.0f, 100, 700000},
        {0, 1.0f, 2.0f, 100, 100},
        // Limits closer than one step of the scaled axis give no span.
        {4, 0.3f, 0.30009f, 10000, 0},
        {3, 1.0f, 1.009f, 100, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "quantity " << r.quantity << " upper " << r.upper);
        const CrossSectionScale s = CrossSectionScale::For(r.quantity, r.lower, r.upper);
        EXPECT_EQ(r.factor, s.factor);
        EXPECT_EQ(r.span, s.span);
    }
}

// The plane holds a raw pointer into this object's own vector. A copied plane still reads these
// values, so the fixture must outlive it and the vector must not be resized; a copied fixture
// would point at the original's storage. Quantity 3 selects the factor 100.
struct PlaneFixture {
    std::vector<float> values;
    CrossSectionPlane plane;
    PlaneFixture(int w, int h, float fill) : values(std::size_t(w) * h, fill) {
        plane.values = values.data();
        plane.width = w;
        plane.height = h;
        plane.quantity = 3;
    }
    float& At(int x, int y) { return values[std::size_t(y) * plane.width + x]; }
};

// ValueAt returns scaled values, so the limits 0.25 and 1 appear as 25 and 100. The over-range
// sentinel takes the upper limit; the under-range and error sentinels take the lower one.
TEST(CrossSectionProfile, ValuesTakeTheLimitsForSentinelsAndOutsideTheImage) {
    PlaneFixture f(4, 2, 0.5f);
    f.At(0, 0) = zy::OverRangeValue;
    f.At(1, 0) = zy::UnderRangeValue;
    f.At(2, 0) = zy::ErrorValue;
    f.At(3, 0) = 7.0f; // above the upper limit
    // The last rectangle holds the visible image pixels with inclusive ends: 0 to 3 by 0 to 1
    // covers the full 4 x 2 plane.
    const CrossSectionProfile p(f.plane, 0, 0.25f, 1.0f, {0, 0, 100, 50}, {0, 0, 3, 1});
    EXPECT_EQ(100.0f, p.ValueAt(0, 0));
    EXPECT_EQ(25.0f, p.ValueAt(1, 0));
    EXPECT_EQ(25.0f, p.ValueAt(2, 0));
    EXPECT_EQ(100.0f, p.ValueAt(3, 0));
    EXPECT_EQ(50.0f, p.ValueAt(3, 1));
    EXPECT_EQ(25.0f, p.ValueAt(4, 0)) << "outside the image a pixel counts -1";
}

TEST(CrossSectionProfile, RegionMode1DropsToTheLowerLimitOutsideEveryLabelledRegion) {
    PlaneFixture f(4, 1, 0.75f);
    // Columns 1 and 2 belong to region 1; label 0 means no region.
    f.plane.labelAt = [](int x, int) { return x == 1 || x == 2 ? 1 : 0; };
    const CrossSectionProfile p(f.plane, 1, 0.0f, 1.0f, {0, 0, 30, 20}, {0, 0, 3, 0});
    EXPECT_EQ(0.0f, p.ValueAt(0, 0));
    EXPECT_EQ(75.0f, p.ValueAt(1, 0));
    EXPECT_EQ(75.0f, p.ValueAt(2, 0));
    EXPECT_EQ(0.0f, p.ValueAt(3, 0));
    f.plane.labelAt = nullptr; // no label map at all
    const CrossSectionProfile none(f.plane, 1, 0.0f, 1.0f, {0, 0, 30, 20}, {0, 0, 3, 0});
    EXPECT_EQ(0.0f, none.ValueAt(1, 0));
}

// Five visible columns over a width of 100 put the points 100 / 4 = 25 pixels apart. With limits 0
// and 1, the value 0.5 lands at half of the height 50, so y = 25.
TEST(CrossSectionProfile, PointProfilesFollowTheRowOrTheColumnWithinTheGraph) {
    PlaneFixture f(5, 5, 0.5f);
    f.At(0, 2) = 0.0f; // at the lower limit: one pixel above the baseline
    f.At(4, 2) = 1.0f; // at the upper limit: the top edge
    f.At(2, 0) = 1.0f;
    const CrossSectionProfile h(f.plane, 0, 0.0f, 1.0f, {0, 0, 100, 50}, {0, 0, 4, 4});
    // In a horizontal graph the mark's row 2 supplies the values. Its column does not shape the
    // curve but must still be visible, as the call with column -1 below shows.
    auto strokes = h.PointProfile(3, 2);
    ASSERT_EQ(1u, strokes.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 49}, {25, 25}, {50, 25}, {75, 25}, {100, 0}}),
              Points(strokes[0]));
    EXPECT_TRUE(h.PointProfile(3, 5).empty()) << "a row outside the visible rows";
    EXPECT_TRUE(h.PointProfile(-1, 2).empty());

    // A vertical graph swaps the axes: rows run down in steps of 80 / 4 = 20, and values grow from
    // right to left. The value 1 at (2, 0) therefore sits on the left edge, x = 10, and 0.5 in the
    // middle, x = 30.
    const CrossSectionProfile v(f.plane, 0, 0.0f, 1.0f, {10, 0, 50, 80}, {0, 0, 4, 4});
    strokes = v.PointProfile(2, 0);
    ASSERT_EQ(1u, strokes.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{10, 0}, {30, 20}, {30, 40}, {30, 60}, {30, 80}}),
              Points(strokes[0]));
    EXPECT_TRUE(v.PointProfile(5, 0).empty()) << "a column outside the visible columns";

    const CrossSectionProfile flat(f.plane, 0, 0.5f, 0.5f, {0, 0, 100, 50}, {0, 0, 4, 4});
    EXPECT_TRUE(flat.PointProfile(3, 2).empty()) << "span 0";
}

// Nine columns over a width of 80 give 10 pixels a column, so columns 2 and 5 lie at x = 20 and x
// = 50. The value 0.5 is drawn at y = 20 and the baseline at y = 39.
TEST(CrossSectionProfile, LinesThatStartInsideTheViewGetBaselinesAndSpanningOnesNone) {
    PlaneFixture f(9, 9, 0.5f);
    const CrossSectionProfile p(f.plane, 0, 0.0f, 1.0f, {0, 0, 80, 40}, {0, 0, 8, 8});
    // From column 2 to column 5 along row 4, given right to left.
    auto strokes = p.LineProfile(5, 4, 2, 4);
    // The strokes come in a fixed order: the baseline up to the start, the vertical edge at the
    // start, then the curve, which falls back to the baseline and follows it to the far side. The
    // ends are sorted first, so drawing right to left changes nothing.
    ASSERT_EQ(3u, strokes.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 39}, {20, 39}}), Points(strokes[0]));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{20, 20}, {20, 40}}), Points(strokes[1]));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{20, 20}, {30, 20}, {40, 20}, {50, 20}, {50, 39}, {80, 39}}),
              Points(strokes[2]));

    strokes = p.LineProfile(-3, 0, 12, 8); // reaches past both edges
    ASSERT_EQ(1u, strokes.size());
    EXPECT_EQ(0, strokes[0].front().x);
    EXPECT_EQ(80, strokes[0].back().x);

    EXPECT_TRUE(p.LineProfile(3, 1, 3, 7).empty()) << "parallel to the value axis";

    // The same three strokes with the axes swapped: rows 2 and 5 lie at y = 20 and y = 50, and the
    // baseline runs along x = 39.
    const CrossSectionProfile v(f.plane, 0, 0.0f, 1.0f, {0, 0, 40, 80}, {0, 0, 8, 8});
    strokes = v.LineProfile(4, 2, 4, 5);
    ASSERT_EQ(3u, strokes.size());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{39, 0}, {39, 20}}), Points(strokes[0]));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{20, 20}, {40, 20}}), Points(strokes[1]));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{20, 20}, {20, 30}, {20, 40}, {20, 50}, {39, 50}, {39, 80}}),
              Points(strokes[2]));
}

TEST(CrossSectionGrid, ImageLinesFollowThePictureAndTheValueAxisHasEightDivisions) {
    // 980 pixels shown at 200 % in a 490-pixel picture from column 150: the picture's client
    // pixels, one line every 100.
    const CrossSectionViewGeometry view{200.0, 980, 980, 490, 490};
    // With an offset of 150, the multiples of 100 fall at 200 - 150 = 50, then 150 and 250. The
    // next, 350, is outside the graph, and the far edge 299 closes the list.
    auto g = CrossSectionGrid({0, 0, 300, 100}, view, 150, 0);
    EXPECT_EQ((std::vector<int>{50, 150, 250, 299}), g.xs);
    // The eight divisions are taken over the last pixel 99, not the size 100, and cut to whole
    // pixels: 2 * 99 / 8 = 24.75 gives 24.
    EXPECT_EQ((std::vector<int>{0, 12, 24, 37, 49, 61, 74, 86, 99}), g.ys);
    g = CrossSectionGrid({0, 0, 100, 300}, view, 0, 150);
    EXPECT_EQ(9u, g.xs.size());
    EXPECT_EQ(99, g.xs.back());
    EXPECT_EQ((std::vector<int>{50, 150, 250, 299}), g.ys);
    // Without an image only the value axis and the far edge remain.
    g = CrossSectionGrid({0, 0, 300, 100}, CrossSectionViewGeometry{}, 0, 0);
    EXPECT_EQ((std::vector<int>{299}), g.xs);
}

// Stands in for the view that owns the image. Tests set m_code to make the visible-rectangle query
// fail; the plane copy still points at the fixture's values.
class FakeSource : public zy::views::CrossSectionSource {
public:
    explicit FakeSource(CrossSectionPlane plane) : m_plane(std::move(plane)) {}
    int GetVisibleImageRect(PixelRect& out) const override {
        out = m_visible;
        return m_code;
    }
    CrossSectionViewGeometry ViewGeometry() const override { return {100.0, 9, 9, 90, 90}; }
    CrossSectionPlane Plane() const override { return m_plane; }
    bool ShowsData() const override { return true; }
    CrossSectionPlane m_plane;
    PixelRect m_visible{0, 0, 8, 8};
    int m_code = 0;
};

// Counts pixels by colour. Looking up a missing colour with [] adds it with count 0, so the map's
// size is only meaningful before such lookups.
std::map<std::uint32_t, int> Colors(const zy::views::ViewRaster& r) {
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            ++counts[r.Pixel(x, y)];
    return counts;
}

// Values rise with the row, so marks in rows 0, 2 and 4 give level curves at 0.1, 0.3 and 0.5 and
// the two lines give sloping ones. No curve then hides another completely, and each colour can be
// found.
TEST(CrossSectionPicture, WithOneSelectedMarkOnlyItsProfileIsDrawn) {
    PlaneFixture f(9, 9, 0.5f);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            f.At(x, y) = 0.1f + 0.1f * float(y);
    FakeSource source(f.plane);
    zy::ViewDisplaySettings settings;
    settings.lowerLimit = 0.0f;
    settings.upperLimit = 1.0f;
    settings.markCount = 3;
    settings.lineCount = 2;
    const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    for (int i = 0; i < 3; ++i)
        settings.marks[i] = {std::int16_t(i), std::int16_t(2 * i), 0, 0, colors[i], 0};
    for (int i = 0; i < 2; ++i)
        settings.lines[i] = {0, std::int16_t(i), 0, 0, 8, std::int16_t(i + 3), 0, 0, colors[3 + i], 0};

    CrossSectionPicture picture;
    ASSERT_EQ(0, picture.RecreateBuffer(90, 60));
    ASSERT_EQ(0, picture.Redraw(&source, &settings));
    auto counts = Colors(picture.Stored());
    for (auto c : colors)
        EXPECT_GT(counts[zy::views::RgbOf(c)], 0) << std::hex << c;

    settings.marks[1].selected = 1;
    ASSERT_EQ(0, picture.Redraw(&source, &settings));
    counts = Colors(picture.Stored());
    // Comparing the two booleans checks both directions: the selected mark's colour must be
    // present and the other four absent.
    for (auto c : colors)
        EXPECT_EQ(c == colors[1], counts[zy::views::RgbOf(c)] > 0) << std::hex << c;
    EXPECT_GT(counts[0x999999], 0) << "the grid";
    EXPECT_GT(counts[0xFAFAFA], 0) << "the background";

    // Span 0: the grid alone.
    settings.upperLimit = 0.001f;
    settings.marks[1].selected = 0;
    ASSERT_EQ(0, picture.Redraw(&source, &settings));
    counts = Colors(picture.Stored());
    EXPECT_EQ(2u, counts.size());

    // An error from the source is passed on unchanged. It is still set when the settings are null,
    // yet the result is 5, so missing settings win over it.
    source.m_code = 4;
    EXPECT_EQ(4, picture.Redraw(&source, &settings));
    EXPECT_EQ(-1, picture.Redraw(nullptr, &settings));
    EXPECT_EQ(5, picture.Redraw(&source, nullptr));
}

TEST(CrossSectionPicture, TheCursorProfileIsDrawnInBlackOnlyWhileTheMouseIsOverThePicture) {
    PlaneFixture f(9, 9, 0.5f);
    FakeSource source(f.plane);
    zy::ViewDisplaySettings settings;
    settings.lowerLimit = 0.0f;
    settings.upperLimit = 1.0f;
    CrossSectionPicture picture;
    ASSERT_EQ(0, picture.RecreateBuffer(90, 60));
    ASSERT_EQ(0, picture.Redraw(&source, &settings));
    zy::views::DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    zy::views::ViewRaster screen;
    ASSERT_TRUE(screen.Create(90, 60));
    settings.cursorX = 4;
    settings.cursorY = 4;
    // No Redraw follows the cursor move: Paint takes the stored picture and draws the curve over
    // the copy. The constant 0.5 puts the curve at half of the height 60, hence the black pixel at
    // y = 30.
    ASSERT_EQ(0, picture.Paint(screen, &library, &source, &settings));
    EXPECT_EQ(0x000000u, screen.Pixel(40, 30));
    EXPECT_EQ(0x999999u, screen.Pixel(89, 10)) << "the stored picture copied";
    settings.cursorX = settings.cursorY = -1;
    // The stored picture never received the black curve, so copying it again is enough to remove
    // it from the screen.
    ASSERT_EQ(0, picture.Paint(screen, &library, &source, &settings));
    EXPECT_EQ(0u, Colors(screen).count(0x000000));
}

} // namespace

namespace {

TEST(CrossSectionPlaneOf, TakesTheColorImagesPlaneAndRegions) {
    std::vector<float> x(16, 10.0f), y(16, 20.0f), z(16, 30.0f);
    // Index 5 is pixel (1, 1) of a plane 4 wide.
    y[5] = 42.0f;
    zy::ColorImage image;
    ASSERT_EQ(0, image.SetXyzPlanes(4, 4, x.data(), y.data(), z.data()));
    ASSERT_EQ(0, image.SetDisplayQuantity(zy::ColorImage::Y));
    zy::ColorImage::ImageRegion region;
    region.left = region.top = 1;
    region.right = region.bottom = 2;
    ASSERT_EQ(0, image.AddRegion(region));
    const CrossSectionPlane plane = zy::views::CrossSectionPlaneOf(image);
    ASSERT_NE(nullptr, plane.values);
    EXPECT_EQ(42.0f, plane.values[5]);
    EXPECT_EQ(zy::ColorImage::Y, plane.quantity);
    // Region edges are inclusive, so (2, 2) is labelled and (3, 2) is not. Positions outside the
    // image give 0 rather than reading the label map there.
    EXPECT_EQ(1, plane.labelAt(2, 2));
    EXPECT_EQ(0, plane.labelAt(3, 2));
    EXPECT_EQ(0, plane.labelAt(-1, 0));
}

} // namespace
