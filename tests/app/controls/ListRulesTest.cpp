/*
 * Checks the decision rules behind the list controls with plain numbers, rectangles and key codes,
 * without opening a window. The rules cover clicks and selection, Shift ranges, the place of a
 * cell editor, header captions and a frozen first column. Most tests walk a table of cases and
 * name the current one with SCOPED_TRACE, so a failure tells which case broke. ListClickModel and
 * FrozenColumnRules keep state between calls, namely a click mode with locked captions and a saved
 * width, so the order of calls matters where one object is used throughout a test.
 */
#include "app/controls/CellEditorLayout.h"
#include "app/controls/FrozenColumnRules.h"
#include "app/controls/HeaderCaptionLayout.h"
#include "app/controls/ListClickModel.h"
#include "app/controls/ListKeySelection.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

namespace zy {
namespace {

using Press = ListClickModel::Press;

// Bit 0 of the mode lets presses through at all, so 0 and 2 refuse them. Mode 3 adds two limits:
// empty space is refused, and so is a Ctrl press that would deselect the last selected row. With
// two rows selected one would remain, so that press is accepted.
TEST(ListClickModel, PressGateFollowsTheClickMode) {
    struct Case {
        const char* name;
        int mode;
        // In order: the row or -1 for empty space, whether Ctrl is down, whether that row is
        // already selected, and how many rows are selected.
        Press press;
        bool accepted;
    } cases[] = {
        {"mode 0 ignores a row", 0, {2, false, false, 0}, false},
        {"mode 0 ignores empty space", 0, {-1, false, false, 0}, false},
        {"mode 2 has bit 0 clear", 2, {2, false, false, 0}, false},
        {"mode 1 row", 1, {2, false, false, 0}, true},
        {"mode 1 empty space", 1, {-1, false, false, 1}, true},
        {"mode 1 Ctrl on the only selected row", 1, {2, true, true, 1}, true},
        {"mode 3 row", 3, {2, false, true, 1}, true},
        {"mode 3 empty space", 3, {-1, false, false, 1}, false},
        {"mode 3 Ctrl on the only selected row keeps it", 3, {2, true, true, 1}, false},
        {"mode 3 Ctrl on another row adds it", 3, {4, true, false, 1}, true},
        {"mode 3 Ctrl on one of two selected rows", 3, {2, true, true, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, so no mode carries over from the one before.
        ListClickModel model;
        model.SetClickMode(c.mode);
        EXPECT_EQ(model.AcceptsPress(c.press), c.accepted);
    }
}

TEST(ListClickModel, ReleaseSendsItemOrEmptyUnlessGated) {
    ListClickModel model;
    // A new model starts in mode 1, which accepts releases on rows and on empty space.
    EXPECT_EQ(model.ClickMode(), 1);
    EXPECT_TRUE(model.AcceptsRelease(3));
    EXPECT_TRUE(model.AcceptsRelease(-1));
    // The code depends on the row alone, not on the mode: a row gives the item code, -1 the empty
    // one.
    EXPECT_EQ(ListClickModel::ReleaseCode(3), LIST_CLICK_ITEM);
    EXPECT_EQ(ListClickModel::ReleaseCode(-1), LIST_CLICK_EMPTY);
    // The numbers themselves are fixed here, so renumbering the codes fails the test even if the
    // names still match.
    EXPECT_EQ(LIST_CLICK_ITEM, 1128);
    EXPECT_EQ(LIST_CLICK_EMPTY, 1127);
    // Mode 3 refuses a release on empty space just as it refuses the press; mode 0 refuses the
    // release on a row too.
    model.SetClickMode(3);
    EXPECT_TRUE(model.AcceptsRelease(0));
    EXPECT_FALSE(model.AcceptsRelease(-1));
    model.SetClickMode(0);
    EXPECT_FALSE(model.AcceptsRelease(0));
}

// Five conditions must hold together: a real row, no Ctrl, the row already selected, no other row
// selected, and an unlocked column. Each refused case breaks at least one of them.
TEST(ListClickModel, EditorOpensOnlyOnTheOnlySelectedRowOfAnOpenColumn) {
    struct Case {
        const char* name;
        // Describes the selection before the press changes it. A first click therefore arrives
        // with the row unselected and cannot open the editor.
        Press press;
        bool locked;
        bool opens;
    } cases[] = {
        {"first click only selects", {1, false, false, 0}, false, false},
        {"click on the only selected row", {1, false, true, 1}, false, true},
        {"two rows selected", {1, false, true, 2}, false, false},
        {"locked column", {1, false, true, 1}, true, false},
        {"no row", {-1, false, false, 1}, false, false},
        {"Ctrl deselects instead", {1, true, true, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListClickModel::OpensEditor(c.press, c.locked), c.opens);
    }
}

TEST(ListClickModel, LockedColumnsCompareCaptionsExactly) {
    ListClickModel model;
    model.LockColumn("No.");
    model.LockColumn("X");
    EXPECT_TRUE(model.IsCaptionLocked("No."));
    EXPECT_TRUE(model.IsCaptionLocked("X"));
    EXPECT_FALSE(model.IsCaptionLocked("x")) << "case-sensitive";
    EXPECT_FALSE(model.IsCaptionLocked("No"));
    // Clears the captions locked one by one; "No." and "X" were both locked up to here.
    model.UnlockColumns();
    EXPECT_FALSE(model.IsCaptionLocked("X"));
    // a list of results: every caption, also of a column made later or with no caption
    model.LockAllColumns();
    for (const char* caption : {"No.", "Upper limit", ""})
        EXPECT_TRUE(model.IsCaptionLocked(caption)) << caption;
    // Ends the lock on all columns as well. "No." is free afterwards, so its earlier lock does not
    // come back.
    model.UnlockColumns();
    EXPECT_FALSE(model.IsCaptionLocked("No."));
}

// Shift and a moving key: the rows from the anchor to the row reached, the keyboard on that row.
TEST(ListKeySelection, ShiftKeysSelectFromTheAnchorToTheRowReached) {
    struct Case {
        const char* what;
        // The row reached is current + step, held within 0 and count - 1. Page Down from row 1 by
        // 25 in 5 rows gives 26, cut to 4, so with anchor 1 rows 1 to 4 are selected.
        int current, anchor, step, count;
        // first is the smaller of anchor and row reached, so the keyboard's row can be at either
        // end: from 1 with anchor 2, a step of -2 reaches 0 and selects 0 to 2.
        int row, first, last;
    };
    // Two starts need care. An anchor beyond the rows is replaced by the current row: 9 in a list
    // of 4 becomes 2, and one step up selects 1 to 2. With no current row, Down starts at the
    // first row and Up at the last.
    const Case cases[] = {
        {"Shift+End from the first of three", 0, 0, 3, 3, 2, 0, 2},
        {"Shift+Down", 0, 0, 1, 3, 1, 0, 1},
        {"Shift+Up back over the anchor", 1, 2, -2, 5, 0, 0, 2},
        {"Shift+Home", 3, 3, -5, 5, 0, 0, 3},
        {"Shift+Page Down past the end", 1, 1, 25, 5, 4, 1, 4},
        {"Shift+Page Up after Shift+End", 4, 1, -2, 5, 2, 1, 2},
        {"Shift+Up at the first row", 0, 0, -1, 3, 0, 0, 0},
        {"an anchor no longer a row", 2, 9, -1, 4, 1, 1, 2},
        {"Shift+Down from no row", -1, -1, 1, 3, 0, 0, 0},
        {"Shift+Up from no row", -1, -1, -1, 3, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ListKeySelection::Rows rows = ListKeySelection::Extend(c.current, c.anchor, c.step, c.count);
        EXPECT_EQ(c.row, rows.current);
        EXPECT_EQ(c.first, rows.first);
        EXPECT_EQ(c.last, rows.last);
    }
    const ListKeySelection::Rows none = ListKeySelection::Extend(-1, -1, 1, 0);
    EXPECT_EQ(-1, none.first) << "an empty list selects nothing";
    // Selecting all leaves the keyboard on its row, here 2, while the range runs from 0 to count -
    // 1. With no rows the range starts at -1.
    const ListKeySelection::Rows all = ListKeySelection::SelectAll(2, 4);
    EXPECT_EQ(2, all.current);
    EXPECT_EQ(0, all.first);
    EXPECT_EQ(3, all.last);
    EXPECT_EQ(-1, ListKeySelection::SelectAll(-1, 0).first);
}

// The last argument asks for a range. Ctrl wins over it, so both together toggle a single row, and
// a press on no row clears the selection.
TEST(ListClickModel, SelectionFollowsModifiers) {
    using Selection = ListClickModel::Selection;
    EXPECT_EQ(ListClickModel::SelectionFor({-1, false, false, 2}, false), Selection::Clear);
    EXPECT_EQ(ListClickModel::SelectionFor({3, false, false, 2}, false), Selection::SelectOnly);
    EXPECT_EQ(ListClickModel::SelectionFor({3, true, false, 2}, true), Selection::Toggle);
    EXPECT_EQ(ListClickModel::SelectionFor({3, false, false, 2}, true), Selection::Extend);
}

// The editor starts 4 pixels inside the cell and is 3 narrower, so a cell at 100 of width 80 gives
// 104 and 77. A cell that starts outside the client is treated as starting at 0.
TEST(CellEditorLayout, EditorSitsInsideTheCell) {
    struct Case {
        const char* name;
        wxRect cell;
        // The first x outside the client. From 354 only 400 - 354 = 46 pixels are left, so the
        // width is cut to that.
        int clientRight;
        // Empty when the cell is too narrow for an editor: 5 pixels still leave 2, but 4 would
        // leave 1 and are refused.
        std::optional<wxRect> editor;
    } cases[] = {
        {"plain cell", {100, 40, 80, 20}, 400, wxRect(104, 40, 77, 20)},
        {"first column", {0, 0, 60, 18}, 400, wxRect(4, 0, 57, 18)},
        {"limited by the client edge", {350, 40, 80, 20}, 400, wxRect(354, 40, 46, 20)},
        {"left of the client starts at its edge", {-30, 40, 80, 20}, 400, wxRect(4, 40, 77, 20)},
        {"right of the client starts at its edge", {420, 40, 80, 20}, 400, wxRect(4, 40, 77, 20)},
        {"5 pixels is editable", {10, 0, 5, 18}, 400, wxRect(14, 0, 2, 18)},
        {"4 pixels is not", {10, 0, 4, 18}, 400, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellEditorLayout::EditorRect(c.cell, c.clientRight), c.editor);
    }
}

// The text needs 5 pixels more than its own width. A result comes back only when the editor has to
// grow, so 72 + 5 = 77 gives none and 73 + 5 = 78 does.
TEST(CellEditorLayout, WidensWhileTypingUpToTheListEdge) {
    const wxRect editor(104, 40, 77, 20);
    EXPECT_EQ(CellEditorLayout::WidenedWidth(editor, 60, 400), std::nullopt) << "fits";
    EXPECT_EQ(CellEditorLayout::WidenedWidth(editor, 72, 400), std::nullopt) << "72 + 5 is the width";
    EXPECT_EQ(CellEditorLayout::WidenedWidth(editor, 73, 400), 78);
    // The limit is the client's right edge minus the editor's left: 400 - 104 = 296. An editor
    // already that wide gets no new width, as the next check shows.
    EXPECT_EQ(CellEditorLayout::WidenedWidth(editor, 500, 400), 296) << "never beyond the list";
    EXPECT_EQ(CellEditorLayout::WidenedWidth(wxRect(104, 40, 296, 20), 500, 400), std::nullopt);
    EXPECT_EQ(CellEditorLayout::kMaxTextLength, 256);
}

// A caption keeps 2 pixels from the item's side: left at 102, right at 180 - 40 - 2 = 138. Centred
// it starts at 100 + (80 - 40) / 2 = 120, but not before 102, even if it is wider than the item.
// Its top is half the spare height, (24 - 14) / 2 = 5.
TEST(HeaderCaptionLayout, CaptionOriginPerAlignment) {
    const wxRect item(100, 0, 80, 24); // L 100, R 180
    struct Case {
        const char* name;
        wxSize text;
        int alignment;
        wxPoint origin;
    } cases[] = {
        {"centred", {40, 14}, HeaderCaptionLayout::Centred, {120, 5}},
        {"centred, odd space rounds down", {41, 15}, HeaderCaptionLayout::Centred, {119, 4}},
        {"centred but wider than the item", {120, 14}, HeaderCaptionLayout::Centred, {102, 5}},
        {"centred leaving 1 pixel", {78, 14}, HeaderCaptionLayout::Centred, {102, 5}},
        {"right", {40, 14}, HeaderCaptionLayout::Right, {138, 5}},
        {"left", {40, 14}, HeaderCaptionLayout::Left, {102, 5}},
        {"other values are left", {40, 14}, 7, {102, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeaderCaptionLayout::CaptionOrigin(item, c.text, c.alignment), c.origin);
    }
}

TEST(HeaderCaptionLayout, EllipsisCutsAtWordsOrCharacters) {
    // Ten pixels a character, so a width of 150 is room for 15 characters and the dots take 3 of
    // them.
    const auto measure = [](const wxString& text) { return static_cast<int>(text.length()) * 10; };
    // In 150 pixels 12 characters remain: "Dominant wav" by characters, "Dominant" by words. If
    // not even the first word fits, the word rule cuts by characters too, giving "Dom...". At 210
    // the character cut keeps the space before the dots, the word cut drops it. The dots stay even
    // where they are wider than the room.
    struct Case {
        const char* caption;
        int width;
        const char* word;
        const char* end;
    } cases[] = {
        {"Dominant wavelength", 190, "Dominant wavelength", "Dominant wavelength"},
        {"Dominant wavelength", 150, "Dominant...", "Dominant wav..."},
        {"Dominant wavelength", 60, "Dom...", "Dom..."},
        {"Excitation purity value", 200, "Excitation purity...", "Excitation purity..."},
        {"Excitation purity value", 210, "Excitation purity...", "Excitation purity ..."},
        {"XYZ", 20, "...", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption + std::string(" in ") + std::to_string(c.width));
        EXPECT_EQ(HeaderCaptionLayout::WordEllipsis(c.caption, c.width, measure).utf8_string(), c.word);
        EXPECT_EQ(HeaderCaptionLayout::EndEllipsis(c.caption, c.width, measure).utf8_string(), c.end);
    }
}

TEST(FrozenColumnRules, FirstColumnStaysNarrowerThanTheList) {
    // Only a column wider than the client is cut, so 400 in 400 stands. The result does not fall
    // to 0: a client of 1 pixel still gives 1.
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(120, 400), 120);
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(400, 400), 400);
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(500, 400), 399) << "client width - 1";
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(500, 1), 1);
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(500, 0), 500) << "an empty client limits nothing";
}

TEST(FrozenColumnRules, ShrinkingHoldsTheWidthAndWideningGivesItBack) {
    // One object is used throughout, because each Resize depends on the width saved by the earlier
    // ones. It takes the column's present width and the new client width, and returns the width
    // the column should have.
    FrozenColumnRules rules;
    EXPECT_EQ(rules.Resize(200, 500), 200);
    EXPECT_FALSE(rules.WidthSaved());
    // narrower than the column: 200 is kept back, the limit cuts the shown width
    EXPECT_EQ(rules.Resize(200, 150), 200);
    EXPECT_TRUE(rules.WidthSaved());
    EXPECT_EQ(FrozenColumnRules::LimitFirstColumn(200, 150), 149);
    // The column was cut to 149 by then. Saving that in place of 200 would lose the width to give
    // back later.
    EXPECT_EQ(rules.Resize(149, 120), 149) << "the first saved width stays";
    // widening up to the saved width grows the column with the list
    EXPECT_EQ(rules.Resize(119, 180), 180);
    EXPECT_TRUE(rules.WidthSaved());
    // The client has just reached the saved 200. The saving ends only once the client is wider, as
    // at 260 below.
    EXPECT_EQ(rules.Resize(179, 200), 200) << "not yet wider than the saved width";
    EXPECT_EQ(rules.Resize(199, 260), 200);
    EXPECT_FALSE(rules.WidthSaved());
    EXPECT_EQ(rules.Resize(200, 300), 200);

    // Saves 200 again. Had the user's width not dropped it, the last call would widen the dragged
    // column from 60 back to 200.
    rules.Resize(200, 100);
    rules.UserSetsWidth();
    EXPECT_FALSE(rules.WidthSaved()) << "a dragged divider drops the saved width";
    EXPECT_EQ(rules.Resize(60, 300), 60);
}

// A page is a fixed 25 rows. Home and End return the whole row count as the distance, which
// reaches the end from any row. Left and Right keep their default handling, other keys are
// ignored, and with a single row so is scrolling.
TEST(FrozenColumnRules, DisplayModeKeysScrollInsteadOfSelecting) {
    using Action = FrozenColumnRules::DisplayKey::Action;
    struct Case {
        const char* name;
        int key;
        int rows;
        Action action;
        int scroll;
    } cases[] = {
        {"Page Up", WXK_PAGEUP, 100, Action::Scroll, -25},
        {"Page Down", WXK_PAGEDOWN, 100, Action::Scroll, 25},
        {"End", WXK_END, 100, Action::Scroll, 100},
        {"Home", WXK_HOME, 100, Action::Scroll, -100},
        {"Up", WXK_UP, 100, Action::Scroll, -1},
        {"Down", WXK_DOWN, 100, Action::Scroll, 1},
        {"Left", WXK_LEFT, 100, Action::Default, 0},
        {"Right", WXK_RIGHT, 100, Action::Default, 0},
        {"a letter", 'A', 100, Action::Ignore, 0},
        {"Return", WXK_RETURN, 100, Action::Ignore, 0},
        {"one row scrolls nothing", WXK_PAGEDOWN, 1, Action::Ignore, 0},
        {"two rows scroll", WXK_DOWN, 2, Action::Scroll, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = FrozenColumnRules::DisplayModeKey(c.key, c.rows);
        EXPECT_EQ(key.action, c.action);
        EXPECT_EQ(key.rows, c.scroll);
    }
    // Digits, also those of the number pad, and Space are neutralised. The character '/' comes
    // right before '0', so it tests the lower edge of the range.
    for (int key : {int('0'), int('9'), int(WXK_NUMPAD0), int(WXK_NUMPAD9), int(WXK_SPACE)})
        EXPECT_TRUE(FrozenColumnRules::NeutralisedInDisplayMode(key)) << key;
    for (int key : {int('A'), int(WXK_DOWN), int('/')})
        EXPECT_FALSE(FrozenColumnRules::NeutralisedInDisplayMode(key)) << key;
}

} // namespace
} // namespace zy
