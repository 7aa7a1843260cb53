#include "app/spot/NewLayoutPreview.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

enum { kLeft, kRight, kTop, kBottom };

const std::array<EditPoint, 4> kSizes{{{40, 12}, {40, 12}, {30, 12}, {30, 12}}};

TEST(NewLayoutPreview, OneRowHasNoBottomArrowLabelOrBlockFrame) {
    const PixelRect area{0, 0, 600, 600};
    const NewLayoutPreview p = NewLayoutPreview::Compute(area, {100, 100, 150, 150}, {450, 100, 500, 150},
                                                         {100, 100, 500, 150}, 1, 4, false, kSizes);
    EXPECT_FALSE(p.blockFrame);
    EXPECT_FALSE(p.lines[kBottom].shown);
    EXPECT_FALSE(p.labels[kBottom].shown);
    EXPECT_TRUE(p.lines[kRight].shown);
    EXPECT_TRUE(p.lines[kLeft].shown);

    const NewLayoutPreview column = NewLayoutPreview::Compute(
        area, {100, 100, 150, 150}, {100, 450, 150, 500}, {100, 100, 150, 500}, 4, 1, false, kSizes);
    EXPECT_FALSE(column.lines[kRight].shown);
    EXPECT_FALSE(column.labels[kRight].shown);
    EXPECT_TRUE(column.lines[kBottom].shown);
}

TEST(NewLayoutPreview, MarginsOfTwentyPixelsOrLessShowNoArrow) {
    // Area deflated by 3 and spots inflated by 2: a gap g between them gives a line of g - 5.
    const PixelRect area{0, 0, 600, 600};
    const NewLayoutPreview p = NewLayoutPreview::Compute(area, {25, 26, 75, 75}, {450, 450, 500, 500},
                                                         {25, 26, 500, 500}, 3, 3, false, kSizes);
    EXPECT_FALSE(p.lines[kLeft].shown); // 20 pixels
    EXPECT_TRUE(p.lines[kTop].shown);   // 21 pixels
    EXPECT_EQ(p.lines[kTop].to.y - p.lines[kTop].from.y, 21);
    EXPECT_TRUE(p.blockFrame);
}

TEST(NewLayoutPreview, LabelsOverlappingTheBlockAreLeftOut) {
    const PixelRect area{0, 0, 600, 600};
    const PixelRect block{30, 10, 560, 560};
    const NewLayoutPreview p =
        NewLayoutPreview::Compute(area, {30, 10, 80, 60}, {510, 510, 560, 560}, block, 3, 3, true, kSizes);
    // The top caption hangs from the area's top right of the top line: its lower corner is in the block.
    EXPECT_FALSE(p.labels[kTop].shown);
    const NewLayoutPreview wide = NewLayoutPreview::Compute(area, {200, 200, 250, 250}, {350, 350, 400, 400},
                                                            {200, 200, 400, 400}, 3, 3, true, kSizes);
    EXPECT_TRUE(wide.labels[kTop].shown);
    EXPECT_TRUE(wide.labels[kLeft].shown);
}

// The right and bottom captions end 3 and 6 pixels short of their lines whatever the left and top
// captions measure ("Right" is wider than "Left"): none is cut at the view's edge or crosses its arrow.
TEST(NewLayoutPreview, RightAndBottomCaptionsArePlacedByTheirOwnSizes) {
    const PixelRect area{0, 0, 600, 600};
    const std::array<EditPoint, 4> sizes{{{30, 12}, {44, 14}, {25, 12}, {52, 13}}};
    const NewLayoutPreview p = NewLayoutPreview::Compute(area, {100, 100, 150, 150}, {400, 400, 450, 450},
                                                         {100, 100, 450, 450}, 3, 3, false, sizes);
    const NewLayoutPreview::Label& right = p.labels[kRight];
    EXPECT_EQ(right.bounds.right, p.lines[kRight].to.x - 3);
    EXPECT_EQ(right.bounds.bottom, p.lines[kRight].from.y - 6);
    EXPECT_LE(right.bounds.right, area.right);
    const NewLayoutPreview::Label& bottom = p.labels[kBottom];
    EXPECT_EQ(bottom.bounds.right, p.lines[kBottom].from.x - 6);
    EXPECT_EQ(bottom.bounds.bottom, p.lines[kBottom].to.y);
}

} // namespace
} // namespace zy
