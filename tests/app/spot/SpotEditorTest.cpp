/*
 * Drives the spot editor with simulated mouse and key input and checks the spots, notifications,
 * error ids and undo groups that result. Bind fills the fixture's condition and hands its address
 * to the editor, which then changes it in place, so the tests read results straight from the
 * condition. The mouse helpers pass each event to the view first and the editor second. They take
 * image pixels, while spots read back are relative to the corner of range 0.
 */
#include "app/spot/SpotEditor.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/views/ImageViewState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace zy {
namespace {

// A 980 x 980 image shown 1:1: image pixel (x, y) is client point (x + 20, y + 20).
struct SpotEditorTest : ::testing::Test {
    ImageViewState view;
    EvaluationCondition condition;
    SpotEditor editor{view};
    std::vector<std::pair<int, bool>> notes;
    std::vector<std::pair<int, int>> errors;

    void SetUp() override {
        view.Layout(1020, 1020);
        view.SetToolMode(TOOL_EDIT_SPOTS);
        editor.onNotify = [this](int code, bool posted) { notes.emplace_back(code, posted); };
        editor.onError = [this](int id, int max) { errors.emplace_back(id, max); };
    }
    // Ranges as exclusive rectangles; explicit spots as (shape, inclusive corners) relative to range 0.
    void Bind(const std::vector<PixelRect>& ranges, const std::vector<std::pair<int, PixelRect>>& spots) {
        condition.rangeDef.ranges.clear();
        for (const PixelRect& r : ranges) {
            tagEvalRangeRect e{};
            RectToEvalRange(&e, r.left, r.top, r.right, r.bottom);
            condition.rangeDef.ranges.push_back(e);
        }
        condition.spotLayout.layoutKind = 0;
        condition.spotLayout.spots.clear();
        for (const auto& [shape, c] : spots) {
            tagSpotData_define s;
            SetSpotCorners(&s, c.left, c.top, c.right, c.bottom, shape);
            condition.spotLayout.spots.push_back(s);
        }
        condition.advancedSettings.assign(ranges.size(), {});
        // Tags each setting with its place: range 1, spot 2 gets 12, so a test can tell which
        // entry survived a delete.
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            condition.advancedSettings[r].spots.resize(spots.size());
            for (std::size_t s = 0; s < spots.size(); ++s)
                condition.advancedSettings[r].spots[s].thresholdPercent = float(10 * r + s);
        }
        MakeEvaluationConditionConsistent(condition);
        editor.SetCondition(&condition);
        // Drops what binding recorded, so tests see notifications from their own actions; errors
        // are not cleared here.
        notes.clear();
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
        // Read before LeftUp, since the editor is told whether the button was down before this
        // release.
        const bool wasDown = view.m_leftDown != 0;
        view.LeftUp(x + 20, y + 20);
        editor.ButtonUp(x + 20, y + 20, wasDown);
    }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void Drag(EditPoint from, EditPoint to) {
        Press(from.x, from.y);
        Move(to.x, to.y);
        Release(to.x, to.y);
    }
    PixelRect Bounds(int i) const { return GetSpotBounds(&condition.spotLayout.spots[std::size_t(i)], 1.0f); }
    bool Noted(int code) const {
        return std::any_of(notes.begin(), notes.end(), [code](const auto& n) { return n.first == code; });
    }
    void AddSpots(int n) {
        for (int k = 0; k < n; ++k) {
            tagSpotData_define s;
            SetSpotCorners(&s, 0, 0, 4, 4, tagSpotData_define::Ellipse);
            condition.spotLayout.spots.push_back(s);
        }
        MakeEvaluationConditionConsistent(condition);
    }
};

constexpr int kCircle = tagSpotData_define::Ellipse;
constexpr int kRect = tagSpotData_define::Rectangle;

TEST(SpotEditRules, SpotLimitByRangeCount) {
    // Both sides of each step: up to 4 ranges allow 2500 spots, 25 allow 400, 100 allow 100 and
    // 144 allow 25, while 145 goes back to 2500.
    const std::pair<int, int> table[] = {{0, 2500},  {4, 2500}, {5, 400},  {25, 400},  {26, 100},
                                         {100, 100}, {101, 25}, {144, 25}, {145, 2500}};
    for (const auto& [ranges, max] : table)
        EXPECT_EQ(spot_edit::MaxSpotCountForRanges(ranges), max) << ranges;
}

TEST(SpotEditRules, PolygonCrossingTests) {
    using spot_edit::ClosedPolygonCrosses;
    using spot_edit::VertexCrossesPolygon;
    // A new vertex is tried with two edges, from the last vertex and back to the first. From (150,
    // 50) the second one meets the side x = 100 at about y = 33.
    const std::vector<EditPoint> open{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_FALSE(VertexCrossesPolygon(open, {0, 100}));
    EXPECT_TRUE(VertexCrossesPolygon(open, {150, 50})); // the edge back to the first vertex crosses
    EXPECT_FALSE(VertexCrossesPolygon({{0, 0}, {100, 0}}, {50, -50})); // two vertices: nothing to cross
    EXPECT_FALSE(ClosedPolygonCrosses({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    EXPECT_TRUE(ClosedPolygonCrosses({{0, 0}, {100, 100}, {100, 0}, {0, 100}})); // a bow tie
}

// The press clears the selection instead of acting on the corner; the marquee from 110 to 300 then
// covers both spots, 110 to 150 and 200 to 240 across.
TEST_F(SpotEditorTest, CornerPressWithTwoSelectedStartsAMarquee) {
    Bind({{100, 100, 400, 400}}, {{kCircle, {10, 10, 50, 50}}, {kCircle, {100, 10, 140, 50}}});
    editor.SelectSpot(0);
    editor.SelectSpot(1);
    Press(110, 110); // the top-left corner of spot 0
    EXPECT_TRUE(editor.m_selectedSpots.empty());
    EXPECT_TRUE(editor.IsMarqueeActive());
    EXPECT_TRUE(Noted(SVN_MARQUEE_STARTED));
    Move(300, 300);
    Release(300, 300);
    EXPECT_EQ(editor.m_selectedSpots, (std::vector<int>{0, 1}));
}

// The selection moves as one: when spot 0 is at x = 0, a further step left also leaves spot 1 at
// 30, though it has room. The blocked key adds no undo group, so two remain and one undo returns
// to the state after the first key.
TEST_F(SpotEditorTest, ArrowKeysMoveBySinglePixelsAndStopAtTheBorder) {
    Bind({{100, 100, 200, 200}}, {{kRect, {0, 10, 20, 30}}, {kCircle, {30, 10, 50, 30}}});
    editor.SelectSpot(0);
    editor.SelectSpot(1);
    editor.ArrowKey(1, 0);
    EXPECT_EQ(Bounds(0), (PixelRect{1, 10, 21, 30}));
    EXPECT_EQ(Bounds(1), (PixelRect{31, 10, 51, 30}));
    EXPECT_EQ(notes.back(), std::make_pair(SVN_SPOTS_CHANGED, true));
    editor.ArrowKey(-1, 0);
    editor.ArrowKey(-1, 0); // at the border: nothing moves, nothing is recorded
    EXPECT_EQ(Bounds(0), (PixelRect{0, 10, 20, 30}));
    EXPECT_EQ(Bounds(1), (PixelRect{30, 10, 50, 30}));
    EXPECT_EQ(editor.SpotHistory().GroupCount(), 2);
    editor.UndoSpotEdit();
    EXPECT_EQ(Bounds(0), (PixelRect{1, 10, 21, 30}));
}

// The pointer travels 385 pixels, but the spot's far edge at 20 can go no further than 99, so the
// move is cut to 79. The whole drag makes one undo group and one posted change notification.
TEST_F(SpotEditorTest, DraggingASpotMovesTheSelectionInsideTheFirstRange) {
    Bind({{100, 100, 200, 200}}, {{kRect, {10, 10, 20, 20}}});
    Drag({115, 115}, {500, 500});
    EXPECT_EQ(Bounds(0), (PixelRect{89, 89, 99, 99})); // the last pixel of the range is 99
    EXPECT_EQ(editor.SpotHistory().GroupCount(), 1);
    EXPECT_TRUE(std::count(notes.begin(), notes.end(), std::make_pair(SVN_SPOTS_CHANGED, true)) == 1);
}

// x goes in the low 16 bits and y in the high 16; a negative x left as it is would spill its sign
// bits into y's half.
TEST_F(SpotEditorTest, PointerWordClampsNegativesToZero) {
    EXPECT_EQ(SpotEditor::PointerParam({-5, 7}), 7L << 16);
    EXPECT_EQ(SpotEditor::PointerParam({979, -1}), 979L);
}

TEST_F(SpotEditorTest, SpotLimitFollowsTheRangeCount) {
    for (const auto& [ranges, max] : {std::pair{30, 100}, std::pair{144, 25}}) {
        // Squares of 70 pixels at a pitch of 80, twelve to a row: 144 of them end at 880 + 70 =
        // 950, inside the image.
        std::vector<PixelRect> rects;
        for (int i = 0; i < ranges; ++i)
            rects.push_back({(i % 12) * 80, (i / 12) * 80, (i % 12) * 80 + 70, (i / 12) * 80 + 70});
        Bind(rects, {});
        AddSpots(max);
        errors.clear();
        view.SetToolMode(TOOL_RECTANGLE);
        Click(10, 10);
        EXPECT_EQ(condition.spotLayout.spots.size(), std::size_t(max));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::make_pair(161, max));
        condition.spotLayout.spots.pop_back();
        MakeEvaluationConditionConsistent(condition);
        errors.clear();
        view.SetToolMode(TOOL_CIRCLE);
        Drag({10, 10}, {30, 30});
        EXPECT_EQ(condition.spotLayout.spots.size(), std::size_t(max));
        EXPECT_TRUE(errors.empty());
    }
}

// A circle keeps equal sides, so the smaller room of 10 pixels limits both. The rectangle kept
// while dragging is in image pixels with exclusive ends, 290 to 300; the stored corners are
// relative and inclusive, 190 to 199.
TEST_F(SpotEditorTest, DraggedCircleStaysInTheFirstRange) {
    Bind({{100, 100, 300, 300}}, {});
    view.SetToolMode(TOOL_CIRCLE);
    Press(290, 280);
    Move(400, 320); // 10 pixels of room to the right, 20 down
    EXPECT_EQ(editor.m_newSpotRect, (PixelRect{290, 280, 300, 290}));
    Release(400, 320);
    ASSERT_EQ(condition.spotLayout.spots.size(), 1u);
    EXPECT_EQ(Bounds(0), (PixelRect{190, 180, 199, 189}));
    EXPECT_TRUE(Noted(SVN_SPOT_ADDED));
    EXPECT_EQ(editor.SpotHistory().GroupCount(), 1);
}

TEST_F(SpotEditorTest, OnePixelRectangleDragGivesFiveByFive) {
    Bind({{100, 100, 300, 300}}, {});
    view.SetToolMode(TOOL_RECTANGLE);
    Drag({150, 150}, {151, 151});
    ASSERT_EQ(condition.spotLayout.spots.size(), 1u);
    EXPECT_EQ(Bounds(0), (PixelRect{50, 50, 54, 54}));
    EXPECT_EQ(condition.spotLayout.spots[0].shape, kRect);
}

// The preset circle starts at the click and reaches 50 further. From 260 that is 160 + 50 = 210,
// past the last pixel 199, so nothing is placed; centred on the same click it spans 160 - 25 to
// 160 + 25 and fits.
TEST_F(SpotEditorTest, ClickPlacesThePresetCircleOrFailsSilently) {
    Bind({{100, 100, 300, 300}}, {});
    view.SetToolMode(TOOL_CIRCLE);
    Click(150, 160);
    ASSERT_EQ(condition.spotLayout.spots.size(), 1u);
    EXPECT_EQ(Bounds(0), (PixelRect{50, 60, 100, 110}));
    Click(260, 160); // 50 to the right leaves the range
    EXPECT_EQ(condition.spotLayout.spots.size(), 1u);
    EXPECT_TRUE(errors.empty());
    editor.m_createAtCentre = 1;
    Click(260, 160);
    ASSERT_EQ(condition.spotLayout.spots.size(), 2u);
    EXPECT_EQ(Bounds(1), (PixelRect{135, 35, 185, 85}));
}

TEST_F(SpotEditorTest, PolygonsAreClosedByADoubleClick) {
    Bind({{100, 100, 400, 400}}, {});
    view.SetToolMode(TOOL_POLYGON);
    Click(150, 150);
    Click(250, 150);
    // The double click does not count as a vertex, so two remain and the polygon is dropped.
    editor.DoubleClick(270, 170);
    EXPECT_TRUE(condition.spotLayout.spots.empty()); // fewer than three vertices
    EXPECT_EQ(editor.m_polygonActive, 0);

    // A double click as GTK delivers it: the second press and release land on the first click's pixel.
    Click(150, 150);
    Click(250, 150);
    Click(250, 250);
    // A click repeated on the last vertex adds none, which keeps the count at three.
    Click(250, 250);
    editor.DoubleClick(250, 250);
    ASSERT_EQ(condition.spotLayout.spots.size(), 1u);
    const tagSpotData_define& p = condition.spotLayout.spots[0];
    EXPECT_EQ(p.shape, tagSpotData_define::Polygon);
    ASSERT_EQ(p.vertexCount, 3);
    EXPECT_EQ(p.vertices[2].x, 150.0f);
    EXPECT_EQ(p.vertices[0].y, 50.0f);
    EXPECT_TRUE(Noted(SVN_SPOT_ADDED));

    // The edge from (250, 250) back to (150, 150) would cut the one from (250, 150) to (150, 250)
    // at (200, 200); error 159 ends the polygon.
    errors.clear();
    Click(150, 150);
    Click(250, 150);
    Click(150, 250);
    Click(250, 250); // the closing edge crosses the first one's neighbour
    EXPECT_EQ(editor.m_polygonActive, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 159);

    errors.clear();
    Click(150, 150);
    // 450 lies beyond the range's end at 400: error 160 also ends the polygon, and the earlier
    // spot stays.
    Click(450, 150);
    EXPECT_EQ(editor.m_polygonActive, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 160);
    EXPECT_EQ(condition.spotLayout.spots.size(), 1u);
}

// Selection order 2, 0 must not matter. Spot 1 survives, known in range 1 by its tag 11; undo puts
// the others back at their old indices, with 12 at index 2 again.
TEST_F(SpotEditorTest, DeleteAndUndoKeepTheSettingsInStep) {
    Bind({{100, 100, 200, 200}, {300, 100, 400, 200}},
         {{kCircle, {0, 0, 9, 9}}, {kCircle, {20, 0, 29, 9}}, {kRect, {40, 0, 49, 9}}});
    editor.SelectSpot(2);
    editor.SelectSpot(0);
    editor.DeleteSelectedSpots();
    ASSERT_EQ(condition.spotLayout.spots.size(), 1u);
    EXPECT_EQ(condition.spotLayout.spotCount, 1);
    EXPECT_EQ(condition.advancedSettings[1].spots.size(), 1u);
    EXPECT_EQ(condition.advancedSettings[1].spots[0].thresholdPercent, 11.0f);
    editor.UndoSpotEdit();
    ASSERT_EQ(condition.spotLayout.spots.size(), 3u);
    EXPECT_EQ(Bounds(2), (PixelRect{40, 0, 49, 9}));
    EXPECT_EQ(condition.advancedSettings[1].spots[2].thresholdPercent, 12.0f);
    EXPECT_EQ(condition.advancedSettings[0].spots[0].thresholdPercent, 0.0f);
    EXPECT_TRUE(Noted(SVN_SPOTS_CHANGED));
}

// Undo scales the old shape by the range's growth since the move: from 100 to 200 pixels a side,
// corners 10 and 30 come back as 20 and 60.
TEST_F(SpotEditorTest, UndoOfAMoveAfterARangeResizeScalesTheOldShape) {
    Bind({{100, 100, 200, 200}}, {{kRect, {10, 10, 30, 30}}});
    Drag({120, 120}, {140, 140});
    EXPECT_EQ(Bounds(0), (PixelRect{30, 30, 50, 50}));
    // The range doubles in width and height (the range view rescales the layout with it).
    RectToEvalRange(&condition.rangeDef.ranges[0], 100, 100, 300, 300);
    editor.UndoSpotEdit();
    EXPECT_EQ(Bounds(0), (PixelRect{20, 20, 60, 60}));
}

// (350, 150) falls in the second range, 300 to 400 across, so index 1 becomes the picked range and
// the whole selection.
TEST_F(SpotEditorTest, PickRangeSelectsTheRangeUnderTheClick) {
    Bind({{100, 100, 200, 200}, {300, 100, 400, 200}}, {});
    view.SetToolMode(TOOL_PICK_RANGE);
    Click(350, 150);
    EXPECT_EQ(editor.m_pickedRange, 1);
    EXPECT_EQ(editor.GetSelectedRanges(), std::vector<int>{1});
    EXPECT_TRUE(Noted(SVN_RANGE_PICKED));
}

} // namespace
} // namespace zy
