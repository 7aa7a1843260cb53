/*
 * Exercises the in-memory helpers for an EvaluationCondition: reset, range scaling, the limit on
 * the number of ranges, deep copy, list release and consistency repair. Records are built
 * directly, with no stream involved, then handed to a helper and compared field by field. The
 * counts rangeCount and vertexCount are stored apart from the vectors they describe, so they can
 * disagree, and several tests start from such a record to see the count follow the vector. Ranges
 * hold their last pixel inside, while PixelRect ends one past it.
 */
#include "app/core/EvaluationConditionLists.h"
#include "app/core/EvaluationConditionScaling.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zy;

namespace {

bool Same(const tagEvalRangeRect& a, const tagEvalRangeRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// countWord is stored as given, even if it differs from the number of points, so that a test can
// start from a spot whose count is wrong.
tagSpotData_define Polygon(std::initializer_list<tagPoint> points, std::int16_t countWord) {
    tagSpotData_define spot;
    spot.shape = tagSpotData_define::Polygon;
    spot.vertices = points;
    spot.vertexCount = countWord;
    return spot;
}

} // namespace

TEST(EvaluationConditionRecords, ResetGivesOneWholeImageRangeAndKeepsTheVersion) {
    EvaluationCondition c;
    // The version is not one of the values a reset clears; everything set below it must go back to
    // its default or be emptied.
    c.formatVersion = 1000000;
    c.rangeDef.ranges = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    c.rangeDef.rangeCount = 2;
    c.rangeDef.rangeMode = 1;
    c.spotLayout.spots.push_back(Polygon({{0, 0}, {1, 0}, {1, 1}}, 3));
    c.advancedSettings.resize(2);
    ResetEvaluationCondition(c);
    EXPECT_EQ(1000000, c.formatVersion);
    EXPECT_EQ(1, c.rangeDef.rangeCount);
    ASSERT_EQ(1u, c.rangeDef.ranges.size());
    EXPECT_TRUE(Same(tagEvalRangeRect{0, 0, 979, 979}, c.rangeDef.ranges[0]));
    EXPECT_EQ(0, c.rangeDef.rangeMode);
    // After a reset autoArea ends at 980 while the single range ends at 979, so the two rectangles
    // cannot be filled from the same numbers.
    EXPECT_EQ(980, c.rangeDef.autoArea.right);
    EXPECT_TRUE(c.spotLayout.spots.empty());
    EXPECT_TRUE(c.advancedSettings.empty());
}

TEST(EvaluationConditionRecords, ScaleEvalRangeRectRoundsHalfUpAndClampsOnlyRightAndBottom) {
    struct Case {
        tagEvalRangeRect in;
        float scale;
        int limit;
        tagEvalRangeRect out;
    };
    // Each edge is multiplied and rounded half up, then right and bottom are held to limit - 1.
    // 979 x 0.5 = 489.5 becomes 490, which stays with limit -1 (no clamping) and drops to 489 with
    // limit 490. 490 x 2 = 980 drops to 979, while 489 x 2 = 978 is untouched.
    const Case cases[] = {
        {{0, 0, 979, 979}, 0.5f, 490, {0, 0, 489, 489}},
        {{0, 0, 979, 979}, 0.5f, -1, {0, 0, 490, 490}},
        {{100, 100, 489, 489}, 2.0f, 980, {200, 200, 978, 978}},
        {{100, 100, 490, 490}, 2.0f, 980, {200, 200, 979, 979}},
        {{985, 990, 1000, 1000}, 1.0f, 980, {985, 990, 979, 979}}, // left and top never clamped
    };
    for (const Case& c : cases) {
        tagEvalRangeRect r = c.in;
        ScaleEvalRangeRect(c.limit, &r, c.scale);
        EXPECT_TRUE(Same(c.out, r)) << c.in.left << "," << c.in.right << " x" << c.scale << " limit "
                                    << c.limit << " gave " << r.left << "," << r.top << "," << r.right << ","
                                    << r.bottom;
    }
    ScaleEvalRangeRect(980, nullptr, 2.0f); // nothing for null
}

TEST(EvaluationConditionRecords, MaxRangeCountFollowsTheSpotCount) {
    struct Case {
        std::int16_t kind, rows, columns;
        int explicitSpots;
        int expected;
    };
    // The rows sit on both sides of the steps: 25 spots allow 144 ranges and 26 (2 x 13) allow
    // 100; 100 still allow 100 and 101 allow 25; 400 (20 x 20) still allow 25 and 420 (21 x 20)
    // allow 4. Kind 1 counts rows x columns, kind 0 the spots in the list.
    const Case cases[] = {
        {1, 5, 5, 0, 144},  {1, 10, 10, 0, 100},  {0, 3, 3, 101, 25},
        {1, 21, 20, 0, 4},  {0, 50, 50, 25, 144}, // explicit spots count, not the grid fields
        {1, 20, 20, 0, 25}, {1, 2, 13, 0, 100},
    };
    for (const Case& c : cases) {
        SpotLayoutDef layout;
        layout.layoutKind = c.kind;
        layout.rows = c.rows;
        layout.columns = c.columns;
        layout.spots.resize(std::size_t(c.explicitSpots));
        EXPECT_EQ(c.expected, MaxRangeCountForLayout(layout))
            << c.rows << "x" << c.columns << " " << c.explicitSpots;
    }
}

TEST(EvaluationConditionRecords, DeepCopySurvivesItsSourceAndRepairsVertexCounts) {
    auto source = std::make_unique<EvaluationCondition>();
    source->formatVersion = 1000000;
    source->rangeDef.ranges = {{0, 0, 99, 99}, {100, 0, 199, 99}};
    source->rangeDef.rangeCount = 2;
    source->rangeDef.extractPercent = 55.5f;
    // The count words 7, 4 and 0 stand against 3, 4 and 3 vertices: one too high, one right, one
    // too low. The copy must hold 3, 4 and 3.
    source->spotLayout.spots = {Polygon({{1, 1}, {5, 1}, {5, 5}}, 7),
                                Polygon({{2, 2}, {6, 2}, {6, 6}, {2, 6}}, 4),
                                Polygon({{3, 3}, {9, 3}, {9, 9}}, 0)};
    source->spotLayout.spotCount = 3;
    source->advancedSettings.resize(2);
    for (auto& range : source->advancedSettings)
        range.spots.resize(3);
    source->advancedSettings[1].spots[2].userCalib.name = u"spot";
    source->advancedSettings[1].spots[2].invalidPixelOn = 1;

    EvaluationCondition copy;
    // The target starts with another version than the source, so the check below can tell that
    // copying leaves the target's own version in place.
    copy.formatVersion = 1000001;
    CopyEvaluationCondition(copy, *source);
    // The source is destroyed before anything is compared, so the copy has to own its vertices,
    // settings and names.
    source.reset();

    EXPECT_EQ(1000001, copy.formatVersion);
    EXPECT_EQ(2, copy.rangeDef.rangeCount);
    EXPECT_FLOAT_EQ(55.5f, copy.rangeDef.extractPercent);
    ASSERT_EQ(3u, copy.spotLayout.spots.size());
    for (const tagSpotData_define& spot : copy.spotLayout.spots)
        EXPECT_EQ(std::int16_t(spot.vertices.size()), spot.vertexCount);
    EXPECT_EQ(9.0f, copy.spotLayout.spots[2].vertices[1].x);
    ASSERT_EQ(2u, copy.advancedSettings.size());
    EXPECT_EQ(u"spot", copy.advancedSettings[1].spots[2].userCalib.name);
    EXPECT_EQ(1, copy.advancedSettings[1].spots[2].invalidPixelOn);
}

TEST(EvaluationConditionRecords, ListCopiesConversionsAndNulls) {
    const tagEvalRangeRect range{10, 20, 109, 219};
    const PixelRect rect = EvalRangeToRect(&range);
    // The right and bottom edges gain one on the way to a PixelRect, 109 to 110 and 219 to 220,
    // and RectToEvalRange takes it off again, so a round trip returns the same range.
    EXPECT_EQ((PixelRect{10, 20, 110, 220}), rect);
    tagEvalRangeRect back{};
    RectToEvalRange(&back, rect.left, rect.top, rect.right, rect.bottom);
    EXPECT_TRUE(Same(range, back));
    EXPECT_EQ((PixelRect{0, 0, 0, 0}), EvalRangeToRect(nullptr));
    // A null target must simply be ignored; there is nothing to compare afterwards.
    RectToEvalRange(nullptr, 1, 2, 3, 4);

    // The target is longer than the source, so a copy that only overwrote the first element would
    // leave two entries instead of one.
    std::vector<tagEvalRangeRect> ranges{{1, 1, 2, 2}}, target{{5, 5, 6, 6}, {7, 7, 8, 8}};
    CopyEvalRangeRectList(&ranges, &target);
    ASSERT_EQ(1u, target.size());
    EXPECT_TRUE(Same(ranges[0], target[0]));
    // A null source leaves the target as it was; it does not empty it.
    CopyEvalRangeRectList(nullptr, &target);
    EXPECT_EQ(1u, target.size());

    std::vector<tagSpotAdvanceSettingEval_define> settings(2), copied;
    settings[0].spots.resize(4);
    // The settings and spot list helpers return 1 when they did their work and 0 when handed a
    // null list.
    EXPECT_EQ(1, CopySpotAdvanceSettings(&settings, &copied));
    EXPECT_EQ(4u, copied[0].spots.size());
    EXPECT_EQ(0, CopySpotAdvanceSettings(&settings, nullptr));
    EXPECT_EQ(1, FreeSpotAdvanceSettings(&copied));
    EXPECT_TRUE(copied.empty());
    EXPECT_EQ(0, FreeSpotAdvanceSettings(nullptr));
    std::vector<tagSpotData_define> spots(3);
    EXPECT_EQ(1, FreeSpotList(&spots));
    EXPECT_TRUE(spots.empty());
    EXPECT_EQ(0, FreeSpotList(nullptr));
}

TEST(EvaluationConditionRecords, ConsistencyFollowsTheRangesAndTheLayout) {
    EvaluationCondition c;
    c.rangeDef.ranges = {{0, 0, 9, 9}, {10, 0, 19, 9}, {20, 0, 29, 9}};
    // A count above the three ranges is brought down to 3; the list decides and is not extended to
    // seven.
    c.rangeDef.rangeCount = 7;
    c.spotLayout.spots = {Polygon({{1, 1}, {5, 1}, {5, 5}}, 9)};
    MakeEvaluationConditionConsistent(c);
    EXPECT_EQ(3, c.rangeDef.rangeCount);
    EXPECT_EQ(3, c.spotLayout.spots[0].vertexCount);
    EXPECT_TRUE(c.advancedSettings.empty()); // no settings yet: none are made

    // Five lists stand against three ranges, and only the first has spots. The call must drop two
    // lists and bring the others from 4, 0 and 0 spots to 2 x 3 = 6.
    c.advancedSettings.resize(5);
    c.advancedSettings[0].spots.resize(4);
    c.advancedSettings[0].spots[0].invalidPixelOn = 1;
    c.spotLayout.layoutKind = 1;
    c.spotLayout.rows = 2;
    c.spotLayout.columns = 3;
    MakeEvaluationConditionConsistent(c);
    ASSERT_EQ(3u, c.advancedSettings.size());
    for (const auto& range : c.advancedSettings)
        EXPECT_EQ(6u, range.spots.size());
    // Growing the first list from 4 to 6 must keep the settings already in it.
    EXPECT_EQ(1, c.advancedSettings[0].spots[0].invalidPixelOn);
}
