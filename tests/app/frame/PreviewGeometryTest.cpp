/*
 * Checks the arithmetic that carries ranges, points and frames between image data and a preview of
 * another size. A shared area in data pixels becomes a frame on the display, a drag moves that
 * frame, and its new position is carried back to the shared area.
 */
#include "app/frame/PreviewGeometry.h"

#include "app/core/DataFile.h"

#include <gtest/gtest.h>

using zy::PreviewGeometry;

namespace {

TEST(PreviewGeometry, RangesMapWithTheSideOfTheirPixels) {
    zy::DataRecord record;
    record.dataSettings.dataSize = 490;
    record.evaluationCondition.rangeDef.ranges = {{0, 0, 244, 244}};
    // Ranges found by the extraction are pixels of the 490 data: about half the display.
    record.evaluationCondition.rangeDef.rangeMode = 1;
    // 244 * 200 / 490 is 99.6, which rounds to 100.
    EXPECT_EQ((PixelRect{0, 0, 100, 100}), PreviewGeometry::MapRange(record, 0, 200, 200));
    // Hand-made ranges are 980-pixel coordinates: about a quarter.
    record.evaluationCondition.rangeDef.rangeMode = 0;
    EXPECT_EQ((PixelRect{0, 0, 51, 51}), PreviewGeometry::MapRange(record, 0, 200, 200));
    record.dataSettings.dataSize = 980;
    // The range is still hand-made, yet the edge is 50 here and 51 for 490 data, so the data size
    // counts in this mode too.
    EXPECT_EQ((PixelRect{0, 0, 50, 50}), PreviewGeometry::MapRange(record, 0, 200, 200));
}

TEST(PreviewGeometry, PointsRoundHalfUp) {
    EXPECT_EQ((PreviewGeometry::Point{150, 75}), PreviewGeometry::MapPoint(490, 245, 300, 300, 980));
    EXPECT_EQ((PreviewGeometry::Point{0, 0}), PreviewGeometry::MapPoint(1, 1, 300, 300, 980)); // 0.31 -> 0
    EXPECT_EQ((PreviewGeometry::Point{1, 1}), PreviewGeometry::MapPoint(2, 2, 300, 300, 980)); // 0.61 -> 1
}

TEST(PreviewGeometry, NoFrameWhileTheWholeImageIsShown) {
    EXPECT_FALSE(PreviewGeometry::FrameOf({0, 0, 490, 490}, 490, 245).has_value());
    const auto frame = PreviewGeometry::FrameOf({100, 50, 300, 250}, 490, 245);
    // This has to stop the test, because reading an empty optional below would be undefined
    // behaviour.
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ((PixelRect{50, 25, 150, 125}), *frame);
}

TEST(PreviewGeometry, FramePartlyOutsideIsDrawnInsideTheDisplay) {
    // Past the left or top the frame is cut, here from 40 x 30 to 30 x 25; past the right or
    // bottom it is moved back at its full size.
    EXPECT_EQ((PixelRect{0, 0, 30, 25}), PreviewGeometry::DrawnFrame({-10, -5, 30, 25}, 200, 200));
    EXPECT_EQ((PixelRect{150, 160, 200, 200}), PreviewGeometry::DrawnFrame({180, 190, 230, 230}, 200, 200));
}

TEST(PreviewGeometry, DragMovesTheFrameInsideAndTheSharedAreaWithIt) {
    const PixelRect frame{50, 25, 150, 125};
    EXPECT_EQ((PixelRect{60, 30, 160, 130}), PreviewGeometry::MoveFrame(frame, 10, 5, 245, 245));
    EXPECT_EQ((PixelRect{145, 0, 245, 100}), PreviewGeometry::MoveFrame(frame, 500, -100, 245, 245));
    // The display is half the data side, so the frame's corner of 60, 30 doubles to 120, 60 and
    // the area stays 200 wide.
    const PixelRect shared{100, 50, 300, 250};
    EXPECT_EQ((PixelRect{120, 60, 320, 260}),
              PreviewGeometry::SharedFromFrame(shared, PixelRect{60, 30, 160, 130}, 490, 245));
    EXPECT_TRUE(PreviewGeometry::Contains(frame, 50, 25));
    // The left and top edges belong to the frame, the right edge does not.
    EXPECT_FALSE(PreviewGeometry::Contains(frame, 150, 25));
}

TEST(PreviewGeometry, DisplayIsASquareInItsFrame) {
    EXPECT_EQ((PixelRect{20, 0, 180, 160}), PreviewGeometry::DisplayRect(200, 300));  // narrow: at x 20
    EXPECT_EQ((PixelRect{150, 0, 250, 100}), PreviewGeometry::DisplayRect(400, 100)); // wide: centred
}

} // namespace
