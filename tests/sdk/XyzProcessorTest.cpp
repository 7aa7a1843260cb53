/*
 * Exercises the in-place steps that turn a measured XYZ image into what a caller receives: turning
 * it, averaging blocks, masking dark pixels and packing a rectangle. X, Y and Z lie one after
 * another in a single buffer, and a step that shrinks the image leaves the planes where they start
 * and puts zeros behind the smaller image. Binning therefore decides the row length that packing
 * must be told, and its zero tail is visible to a mask run after it. Small helpers build flat
 * planes, so that a few placed values decide each result.
 */
#include "sdk/XyzProcessor.h"

#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace zy;

namespace {

constexpr float Over = OverRangeValue;
constexpr float Under = UnderRangeValue;
constexpr float Error = ErrorValue;
// Distance between planes at any binning: X starts at 0, Y at P and Z at 2 * P, even when a binned
// image fills only part of each plane.
constexpr std::size_t P = XyzPlaneValues;

std::vector<float> Planes(float x, float y, float z) {
    std::vector<float> xyz(3 * P);
    std::fill(xyz.begin(), xyz.begin() + P, x);
    std::fill(xyz.begin() + P, xyz.begin() + 2 * P, y);
    std::fill(xyz.begin() + 2 * P, xyz.end(), z);
    return xyz;
}

// N is the row length of the image being indexed; pass the binned size for a binned image, or the
// rows are counted at full width.
std::size_t At(int row, int column, int N = XyzWidth) {
    return std::size_t(row) * N + column;
}

// The plane that decides the mask defaults to 1, which is Y; 0 selects X. The binning field stays
// 0 here, whatever was done to the data before.
SdkDataCondition Mask(double percent, std::int16_t plane = 1, std::int16_t on = 1) {
    return SdkDataCondition{1, 0, on, plane, percent};
}

} // namespace

// Code 1 is a clockwise quarter turn: top left goes to top right, and top right to bottom right.
// Code 3 turns the other way, and 7, which names no turn, leaves the plane alone. Following two
// corners tells a turn from a mirror image, and the sum 1 + 2 + 3 = 6 catches a value that was
// overwritten or copied twice.
TEST(XyzProcessorReorient, EveryCodeMovesTheCornerWhereItBelongs) {
    XyzProcessor processor;
    const int N = XyzWidth;
    struct Case {
        std::int16_t code;
        std::size_t topLeftTo;
        std::size_t topRightTo;
    } cases[] = {
        {0, At(0, 0), At(0, N - 1)}, {1, At(0, N - 1), At(N - 1, N - 1)}, {2, At(N - 1, N - 1), At(N - 1, 0)},
        {3, At(N - 1, 0), At(0, 0)}, {7, At(0, 0), At(0, N - 1)},
    };
    std::vector<float> plane(P);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::fill(plane.begin(), plane.end(), 0.0f);
        plane[At(0, 0)] = 1.0f;
        plane[At(0, N - 1)] = 2.0f;
        plane[At(5, 7)] = 3.0f;
        processor.ReorientXyzData(plane.data(), c.code);
        EXPECT_EQ(1.0f, plane[c.topLeftTo]);
        EXPECT_EQ(2.0f, plane[c.topRightTo]);
        EXPECT_EQ(6.0, std::accumulate(plane.begin(), plane.end(), 0.0)) << "nothing lost or doubled";
    }
}

TEST(XyzProcessorReorient, HalfTurnReversesTheIndexes) {
    XyzProcessor processor;
    std::vector<float> plane(P);
    std::iota(plane.begin(), plane.end(), 0.0f);
    processor.ReorientXyzData(plane.data(), 2);
    // Besides the ends, this looks at 480199 and 480200, the two neighbours that change places at
    // the middle of a 980 x 980 plane.
    for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(480199), std::size_t(480200), P - 1})
        EXPECT_EQ(float(P - 1 - k), plane[k]) << k;

    std::vector<std::uint16_t> finder(std::size_t(FinderWidth) * FinderHeight);
    // The finder has more pixels than 16 bits can count, so the values start again after 65535;
    // neighbours still differ, which is enough to show a shifted pixel.
    for (std::size_t k = 0; k < finder.size(); ++k)
        finder[k] = std::uint16_t(k % 65536);
    const std::vector<std::uint16_t> original = finder;
    processor.ReorientFinderImage(finder.data(), 2);
    for (std::size_t k = 0; k < finder.size(); ++k)
        ASSERT_EQ(original[240099 - k], finder[k]) << k;
    // A quarter turn each way, then back.
    processor.ReorientFinderImage(finder.data(), 1);
    EXPECT_EQ(original[240099], finder[FinderWidth - 1]); // the old top-left is now top-right
    processor.ReorientFinderImage(finder.data(), 3);
    // Turns by 2, 1, 3 and 2 quarters add up to 8, two whole turns, so the first image must come
    // back exactly.
    processor.ReorientFinderImage(finder.data(), 2);
    EXPECT_EQ(original, finder);
}

// A block without marks gives its mean: (1 + 2 + 3 + 6) / 4 = 3, and for 5x5 (24 * 1 + 26) / 25 =
// 2. One mark is enough to replace the mean, and with several the scan order decides, not the kind
// of mark. In the 2x2 block (1,0) is met before (0,1), so swapping the two marks swaps the result.
TEST(XyzProcessorBin, BlocksAverageAndTheFirstMarkMetWins) {
    XyzProcessor processor;
    struct Case {
        const char* what;
        std::int16_t binning;
        std::vector<std::pair<std::size_t, float>> block; // values placed in the first block
        float expected;
    } cases[] = {
        {"2x2 mean", 1, {{At(0, 0), 1}, {At(1, 0), 2}, {At(0, 1), 3}, {At(1, 1), 6}}, 3.0f},
        // Column by column: (1,0) comes before (0,1).
        {"2x2 under before over", 1, {{At(1, 0), Under}, {At(0, 1), Over}}, Under},
        {"2x2 over before under", 1, {{At(0, 1), Under}, {At(1, 0), Over}}, Over},
        {"2x2 error is a mark, not a number", 1, {{At(1, 1), Error}}, Error},
        {"5x5 mark in the last column", 2, {{At(4, 4), Over}}, Over},
        {"5x5 mean", 2, {{At(4, 4), 26.0f}}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> xyz = Planes(1.0f, 1.0f, 1.0f);
        for (auto [index, value] : c.block)
            xyz[P + index] = value; // Y plane
        processor.BinXyzData(c.binning, xyz.data());
        // The smaller image is packed from the start of the plane with its own row length. For 2x2
        // that is 490 * 490 = 240100 values, so index 240099 is the last pixel and 240100 the
        // first zero.
        const int N = XyzProcessor::BinnedSize(c.binning);
        EXPECT_EQ(c.expected, xyz[P + 0]);
        EXPECT_EQ(1.0f, xyz[P + 1]);
        EXPECT_EQ(1.0f, xyz[P + std::size_t(N) * N - 1]) << "last pixel of the image";
        EXPECT_EQ(0.0f, xyz[P + std::size_t(N) * N]) << "zeros after the image";
        EXPECT_EQ(1.0f, xyz[0]) << "X plane binned too";
    }
}

TEST(XyzProcessorBin, NoBinningChangesNothing) {
    XyzProcessor processor;
    std::vector<float> xyz = Planes(1.0f, 2.0f, 3.0f);
    // A mark placed in X shows that code 0 passes marks through as well as numbers.
    xyz[5] = Error;
    const std::vector<float> before = xyz;
    processor.BinXyzData(0, xyz.data());
    EXPECT_EQ(before, xyz);
    EXPECT_EQ(980, XyzProcessor::BinnedSize(0));
    EXPECT_EQ(490, XyzProcessor::BinnedSize(1));
    EXPECT_EQ(196, XyzProcessor::BinnedSize(2));
}

TEST(XyzProcessorMask, ThresholdCases) {
    // Y plane: 10 everywhere, 20 at index 1, 30 at index 2; marks at 3..5.
    struct Case {
        const char* what;
        SdkDataCondition condition;
        std::vector<float> expectedY; // indexes 0..5
        float expectedXAt0;
    } cases[] = {
        {"off", Mask(50.0, 1, 0), {10, 20, 30, Over, Under, Error}, 1.0f},
        // min 10, max 30: threshold 20.
        {"50 percent", Mask(50.0), {Under, Under, 30, Over, Under, Error}, Under},
        {"0 percent masks the minimum only", Mask(0.0), {Under, 20, 30, Over, Under, Error}, Under},
        {"100 percent keeps only the marks of their own",
         Mask(100.0),
         {Under, Under, Under, Over, Under, Error},
         Under},
        {"decided by X, which is flat", Mask(50.0, 0), {Under, Under, Under, Over, Under, Error}, Under},
    };
    // The threshold is min + percent * (max - min) / 100, taken from the unmarked values of the
    // deciding plane; a pixel at or below it is masked in the other planes too. With 10 and 30 at
    // 50 percent it is 20, so the 20 at index 1 goes and the 30 stays. A flat X has min = max = 1,
    // which puts each unmarked pixel on the threshold. Pixels already marked in Y keep their own
    // mark there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> xyz = Planes(1.0f, 10.0f, 5.0f);
        float* Y = xyz.data() + P;
        Y[1] = 20;
        Y[2] = 30;
        Y[3] = Over;
        Y[4] = Under;
        Y[5] = Error;
        XyzProcessor::MaskByThreshold(xyz.data(), c.condition);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.expectedY[std::size_t(i)], Y[i]) << i;
        EXPECT_EQ(c.expectedXAt0, xyz[0]);
    }
}

TEST(XyzProcessorMask, MarksNeverBecomeTheMinimum) {
    // Unguarded, an error value as minimum puts the threshold near -1e38 and nothing is masked.
    for (float mark : {Over, Under, Error}) {
        SCOPED_TRACE(mark);
        std::vector<float> xyz = Planes(1.0f, 10.0f, 5.0f);
        float* Y = xyz.data() + P;
        Y[P - 1] = 30; // min 10, max 30: threshold 20
        Y[100] = mark;
        Y[P - 2] = mark; // also as the last value scanned
        XyzProcessor::MaskByThreshold(xyz.data(), Mask(50.0));
        EXPECT_EQ(Under, Y[0]);
        EXPECT_EQ(30.0f, Y[P - 1]);
        EXPECT_EQ(mark == Under ? Under : mark, Y[100]);
        // The companions of a marked decision pixel are masked, its own mark stays.
        EXPECT_EQ(Under, xyz[100]);
    }
}

// The condition says binning 0, so the mask takes in the whole plane with the zeros behind the 490
// x 490 image. Min is 0 and max 10, and at 0 percent the threshold is 0: the image's 10 stays,
// while the tail turns into under-range marks.
TEST(XyzProcessorMask, AfterBinningTheZeroTailIsTheMinimum) {
    XyzProcessor processor;
    std::vector<float> xyz = Planes(1.0f, 10.0f, 5.0f);
    processor.BinXyzData(1, xyz.data());
    XyzProcessor::MaskByThreshold(xyz.data(), Mask(0.0));
    EXPECT_EQ(10.0f, xyz[P + 0]) << "no image pixel is at the minimum 0";
    EXPECT_EQ(Under, xyz[P + 490 * 490]);
}

TEST(XyzProcessorPack, RectangleMovesToTheStart) {
    std::vector<float> xyz(3 * P);
    const int N = 490;
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                xyz[std::size_t(p) * P + At(r, c, N)] = float(p * 1000000 + r * 1000 + c);
    // The rectangle is left, top, right, bottom with both ends included: columns 10 to 12 of rows
    // 20 and 21 give 3 * 2 = 6 values, written row by row. Code 1 makes the source rows 490 long.
    // Each value spells out its plane, row and column, so 1021011 can only come from plane 1, row
    // 21, column 11.
    XyzProcessor::PackRectangle(1, tagEvalRangeRect{10, 20, 12, 21}, xyz.data());
    const std::vector<float> expected = {20010, 20011, 20012, 21010, 21011, 21012};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const float* plane = xyz.data() + std::size_t(p) * P;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expected[i] + float(p * 1000000), plane[i]) << i;
        // This place held column 6 of row 0, which is not 0, so the check shows that the rest of
        // the old image is cleared after packing.
        EXPECT_EQ(0.0f, plane[expected.size()]);
        EXPECT_EQ(0.0f, plane[P - 1]);
    }
}
