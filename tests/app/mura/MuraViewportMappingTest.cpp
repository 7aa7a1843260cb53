#include "app/mura/MuraViewportMapping.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zy {
void PrintTo(const MuraTrimRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
} // namespace zy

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

// A picture of the trim's own 2:1 shape stands centred in its square view: the band above and below
// it is no part of the picture, so the part shown maps onto the same part of the trim.
TEST(MuraViewportMapping, WidePictureCentredInItsSquareViewMapsOntoTheSamePartOfTheTrim) {
    const MuraTrimRect trim{100, 200, 900, 600};
    struct Case {
        const char* shown;
        zy::MuraImageArea square; // in the view's 500 x 500 square; the picture spans y 125 to 375
        MuraTrimRect expected;
    };
    const Case cases[] = {
        {"the whole view", {0, 0, 500, 500}, trim},
        {"the left half at zoom 2", {0, 125, 250, 375}, {100, 200, 500, 600}},
        {"the top-left quarter", {0, 125, 250, 250}, {100, 200, 500, 400}},
        {"the bottom-right quarter", {250, 250, 500, 375}, {500, 400, 900, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(zy::MapViewportIntoTrim(c.square, 500, 250, trim), c.expected);
    }
}

TEST(MuraViewportMapping, ZoomedPartStaysInsideTheTrimForPicturesOfTheTrimsShape) {
    const MuraTrimRect trim{200, 200, 698, 598};
    // a picture at the trim's size (centred 50 pixels down its 499-pixel square): its visible
    // quarter maps onto the trim's matching quarter
    const MuraTrimRect v = zy::MapViewportIntoTrim({0, 50, 249.5, 249.5}, 499, 399, trim);
    EXPECT_NEAR(v.left, 200, 1);
    EXPECT_NEAR(v.top, 200, 1);
    EXPECT_NEAR(v.right, 449, 1);
    EXPECT_NEAR(v.bottom, 399, 1);
    // the visible square of a wide picture reaches past the picture; the viewport does not
    const MuraTrimRect whole = zy::MapViewportIntoTrim({0, 0, 499, 499}, 499, 399, trim);
    EXPECT_EQ(whole, trim);
}

} // namespace
