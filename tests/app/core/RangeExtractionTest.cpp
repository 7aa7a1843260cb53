#include "app/core/RangeExtraction.h"

#include "app/core/EvalRangeDef.h"
#include "eval_range/EvalRangeExtractor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zy;

namespace {

// Bright 60 x 100 patches on a dark plane: `columns` side by side, `rows` down.
std::vector<float> PatchPlane(int n, int columns, int rows) {
    std::vector<float> plane(std::size_t(n) * n, 1.0f);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 60; ++x)
                    plane[std::size_t(80 + r * 200 + y) * n + std::size_t(40 + c * 120 + x)] = 100.0f;
    return plane;
}

struct Extraction {
    EvalRangeExtractor* extractor = new EvalRangeExtractor();
    ~Extraction() { extractor->Release(); }
};

} // namespace

TEST(RangeExtraction, ColumnsComeFromCountXAndTheAreaIsMadeInclusive) {
    // Three patches side by side and two rows: a condition of countX 3, countY 2.
    const std::vector<float> plane = PatchPlane(490, 3, 2);
    EvalRangeDef def;
    def.countX = 3;
    def.countY = 2;
    def.extractPercent = 50.0f;
    Extraction run;
    StartRangeExtraction(*run.extractor, 0,
                         MakeRangeExtractionRequest(def, 490, PixelRect{0, 0, 490, 490}, plane.data()), 0);
    const std::vector<tagEvalRangeRect> ranges = RangesFromExtractorRects(run.extractor->GetRects());
    ASSERT_EQ(6u, ranges.size());
    EXPECT_EQ(1,
              run.extractor->GetCount()); // found in the first pass: the grid was asked the right way round
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const int r = int(i) / 3, c = int(i) % 3;
        EXPECT_EQ(40 + c * 120, ranges[i].left) << i;
        EXPECT_EQ(80 + r * 200, ranges[i].top) << i;
        // the extractor's last pixel, one less as every range taken from it
        EXPECT_EQ(40 + c * 120 + 58, ranges[i].right) << i;
        EXPECT_EQ(80 + r * 200 + 98, ranges[i].bottom) << i;
    }
}

TEST(RangeExtraction, AreaEdgesReachTheExtractorOneLessAndRectsBecomeRanges) {
    // A patch ending right at the area's exclusive edge is cut there.
    const std::vector<float> plane = PatchPlane(196, 1, 1);
    EvalRangeDef def;
    def.extractPercent = 50.0f;
    Extraction run;
    StartRangeExtraction(*run.extractor, 0,
                         MakeRangeExtractionRequest(def, 196, PixelRect{0, 0, 80, 196}, plane.data()), 0);
    ASSERT_EQ(1u, run.extractor->GetRects().size());
    EXPECT_EQ(79, run.extractor->GetRects()[0].right);

    const std::vector<tagEvalRangeRect> ranges = RangesFromExtractorRects({PixelRect{10, 20, 110, 220}});
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(10, ranges[0].left);
    EXPECT_EQ(20, ranges[0].top);
    EXPECT_EQ(109, ranges[0].right);
    EXPECT_EQ(219, ranges[0].bottom);
}
