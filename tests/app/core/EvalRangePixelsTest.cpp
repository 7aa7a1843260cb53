/*
 * Checks how zy::RangeToImagePixels turns a range into pixels of data of a given size: ranges are
 * scaled from 980-pixel coordinates, except in mode 1, whose ranges come back as they are.
 */
#include "app/core/EvalRangePixels.h"

#include <gtest/gtest.h>

namespace {

bool Same(const tagEvalRangeRect& a, const tagEvalRangeRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST(EvalRangePixelsTest, HandMadeRangesScaleAutomaticRangesDoNot) {
    struct Case {
        const char* what;
        tagEvalRangeRect range;
        std::int16_t rangeMode;
        std::int32_t dataSize;
        tagEvalRangeRect expected;
    };
    // Right and bottom are the last pixels inside the range: at 490, 979 x 0.5 = 489.5 must give
    // 489, because 490 lies outside. Elsewhere halves round up, so 201 gives 101.
    const Case cases[] = {
        {"980 data unchanged", {10, 20, 979, 500}, 0, 980, {10, 20, 979, 500}},
        {"490 data halved, last pixel kept inside", {100, 201, 979, 979}, 0, 490, {50, 101, 489, 489}},
        {"196 data: a fifth", {0, 0, 979, 979}, 0, 196, {0, 0, 195, 195}},
        {"any other mode counts as hand-made", {100, 100, 200, 200}, 2, 490, {50, 50, 100, 100}},
        {"automatic ranges are in data pixels", {100, 100, 300, 300}, 1, 490, {100, 100, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tagEvalRangeRect got = zy::RangeToImagePixels(c.range, c.rangeMode, c.dataSize);
        EXPECT_TRUE(Same(c.expected, got))
            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}
