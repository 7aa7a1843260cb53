/*
 * Checks the calculations behind the finder's views without a window: the picture joined from four
 * corner blocks, the brightness profile along a line, and the scrolling of a panel. Frames are
 * synthetic, with values that reveal which row or column a result was read from. The scroller
 * works on a fake surface that stores its bars and adds up the moves of its contents, so position,
 * bar and contents can be compared after a step. Most expected numbers follow from the frame width
 * of 490, the view of 600 and the bar of 16.
 */
#include "app/measure/CrossSectionProfile.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FineTuningPicture.h"
#include "app/measure/PanelScroller.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A sample of 7969 comes out as grey 255, while 7968 gives 254, as the end of the first test
// shows. Marks of this value can therefore be counted by looking for 255.
constexpr int kWhite = 7969;

// Reads the first of the three bytes of a pixel. In a picture of side 40, row 19 and column 19 lie
// at (19 * 40 + 19) * 3 = 2337.
std::uint8_t Grey(const std::vector<std::uint8_t>& rgb, int side, int row, int column) {
    return rgb[(static_cast<std::size_t>(row) * side + column) * 3];
}

} // namespace

TEST(FineTuningPicture, FourCornerBlocksOfTheSourceRectangle) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples, 0);
    auto mark = [&](int row, int column) { frame[row * 490 + column] = kWhite; };
    // Inside the blocks: the corners of each block.
    mark(100, 100), mark(119, 119), mark(100, 281), mark(100, 300), mark(230, 100), mark(249, 300);
    // Outside: row 120, column 280, row 250.
    mark(120, 100), mark(100, 280), mark(250, 100);
    std::vector<std::uint16_t> copy(zy::kFinderSamples);
    zy::FineTuningPicture picture(copy.data());
    picture.SetFinderFrame(frame.data());
    picture.SetBand(20);
    // The right edge counts as part of the rectangle and the bottom edge does not. With a band of
    // 20 the blocks take columns 100 to 119 and 281 to 300, and rows 100 to 119 and 230 to 249.
    // Put together they give a side of 40, where column 281 becomes column 20 and row 230 becomes
    // row 20.
    picture.SetSourceRect({100, 100, 300, 250});
    int side = 0;
    const auto rgb = picture.Build(&side);
    ASSERT_EQ(40, side);
    int white = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            white += Grey(rgb, side, r, c) == 255;
    // Nine samples were marked and three of them lie just outside the blocks. The total catches a
    // block that is one row or column too large, which the single checks below would not show.
    EXPECT_EQ(6, white);
    EXPECT_EQ(255, Grey(rgb, side, 0, 0));
    EXPECT_EQ(255, Grey(rgb, side, 19, 19));
    EXPECT_EQ(255, Grey(rgb, side, 0, 20));
    EXPECT_EQ(255, Grey(rgb, side, 0, 39));
    EXPECT_EQ(255, Grey(rgb, side, 20, 0));
    EXPECT_EQ(255, Grey(rgb, side, 39, 39));

    frame[100 * 490 + 101] = 7968;
    picture.SetFinderFrame(frame.data());
    EXPECT_EQ(254, Grey(picture.Build(&side), side, 0, 1));
}

TEST(FineTuningPicture, BandZeroAndSmallRectanglesAndTheViewSquare) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples, kWhite);
    int side = -1;
    // side starts at -1, so the 0 afterwards shows that it is written even when the picture is
    // empty.
    EXPECT_TRUE(zy::FineTuningPicture::BuildCorners(frame.data(), {10, 10, 100, 100}, 0, &side).empty());
    EXPECT_EQ(0, side);
    // A source narrower than 2c fills fewer columns; the rest stays black.
    const auto rgb = zy::FineTuningPicture::BuildCorners(frame.data(), {10, 10, 19, 100}, 10, &side);
    // Columns 10 to 19 give ten samples, which fill picture columns 0 to 9. Column 10 would belong
    // to the right-hand block and stays black.
    EXPECT_EQ(255, Grey(rgb, side, 0, 9));
    EXPECT_EQ(0, Grey(rgb, side, 0, 10));

    EXPECT_EQ(186, zy::FineTuningPicture::InitialSide(300, 200));
    // The square takes the shorter side and is centred along the longer one: (300 - 200) / 2 = 50
    // from the left, and (200 - 150) / 2 = 25 from the top in the next case.
    EXPECT_EQ((PixelRect{50, 0, 200, 200}), zy::FineTuningPicture::SquareIn(300, 200));
    EXPECT_EQ((PixelRect{0, 25, 150, 150}), zy::FineTuningPicture::SquareIn(150, 200));
    // Six cells of 186 / 6 = 31 pixels need seven lines, the last one at the side itself.
    EXPECT_EQ((std::vector<int>{0, 31, 62, 93, 124, 155, 186}), zy::FineTuningPicture::GridLines(186));
    const auto labels = zy::FineTuningPicture::Labels(200, 200);
    EXPECT_EQ(928, labels[0].id);
    EXPECT_EQ(70, labels[0].x);
    EXPECT_EQ(124, labels[3].x);
    EXPECT_EQ(118, labels[3].y);
}

TEST(CrossSectionProfile, SamplesAlongTheLineWithoutItsEnd) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples);
    // Each sample carries its row in the hundreds and its column in the last two digits. Row 489
    // reaches 48999, which fits 16 bits only when unsigned, so samples are read as unsigned before
    // being divided by 100.
    for (int y = 0; y < 490; ++y)
        for (int x = 0; x < 490; ++x)
            frame[y * 490 + x] = static_cast<std::uint16_t>(y * 100 + x % 100);
    std::vector<std::uint16_t> copy(zy::kFinderSamples);
    zy::CrossSectionProfile profile(copy.data());
    profile.SetFinderFrame(frame.data());

    // The line runs 10 columns across and 5 rows down, so it yields one sample per column and
    // moves down a row after every second one. The end point in row 25 is left out.
    ASSERT_EQ(10, profile.Sample(0, 10, 20, 20, 25));
    std::vector<int> rows;
    for (auto v : profile.Samples())
        rows.push_back(static_cast<std::uint16_t>(v) / 100);
    EXPECT_EQ((std::vector<int>{20, 20, 21, 21, 22, 22, 23, 23, 24, 24}), rows);

    // A line drawn upwards keeps its direction: the samples begin in row 100 and stop at row 51,
    // one short of the end.
    ASSERT_EQ(50, profile.Sample(0, 100, 100, 100, 50));
    const auto up = profile.Samples();
    EXPECT_EQ(100, static_cast<std::uint16_t>(up.front()) / 100);
    EXPECT_EQ(51, static_cast<std::uint16_t>(up.back()) / 100);
    // Diagonal lines are y-major.
    EXPECT_EQ(5, profile.Sample(0, 0, 0, 5, 5));

    // A line without length also returns 0, but it empties the profile. The refused lines below
    // return 0 and keep the three earlier samples, so the result alone does not tell the two cases
    // apart.
    EXPECT_EQ(0, profile.Sample(0, 30, 30, 30, 30));
    EXPECT_TRUE(profile.Samples().empty());
    // A line leaving the frame is refused and keeps the profile.
    ASSERT_EQ(3, profile.Sample(0, 0, 0, 3, 0));
    EXPECT_EQ(0, profile.Sample(0, 480, 10, 495, 10));
    EXPECT_EQ(0, profile.Sample(0, 0, 0, 0, -5));
    EXPECT_EQ(3u, profile.Samples().size());
}

TEST(CrossSectionProfile, LevelsPlotPointsSaturationAndGrid) {
    EXPECT_EQ(255, zy::CrossSectionProfile::Level(16383));
    // A sample of 0 is raised to level 1, the same level that 64 gets, so the curve has no level
    // below 1 here.
    EXPECT_EQ(1, zy::CrossSectionProfile::Level(0));
    EXPECT_EQ(1, zy::CrossSectionProfile::Level(64));
    EXPECT_EQ(252, zy::CrossSectionProfile::SaturationLevel(200));
    EXPECT_EQ(255, zy::CrossSectionProfile::SaturationLevel(0));
    // Level 0 lies two pixels above the bottom of the plot.
    EXPECT_EQ(256 - 1 - 2, zy::CrossSectionProfile::LevelY(1, 256));
    // Two samples on 200 pixels lie 100 apart, starting at 0, so the last one does not reach the
    // right edge. With a height of 256 a level is one pixel: level 1 lies at 253, and level 255 is
    // 254 higher, at -1, just above the plot.
    const auto points = zy::CrossSectionProfile::PlotPoints({0, 16383}, 200, 256);
    ASSERT_EQ(2u, points.size());
    EXPECT_EQ((zy::CrossSectionProfile::Point{0, 253}), points[0]);
    EXPECT_EQ((zy::CrossSectionProfile::Point{100, -1}), points[1]);

    // With 196 samples on 200 pixels the lines are 50 pixels apart, which is 49 samples, and none
    // is drawn at 200. Without samples the line at 0 remains.
    EXPECT_EQ((std::vector<int>{0, 50, 100, 150}), zy::CrossSectionProfile::GridX(196, 200));
    EXPECT_EQ((std::vector<int>{0}), zy::CrossSectionProfile::GridX(0, 200));
    const auto ys = zy::CrossSectionProfile::GridY(100);
    EXPECT_EQ(0, ys.front());
    EXPECT_EQ(115, ys.back()); // the first line beyond the plot is still drawn
    EXPECT_EQ(8u, ys.size());
}

namespace {

// A window of a given view size whose bars and contents moves are recorded.
struct FakeSurface : zy::PanelScroller::ScrollSurface {
    int width = 600, height = 600, lines = 3, track = 0;
    // The bool that names a bar is used as the index: 0 is the horizontal bar and 1 the vertical
    // one.
    int barPos[2] = {0, 0};
    int maximum[2] = {0, 0}, page[2] = {0, 0};
    int scrolledX = 0, scrolledY = 0;
    int bar = 0; // the room a shown bar takes
    void GetViewSize(int* w, int* h) const override { *w = width, *h = height; }
    int BarThickness(bool) const override { return bar; }
    int GetBarPosition(bool v) const override { return barPos[v]; }
    int GetTrackPosition(bool) const override { return track; }
    void SetBar(bool v, int m, int p, int pos) override { maximum[v] = m, page[v] = p, barPos[v] = pos; }
    void SetBarPosition(bool v, int pos) override { barPos[v] = pos; }
    // Moves are added up, so after a correct series the total is the negative of the scroll
    // position.
    void ScrollContents(int dx, int dy) override { scrolledX += dx, scrolledY += dy; }
    int WheelLines() const override { return lines; }
};

} // namespace

TEST(PanelScroller, RangeStepsAndResizes) {
    FakeSurface surface;
    zy::PanelScroller scroller(&surface);
    scroller.SetContentSize(500, 800);
    scroller.UpdateScrollRange();
    // The maximum is the last content row, 800 - 1. With a page of 600 the furthest position is
    // 800 - 600 = 200. The width of 500 fits, so the horizontal maximum stays 0.
    EXPECT_EQ(799, surface.maximum[1]);
    EXPECT_EQ(600, surface.page[1]);
    EXPECT_EQ(0, surface.maximum[0]);

    const struct {
        int request, track, position;
    } steps[] = {
        {zy::PanelScroller::kLineDown, 0, 60},  {zy::PanelScroller::kPageDown, 0, 200},
        {zy::PanelScroller::kLineUp, 0, 140},   {zy::PanelScroller::kThumbTrack, 190, 190},
        {zy::PanelScroller::kLineDown, 0, 200}, {7, 0, 200},
        {zy::PanelScroller::kPageUp, 0, 0},     {zy::PanelScroller::kThumbPosition, 100, 100},
    };
    // The steps share one scroller, so each begins where the last one ended. A line is 60: 0 goes
    // to 60, a page down stops at the limit of 200, and a line up gives 140. From 190 a line down
    // would reach 250 and is held at 200. The unknown request 7 changes nothing.
    for (const auto& s : steps) {
        surface.track = s.track;
        scroller.OnVScroll(s.request);
        EXPECT_EQ(s.position, scroller.VerticalPosition()) << s.request;
        EXPECT_EQ(-s.position, surface.scrolledY);
        EXPECT_EQ(s.position, surface.barPos[1]);
    }
    // Horizontal requests with content that fits do not move.
    scroller.OnHScroll(zy::PanelScroller::kLineDown);
    EXPECT_EQ(0, scroller.HorizontalPosition());
    EXPECT_EQ(0, surface.scrolledX);

    // 600 -> 300 at position 100 rescales to 50.
    surface.height = 300;
    scroller.UpdateScrollRange();
    EXPECT_EQ(50, scroller.VerticalPosition());
    // The contents follow the rescaled position: the total was -100, and moving back by 50 leaves
    // -50.
    EXPECT_EQ(-50, surface.scrolledY);
    // Growing to the content scrolls back by the old position.
    surface.height = 800;
    scroller.UpdateScrollRange();
    EXPECT_EQ(0, scroller.VerticalPosition());
    EXPECT_EQ(0, scroller.VerticalPage());
    EXPECT_EQ(0, surface.scrolledY);
    // A page of 0 means that there is no bar, and the wheel is then reported as not handled.
    EXPECT_FALSE(scroller.OnMouseWheel(-120));
}

TEST(PanelScroller, WheelLines) {
    const struct {
        int lines, delta, position;
    } cases[] = {{3, -120, 60}, {3, -240, 120}, {1, -120, 60}, {-1, -120, 200}, {3, 120, 0}};
    // One notch of 120 moves 60 for a setting of 3 lines as well as 1, and two notches move 120. A
    // setting of -1 scrolls by a page, held at 200. Turning up at the top moves nothing but still
    // counts as handled, because there is a bar.
    for (const auto& c : cases) {
        FakeSurface surface;
        surface.lines = c.lines;
        zy::PanelScroller scroller(&surface);
        scroller.SetContentSize(500, 800);
        scroller.UpdateScrollRange();
        EXPECT_TRUE(scroller.OnMouseWheel(c.delta));
        EXPECT_EQ(c.position, scroller.VerticalPosition()) << c.lines << " " << c.delta;
    }
}

TEST(PanelScroller, ScrollsTheLeastDistanceThatShowsARectangle) {
    // content 1000 x 900 in a view of 600 x 600, of which 584 x 584 show beside the two bars
    const struct {
        // Rectangles are given relative to the view, not to the content: left -40 at position 300
        // means content column 260. To show a right edge at 760 in 584 columns the position must
        // be 760 - 584 = 176. The limits are 1000 - 584 = 416 and 900 - 584 = 316, which the last
        // two cases reach.
        int startX, startY;
        int left, top, right, bottom;
        int x, y;
        bool moved;
    } cases[] = {
        {0, 0, 10, 10, 100, 100, 0, 0, false},        // in view
        {0, 0, 700, 620, 760, 650, 176, 66, true},    // below and right: its far edges at the view's
        {300, 250, -40, -30, 20, 10, 260, 220, true}, // above and left: its near edges
        {0, 0, 100, 700, 200, 1400, 0, 316, true},    // taller than the view: its top, at the end
        {0, 0, 990, 0, 1200, 20, 416, 0, true},       // past the content: as far as it goes
    };
    for (const auto& c : cases) {
        FakeSurface surface;
        surface.bar = 16;
        zy::PanelScroller scroller(&surface);
        scroller.SetContentSize(1000, 900);
        scroller.UpdateScrollRange();
        surface.track = c.startX;
        scroller.OnHScroll(zy::PanelScroller::kThumbTrack);
        surface.track = c.startY;
        scroller.OnVScroll(zy::PanelScroller::kThumbTrack);
        // The thumb requests that set the start have moved the contents too. Clearing the totals
        // leaves only the moves of ScrollIntoView to be compared.
        surface.scrolledX = surface.scrolledY = 0;
        EXPECT_EQ(c.moved, scroller.ScrollIntoView(c.left, c.top, c.right, c.bottom))
            << c.left << "," << c.top;
        EXPECT_EQ(c.x, scroller.HorizontalPosition()) << c.left << "," << c.top;
        EXPECT_EQ(c.y, scroller.VerticalPosition()) << c.left << "," << c.top;
        EXPECT_EQ(c.startX - c.x, surface.scrolledX);
        EXPECT_EQ(c.startY - c.y, surface.scrolledY);
    }
}

TEST(PanelScroller, TheBarsTakeTheirRoomAndTheContentFillsTheRest) {
    const struct {
        // The least size is stretched to the room that is left, and a page of 0 stands for no bar.
        // A least height of 900 needs the side bar, which leaves 584 columns: a least width of 580
        // grows to 584, while 590 no longer fits and needs the second bar.
        int leastWidth, leastHeight;
        int contentWidth, contentHeight, pageWidth, pageHeight;
    } cases[] = {
        {500, 500, 600, 600, 0, 0},     // fits: the whole view, no bar
        {800, 500, 800, 584, 600, 0},   // too wide: the bar below takes 16 from the height
        {800, 590, 800, 590, 584, 584}, // ... which then needs its own bar too
        {590, 900, 590, 900, 584, 584}, // too tall: the side bar, and then too wide as well
        {580, 900, 584, 900, 0, 600},   // too tall only: the content as wide as the rest
    };
    for (const auto& c : cases) {
        FakeSurface surface;
        surface.bar = 16;
        zy::PanelScroller scroller(&surface);
        scroller.FitContent(c.leastWidth, c.leastHeight);
        EXPECT_EQ(c.contentWidth, scroller.ContentWidth()) << c.leastWidth << "x" << c.leastHeight;
        EXPECT_EQ(c.contentHeight, scroller.ContentHeight()) << c.leastWidth << "x" << c.leastHeight;
        EXPECT_EQ(c.pageWidth, scroller.HorizontalPage()) << c.leastWidth << "x" << c.leastHeight;
        EXPECT_EQ(c.pageHeight, scroller.VerticalPage()) << c.leastWidth << "x" << c.leastHeight;
        // the far edge of the content comes into view
        scroller.ScrollIntoView(c.contentWidth - 1, c.contentHeight - 1, c.contentWidth, c.contentHeight);
        // Each bar takes room from the other direction: a vertical page above 0 means a side bar,
        // which narrows the shown width to 584.
        const int shownWidth = c.pageHeight > 0 ? 584 : 600, shownHeight = c.pageWidth > 0 ? 584 : 600;
        EXPECT_LE(c.contentWidth - scroller.HorizontalPosition(), shownWidth);
        EXPECT_LE(c.contentHeight - scroller.VerticalPosition(), shownHeight);
    }
}
