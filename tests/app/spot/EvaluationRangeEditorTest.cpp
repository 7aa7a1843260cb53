/*
 * Checks the mouse and keyboard editing of evaluation ranges: hit zones, drawing, moving,
 * resizing, marquee selection, deletion and undo. The fixture sends image coordinates as client
 * events first to the view and then to the editor, which changes the bound condition directly and
 * reports by notification codes. Ranges, their settings lists and rangeCount must stay in step,
 * and spots are placed relative to the first range, so a step that resizes or replaces that range
 * touches the spots too. Many tests therefore compare the condition before a step, after it and
 * after the undo.
 */
#include "app/spot/EvaluationRangeEditor.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/views/ImageViewState.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zy {
namespace {

// A 980 x 980 image shown 1:1: image pixel (x, y) is client point (x + 20, y + 20).
struct RangeEditorTest : ::testing::Test {
    // Must stay declared before the editor, which is constructed from it; members are initialized
    // in declaration order.
    ImageViewState view;
    EvaluationCondition condition;
    EvaluationRangeEditor editor{view};
    std::vector<int> codes;

    void SetUp() override {
        // The 980-pixel image plus 20 on each side makes 1020, which is where the + 20 in the
        // mouse helpers comes from.
        view.Layout(1020, 1020);
        view.SetToolMode(TOOL_EDIT_RANGES);
        editor.onNotify = [this](int code, bool) { codes.push_back(code); };
    }
    // Exclusive rectangles; range i gets one settings list whose single record has threshold i.
    void Bind(const std::vector<PixelRect>& rects) {
        condition.rangeDef.ranges.clear();
        condition.advancedSettings.clear();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            tagEvalRangeRect r{};
            RectToEvalRange(&r, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
            condition.rangeDef.ranges.push_back(r);
            tagSpotAdvanceSettingEval_define list;
            list.spots.resize(1);
            list.spots[0].thresholdPercent = static_cast<float>(i);
            condition.advancedSettings.push_back(list);
        }
        condition.rangeDef.rangeCount = static_cast<std::int16_t>(rects.size());
        // From here on the editor works on this very object, so tests can read results from it or
        // change it without the editor's help. Binding also empties the undo history.
        editor.SetCondition(&condition);
        // Leaves only the codes that the test itself triggers.
        codes.clear();
    }
    void Press(int x, int y, bool shift = false) {
        view.LeftDown(x + 20, y + 20);
        editor.ButtonDown(x + 20, y + 20, shift);
    }
    void Move(int x, int y) {
        view.MouseMove(x + 20, y + 20);
        editor.MouseMove(x + 20, y + 20);
    }
    void Release(int x, int y) {
        // Read before LeftUp, because the editor has to learn whether the button was down until
        // this release.
        const bool wasDown = view.m_leftDown != 0;
        view.LeftUp(x + 20, y + 20);
        editor.ButtonUp(x + 20, y + 20, wasDown);
    }
    void Drag(EditPoint from, EditPoint to, bool shift = false) {
        Press(from.x, from.y, shift);
        Move(to.x, to.y);
        Release(to.x, to.y);
    }
    PixelRect Range(int i) const { return editor.RangeRect(i); }
    bool Sent(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

TEST(RangeEditRules, HitZonesOfTheBand) {
    // Results 0 to 3 are corners, 4 to 7 edge centres, 8 moves the range and -1 misses it. The
    // zones include their lower limit and exclude the upper: on the right edge y = 154 still
    // resizes, 155 already moves, and x = 205 is outside.
    const PixelRect r{100, 100, 200, 200}; // outer 95..205, inner 105..195, centres at 150
    struct Case {
        EditPoint p;
        int hit;
    } cases[] = {
        {{94, 150}, -1}, {{150, 150}, 8}, {{97, 97}, 0},   {{202, 97}, 1},   {{97, 202}, 2},
        {{202, 202}, 3}, {{97, 150}, 4},  {{202, 150}, 5}, {{150, 97}, 6},   {{150, 202}, 7},
        {{97, 130}, 8},  {{204, 154}, 5}, {{204, 155}, 8}, {{205, 150}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(range_edit::HitTestRange(r, c.p, false), c.hit) << c.p.x << "," << c.p.y;
    // With the last argument true the corner no longer resizes but moves the range; a point
    // outside the band still misses.
    EXPECT_EQ(range_edit::HitTestRange(r, {97, 97}, true), 8);
    EXPECT_EQ(range_edit::HitTestRange(r, {94, 97}, true), -1);
}

TEST(RangeEditRules, DraggedRectanglesStayInTheImage) {
    const PixelRect r{100, 100, 200, 200};
    // The left edge would land at -50 and stops at 0, while the top follows the pointer to 120.
    EXPECT_EQ(range_edit::ComputeDraggedRect(0, r, {100, 100}, {-50, 120}, 980, 980),
              (PixelRect{0, 120, 200, 200}));
    // The right edge, dragged from 200 to 50, passes the left one at 100. The two swap roles, so
    // left stays below right.
    EXPECT_EQ(range_edit::ComputeDraggedRect(5, r, {200, 150}, {50, 150}, 980, 980),
              (PixelRect{50, 100, 100, 200}));
    // A move is held at the border with its 100 x 100 size kept; a resize limits only the dragged
    // edges.
    EXPECT_EQ(range_edit::ComputeDraggedRect(8, r, {150, 150}, {2000, -900}, 980, 980),
              (PixelRect{880, 0, 980, 100}));
    EXPECT_EQ(range_edit::ShiftInside({-5, 975, 95, 985}, 980, 980), (PixelRect{0, 970, 100, 980}));
    // The 10-pixel correction of a narrow range at the border is moved back inside.
    EXPECT_EQ(range_edit::EnforceMinimumRangeSize({972, 100, 978, 200}, {972, 100, 980, 200}, 5, 980, 980),
              (PixelRect{970, 100, 980, 200}));
    // Here the right edge at 6 stays and the left would fall at 6 - 10 = -4; shifting by 4 gives 0
    // to 10.
    EXPECT_EQ(range_edit::EnforceMinimumRangeSize({2, 100, 6, 200}, {0, 100, 6, 200}, 4, 980, 980),
              (PixelRect{0, 100, 10, 200}));
}

TEST_F(RangeEditorTest, NewRangeNeedsTenByTenPixels) {
    Bind({{0, 0, 50, 50}});
    editor.SelectRange(0);
    view.SetToolMode(TOOL_DRAW_RANGE);
    // Nine pixels each way, one too few. The failed draw adds nothing, yet it drops the selection
    // made before.
    Drag({100, 100}, {109, 109});
    EXPECT_EQ(editor.RangeCount(), 1);
    EXPECT_FALSE(editor.HasSelectedRange());
    EXPECT_FALSE(Sent(RVN_RANGE_ADDED));

    Drag({100, 100}, {110, 110});
    ASSERT_EQ(editor.RangeCount(), 2);
    const tagEvalRangeRect& added = condition.rangeDef.ranges[1];
    EXPECT_EQ(added.left, 100);
    EXPECT_EQ(added.right, 109); // right = left + 9, inclusive
    EXPECT_EQ(added.bottom, 109);
    EXPECT_EQ(condition.rangeDef.rangeCount, 2);
    EXPECT_TRUE(Sent(RVN_RANGE_ADDED));
    EXPECT_EQ(editor.RangeHistory().GroupCount(), 1);
}

TEST_F(RangeEditorTest, NoNewRangeAtTheMaximumOrOutsideTheImage) {
    Bind({{0, 0, 50, 50}});
    editor.SetMaxRangeCount(1);
    view.SetToolMode(TOOL_DRAW_RANGE);
    Press(100, 100);
    // At the maximum, ButtonDown clears the view's pressed flag. The release then reports that no
    // button was down, and no range is made from it.
    EXPECT_EQ(view.m_leftDown, 0);
    Release(120, 120);
    EXPECT_EQ(editor.RangeCount(), 1);
}

TEST_F(RangeEditorTest, PolygonLayoutsMoveRangesFromEveryPointOfTheBand) {
    Bind({{100, 100, 200, 200}});
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{0, 0}, {10, 0}, {5, 8}};
    polygon.vertexCount = 3;
    condition.spotLayout.spots.push_back(polygon);
    editor.SelectRange(0);
    // The same press would resize the range if the layout held no polygon spot; now the whole
    // rectangle shifts by (10, 20).
    Drag({97, 97}, {107, 117}); // the top-left corner zone
    EXPECT_EQ(Range(0), (PixelRect{110, 120, 210, 220}));
}

TEST_F(RangeEditorTest, ShiftClickDeselectsAndAPlainClickKeepsTheGroup) {
    Bind({{100, 100, 200, 200}, {300, 100, 400, 200}});
    editor.SelectRange(0);
    editor.SelectRange(1);
    // The press lands on range 0, which is already selected, so without shift both stay selected
    // and move. One drag makes one history group with a record per range.
    Drag({150, 150}, {160, 170});
    EXPECT_EQ(Range(0), (PixelRect{110, 120, 210, 220}));
    EXPECT_EQ(Range(1), (PixelRect{310, 120, 410, 220}));
    EXPECT_EQ(editor.RangeHistory().GroupCount(), 1);
    EXPECT_EQ(editor.RangeHistory().RecordCount(), 2u);

    // After the drag range 0 covers 110 to 210 across, so this point still hits it.
    Press(160, 170, true);
    Release(160, 170);
    EXPECT_EQ(editor.GetSelectedRanges(), std::vector<int>{1});
}

TEST_F(RangeEditorTest, TheGroupStopsAtTheImageBorderTogether) {
    Bind({{10, 100, 110, 200}, {300, 100, 400, 200}});
    editor.SelectRange(0);
    editor.SelectRange(1);
    // The pointer asks for 50 pixels to the left but range 0 has only 10. Range 1 moves by the
    // same 10, which keeps their distance of 290.
    Drag({50, 150}, {0, 150});
    EXPECT_EQ(Range(0), (PixelRect{0, 100, 100, 200}));
    EXPECT_EQ(Range(1), (PixelRect{290, 100, 390, 200}));
}

TEST_F(RangeEditorTest, MarqueeSelectsRangesWhollyInsideAndAlwaysNotifies) {
    Bind({{100, 100, 200, 200}, {300, 100, 400, 200}});
    Drag({50, 50}, {250, 250});
    EXPECT_EQ(editor.GetSelectedRanges(), std::vector<int>{0});
    Drag({50, 50}, {199, 199}); // the last pixel of range 0 is 199: inside
    EXPECT_EQ(editor.GetSelectedRanges(), std::vector<int>{0});
    // Ends one pixel short of the range's last column at 199, so the range is not wholly inside.
    Drag({50, 50}, {198, 250});
    EXPECT_TRUE(editor.GetSelectedRanges().empty());

    editor.SelectRange(1);
    codes.clear();
    Drag({600, 600}, {700, 700});
    EXPECT_FALSE(editor.HasSelectedRange());
    EXPECT_EQ(std::count(codes.begin(), codes.end(), RVN_SELECTION_CHANGED), 2); // press and release
}

TEST_F(RangeEditorTest, ResizedRangesKeepTenPixelsAtTheEdgeThatStayed) {
    struct Case {
        EditPoint to;
        PixelRect expected;
    } cases[] = {
        {{195, 150}, {190, 100, 200, 200}}, // closer than 10 pixels to the right edge
        {{205, 150}, {190, 100, 200, 200}}, // past it
        {{150, 150}, {153, 100, 200, 200}}, // the press was 3 pixels left of the edge
    };
    // The pointer's distance from the edge is kept, so the edge goes to pointer + 3. At 195 it
    // would be 198, only 2 pixels from the right edge; at 205 it would pass that edge. Both end at
    // 190, ten before the 200 that stayed.
    for (const Case& c : cases) {
        Bind({{100, 100, 200, 200}});
        editor.SelectRange(0);
        Drag({97, 150}, c.to); // the left edge's centre zone
        EXPECT_EQ(Range(0), c.expected) << c.to.x;
        EXPECT_TRUE(Sent(RVN_RANGES_CHANGED));
    }
}

TEST_F(RangeEditorTest, DeletingTheOnlyRangeMakesItTheWholeImage) {
    Bind({{100, 100, 200, 200}});
    editor.SelectRange(0);
    // The last range is not removed but spread over the image, so the count stays at 1 and the
    // undo has to bring back a rectangle, not a missing range.
    editor.DeleteSelectedRanges();
    ASSERT_EQ(editor.RangeCount(), 1);
    EXPECT_EQ(Range(0), (PixelRect{0, 0, 980, 980}));
    editor.UndoRangeEdit();
    EXPECT_EQ(Range(0), (PixelRect{100, 100, 200, 200}));
}

TEST_F(RangeEditorTest, TwentyGroupsAreKept) {
    Bind({{100, 100, 200, 200}});
    editor.SelectRange(0);
    // Each key press is a group of its own. The 21 presses move the range from 100 to 121 and push
    // out the oldest group, so 20 undos end at 101 and the five further calls find an empty
    // history and change nothing.
    for (int k = 0; k < 21; ++k)
        editor.ArrowKey(1, 0);
    EXPECT_EQ(Range(0).left, 121);
    EXPECT_EQ(editor.RangeHistory().GroupCount(), 20);
    for (int k = 0; k < 25; ++k)
        editor.UndoRangeEdit();
    EXPECT_EQ(Range(0).left, 101); // the first move's group was dropped
    EXPECT_TRUE(editor.RangeHistory().Empty());
}

TEST_F(RangeEditorTest, UndoOfADeletedFirstRangeRestoresSettingsAndLayout) {
    Bind({{0, 0, 100, 100}, {200, 0, 400, 200}, {500, 0, 600, 100}});
    tagSpotData_define spot;
    SetSpotCorners(&spot, 10, 10, 30, 30, tagSpotData_define::Rectangle);
    condition.spotLayout.layoutKind = 0;
    condition.spotLayout.spots = {spot};
    const auto spotsBefore = condition.spotLayout.spots;
    editor.SelectRange(0);
    editor.DeleteSelectedRanges();
    ASSERT_EQ(editor.RangeCount(), 2);
    ASSERT_EQ(condition.advancedSettings.size(), 2u);
    // Range 1 has become the first range and brought its own settings list along, recognizable by
    // threshold 1.
    EXPECT_EQ(condition.advancedSettings[0].spots[0].thresholdPercent, 1.0f);
    // The first range is now 200 pixels wide instead of 100, so the spot corner at 10 goes to 20.
    EXPECT_EQ(condition.spotLayout.spots[0].vertices[0].x, 20.0f); // doubled with the range

    editor.UndoRangeEdit();
    ASSERT_EQ(editor.RangeCount(), 3);
    EXPECT_EQ(Range(0), (PixelRect{0, 0, 100, 100}));
    EXPECT_EQ(editor.GetSelectedRanges(), std::vector<int>{0});
    ASSERT_EQ(condition.advancedSettings.size(), 3u);
    EXPECT_EQ(condition.advancedSettings[0].spots[0].thresholdPercent, 0.0f);
    EXPECT_EQ(condition.spotLayout.spots[0].vertices[0].x, spotsBefore[0].vertices[0].x);
    EXPECT_EQ(condition.spotLayout.spots[0].vertices[1].x, spotsBefore[0].vertices[1].x);
}

// A step that rescales the spots to another first range rounds them and pulls them into it; its
// undo gives back the spots as they were, not a rescaling of the rounded ones. Spots are kept
// relative to the first range, so a move of it, by drag or by key, alone or with others, leaves
// them as they are (the rectangle, sticking out of the 77-pixel high range, is not pulled in) and
// so does its undo.
TEST_F(RangeEditorTest, UndoGivesBackTheSpotsOfARangeStep) {
    tagSpotData_define rectangle, circle;
    SetSpotCorners(&rectangle, 11, 13, 47, 88, tagSpotData_define::Rectangle);
    SetSpotCorners(&circle, 60, 5, 97, 42, tagSpotData_define::Ellipse);
    const std::vector<PixelRect> twoRanges{{300, 300, 401, 377}, {500, 500, 600, 600}};
    const struct {
        const char* step;
        std::vector<PixelRect> ranges;
        // Says whether the step must alter the spots: yes where the first range gets another size,
        // no where it only moves.
        bool rescales;
        std::function<void()> run;
    } cases[] = {
        {"first of two ranges deleted",
         {{0, 0, 100, 100}, {200, 0, 233, 61}},
         true,
         [this] {
             // The first range shrinks from 100 x 100 to 33 x 61. A corner at x = 11 scales to
             // 3.63; the whole numbers beside it, 3 and 4, scale back to about 9.1 and 12.1, so
             // rescaling alone cannot return 11.
             editor.SelectRange(0);
             editor.DeleteSelectedRanges();
         }},
        {"only range deleted: the whole image",
         {{300, 300, 401, 377}},
         true,
         [this] {
             editor.SelectRange(0);
             editor.DeleteSelectedRanges();
         }},
        {"only range fitted to the image",
         {{300, 300, 401, 377}},
         true,
         [this] { editor.FitSingleRangeToImage(); }},
        {"first range narrowed by its left edge",
         {{100, 100, 200, 200}, {400, 400, 500, 500}},
         true,
         [this] {
             editor.SelectRange(0);
             Drag({97, 150}, {150, 150});
         }},
        {"first range alone, right arrow ten times", twoRanges, false,
         [this] {
             editor.SelectRange(0);
             for (int k = 0; k < 10; ++k)
                 editor.ArrowKey(1, 0);
         }},
        {"first range alone, dragged", twoRanges, false,
         [this] {
             editor.SelectRange(0);
             Drag({350, 340}, {400, 300});
         }},
        {"first and second range, dragged past the top border", twoRanges, false,
         [this] {
             editor.SelectRange(0);
             editor.SelectRange(1);
             // The pointer asks for 440 pixels up, but the first range starts at 300, so the group
             // stops after 300.
             Drag({350, 340}, {400, -100});
         }},
        {"first and second range, down arrow three times", twoRanges, false,
         [this] {
             editor.SelectRange(0);
             editor.SelectRange(1);
             for (int k = 0; k < 3; ++k)
                 editor.ArrowKey(0, 1);
         }},
    };
    for (const auto& c : cases) {
        Bind(c.ranges);
        condition.spotLayout.layoutKind = 0;
        condition.spotLayout.spots = {rectangle, circle};
        // The layout has two spots, and Bind gave each list only one record.
        for (auto& list : condition.advancedSettings)
            list.spots.resize(2);
        const std::vector<tagSpotData_define> before = condition.spotLayout.spots;
        c.run();
        ASSERT_FALSE(editor.RangeHistory().Empty()) << c.step;
        // Without this a step that did nothing would pass all the undo checks below.
        ASSERT_NE(c.ranges[0], Range(0)) << c.step;
        const tagPoint corner = condition.spotLayout.spots[0].vertices[1];
        ASSERT_EQ(c.rescales, before[0].vertices[1].x != corner.x || before[0].vertices[1].y != corner.y)
            << c.step;
        // Ten arrow presses leave ten groups, so one undo is not enough. The loop ends because
        // each undo takes a group off the history.
        while (!editor.RangeHistory().Empty())
            editor.UndoRangeEdit();
        ASSERT_EQ(c.ranges.size(), std::size_t(editor.RangeCount())) << c.step;
        for (std::size_t i = 0; i < c.ranges.size(); ++i)
            EXPECT_EQ(c.ranges[i], Range(int(i))) << c.step;
        ASSERT_EQ(2u, condition.spotLayout.spots.size()) << c.step;
        for (std::size_t i = 0; i < 2; ++i)
            for (std::size_t v = 0; v < 2; ++v) {
                // Compared exactly, so even a small rounding difference in a restored corner fails
                // the test.
                EXPECT_EQ(before[i].vertices[v].x, condition.spotLayout.spots[i].vertices[v].x) << c.step;
                EXPECT_EQ(before[i].vertices[v].y, condition.spotLayout.spots[i].vertices[v].y) << c.step;
            }
    }
}

// A spot edited after the step stays edited: the undo then rescales the spots back to the range.
TEST_F(RangeEditorTest, UndoAfterASpotEditRescalesInsteadOfDroppingTheEdit) {
    Bind({{0, 0, 100, 100}, {200, 0, 400, 200}});
    tagSpotData_define spot;
    SetSpotCorners(&spot, 10, 10, 30, 30, tagSpotData_define::Rectangle);
    condition.spotLayout.layoutKind = 0;
    condition.spotLayout.spots = {spot};
    editor.SelectRange(0);
    editor.DeleteSelectedRanges();
    ASSERT_EQ(20.0f, condition.spotLayout.spots[0].vertices[0].x);
    condition.spotLayout.spots[0].vertices[0].y = 40.0f; // moved on the spot page
    // The deletion doubled the corner from (10, 10) to (20, 20), and the edit set y to 40. The
    // undo halves what it finds, giving (10, 20): the original y of 10 does not return, so the
    // edit survives.
    editor.UndoRangeEdit();
    EXPECT_EQ(10.0f, condition.spotLayout.spots[0].vertices[0].x);
    EXPECT_EQ(20.0f, condition.spotLayout.spots[0].vertices[0].y);
}

TEST_F(RangeEditorTest, UndoOfAnExtractionRestoresTheManualRangesInOrder) {
    Bind({{0, 0, 100, 100}, {200, 0, 300, 100}, {400, 0, 500, 100}});
    editor.RecordRangesBeforeExtraction();
    // What the page's extraction does: new ranges with their own lists, automatic mode.
    Bind({});
    editor.RecordRangesBeforeExtraction(); // re-bound: the old history is gone (see below)
    EXPECT_EQ(editor.RangeHistory().GroupCount(), 1);

    Bind({{0, 0, 100, 100}, {200, 0, 300, 100}, {400, 0, 500, 100}});
    editor.RecordRangesBeforeExtraction();
    // Written straight into the bound condition, because Bind would discard the history recorded a
    // line earlier.
    condition.rangeDef.ranges.assign(4, tagEvalRangeRect{0, 0, 9, 9});
    condition.advancedSettings.assign(4, tagSpotAdvanceSettingEval_define{});
    editor.SetManualMode(0);
    editor.UndoRangeEdit();
    EXPECT_EQ(editor.ManualMode(), 1);
    ASSERT_EQ(editor.RangeCount(), 3);
    EXPECT_EQ(Range(0), (PixelRect{0, 0, 100, 100}));
    EXPECT_EQ(Range(1), (PixelRect{200, 0, 300, 100}));
    EXPECT_EQ(Range(2), (PixelRect{400, 0, 500, 100}));
    ASSERT_EQ(condition.advancedSettings.size(), 3u); // no lists of the extracted ranges left
    // The third manual range has its own record back, so the lists return in the order of their
    // ranges.
    EXPECT_EQ(condition.advancedSettings[2].spots[0].thresholdPercent, 2.0f);
    EXPECT_EQ(condition.rangeDef.rangeCount, 3);
    EXPECT_TRUE(Sent(RVN_MODE_RESTORED));
}

TEST_F(RangeEditorTest, UndoAfterARebindDoesNothing) {
    Bind({{100, 100, 200, 200}, {300, 100, 400, 200}});
    editor.SelectRange(1);
    editor.DeleteSelectedRanges();
    EvaluationCondition other;
    editor.SetCondition(&other);
    editor.UndoRangeEdit();
    // One range is what a new condition starts with; replaying the deletion's undo here would have
    // added a second.
    EXPECT_EQ(other.rangeDef.ranges.size(), 1u);
    EXPECT_TRUE(editor.RangeHistory().Empty());
}

TEST_F(RangeEditorTest, TruncationDropsTheSettingsListsWithTheRanges) {
    Bind({{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}});
    // Lowering the maximum below the present count cuts the surplus at the end at once, and
    // ranges, settings lists and rangeCount all go down to 2.
    editor.SetMaxRangeCount(2);
    EXPECT_EQ(editor.RangeCount(), 2);
    EXPECT_EQ(condition.advancedSettings.size(), 2u);
    EXPECT_EQ(condition.rangeDef.rangeCount, 2);
    EXPECT_TRUE(Sent(RVN_RANGES_CHANGED));
}

TEST_F(RangeEditorTest, AutomaticModeDragsTheExtractionArea) {
    Bind({{0, 0, 10, 10}});
    // For the editor 0 means automatic mode, in which dragging acts on the extraction area instead
    // of the ranges.
    editor.SetManualMode(0);
    editor.SetExtractionArea(100, 100, 500, 500);
    Move(300, 300); // hover sets the handle
    // The area follows the pointer by (50, 20) and keeps its 400 x 400 size. Its undo is announced
    // by a code of its own, RVN_AREA_RESTORED.
    Drag({300, 300}, {350, 320});
    EXPECT_EQ(editor.m_extractionArea, (PixelRect{150, 120, 550, 520}));
    EXPECT_TRUE(Sent(RVN_AREA_CHANGED));
    editor.UndoRangeEdit();
    EXPECT_EQ(editor.m_extractionArea, (PixelRect{100, 100, 500, 500}));
    EXPECT_TRUE(Sent(RVN_AREA_RESTORED));
}

} // namespace
} // namespace zy
