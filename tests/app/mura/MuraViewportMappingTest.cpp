#include "app/mura/MuraViewportMapping.h"

#include <gtest/gtest.h>

namespace {

using zy::MuraTrimRect;

TEST(MuraViewportMapping, SquarePictureInAWideTrimIsCentredAndAsHighAsTheTrim) {
    const MuraTrimRect trim{100, 200, 900, 600}; // twice as wide as high
    const MuraTrimRect v = zy::MapViewportIntoTrim({0, 0, 400, 400}, 400, 400, trim);
    EXPECT_EQ(v.top, 200);
    EXPECT_EQ(v.bottom, 600);
    EXPECT_EQ(v.right - v.left, 400);
    EXPECT_EQ(v.left - trim.left, trim.right - v.right);
}

TEST(MuraViewportMapping, ZoomedPartStaysInsideTheTrimForPicturesOfTheTrimsShape) {
    const MuraTrimRect trim{200, 200, 698, 598};
    // a picture at the trim's size: its visible quarter maps onto the trim's matching quarter
    const MuraTrimRect v = zy::MapViewportIntoTrim({0, 0, 249.5, 199.5}, 499, 399, trim);
    EXPECT_NEAR(v.left, 200, 1);
    EXPECT_NEAR(v.top, 200, 1);
    EXPECT_NEAR(v.right, 449, 1);
    EXPECT_NEAR(v.bottom, 399, 1);
    // the visible square of a wide picture reaches past the picture; the viewport does not
    const MuraTrimRect whole = zy::MapViewportIntoTrim({0, 0, 499, 499}, 499, 399, trim);
    EXPECT_GE(whole.top, trim.top);
    EXPECT_LE(whole.bottom, trim.bottom);
    EXPECT_EQ(whole.left, trim.left);
    EXPECT_EQ(whole.right, trim.right);
}

} // namespace
