/*
 * Drives the pseudo-colour view's state without a window: the fixture ties it to a settings
 * record, a recording host, a hand-set clock and a square client area, then feeds it mouse and key
 * events. Results are read back from the settings, which the state writes to, and from the host's
 * lists of requests. Bind comes first in a fixture test; where an image is needed, MakeImage
 * follows and then AddSpot, which adds regions to that image. The last tests call free functions
 * for colour-shift arrows, contour pens and spot labels with worked numbers.
 */
#include "app/views/PseudoColorViewState.h"

#include "app/core/ColorImage.h"
#include "app/core/ProjectSettings.h"
#include "app/views/ColorGap.h"
#include "app/views/PseudoColorPainter.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zy {
namespace {

using Axis = PseudoColorViewState::Axis;

// What the view asked of its panel, in order.
struct RecordingHost : PseudoColorViewHost {
    void PostObservation(int operation, long value) override { posts.push_back({operation, int(value)}); }
    // An unknown id returns false and leaves the text alone, which is how a test plays a string
    // that fails to load.
    bool LoadText(int id, std::string& text) override {
        for (const auto& [known, value] : texts)
            if (known == id) {
                text = value;
                return true;
            }
        return false;
    }
    void ShowWarning(int stringId, const std::string& text) override {
        warnings.push_back(std::to_string(stringId) + "|" + text);
    }
    void ShowInternalError(int code) override { errors.push_back(code); }
    void SelectSpotTab(int index) override { tabs.push_back(index); }
    void PublishVisibleRect(const PixelRect& rect) override { published.push_back(rect); }

    std::vector<std::pair<int, int>> posts;
    // Input rather than record: a test fills in the strings that LoadText can find.
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::string> warnings;
    std::vector<int> errors;
    std::vector<int> tabs;
    std::vector<PixelRect> published;
};

// GoogleTest builds a new fixture for each test, so settings, posts and clock do not carry over
// from one test to the next.
class PseudoColorViewStateTest : public ::testing::Test {
protected:
    // Picture and client are both square. At 100 % the whole picture fills the client, so a
    // picture of 980 in a client of 490 puts two picture pixels on one window pixel. A test may
    // bind again to change the sizes.
    void Bind(int pictureSize, int client) {
        m_ref.record = &m_settings;
        m_ref.fullSize = 980;
        m_ref.dataSize = pictureSize;
        m_ref.project = &m_link;
        m_state.SetDisplaySettings(&m_settings, &m_ref);
        m_state.SetHost(&m_host);
        m_state.SetClock([this] { return m_now; });
        m_state.SetClientSize(client, client);
        // A failed ASSERT in a helper leaves the helper but not the test that called it, so the
        // checks after it still run.
        ASSERT_EQ(0, m_state.CreateImageBitmap(pictureSize));
    }

    // A size x size image whose displayed quantity (Y) is value(column, row).
    template <typename F> void MakeImage(int size, F value) {
        // X and Z stay constant, so the test's function alone decides the displayed values.
        std::vector<float> x(std::size_t(size) * size, 0.3f), y(x.size()), z(x.size(), 0.3f);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                y[std::size_t(r) * size + c] = value(c, r);
        ASSERT_EQ(0, m_image.SetXyzPlanes(size, size, x.data(), y.data(), z.data()));
        ASSERT_EQ(0, m_image.SetDisplayQuantity(ColorImage::Y));
        m_state.SetColorImage(&m_image);
    }

    // A spot lives in two places, the settings entry with its check mark and the image's region
    // with the same rectangle. Both are appended here so that their indexes agree.
    void AddSpot(int number, int left, int top, int right, int bottom, int checked) {
        m_settings.spots.push_back({number, std::int16_t(left), std::int16_t(top), std::int16_t(right),
                                    std::int16_t(bottom), checked});
        ColorImage::ImageRegion region;
        region.left = left, region.top = top, region.right = right, region.bottom = bottom;
        region.automaticUpper = region.automaticLower = 1;
        ASSERT_EQ(0, m_image.AddRegion(region));
    }

    // The record's zoom is the picture's zoom: both move together, as a zoom step moves them.
    void Zoomed(double percent) {
        m_settings.zoom = static_cast<int>(percent);
        m_state.m_zoom = percent;
    }

    // The three events share one point, so this is never a drag. Tests that drag send the events
    // one by one.
    void Click(int x, int y, ViewKeys keys = {}) {
        m_state.MouseMove(x, y, keys);
        m_state.LeftDown(x, y, keys);
        m_state.LeftUp(x, y, keys);
    }

    ProjectSettings m_project;
    DisplayProjectLink m_link{&m_project, [] {}};
    ViewDisplaySettings m_settings;
    DisplaySettingsRef m_ref;
    ColorImage m_image;
    RecordingHost m_host;
    // Declared after the settings, image and host it is given pointers to, so it is destroyed
    // before them.
    PseudoColorViewState m_state;
    // Milliseconds. The clock lambda reads this member at each call, so a test moves time on by
    // adding to it.
    std::uint64_t m_now = 1000;
};

TEST_F(PseudoColorViewStateTest, CoordinateMapsFollowZoomAndOrigin) {
    Bind(980, 980);
    Zoomed(150.0);
    // Divisions by the zoom are cut, not rounded: 980 / 1.5 = 653.3 gives 653, and 979 / 1.5 =
    // 652.7 gives 652.
    EXPECT_EQ(653, m_state.VisibleSpan());
    EXPECT_EQ(652, m_state.ToImageOffset(979, Axis::Horizontal));
    EXPECT_EQ(326, m_state.ToImageOffset(490, Axis::Horizontal));

    Bind(490, 490);
    Zoomed(100.0);
    EXPECT_EQ(489, m_state.WindowToImage(489, Axis::Horizontal));
    EXPECT_EQ(489, m_state.ImageToWindow(489, Axis::Vertical));
    Zoomed(200.0);
    m_settings.originX = 100;
    EXPECT_EQ(245, m_state.VisibleSpan());
    EXPECT_EQ(100, m_state.WindowToImage(0, Axis::Horizontal));
    // The origin is added after the division: 489 / 2 is cut to 244, and 100 + 244 = 344. The way
    // back is (200 - 100) * 2 = 200.
    EXPECT_EQ(344, m_state.WindowToImage(489, Axis::Horizontal));
    EXPECT_EQ(200, m_state.ImageToWindow(200, Axis::Horizontal));
    PixelRect visible{};
    ASSERT_EQ(0, m_state.GetVisibleImageRect(visible));
    // The edges are inclusive: a span of 245 from column 100 ends at 100 + 245 - 1 = 344.
    EXPECT_EQ((PixelRect{100, 0, 344, 244}), visible);

    // With a client size but no settings bound, the maps answer -1 and the rectangle query returns
    // the error code 4.
    PseudoColorViewState empty;
    empty.SetClientSize(490, 490);
    EXPECT_EQ(-1, empty.ToImageOffset(10, Axis::Horizontal));
    EXPECT_EQ(-1, empty.WindowToImage(10, Axis::Horizontal));
    EXPECT_EQ(4, empty.GetVisibleImageRect(visible));
}

TEST_F(PseudoColorViewStateTest, AutomaticRangeFollowsTheRegionMode) {
    Bind(20, 20);
    // Left half -5 ... -1 by column, right half 1 ... 10.
    MakeImage(20, [](int c, int) { return c < 10 ? float(c - 10) / 2.0f : float(c - 9); });
    AddSpot(1, 0, 0, 3, 19, 1);   // -5 ... -3.5
    AddSpot(2, 6, 0, 8, 19, 1);   // -2 ... -1
    AddSpot(3, 12, 0, 19, 19, 0); // unchecked
    struct Case {
        int regionMode;
        // Applies to the first two spots. The third stays unchecked, so its values 3 to 10 must
        // not enter the range of mode 1.
        bool anyChecked;
        double zoom;
        // Listed in the argument order of MeasureValueRange, maximum first. In mode 1 both checked
        // spots are wholly negative, so a maximum search that began at 0 would give 0 instead of
        // -1.
        float maximum, minimum;
    } cases[] = {
        {0, true, 100, 10.0f, -5.0f},
        {1, true, 100, -1.0f, -5.0f},  // the least negative maximum of the checked spots
        {1, false, 100, 10.0f, -5.0f}, // nothing checked: the whole picture
        {2, true, 200, -0.5f, -5.0f},  // the visible quarter: columns 0 ... 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regionMode);
        m_settings.regionMode = c.regionMode;
        m_settings.spots[0].checked = m_settings.spots[1].checked = c.anyChecked ? 1 : 0;
        // At 200 % the 20-pixel picture shows columns and rows 0 to 9, hence the maximum of -0.5
        // in mode 2.
        Zoomed(c.zoom);
        float maximum = 0, minimum = 0;
        ASSERT_EQ(0, m_state.MeasureValueRange(maximum, minimum));
        EXPECT_FLOAT_EQ(c.maximum, maximum);
        EXPECT_FLOAT_EQ(c.minimum, minimum);
    }
}

TEST_F(PseudoColorViewStateTest, RebuildRendersThePictureAndContours) {
    Bind(40, 160);
    MakeImage(40, [](int c, int r) { return float(c + r); });
    AddSpot(1, 0, 0, 39, 39, 1);
    m_settings.contoursShown = 1;
    m_settings.contourLevels = 4;
    ASSERT_EQ(0, m_state.RebuildImage());
    EXPECT_EQ(40, m_state.PictureSize());
    // The rebuild writes the measured range into the settings: the largest value is 39 + 39 = 78,
    // in the last corner.
    EXPECT_FLOAT_EQ(78.0f, m_settings.upperLimit);
    EXPECT_FALSE(m_state.m_contours.empty());
    // Contour ends are in picture pixels, 0 to 40, not in the 160 pixels of the client.
    for (const ContourSegment& g : m_state.m_contours) {
        EXPECT_GE(g.x1, 0);
        EXPECT_LE(g.y1, 40);
    }
    // A spot a few pixels across samples a grid under 2 x 2 cells: no contours, no division by zero.
    m_settings.regionMode = 1;
    // Just the settings entry shrinks; the image's region keeps its full rectangle.
    m_settings.spots[0] = {1, 0, 0, 1, 1, 1};
    EXPECT_EQ(0, m_state.ComputeContourSegments());
    // The segments of the rebuild above must be gone too, not left over from the larger spot.
    EXPECT_TRUE(m_state.m_contours.empty());
}

TEST_F(PseudoColorViewStateTest, FreeMarkColorsRunThroughTheTableTwiceThenRed) {
    Bind(980, 490);
    EXPECT_EQ(0x000000FFu, m_state.GetFreeMarkColor());
    m_settings.markCount = 1;
    m_settings.marks[0].color = 0x000000FF;
    // Marks and lines draw on one colour table. Its first entry, red, is now in use, so the second
    // is handed out.
    EXPECT_EQ(0x00336600u, m_state.GetFreeMarkColor());
    // Twenty marks use the table once and nineteen lines use all but its last entry again, so that
    // last entry is the one colour used a single time.
    m_settings.markCount = 20;
    m_settings.lineCount = 19;
    for (int i = 0; i < 20; ++i)
        m_settings.marks[std::size_t(i)].color = kMarkColorTable[std::size_t(i)];
    for (int i = 0; i < 19; ++i)
        m_settings.lines[std::size_t(i)].color = kMarkColorTable[std::size_t(i)];
    EXPECT_EQ(0x006633FFu, m_state.GetFreeMarkColor()); // the 40th
    m_settings.lineCount = 20;
    m_settings.lines[19].color = kMarkColorTable[19];
    EXPECT_EQ(0x000000FFu, m_state.GetFreeMarkColor()); // the 41st
}

TEST_F(PseudoColorViewStateTest, ZoomInClickAt2300PercentStopsAt3200AndReleasesTheTool) {
    Bind(980, 490);
    m_settings.tool = OBS_TOOL_ZOOM_IN;
    m_settings.zoomInButton = 1;
    m_settings.zoom = 2300;
    Zoomed(2300.0);
    Click(200, 200);
    EXPECT_EQ(3200, m_settings.zoom);
    EXPECT_DOUBLE_EQ(3200.0, m_state.m_zoom);
    EXPECT_EQ(OBS_TOOL_NONE, m_settings.tool);
    EXPECT_EQ(0, m_settings.zoomInButton);
    // The order matters to the comparison: 19 reports the click, then 25 with 0 goes with the
    // release of the tool. The test on zooming out below shows 19 alone when no tool is released.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}, {25, 0}}), m_host.posts);
    EXPECT_EQ(1u, m_host.published.size());
}

TEST_F(PseudoColorViewStateTest, ZoomKeepsTheClickedPixelAndCtrlShiftRightClickZoomsOut) {
    Bind(980, 490);
    Click(100, 100); // no tool: nothing
    EXPECT_EQ(100, m_settings.zoom);
    const int pixel = m_state.WindowToImage(300, Axis::Horizontal);
    // At 100 % window pixel 300 shows picture pixel 300 * 980 / 490 = 600. At 400 % the same
    // window pixel lies 150 picture pixels from the left edge, so the origin has to become about
    // 600 - 150 = 450. Whole-pixel cuts explain the tolerance of 1.
    ASSERT_EQ(0, m_state.SetZoom(pixel, pixel, 0, 400.0, 300, 300));
    EXPECT_EQ(400, m_settings.zoom);
    EXPECT_NEAR(pixel, m_state.WindowToImage(300, Axis::Horizontal), 1);

    m_settings.tool = OBS_TOOL_ZOOM_OUT;
    // The members are Shift, Ctrl and Space, in that order.
    ViewKeys both{true, true, false};
    for (int i = 0; i < 5; ++i) {
        m_state.RightDown(50, 50);
        m_state.RightUp(50, 50, both);
    }
    EXPECT_EQ(100, m_settings.zoom);
    // At 100 % the whole picture is visible, which leaves 0 as the one possible origin.
    EXPECT_EQ(0, m_settings.originX);
    EXPECT_EQ(OBS_TOOL_NONE, m_settings.tool);
    // The release is posted once, on reaching 100 %, however many of the five clicks that takes.
    EXPECT_EQ(1, std::count(m_host.posts.begin(), m_host.posts.end(), std::pair{25, 0}));
    // At 100 % the click still posts 19.
    m_host.posts.clear();
    m_state.RightDown(50, 50);
    m_state.RightUp(50, 50, both);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}}), m_host.posts);
}

TEST_F(PseudoColorViewStateTest, SmallZoomRectangleIsDropped) {
    Bind(980, 490);
    m_settings.tool = OBS_TOOL_ZOOM_IN;
    m_state.MouseMove(100, 100, {});
    m_state.LeftDown(100, 100, {});
    m_state.MouseMove(104, 140, {});
    // The drag is 4 wide and 40 high. One short side is enough to keep the rectangle empty.
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), m_state.m_dragRect);
    m_state.MouseMove(200, 150, {});
    EXPECT_EQ((PixelRect{100, 100, 200, 150}), m_state.m_dragRect);
    m_state.LeftUp(200, 150, {});
    // The rectangle is 100 by 50, and 490 / 100 = 4.9 gives 490 %. Its left edge at window pixel
    // 100 is picture pixel 200, the new origin.
    EXPECT_EQ(490, m_settings.zoom); // the wider side fills the client
    EXPECT_EQ(200, m_settings.originX);
}

TEST_F(PseudoColorViewStateTest, HitTestsOfMarksAndLines) {
    Bind(490, 490);
    // View mode 1 is the cross-section mode, where marks and lines react to the mouse.
    m_settings.viewMode = 1;
    m_settings.markCount = 1;
    m_settings.marks[0] = {100, 100, 200, 200, 0xFF, 0};
    m_settings.lineCount = 3;
    m_settings.lines[0] = {200, 100, 0, 0, 300, 150, 0, 0, 0xFF, 0}; // falling to the right
    m_settings.lines[1] = {400, 300, 0, 0, 400, 400, 0, 0, 0xFF, 0}; // vertical
    m_settings.lines[2] = {100, 400, 0, 0, 200, 350, 0, 0, 0xFF, 0}; // rising to the right
    struct Case {
        // Expected results, with -1 for a miss. Part 0 is the first end, 1 the second end and 2
        // the body; direction 0 is vertical, 2 falls to the right and 3 rises to the right.
        int x, y, mark, line, part, direction;
    } cases[] = {
        {95, 95, 0, -1, -1, -1},    {104, 104, 0, -1, -1, -1}, {105, 100, -1, -1, -1, -1},
        {203, 98, -1, 0, 0, 2},     {297, 153, -1, 0, 1, 2},   {250, 129, -1, 0, 2, 2},
        {250, 119, -1, -1, -1, -1}, {404, 350, -1, 1, 2, 0},   {406, 350, -1, -1, -1, -1},
        {150, 375, -1, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.mark, m_state.HitTestPointMark(c.x, c.y));
        // Reset for each case, because a miss is expected to end with -1 in both.
        int part = -1, direction = -1;
        EXPECT_EQ(c.line, m_state.HitTestTwoPointLine(c.x, c.y, &part, &direction));
        EXPECT_EQ(c.part, part);
        EXPECT_EQ(c.direction, direction);
    }
    m_settings.viewMode = 0; // only in cross-section mode
    EXPECT_EQ(-1, m_state.HitTestPointMark(100, 100));
}

TEST_F(PseudoColorViewStateTest, CursorsFollowToolsKeysAndItems) {
    Bind(490, 490);
    m_state.MouseMove(50, 50, {});
    const ViewKeys none{}, shift{true, false, false}, both{true, true, false}, space{false, false, true};
    EXPECT_EQ(CURSOR_ARROW, m_state.CurrentCursor(none));
    // Shift and Ctrl together show the zoom cursor even though no tool is chosen and the zoom is
    // 100 %.
    EXPECT_EQ(CURSOR_TWO_BUTTON_ZOOM, m_state.CurrentCursor(both));
    EXPECT_EQ(CURSOR_ARROW, m_state.CurrentCursor(space)); // Space pans only when zoomed
    Zoomed(200.0);
    EXPECT_EQ(CURSOR_PAN, m_state.CurrentCursor(space));
    m_settings.viewMode = 1;
    EXPECT_EQ(CURSOR_ADD, m_state.CurrentCursor(shift));
    m_settings.tool = OBS_TOOL_ADD_LINE;
    m_settings.viewMode = 0;
    EXPECT_EQ(CURSOR_ARROW, m_state.CurrentCursor(none)); // add tools count in cross-section mode only
    m_state.HideCursorTip();
    // Hiding the tip overrides the arrow that the same keys and tool gave just before.
    EXPECT_EQ(CURSOR_NONE, m_state.CurrentCursor(none));
}

TEST_F(PseudoColorViewStateTest, AddMarksAndLinesWithTheTools) {
    Bind(490, 490);
    m_settings.viewMode = 1;
    m_settings.tool = OBS_TOOL_ADD_MARK;
    Click(101, 101);
    ASSERT_EQ(1, m_settings.markCount);
    EXPECT_EQ(100, m_settings.marks[0].imageX); // the pixel left of and above the pointer
    EXPECT_EQ(0x000000FFu, m_settings.marks[0].color);
    // The mark sits at 100 and the click is 3 pixels away, inside its reach.
    Click(103, 103); // on the mark: neither added nor selected
    EXPECT_EQ(1, m_settings.markCount);
    EXPECT_EQ(0, m_settings.marks[0].selected);

    m_settings.tool = OBS_TOOL_ADD_LINE;
    Click(300, 300); // no drag: no line
    EXPECT_EQ(0, m_settings.lineCount);
    m_state.MouseMove(300, 300, {});
    m_state.LeftDown(300, 300, {});
    m_state.MouseMove(350, 320, {});
    m_state.LeftUp(350, 320, {});
    ASSERT_EQ(1, m_settings.lineCount);
    // Both ends are stored one pixel left of and above the pointer, as for marks: 300 becomes 299
    // and 350 becomes 349.
    EXPECT_EQ((std::array<int, 4>{299, 299, 349, 319}),
              (std::array<int, 4>{m_settings.lines[0].imageX1, m_settings.lines[0].imageY1,
                                  m_settings.lines[0].imageX2, m_settings.lines[0].imageY2}));
    // The mark added above holds red, so the line gets the second colour of the shared table.
    EXPECT_EQ(0x00336600u, m_settings.lines[0].color);
}

TEST_F(PseudoColorViewStateTest, TheTwentyFirstMarkWarnsOnlyWhenTheCaptionLoads) {
    Bind(490, 490);
    m_settings.viewMode = 1;
    m_settings.tool = OBS_TOOL_ADD_MARK;
    m_settings.markCount = 20;
    for (int i = 0; i < 20; ++i)
        m_settings.marks[std::size_t(i)] = {std::int16_t(i * 10), 0, 0, 0, 0xFF, 0};
    // The message text is there but the caption, 418, is not. The warning is then dropped without
    // an internal error, and the button must still count as released.
    m_host.texts = {{657, "At most %d marks."}};
    Click(300, 300);
    EXPECT_TRUE(m_host.warnings.empty());
    EXPECT_EQ(0, m_state.m_leftDown);
    m_host.texts.push_back({418, "Observation"});
    Click(300, 300);
    EXPECT_EQ((std::vector<std::string>{"657|At most 20 marks."}), m_host.warnings);
    EXPECT_EQ(20, m_settings.markCount);
    EXPECT_TRUE(m_host.errors.empty());
}

TEST_F(PseudoColorViewStateTest, SelectionDragStopsAtTheImageEdgeAndKeepsShape) {
    Bind(490, 490);
    m_settings.viewMode = 1;
    m_settings.lineCount = 2;
    m_settings.lines[0] = {400, 10, 0, 0, 450, 20, 0, 0, 0xFF, 0};
    m_settings.lines[1] = {420, 40, 0, 0, 470, 60, 0, 0, 0xFF, 0};
    m_settings.markCount = 2;
    m_settings.marks[0] = {300, 100, 0, 0, 0xFF, 0};
    m_settings.marks[1] = {310, 120, 0, 0, 0xFF, 0};
    const ViewKeys shift{true, false, false};
    // At x = 426 the line passes y = 15.2, so the click at 16 lands on its body. Without Shift it
    // replaces the selection; the Shift clicks that follow add to it.
    Click(426, 16); // body of line 0: selected alone
    Click(446, 51, shift);
    Click(301, 101, shift); // marks join the selection
    Click(311, 121, shift);
    ASSERT_EQ(1, m_settings.lines[0].selected);
    ASSERT_EQ(1, m_settings.lines[1].selected);
    ASSERT_EQ(1, m_settings.marks[0].selected);
    ASSERT_EQ(1, m_settings.marks[1].selected);
    // Drag the whole selection 100 pixels right: the right end stops at 489.
    m_state.MouseMove(426, 16, {});
    // Pressing on a line that is already selected keeps the whole selection, so all four items
    // move together.
    m_state.LeftDown(426, 16, {});
    m_state.MouseMove(526, 16, {});
    m_state.LeftUp(526, 16, {});
    // The rightmost selected point is 470 and the last picture column is 489, so the drag of 100
    // is cut to 19. The same 19 is applied to each item, which keeps their distances: 400 becomes
    // 419 and 300 becomes 319.
    EXPECT_EQ(489, m_settings.lines[1].imageX2);
    EXPECT_EQ(439, m_settings.lines[1].imageX1);
    EXPECT_EQ(419, m_settings.lines[0].imageX1);
    EXPECT_EQ(469, m_settings.lines[0].imageX2);
    EXPECT_EQ(319, m_settings.marks[0].imageX);
    EXPECT_EQ(329, m_settings.marks[1].imageX);
    EXPECT_EQ(10, m_settings.lines[0].imageY1);

    // Delete removes the selection; the rest closes up.
    m_settings.lines[1].selected = 0;
    m_settings.marks[0].selected = 0;
    EXPECT_TRUE(m_state.KeyDown(127, {}));
    EXPECT_EQ(1, m_settings.lineCount);
    EXPECT_EQ(439, m_settings.lines[0].imageX1);
    EXPECT_EQ(1, m_settings.markCount);
    EXPECT_EQ(319, m_settings.marks[0].imageX);
    EXPECT_FALSE(m_state.KeyDown(65, {}));
    // A click on nothing unselects everything.
    m_settings.marks[0].selected = 1;
    Click(5, 480);
    EXPECT_EQ(0, m_settings.marks[0].selected);
}

TEST_F(PseudoColorViewStateTest, SpotPickingInRegionModeOne) {
    Bind(20, 200);
    MakeImage(20, [](int c, int) { return float(c); });
    AddSpot(1, 0, 0, 4, 4, 1);
    AddSpot(2, 10, 0, 14, 4, 1);
    AddSpot(3, 0, 10, 4, 14, 1);
    m_settings.regionMode = 1;
    const ViewKeys shift{true, false, false}, ctrl{false, true, false};
    // Reads the check marks anew at each call, in the order the spots were added.
    const auto checked = [this] {
        std::vector<int> out;
        for (const SpotEntry& e : m_settings.spots)
            out.push_back(e.checked);
        return out;
    };
    // Ten window pixels show one picture pixel, so 121, 21 is column 12, row 2, inside the second
    // spot. A plain click leaves just that spot checked, Shift adds one and Ctrl takes a checked
    // one out.
    Click(121, 21); // spot 2
    EXPECT_EQ((std::vector<int>{0, 1, 0}), checked());
    Click(21, 121, shift);
    EXPECT_EQ((std::vector<int>{0, 1, 1}), checked());
    Click(121, 21, ctrl);
    EXPECT_EQ((std::vector<int>{0, 0, 1}), checked());
    Click(21, 121, ctrl); // the last checked entry stays
    EXPECT_EQ((std::vector<int>{0, 0, 1}), checked());
    // The tab follows the first checked entry, not the clicked one: the second click hits the spot
    // at index 2, but index 1 is still checked and is reported.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), m_host.tabs);
    m_settings.upperLimitAutomatic = 0;
    Click(181, 181); // outside every spot
    // A click outside the spots checks them all again and turns the automatic upper limit back on.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), checked());
    EXPECT_EQ(1, m_settings.upperLimitAutomatic);
    EXPECT_TRUE(m_host.errors.empty());
}

TEST_F(PseudoColorViewStateTest, TipFadesInTenStepsAfterTwoSeconds) {
    Bind(490, 490);
    m_state.MouseMove(100, 100, {});
    ASSERT_EQ(1, m_state.m_tipShown);
    m_now += 2000;
    m_state.OnTipTimer();
    // The first timer call after two seconds starts the fade but leaves the level at 100.
    EXPECT_EQ(100, m_state.m_fadeLevel);
    std::vector<int> levels;
    for (int step = 0; step < 10; ++step) {
        m_now += 100;
        m_state.OnTipTimer();
        levels.push_back(m_state.m_fadeLevel);
    }
    // Nine steps go from 90 down to 10. The tenth would reach 0; it hides the tip instead and sets
    // the level back to 100 for the next showing.
    EXPECT_EQ((std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 100}), levels);
    EXPECT_EQ(0, m_state.m_tipShown);
}

TEST_F(PseudoColorViewStateTest, SetOriginClampsToTheLargestOrigin) {
    Bind(980, 490);
    Zoomed(200.0);
    ASSERT_EQ(0, m_state.SetOrigin(900, -5));
    // At 200 % the view spans 980 / 2 = 490 picture pixels, so the largest origin is 980 - 490 =
    // 490. The negative row is raised to 0.
    EXPECT_EQ(490, m_settings.originX);
    EXPECT_EQ(0, m_settings.originY);
}

TEST(ColorGapTest, HueFollowsTheShiftDirection) {
    EXPECT_NEAR(89.9636, ColorGapHue({0.3f, 0.3f}, {0.3f, 0.31f}), 1e-3); // straight up
    // A shift to the right gives 360, not 0. The downward hue mirrors the upward one: 360 -
    // 89.9636 = 270.0364.
    EXPECT_DOUBLE_EQ(360.0, ColorGapHue({0.3f, 0.3f}, {0.31f, 0.3f}));    // to the right
    EXPECT_NEAR(270.036, ColorGapHue({0.3f, 0.3f}, {0.3f, 0.29f}), 1e-3);

    ColorGap xy, uv;
    uv.uvSystem = 1;
    // The value of 75 % is 255 * 0.75 = 191, or 0xBF. In the uv system the hue is turned back by
    // 30 to 330, halfway between magenta and red, so blue gets half of that: 95, or 0x5F.
    EXPECT_EQ(0x000000BFu, ColorGapColor({0.3f, 0.3f}, {0.31f, 0.3f}, xy)); // hue 0: red at value 75
    EXPECT_EQ(0x005F00BFu, ColorGapColor({0.3f, 0.3f}, {0.31f, 0.3f}, uv)); // turned to 330
    // Equal points have no direction, so the saturation drops out and the three channels share the
    // value 0xBF.
    EXPECT_EQ(0x00BFBFBFu, ColorGapColor({0.3f, 0.3f}, {0.3f, 0.3f}, xy));  // no shift: grey
}

TEST(ColorGapTest, ArrowsScaleByTheLargestShift) {
    ColorGap gap;
    gap.ratio = 10.0;
    gap.limit = 0.0001;
    gap.rangeWidth = 200;
    gap.rangeHeight = 100;
    // The centre is cut to whole pixels: (40 + 61) / 2 = 50 and (50 + 71) / 2 = 60.
    gap.spotRect = {40, 50, 61, 71};
    // The coordinates are sums of powers of two, which floats hold exactly, so the pixel results
    // can be compared without a tolerance.
    gap.ComputeArrow({0.375f, 0.25f}, {0.25f, 0.25f}, 0.125);
    EXPECT_EQ(50, gap.centerX);
    EXPECT_EQ(60, gap.centerY);
    EXPECT_EQ(70, gap.endX); // 10 % of 200 pixels to the right
    EXPECT_EQ(60, gap.endY);
    EXPECT_DOUBLE_EQ(20.0, gap.length);
    gap.ComputeArrow({0.25f, 0.3125f}, {0.25f, 0.25f}, 0.125);
    EXPECT_EQ(50, gap.endX);
    // Half of 20 is 10 pixels, so the vertical shift is scaled by the same 200 as the horizontal
    // one; the height of 100 would give 5.
    EXPECT_EQ(50, gap.endY); // half the largest shift, up on the screen
    // A largest shift of 0 must not be divided by. The arrow then ends at its centre.
    gap.ComputeArrow({0.25f, 0.25f}, {0.25f, 0.25f}, 0.0);
    EXPECT_EQ(gap.centerX, gap.endX);
    EXPECT_DOUBLE_EQ(0.0, gap.length);
    gap.limit = 0.5; // not above the limit: no length, so no circle
    gap.ComputeArrow({0.375f, 0.25f}, {0.25f, 0.25f}, 0.125);
    // The end point is still computed, so a zero length, not the end point, marks a shift below
    // the limit.
    EXPECT_EQ(70, gap.endX);
    EXPECT_DOUBLE_EQ(0.0, gap.length);
}

TEST(ColorGapTest, SpotsWithoutAUsableReferenceOrValueHaveNoArrow) {
    const struct {
        // The spot's own chromaticity comes first and the reference second. A zero, a negative or
        // a sentinel value in a single coordinate is enough to refuse the pair.
        ChromaticityPoint a, b;
        bool usable;
    } cases[] = {
        {{0.31f, 0.32f}, {0.3f, 0.3f}, true},
        {{0.31f, 0.32f}, {-1.0f, -1.0f}, false}, // no chromaticity plane at the range centre
        {{0.31f, 0.32f}, {0.0f, 0.3f}, false},
        {{0.0f, 0.32f}, {0.3f, 0.3f}, false},
        {{0.31f, 0.0f}, {0.3f, 0.3f}, false},
        {{OverRangeValue, 0.32f}, {0.3f, 0.3f}, false},
        {{0.31f, 0.32f}, {0.3f, ErrorValue}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.usable, ColorShiftPointsUsable(c.a, c.b)) << c.a.x << "," << c.a.y << " / " << c.b.x;
}

TEST(ContourPensTest, LevelsPastTheListTakeItsLastEntry) {
    // The index is the level plus 1, held to the last entry. Entry 0 is thus passed over unless it
    // is the sole one, as in the last case.
    EXPECT_EQ(1, ContourPenIndex(0, 10));
    EXPECT_EQ(9, ContourPenIndex(8, 10));
    EXPECT_EQ(9, ContourPenIndex(9, 10)); // ten accumulated levels of a ten-entry list
    EXPECT_EQ(0, ContourPenIndex(3, 1));
}

TEST(SpotLabelTest, NumberFormatsAndLabelPositions) {
    // The unknown format 9 falls back to the plain number.
    const std::pair<int, std::string> formats[] = {{0, "7"},   {1, "[7]"},   {2, "<7>"},
                                                   {3, "-7-"}, {4, "\"7\""}, {9, "7"}};
    for (const auto& [format, text] : formats)
        EXPECT_EQ(text, FormatSpotNumber(format, 7));
    int x = 0, y = 0;
    SpotFrameLabelPosition(10, 20, 100, 80, 490, x, y);
    // The label stands 7 pixels right of the frame, level with its top: 100 + 7 = 107.
    EXPECT_EQ((std::pair{107, 20}), (std::pair{x, y}));
    SpotFrameLabelPosition(10, 20, 488, 80, 490, x, y);
    // A frame ending at 488 leaves no room before 490, so the label goes above it, at 10 + 5 and
    // 20 - 15. With the top at 0 that would be outside as well, so it goes below, at 80 + 7 = 87.
    EXPECT_EQ((std::pair{15, 5}), (std::pair{x, y}));
    SpotFrameLabelPosition(10, 0, 488, 80, 490, x, y);
    EXPECT_EQ((std::pair{15, 87}), (std::pair{x, y}));
    LayoutSpotLabelPosition(10, 20, 50, 60, 490, 100, 0, 200, x, y);
    EXPECT_EQ((std::pair{45, 5}), (std::pair{x, y}));
    LayoutSpotLabelPosition(10, 5, 50, 60, 490, 100, 0, 200, x, y);
    EXPECT_EQ((std::pair{55, 60}), (std::pair{x, y}));
    LayoutSpotLabelPosition(400, 5, 480, 60, 490, 100, 10, 200, x, y);
    // With the right side at 480 the label moves to the left of the frame, 400 - 15 = 385.
    // Changing the top from 5 to 50 then moves y alone, from 55 to 45.
    EXPECT_EQ((std::pair{385, 55}), (std::pair{x, y}));
    LayoutSpotLabelPosition(400, 50, 480, 60, 490, 100, 10, 200, x, y);
    EXPECT_EQ((std::pair{385, 45}), (std::pair{x, y}));
}

} // namespace
} // namespace zy
