/*
 * Checks the rules behind the step row, combo box, spin control, progress bar and dialog layout
 * with plain numbers, flags and in-memory images, so no window is opened. The look tests fill an
 * Inputs struct and compare the picture that Choose picks. The step row tests drive one model
 * through a sequence of mouse calls, where each expectation depends on the calls before it. The
 * layout tests swap real windows for a map of rectangles: a control is added at the design size,
 * the client area is changed, and the rectangles written back are compared.
 */
#include "app/controls/CZySPControl.h"
#include "app/controls/ComboLook.h"
#include "app/controls/DialogLayoutManager.h"
#include "app/controls/ProgressPainter.h"
#include "app/controls/SpinLook.h"
#include "app/controls/TabFlowModel.h"

#include <gtest/gtest.h>

#include <map>

namespace zy {
namespace {

// ---- step row

TEST(TabFlowModel, PressAndReleaseOnDifferentItemsSelectsNothing) {
    TabFlowModel row;
    row.SetCount(3);
    EXPECT_TRUE(row.Press(1));
    EXPECT_EQ(row.StateOf(1), TabFlowModel::Selected); // drawn pressed
    // The release lands on another item than the press, so the selection stays at 0 and the press
    // is forgotten: PressStart goes back to -1 and cannot pair with a later release.
    EXPECT_FALSE(row.Release(2));
    EXPECT_EQ(row.CurSel(), 0);
    EXPECT_EQ(row.PressStart(), -1);

    row.Press(2);
    EXPECT_TRUE(row.Release(2));
    EXPECT_EQ(row.CurSel(), 2);
    EXPECT_EQ(row.PrevSel(), 0);
}

// The return value tells whether the selection is to be reported. A click on the current item
// gives false, while SetCurSel gives true even for the item already current, and false only for an
// index outside 0 to count - 1.
TEST(TabFlowModel, ReleaseOnCurrentIsSilentButSetCurSelAlwaysNotifies) {
    TabFlowModel row;
    row.SetCount(2);
    row.Press(0);
    EXPECT_FALSE(row.Release(0));
    EXPECT_TRUE(row.SetCurSel(0));
    EXPECT_FALSE(row.SetCurSel(2)); // beyond the count: ignored
    EXPECT_FALSE(row.SetCurSel(-1));
    EXPECT_EQ(row.CurSel(), 0);
}

TEST(TabFlowModel, PressedItemPopsUpWhenTheMouseLeavesIt) {
    TabFlowModel row;
    row.SetCount(3);
    row.Press(1);
    row.MouseOver(2);
    EXPECT_EQ(row.PressedIndex(), -1);
    // Coming back to the item presses it again without a second Press, so the press start outlives
    // the trip to item 2. PressedIndex is -1 only while the pointer is elsewhere.
    row.MouseOver(1);
    EXPECT_EQ(row.PressedIndex(), 1);
    row.Leave();
    EXPECT_EQ(row.PressedIndex(), -1);
    EXPECT_EQ(row.HoverIndex(), -1);
}

// KeyTarget answers -1 when there is no item in that direction, so the keys do not wrap. With 3
// items, true means forward: from 0 it gives 1, from 2 it gives -1.
TEST(TabFlowModel, KeysStopAtTheEnds) {
    TabFlowModel row;
    row.SetCount(3);
    EXPECT_EQ(row.KeyTarget(false), -1);
    EXPECT_EQ(row.KeyTarget(true), 1);
    row.SetCurSel(2);
    EXPECT_EQ(row.KeyTarget(true), -1);
    EXPECT_EQ(row.KeyTarget(false), 1);
}

TEST(TabFlowModel, LongNamesWidenEveryItem) {
    // The width is 73 + text + 43 but at least 246, so text up to 246 - 116 = 130 changes nothing
    // and 131 gives 247. The spaced form adds 6 on both sides, which lowers the limit to 118.
    EXPECT_EQ(TabFlowModel::ItemWidthFor(0), 246);
    EXPECT_EQ(TabFlowModel::ItemWidthFor(130), 246) << "the picture's own name box";
    EXPECT_EQ(TabFlowModel::ItemWidthFor(131), 247);
    EXPECT_EQ(TabFlowModel::ItemWidthFor(300), 73 + 300 + 43);
    // with room either side, off the icon
    EXPECT_EQ(TabFlowModel::SpacedItemWidthFor(118), 246);
    EXPECT_EQ(TabFlowModel::SpacedItemWidthFor(119), 247);
    EXPECT_EQ(TabFlowModel::SpacedItemWidthFor(300), 73 + 6 + 300 + 6 + 43);
    TabFlowModel row;
    row.SetCount(3);
    row.SetItemWidth(TabFlowModel::ItemWidthFor(300));
    // Items are 416 wide here and the right edge is exclusive: x = 415 is still item 0, 416 is
    // item 1, and 3 * 416 = 1248 is past the last one.
    EXPECT_EQ(row.HitTest(415, 10), 0);
    EXPECT_EQ(row.HitTest(416, 10), 1);
    EXPECT_EQ(row.HitTest(3 * 416 - 1, 10), 2);
    EXPECT_EQ(row.HitTest(3 * 416, 10), -1);
}

TEST(TabFlowModel, HitTestAndPictureRows) {
    TabFlowModel row;
    EXPECT_EQ(row.HitTest(10, 10), -1); // no items
    row.SetCount(3);
    EXPECT_EQ(row.HitTest(0, 0), 0);
    // At the default width an item covers x 0 to 245 and y 0 to 47; 246 starts the next item and y
    // = 48 is below the row.
    EXPECT_EQ(row.HitTest(245, 47), 0);
    EXPECT_EQ(row.HitTest(246, 0), 1);
    EXPECT_EQ(row.HitTest(3 * 246, 0), -1);
    EXPECT_EQ(row.HitTest(10, 48), -1);
    EXPECT_EQ(row.HitTest(-1, 5), -1);
    EXPECT_EQ(row.ImageRowOf(0), 0);
    EXPECT_EQ(row.ImageRowOf(2), 1);
    row.MouseOver(1);
    EXPECT_EQ(row.StateOf(1), TabFlowModel::Hover);
    EXPECT_EQ(row.StateOf(0), TabFlowModel::Selected);
    EXPECT_EQ(row.StateOf(2), TabFlowModel::Normal);
}

// ---- combo box

TEST(ComboLook, DecisionTable) {
    using L = ComboLook;
    struct Case {
        L::Inputs in;
        L::Look look;
    };
    auto in = [](bool disabled, bool dropped, bool onEdit, bool box, bool hover, bool list) {
        L::Inputs i;
        i.disabled = disabled;
        i.droppedDown = dropped;
        i.focusOnEdit = onEdit;
        i.boxFocused = box;
        i.hover = hover;
        i.dropDownList = list;
        return i;
    };
    // The rows fix the precedence: disabled beats an open list, which beats focus and hover. With
    // focus on the edit part, a drop-down list still shows hover, but an editable combo keeps the
    // normal button and gets the border instead. Focus on the box itself suppresses hover.
    const Case cases[] = {
        {in(true, true, true, true, true, true), {L::Disabled, false}}, // disabled whatever else
        {in(true, false, false, false, true, false), {L::Disabled, false}},
        {in(false, true, false, false, false, true), {L::Focused, true}}, // open list: 3294 + blue border
        {in(false, false, false, true, true, false), {L::Normal, false}},
        {in(false, false, false, false, true, false), {L::Hover, false}},
        {in(false, false, false, false, false, false), {L::Normal, false}},
        {in(false, false, true, false, true, true), {L::Hover, false}},
        {in(false, false, true, false, false, true), {L::Focused, false}},
        {in(false, false, true, false, true, false), {L::Normal, true}}, // editable: border, normal button
    };
    for (const Case& c : cases)
        EXPECT_EQ(L::Choose(c.in), c.look);
}

TEST(ComboLook, MissingPictureFallsBackToNormal) {
    ComboLook::Inputs in;
    in.hover = true;
    in.loaded = {true, true, false, true};
    EXPECT_EQ(ComboLook::Choose(in).slot, ComboLook::Normal);
}

// ---- spin control and progress bar

TEST(SpinStep, ClampsAtTheEndsOrWrapsToTheOtherOne) {
    struct Case {
        int value;
        bool up, wrap;
        int next;
    };
    // The range is 0 to 10. Values already outside it wrap as if they stood at the end they
    // passed: 12 going up gives 0, and -3 going down gives 10.
    const Case cases[] = {{5, true, false, 6}, {10, true, false, 10}, {0, false, false, 0},
                          {10, true, true, 0}, {0, false, true, 10},  {5, false, true, 4},
                          {12, true, true, 0}, {-3, false, true, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(CZySPControl::NextValue(c.value, c.up, 0, 10, c.wrap), c.next)
            << c.value << (c.up ? " up" : " down") << (c.wrap ? " wrapping" : "");
}

TEST(SpinLook, SlotsByStateAndHalf) {
    // Returns the picture number rather than the slot, so these checks cover both Choose and the
    // order of kPictures. Changing one without the other fails here.
    auto slot = [](bool disabled, bool pressed, bool hover, bool upper) {
        SpinLook::Inputs in;
        in.disabled = disabled;
        in.pressed = pressed;
        in.hover = hover;
        in.upperHalf = upper;
        return SpinLook::kPictures[SpinLook::Choose(in)];
    };
    EXPECT_EQ(slot(false, true, true, true), 3307u);
    EXPECT_EQ(slot(false, true, true, false), 3303u);
    EXPECT_EQ(slot(true, true, true, true), 3301u);
    EXPECT_EQ(slot(false, false, true, true), 3306u);
    EXPECT_EQ(slot(false, false, true, false), 3302u);
    EXPECT_EQ(slot(false, false, false, false), 3304u);
    SpinLook::Inputs missing;
    missing.pressed = true;
    missing.upperHalf = true;
    missing.loaded[1] = false;
    EXPECT_EQ(SpinLook::Choose(missing), 0);
}

// The bar has width - 2 pixels to fill, one being left at each side: 50 of 100 at width 200 gives
// 0.5 * 198 = 99, and 5 of 100 at width 100 gives 0.05 * 98 = 4.9, so 5. A value of -5 draws
// nothing although it lies above the minimum of -10.
TEST(ProgressPainter, BarEnds) {
    EXPECT_EQ(ProgressPainter::BarEnd(0, 0, 100, 200), 0);
    EXPECT_EQ(ProgressPainter::BarEnd(-5, -10, 100, 200), 0); // at or below 0 never draws, min negative too
    EXPECT_EQ(ProgressPainter::BarEnd(100, 0, 100, 200), 198);
    EXPECT_EQ(ProgressPainter::BarEnd(50, 0, 100, 200), 99);
    EXPECT_EQ(ProgressPainter::BarEnd(5, 0, 100, 100), 5); // 4.9 rounds up
}

TEST(ProgressPainter, FrameSlices) {
    using B = ProgressPainter::Blit;
    // Each blit reads as source column, target column and width. For a target of 9, column 8 is
    // written twice, first from 278 and then from 0, so the order matters: the last blit must win
    // for the frame's first column to close the right side.
    EXPECT_EQ(ProgressPainter::FrameBlits(9, 280),
              (std::vector<B>{{0, 0, 2}, {2, 2, 2}, {2, 4, 2}, {2, 6, 2}, {278, 8, 1}, {0, 8, 1}}));
    // 4 pixels or less: no slices
    EXPECT_EQ(ProgressPainter::FrameBlits(4, 280), (std::vector<B>{{0, 0, 2}, {277, 2, 2}, {0, 3, 1}}));
}

wxImage Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

TEST(ProgressPainter, FullBarKeepsTheFramesLastColumn) {
    wxImage frame = Solid(280, 27, 10, 10, 10);
    frame.SetRGB(wxRect(0, 0, 1, 27), 200, 0, 0); // the first column, repeated at the far right
    const wxImage bar = Solid(60, 27, 0, 0, 250);
    const int w = 120;
    // The arguments after the width are minimum, maximum and value, whereas BarEnd takes the value
    // first. At 120 wide the full bar is 118 pixels, columns 1 to 118, leaving columns 0 and 119
    // to the frame.
    const wxImage full = ProgressPainter::Render(frame, bar, w, 0, 100, 100);
    ASSERT_EQ(full.GetHeight(), 27);
    EXPECT_EQ(full.GetBlue(1, 13), 250);
    EXPECT_EQ(full.GetBlue(w - 2, 13), 250);
    EXPECT_EQ(full.GetRed(w - 1, 13), 200);
    EXPECT_EQ(full.GetRed(0, 13), 200);
    EXPECT_EQ(full.GetBlue(5, 0), 10); // row 0 is the frame's

    // Value 0 is a third of the way from -50 to 100, yet no bar is drawn, because only values
    // above 0 draw.
    const wxImage empty = ProgressPainter::Render(frame, bar, w, -50, 100, 0);
    for (int x : {1, 2, 60, w - 2})
        EXPECT_NE(empty.GetBlue(x, 13), 250) << x;
}

// ---- layout manager on rectangles

class FakeWindows : public LayoutWindows {
public:
    std::map<Handle, wxRect> rects;
    wxRect client{0, 0, 400, 300};
    bool OwnerAlive() const override { return true; }
    wxRect ClientRect() const override { return client; }
    // A window exists as long as it has an entry in the map, so a test destroys one by erasing it.
    // RectOf throws for an absent handle, which makes asking Alive first a precondition.
    bool Alive(Handle w) const override { return w && rects.count(w); }
    wxRect RectOf(Handle w) const override { return rects.at(w); }
    void Place(Handle w, const wxRect& r) override { rects[w] = r; }
};

struct LayoutFixture : ::testing::Test {
    using M = DialogLayoutManager;
    // The manager's unique_ptr owns this object; the raw pointer only lets tests reach the
    // rectangles. It must stay declared before manager, whose initializer reads it.
    FakeWindows* windows = new FakeWindows;
    M manager{std::unique_ptr<LayoutWindows>(windows)};
    int a = 0, b = 0, ref = 0;
    // Handles are just distinct addresses used as map keys; the ints behind them are never read.
    const void* A = &a;
    const void* B = &b;
    const void* R = &ref;

    void Resize(int w, int h) {
        windows->client = wxRect(0, 0, w, h);
        manager.LayoutControls();
    }
};

TEST_F(LayoutFixture, AnchorsAndStretches) {
    struct Case {
        int flags;
        wxRect expected; // after 400 x 300 -> 500 x 360, control at (300, 250) 80 x 30
    };
    // The client grows by 100 x 60. Keeping right and bottom moves the control by that much, and
    // left wins over right when both are set. DLM_STRETCH_RIGHT_BOTTOM alone adds only width;
    // height grows by 60 only with DLM_STRETCH_BOTTOM.
    const Case cases[] = {
        {0, {300, 250, 80, 30}},
        {M::DLM_KEEP_RIGHT | M::DLM_KEEP_BOTTOM, {400, 310, 80, 30}},
        {M::DLM_KEEP_LEFT | M::DLM_KEEP_RIGHT, {300, 250, 80, 30}},
        {M::DLM_STRETCH_RIGHT_BOTTOM | M::DLM_KEEP_BOTTOM, {300, 310, 180, 30}},
        {M::DLM_STRETCH_BOTTOM | M::DLM_STRETCH_RIGHT_BOTTOM, {300, 250, 180, 90}},
        {M::DLM_STRETCH_BOTTOM, {300, 250, 80, 90}},
    };
    for (const Case& c : cases) {
        manager.RemoveAll();
        // The previous case left the client at 500 x 360. Client and rectangle must be back at the
        // design size before AddControl, since the distances to keep are measured there.
        windows->client = wxRect(0, 0, 400, 300);
        windows->rects[A] = wxRect(300, 250, 80, 30);
        manager.AddControl(A, nullptr, c.flags);
        Resize(500, 360);
        EXPECT_EQ(windows->rects[A], c.expected) << c.flags;
    }
}

TEST_F(LayoutFixture, FollowsAMovedReferenceAndFallsBackWhenItIsGone) {
    windows->rects[R] = wxRect(200, 100, 100, 40);
    windows->rects[B] = wxRect(220, 110, 50, 20); // 30 from the reference's right edge
    manager.AddControl(R, nullptr, M::DLM_KEEP_RIGHT);
    manager.AddControl(B, R, M::DLM_KEEP_RIGHT);
    EXPECT_EQ(manager.Entries().back().right, 30);
    // R keeps 100 to the client's right edge and moves to x = 300, so its right edge is at 400. B
    // then sits at 400 - 30 - 50 = 320.
    Resize(500, 300);
    EXPECT_EQ(windows->rects[R].x, 300);
    EXPECT_EQ(windows->rects[B], wxRect(320, 110, 50, 20));

    // reference destroyed: the entry keeps its distance (30) against the client's right edge
    windows->rects.erase(R);
    Resize(600, 300);
    // GetRight is the last column inside the rectangle, hence the + 1 to get the edge.
    EXPECT_EQ(windows->rects[B].GetRight() + 1, 600 - 30);

    manager.RemoveControl(B);
    // The entry left is that of the destroyed R: losing its window does not remove an entry, only
    // RemoveControl or RemoveAll does.
    EXPECT_EQ(manager.Entries().size(), 1u);
}

TEST_F(LayoutFixture, SmallerThanDesignOverlapsAndUnknownControlsAreIgnored) {
    windows->rects[A] = wxRect(10, 10, 50, 20);
    windows->rects[B] = wxRect(320, 260, 70, 30);
    manager.AddControl(A, nullptr, M::DLM_KEEP_LEFT | M::DLM_KEEP_TOP);
    manager.AddControl(B, nullptr, M::DLM_KEEP_RIGHT | M::DLM_KEEP_BOTTOM);
    manager.AddControl(R, nullptr, M::DLM_KEEP_RIGHT); // no such window
    EXPECT_EQ(manager.Entries().size(), 2u);
    Resize(60, 40);
    // B was 10 from the right and bottom edges, so x = 60 - 10 - 70 = -20 and y = 40 - 10 - 30 =
    // 0. Positions are not clamped to the client area, and B now overlaps A.
    EXPECT_EQ(windows->rects[B].GetPosition(), wxPoint(-20, 0));
    EXPECT_EQ(windows->rects[A].GetPosition(), wxPoint(10, 10));
}

} // namespace
} // namespace zy
