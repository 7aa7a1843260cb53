/*
 * Checks copying and pasting of evaluation ranges and of hand-placed spots through two editors
 * that work alike. Copy takes chosen entries and their settings records into a block; Paste
 * appends shifted copies to a condition and returns how many went in. The running offset lives in
 * the editor, not in the block, so tests keep one editor across several pastes and the order of
 * calls decides the expected coordinates. The builders at the top give each record a threshold
 * that tells which range and spot it came from.
 */
#include "app/spot/RangeClipboardEditor.h"
#include "app/spot/SpotClipboardEditor.h"

#include "app/core/EvaluationConditionLists.h"

#include <gtest/gtest.h>

using namespace zy;

namespace {

tagSpotAdvanceSettingSpot_define Record(float threshold) {
    tagSpotAdvanceSettingSpot_define r;
    r.thresholdPercent = threshold;
    return r;
}

// n ranges of 100 x 100 pixels on the diagonal, one settings list each with `records` records whose
// threshold names range and spot.
EvaluationCondition DiagonalRanges(int n, int records) {
    EvaluationCondition c;
    // A new condition already holds one range; left in place it would shift the indexes the tests
    // rely on.
    c.rangeDef.ranges.clear();
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::int16_t>(100 * i);
        c.rangeDef.ranges.push_back(
            {at, at, static_cast<std::int16_t>(at + 99), static_cast<std::int16_t>(at + 99)});
        tagSpotAdvanceSettingEval_define list;
        for (int s = 0; s < records; ++s)
            list.spots.push_back(Record(float(10 * i + s)));
        c.advancedSettings.push_back(list);
    }
    c.rangeDef.rangeCount = static_cast<std::int16_t>(n);
    return c;
}

tagSpotData_define Rect(float x0, float y0, float x1, float y1) {
    tagSpotData_define s;
    s.shape = tagSpotData_define::Rectangle;
    s.vertices = {{x0, y0}, {x1, y1}};
    s.vertexCount = 2;
    return s;
}

} // namespace

// Copy gets {3, 1} but stores ranges 1 and 3. The first paste adds 40 on both axes: 100 becomes
// 140, 300 becomes 340 and the inclusive right edge 399 becomes 439. The second paste adds 80 to
// the copied positions, giving 180 and 380.
TEST(RangeClipboardEditor, RepeatedPastesMoveBy40EachAndACopyStartsAgain) {
    EvaluationCondition c = DiagonalRanges(5, 2);
    RangeClipboardEditor editor;
    const EvalRangeClipboardBlock block = editor.Copy(c, {3, 1});
    ASSERT_EQ(2u, block.ranges.size());
    EXPECT_EQ(100, block.ranges[0].left); // range order, not selection order
    ASSERT_EQ(2, editor.Paste(c, block, 980));
    ASSERT_EQ(7u, c.rangeDef.ranges.size());
    EXPECT_EQ(7, c.rangeDef.rangeCount);
    EXPECT_EQ(140, c.rangeDef.ranges[5].left);
    EXPECT_EQ(140, c.rangeDef.ranges[5].top);
    EXPECT_EQ(340, c.rangeDef.ranges[6].left);
    EXPECT_EQ(439, c.rangeDef.ranges[6].right);
    ASSERT_EQ(7u, c.advancedSettings.size());
    // Index 6 is the copy of range 3, so its second record carries 10 * 3 + 1 = 31.
    EXPECT_EQ(31.0f, c.advancedSettings[6].spots[1].thresholdPercent);
    ASSERT_EQ(2, editor.Paste(c, block, 980));
    EXPECT_EQ(180, c.rangeDef.ranges[7].left);
    EXPECT_EQ(380, c.rangeDef.ranges[8].top);
    editor.Copy(c, {1});
    EXPECT_EQ(0, editor.OffsetX());
    EXPECT_EQ(0, editor.OffsetY());
}

// Moved by 40 the range would end at 1000, 20 past the 980-pixel image, and that excess becomes
// its new left edge. The axes wrap separately: top goes on from 100 to 140 and 180.
TEST(RangeClipboardEditor, AGroupPastPastTheRightEdgeStartsAgainFromTheOverflow) {
    EvaluationCondition c = DiagonalRanges(1, 0);
    c.rangeDef.ranges[0] = {860, 100, 959, 199}; // width 100; moved by 40 it would end at 1000
    RangeClipboardEditor editor;
    const EvalRangeClipboardBlock block = editor.Copy(c, {0});
    ASSERT_EQ(1, editor.Paste(c, block, 980));
    EXPECT_EQ(20, c.rangeDef.ranges[1].left);
    EXPECT_EQ(119, c.rangeDef.ranges[1].right);
    EXPECT_EQ(140, c.rangeDef.ranges[1].top);
    EXPECT_EQ(20, editor.OffsetX());
    // The next paste first moves the union by 60 (to 1020) and wraps it to 40.
    ASSERT_EQ(1, editor.Paste(c, block, 980));
    EXPECT_EQ(40, c.rangeDef.ranges[2].left);
    EXPECT_EQ(180, c.rangeDef.ranges[2].top);
}

TEST(RangeClipboardEditor, PastesStopAtTheLayoutsRangeLimit) {
    // 121 grid spots allow 25 ranges.
    EvaluationCondition c = DiagonalRanges(3, 1);
    c.spotLayout.layoutKind = 1;
    c.spotLayout.rows = 11;
    c.spotLayout.columns = 11;
    RangeClipboardEditor editor;
    const EvalRangeClipboardBlock three = editor.Copy(c, {0, 1, 2});
    // Twenty fillers bring the vector to 23 ranges while rangeCount stays at 3. That only two more
    // fit shows that the limit is measured on the vector.
    for (int i = 3; i < 23; ++i)
        c.rangeDef.ranges.push_back({0, 0, 9, 9});
    c.advancedSettings.resize(23, tagSpotAdvanceSettingEval_define{{Record(1.0f)}});
    ASSERT_EQ(2, editor.Paste(c, three, 980));
    ASSERT_EQ(25u, c.rangeDef.ranges.size());
    ASSERT_EQ(25u, c.advancedSettings.size());
    EXPECT_EQ(0.0f, c.advancedSettings[23].spots[0].thresholdPercent);
    EXPECT_EQ(10.0f, c.advancedSettings[24].spots[0].thresholdPercent);
    EXPECT_EQ(0, editor.Paste(c, three, 980));
    EXPECT_EQ(25u, c.rangeDef.ranges.size());
    EXPECT_EQ(40, editor.OffsetX()); // nothing pasted, nothing moved
}

TEST(RangeClipboardEditor, RecordsFollowTheCurrentLayoutAndOversizedGroupsStayOut) {
    EvaluationCondition source = DiagonalRanges(2, 2);
    RangeClipboardEditor editor;
    const EvalRangeClipboardBlock block = editor.Copy(source, {1});
    // Three spots per range now: the block's two records, then a default one.
    EvaluationCondition target = DiagonalRanges(1, 3);
    ASSERT_EQ(1, editor.Paste(target, block, 980));
    ASSERT_EQ(3u, target.advancedSettings[1].spots.size());
    EXPECT_EQ(11.0f, target.advancedSettings[1].spots[1].thresholdPercent);
    // 30 is the default threshold; the block has no third record to give.
    EXPECT_EQ(30.0f, target.advancedSettings[1].spots[2].thresholdPercent);
    // One spot per range: the first record only.
    EvaluationCondition fewer = DiagonalRanges(1, 1);
    ASSERT_EQ(1, editor.Paste(fewer, block, 980));
    EXPECT_EQ(1u, fewer.advancedSettings[1].spots.size());

    EvaluationCondition wide = DiagonalRanges(1, 0);
    // 600 pixels wide, more than the 490-pixel image given to Paste, so no offset could make the
    // group fit.
    wide.rangeDef.ranges[0] = {0, 0, 599, 99};
    const EvalRangeClipboardBlock wideBlock = editor.Copy(wide, {0});
    EvaluationCondition small = DiagonalRanges(1, 0);
    EXPECT_EQ(0, editor.Paste(small, wideBlock, 490));
    EXPECT_EQ(1u, small.rangeDef.ranges.size());
}

// The first three steps end at the same product: 4 * 2500, 25 * 400 and 100 * 100 are each 10000.
// At 145 ranges the limit is back at 2500.
TEST(SpotClipboardEditor, MaxSpotCountFollowsTheRangeCount) {
    const std::pair<int, int> cases[] = {{0, 2500},  {4, 2500}, {5, 400},  {25, 400},  {26, 100},
                                         {100, 100}, {101, 25}, {144, 25}, {145, 2500}};
    for (auto [ranges, spots] : cases)
        EXPECT_EQ(spots, MaxSpotCountForRangeCount(ranges)) << ranges;
}

TEST(SpotClipboardEditor, PastesMove40FurtherEachTimeAndWrapInsideTheFirstRange) {
    EvaluationCondition c = DiagonalRanges(2, 0);
    // Taller than wide, so that in the fourth paste x wraps while y, ending at 160 + 30 = 190 of
    // 300, still fits.
    c.rangeDef.ranges[0] = {0, 0, 199, 299}; // 200 x 300
    c.spotLayout.spots = {Rect(0, 0, 20, 20), Rect(30, 10, 49, 30)};
    c.advancedSettings = {{{Record(1.0f), Record(2.0f)}}, {{Record(3.0f), Record(4.0f)}}};
    SpotClipboardEditor editor;
    const SpotClipboardBlock block = editor.Copy(c, {1, 0});
    ASSERT_EQ(2u, block.spots.size());
    EXPECT_EQ(2.0f, block.spots[0].settings.thresholdPercent); // selection order
    // Spot 0 was selected last and is pasted last. Its corner starts at 0, so the corner read here
    // equals the offset itself.
    for (int paste = 1; paste <= 3; ++paste) {
        ASSERT_EQ(2, editor.Paste(c, block));
        const tagSpotData_define& last = c.spotLayout.spots.back();
        EXPECT_EQ(float(40 * paste), last.vertices[0].x) << paste;
        EXPECT_EQ(float(40 * paste), last.vertices[0].y) << paste;
    }
    EXPECT_EQ(8, c.spotLayout.spotCount);
    ASSERT_EQ(2u, c.advancedSettings.size());
    ASSERT_EQ(8u, c.advancedSettings[1].spots.size());
    // Indexes 6 and 7 belong to the third paste, and 6 is the copy of spot 1. Range 1 held 4 for
    // that spot but gets 2: the record copied from the first range goes into the second range's
    // list as well.
    EXPECT_EQ(2.0f, c.advancedSettings[1].spots[6].thresholdPercent);
    // Union 0..49 moved by 160 ends at 209, past 200: its left restarts at 9.
    ASSERT_EQ(2, editor.Paste(c, block));
    EXPECT_EQ(9.0f, c.spotLayout.spots.back().vertices[0].x);
    EXPECT_EQ(160.0f, c.spotLayout.spots.back().vertices[0].y);
    EXPECT_EQ(9, editor.OffsetX());
}

// The union is 100 wide in a range of 100, which leaves no room to shift. Y stays at 5 too,
// although a height of 25 could move.
TEST(SpotClipboardEditor, AUnionAsWideAsTheRangeIsPastedInPlace) {
    EvaluationCondition c = DiagonalRanges(1, 0);
    c.spotLayout.spots = {Rect(0, 5, 100, 30)};
    SpotClipboardEditor editor;
    const SpotClipboardBlock block = editor.Copy(c, {0});
    ASSERT_EQ(1, editor.Paste(c, block));
    EXPECT_EQ(0.0f, c.spotLayout.spots[1].vertices[0].x);
    EXPECT_EQ(5.0f, c.spotLayout.spots[1].vertices[0].y);
}

TEST(SpotClipboardEditor, PastesStopAtTheSpotLimitAndNeverIntoAGrid) {
    EvaluationCondition c = DiagonalRanges(101, 0);
    for (auto& r : c.rangeDef.ranges)
        r = {0, 0, 979, 979};
    SpotClipboardBlock thirty;
    for (int i = 0; i < 30; ++i)
        thirty.spots.push_back({Rect(float(i), 0, float(i + 10), 10), Record(float(i))});
    SpotClipboardEditor editor;
    ASSERT_EQ(25, editor.Paste(c, thirty));
    EXPECT_EQ(25u, c.spotLayout.spots.size());
    EXPECT_EQ(24.0f, c.advancedSettings[100].spots[24].thresholdPercent);
    EXPECT_EQ(0, editor.Paste(c, thirty));

    EvaluationCondition grid = DiagonalRanges(1, 9);
    // Layout kind 1 is a grid, which keeps its spots vector empty, so hand-placed spots are
    // refused.
    grid.spotLayout.layoutKind = 1;
    EXPECT_EQ(0, editor.Paste(grid, thirty));
    EXPECT_TRUE(grid.spotLayout.spots.empty());
}
