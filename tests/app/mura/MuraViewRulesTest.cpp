/*
 * Checks the rules that choose the leading view, the zoom buttons and the cursor from plain
 * numbers, without a window, and then the trim proposed for a whole data file. That last step may
 * first run a range search, passed in as a callback, before the stored range is scaled.
 */
#include "app/mura/MuraViewRules.h"
#include "app/core/DataFile.h"
#include "app/mura/MuraDataTrim.h"

#include <gtest/gtest.h>

namespace {

using zy::MuraCursor;

TEST(MuraViewRules, ResultViewsFollowTheClickedResultViewElseTheLEdgeView) {
    // Pairs of a view kind and the expected index. Kinds 6, 4 and 5 have indexes of their own; 0,
    // 3 and 7 fall back to 1, which is also the index of kind 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {6, 2}, {4, 3}, {5, 4}, {7, 1}, {3, 1}};
    for (auto [kind, index] : cases)
        EXPECT_EQ(zy::MuraLeadingViewIndex(kind), index) << "kind " << kind;
}

TEST(MuraViewRules, ZoomButtonsAndToolFollowPictureAndZoom) {
    struct Case {
        bool picture;
        float zoom;
        int tool;
        bool zoomIn, others, keeps;
    };
    // The zoom-in button depends on the picture and the upper limit, the other buttons on the zoom
    // alone: without a picture at zoom 4 they stay enabled while zoom in does not.
    for (const Case& c : {
             Case{false, 1.0f, 0, false, false, false},
             Case{true, 1.0f, 0, true, false, false}, // back at zoom 1: the tool goes
             Case{true, 2.0f, 0, true, true, true},
             Case{true, 32.0f, 0, false, true, false}, // zoom in at its limit goes
             Case{true, 32.0f, 2, false, true, true},  // pan stays
             Case{false, 4.0f, 1, false, true, true},
         }) {
        const zy::MuraZoomButtons b = zy::MuraZoomButtonStates(c.picture, c.zoom);
        EXPECT_EQ(b.zoomIn, c.zoomIn) << c.zoom;
        EXPECT_EQ(b.zoomOutFitPan, c.others) << c.zoom;
        EXPECT_EQ(zy::MuraKeepsZoomTool(c.picture, c.zoom, c.tool), c.keeps) << c.zoom << " tool " << c.tool;
    }
}

TEST(MuraViewRules, TrimCursorByHitCode) {
    const std::pair<int, MuraCursor> free[] = {
        {-1, MuraCursor::Arrow},     {0, MuraCursor::DiagonalDown}, {3, MuraCursor::DiagonalDown},
        {1, MuraCursor::DiagonalUp}, {2, MuraCursor::DiagonalUp},   {4, MuraCursor::Horizontal},
        {5, MuraCursor::Horizontal}, {6, MuraCursor::Vertical},     {7, MuraCursor::Vertical},
        {8, MuraCursor::Move},       {9, MuraCursor::Arrow}};
    // Opposite corners share a diagonal, and a code outside the known range, such as 9, gives the
    // plain arrow.
    for (auto [code, cursor] : free)
        EXPECT_EQ(zy::MuraTrimCursor(code, false), cursor) << code;
    // a held press: every grip shows the held grip, the inside the moving hand
    for (int code = 0; code <= 7; ++code)
        EXPECT_EQ(zy::MuraTrimCursor(code, true), MuraCursor::HeldGrip) << code;
    EXPECT_EQ(zy::MuraTrimCursor(8, true), MuraCursor::Moving);
    EXPECT_EQ(zy::MuraTrimCursor(-1, true), MuraCursor::Arrow);
}

TEST(MuraDataTrim, AutomaticRangesAreFoundAgainAtTheDataSizeBeforeTheProposal) {
    zy::DataFile data;
    data.dataSettings.dataSize = 490;
    auto& def = data.evaluationCondition.rangeDef;
    def.rangeMode = 1;
    def.ranges = {tagEvalRangeRect{0, 0, 20, 20}};
    int runs = 0;
    // Counts its calls and replaces the stored range. The result shows which range was used: the
    // new one doubles to 200 to 698, while the old 0 to 20 would be too small and give the whole
    // image.
    auto reextract = [&](zy::DataFile& d) {
        ++runs;
        d.evaluationCondition.rangeDef.ranges = {tagEvalRangeRect{100, 100, 349, 299}};
        return true;
    };
    EXPECT_EQ(zy::ProposeMuraTrimForData(data, reextract), (zy::MuraTrimRect{200, 200, 698, 598}));
    EXPECT_EQ(runs, 1);

    // Hand-made ranges are taken as they stand, without a search.
    def.rangeMode = 0;
    def.ranges = {tagEvalRangeRect{100, 100, 349, 299}};
    EXPECT_EQ(zy::ProposeMuraTrimForData(data, reextract), (zy::MuraTrimRect{100, 100, 349, 299}));
    // The count still stands at 1, so mode 0 did not search, and the range was not doubled
    // although the data size is 490.
    EXPECT_EQ(runs, 1);

    // Without a range library the stored ranges are used; none at all gives the whole image.
    def.rangeMode = 1;
    def.ranges.clear();
    EXPECT_EQ(zy::ProposeMuraTrimForData(data, nullptr), (zy::MuraTrimRect{0, 0, 979, 979}));
}

} // namespace
