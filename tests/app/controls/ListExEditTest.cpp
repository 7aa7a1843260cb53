/*
 * Checks list cell editing without any real window: the edit model works against a table of texts
 * that logs what it is asked to show or store, the registry against a made-up tree of window
 * handles. A test sets columns up first, then begins and ends edits and reads the log, the cells
 * and the callbacks' arguments. Model and table share row numbers, so a row added or removed goes
 * into the table and is reported to the model in the same step. The text comparisons that a
 * sortable column names by type, and the stable ordering, are checked on plain values.
 */
#include "app/controls/CellEditRegistry.h"
#include "app/controls/ListExEditModel.h"
#include "app/controls/ListTextCompare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zy {
namespace {

// The list as the model sees it: a table of texts and a log of what the window was asked to do.
class FakeList : public ListExEditModel::Host {
public:
    FakeList(int rows, int columns) : columns(columns), model(*this) {
        for (int r = 0; r < rows; ++r)
            AddRow(r);
    }
    // Cells without a given text are named after the row's index at insertion, such as r1c0, and
    // keep that name when later changes shift the row. The table changes before the model is told,
    // so a question the model asks back already finds the new row.
    void AddRow(int at, const std::vector<std::string>& texts = {}) {
        std::vector<wxString> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] =
                c < static_cast<int>(texts.size()) ? wxString(texts[c]) : wxString::Format("r%dc%d", at, c);
        cells.insert(cells.begin() + at, row);
        model.RowsInserted(at, 1);
    }
    void RemoveRow(int at) {
        cells.erase(cells.begin() + at);
        model.RowsRemoved(at, 1);
    }

    int RowCount() const override { return static_cast<int>(cells.size()); }
    int ColumnCount() const override { return columns; }
    wxString CellText(int row, int column) const override { return cells[row][column]; }
    void SetCellText(int row, int column, const wxString& text) override {
        cells[row][column] = text;
        log.push_back("store " + std::to_string(row) + "," + std::to_string(column));
    }
    // order[i] is the old index of the row that moves to place i: {2, 0, 1} turns b, c, a into a,
    // b, c. The copy is needed because rows not yet moved would be overwritten.
    void ReorderRows(const std::vector<int>& order) override {
        auto old = cells;
        for (size_t i = 0; i < order.size(); ++i)
            cells[i] = old[order[i]];
    }
    wxRect PrepareCell(int row, int column) override { return {column * 50, row * 20, 50, 20}; }
    void ClearSelection() override {}
    void ShowEditor(wxWindow* editor, const wxRect&) override {
        shown = editor;
        log.push_back("show");
    }
    void HideEditor(wxWindow* editor) override {
        if (shown == editor) shown = nullptr;
        log.push_back("hide");
    }
    wxString EditorText(wxWindow*) const override { return editorText; }
    void SetEditorText(wxWindow*, const wxString& text) override { editorText = text; }
    void RedrawRow(int) override {}
    // Direction 0 takes the column out, so the map holds just the columns with an arrow and a test
    // can compare it whole.
    void SetSortArrow(int column, int direction) override {
        if (direction == 0)
            arrows.erase(column);
        else
            arrows[column] = direction;
    }
    void NotifyCellEdited() override { log.push_back("edited"); }

    // Members are built in this order with the model last, so the table and log it reaches through
    // the Host exist before it and outlive it.
    int columns;
    std::vector<std::vector<wxString>> cells;
    std::vector<std::string> log;
    wxWindow* shown = nullptr;
    wxString editorText;
    std::map<int, int> arrows;
    ListExEditModel model;
};

// Serves as the editor's address only: no wxWindow lies behind it, so the host may compare the
// pointer but must not call through it.
int editorTag = 0;
wxWindow* const kEditor = reinterpret_cast<wxWindow*>(&editorTag);

using Args = ListExEditModel::CellEditArgs;

TEST(ListExEditModel, EveryBeginNotifiesFirstAlsoWhenRefused) {
    FakeList list(2, 2);
    list.model.SetColumnEditor(0, {}, {}, kEditor);
    list.model.SetColumnReadOnly(1, true);
    EXPECT_EQ(list.model.BeginCellEdit(0, 1), 0); // read-only column
    EXPECT_EQ(list.model.BeginCellEdit(5, 0), 0); // no such row
    EXPECT_EQ(list.model.BeginCellEdit(1, 0), 1);
    EXPECT_EQ(list.log, (std::vector<std::string>{"edited", "edited", "edited", "show"}));
    EXPECT_EQ(list.editorText, "r1c0"); // without a begin callback the list fills the editor
    // a column without an editor window opens nothing, and the open edit was committed first
    list.editorText = "typed";
    list.log.clear();
    EXPECT_EQ(list.model.BeginCellEdit(0, 1), 0);
    EXPECT_EQ(list.log, (std::vector<std::string>{"hide", "store 1,0", "edited"}));
    EXPECT_EQ(list.cells[1][0], "typed");
    EXPECT_FALSE(list.model.EditOpen());
}

TEST(ListExEditModel, EndCallbackDecidesForEnterAndEscape) {
    struct Case {
        const char* name;
        int commit;  // Enter 1, Escape 0
        int verdict; // what the end callback answers
        const char* cell;
    } cases[] = {
        {"Enter, callback stores", 1, 1, "new"},
        {"Enter, callback keeps", 1, 0, "old"},
        {"Escape, callback keeps", 0, 0, "old"},
        {"Escape, callback still stores", 0, 1, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeList list(1, 1);
        list.cells[0][0] = "old";
        int seenFlag = -5;
        wxString seenText;
        list.model.SetColumnEditor(
            0,
            [&](Args& a) {
                EXPECT_EQ(a.flag, 1);
                EXPECT_EQ(*a.text, "old");
                return 1;
            },
            [&](Args& a) {
                seenFlag = a.flag;
                seenText = *a.text;
                *a.text = "new";
                // The flag tells how the edit ended, but the verdict alone decides: 1 stores what
                // the callback left in text, 0 keeps the cell, so Escape with verdict 1 still
                // writes new.
                return c.verdict;
            },
            kEditor);
        ASSERT_EQ(list.model.BeginCellEdit(0, 0), 1);
        list.model.EndCellEdit(c.commit);
        EXPECT_EQ(seenFlag, c.commit);
        EXPECT_EQ(seenText, "old");
        EXPECT_EQ(list.cells[0][0], c.cell);
        EXPECT_EQ(list.shown, nullptr);
        // a second end finds no edit: it only notifies
        list.log.clear();
        list.model.EndCellEdit(1);
        EXPECT_EQ(list.log, std::vector<std::string>{"edited"});
    }
}

TEST(ListExEditModel, UserValuesComeFromTheRowRecordOrAreZero) {
    FakeList list(2, 1);
    list.model.SetItemUserValue(1, 42);
    std::vector<int> seen;
    list.model.SetColumnEditor(
        0, [&](Args& a) { return seen.push_back(a.userValue), 1; }, [](Args&) { return 0; }, kEditor);
    list.model.BeginCellEdit(0, 0);
    list.model.BeginCellEdit(1, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 42}));
    EXPECT_TRUE(list.model.HasRowRecord(1));
    EXPECT_FALSE(list.model.HasRowRecord(0));
}

TEST(ListExEditModel, ReSortKeepsTheLogicalRowForTheNextEdit) {
    FakeList list(3, 2);
    const char* names[] = {"b", "c", "a"};
    for (int r = 0; r < 3; ++r) {
        list.cells[r][0] = names[r];
        list.model.SetItemUserValue(r, r + 10);
    }
    list.model.SetColumnSort(0, ListExEditModel::SortAscending, ListTextCompare::Text);
    list.model.SetColumnEditor(
        0, {},
        [](Args& a) {
            *a.text = "z";
            // This verdict stores z and lets the ascending column sort again: z, c, a becomes a,
            // c, z, and the edited row goes from 0 to 2.
            return -1;
        },
        kEditor);
    std::vector<int> seen;
    list.model.SetColumnEditor(
        1, [&](Args& a) { return seen.push_back(a.userValue), 1; }, {}, kEditor);
    ASSERT_EQ(list.model.BeginCellEdit(0, 0), 1); // "b" becomes "z" and sorts last
    // asked for row 0 (the edited row), the next edit follows it to its new place
    ASSERT_EQ(list.model.BeginCellEdit(0, 1), 1);
    // User value 10 was set on the row that held b, so the record moved with the row and the
    // second edit opened on it, not on the a now at row 0.
    EXPECT_EQ(seen, std::vector<int>{10});
    EXPECT_EQ(list.model.EditRow(), 2);
    EXPECT_EQ(list.cells[2][0], "z");
    EXPECT_EQ(list.cells[0][0], "a");
    EXPECT_EQ(list.cells[1][0], "c");
}

TEST(ListExEditModel, RowRemovedUnderTheEditorStoresNothingElsewhere) {
    FakeList list(3, 1);
    int seenRow = 0;
    list.model.SetColumnEditor(
        0, {},
        [&](Args& a) {
            seenRow = a.row;
            *a.text = "typed";
            return a.flag;
        },
        kEditor);
    ASSERT_EQ(list.model.BeginCellEdit(1, 0), 1);
    list.RemoveRow(1);
    list.AddRow(1); // another row takes the index
    list.model.EndCellEdit(1);
    // The edit lost its row, so the callback gets -1 and its text is dropped even though it
    // answered 1; the new row at index 1 keeps its own text.
    EXPECT_EQ(seenRow, -1);
    EXPECT_EQ(list.cells[1][0], "r1c0");
    EXPECT_EQ(list.cells[2][0], "r2c0");

    // an insertion above moves the edit along with its row
    ASSERT_EQ(list.model.BeginCellEdit(2, 0), 1);
    list.AddRow(0);
    list.model.EndCellEdit(1);
    EXPECT_EQ(seenRow, 3);
    EXPECT_EQ(list.cells[3][0], "typed");
}

TEST(ListExEditModel, TabWalksEditableCellsAndLeavesAtTheEnds) {
    FakeList list(2, 3);
    for (int c = 0; c < 3; ++c)
        list.model.SetColumnEditor(c, {}, {}, kEditor);
    list.model.SetColumnReadOnly(1, true);
    std::vector<std::pair<int, int>> cells;
    // With no edit open, the first Tab enters at 0,0. Read-only column 1 is passed over, and after
    // 1,2 there is nothing further, so the call returns false.
    while (list.model.TabKey(false))
        cells.emplace_back(list.model.EditRow(), list.model.EditColumn());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 2}}));
    EXPECT_TRUE(list.model.EditOpen()); // the focus leaving the list ends it

    cells.clear();
    // The edit on 1,2 is still open, yet the walk back begins with that cell: once Tab has run off
    // the end, a backward step comes in again at the last editable cell.
    while (list.model.TabKey(true))
        cells.emplace_back(list.model.EditRow(), list.model.EditColumn());
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 2}, {1, 0}, {0, 2}, {0, 0}}));

    FakeList empty(0, 3);
    EXPECT_FALSE(empty.model.TabKey(false));
}

TEST(ListExEditModel, SortArrowMovesAndUnsortableColumnsIgnoreClicks) {
    FakeList list(3, 2);
    // The leading zero makes 010 text, which comes before 9, while 9 and 10 compare by value;
    // ascending order is therefore 010, 9, 10.
    const char* numbers[] = {"10", "9", "010"};
    for (int r = 0; r < 3; ++r)
        list.cells[r][0] = numbers[r];
    list.model.SetColumnSort(0, ListExEditModel::SortToggles, ListTextCompare::IntegerText);
    list.model.SetColumnSort(1, ListExEditModel::SortToggles, ListTextCompare::Text);
    list.model.SetColumnEditor(1, {}, {}, kEditor); // a record, still sortable

    EXPECT_EQ(list.model.SortByColumn(0, true), 1); // first click: ascending
    EXPECT_EQ(list.arrows, (std::map<int, int>{{0, 1}}));
    EXPECT_EQ(list.cells[0][0], "010");
    EXPECT_EQ(list.cells[1][0], "9");
    EXPECT_EQ(list.cells[2][0], "10");
    EXPECT_EQ(list.model.SortByColumn(0, true), 1); // second click: descending
    EXPECT_EQ(list.arrows, (std::map<int, int>{{0, -1}}));
    EXPECT_EQ(list.model.SortByColumn(1, true), 1);
    EXPECT_EQ(list.arrows, (std::map<int, int>{{1, 1}}));

    FakeList plain(2, 2);
    plain.model.SetColumnEditor(0, {}, {}, kEditor);
    EXPECT_EQ(plain.model.SortByColumn(0, true), 0);
    EXPECT_EQ(plain.model.SortByColumn(1, true), 0);
    EXPECT_TRUE(plain.arrows.empty());
}

TEST(ListTextCompare, SortTypes) {
    // Type 0 finds a and b equal, type 1 reads a text that is no number as 0, so x ties with 0,
    // and type 5 ignores case where type 3 does not: B comes after a in one and before it in the
    // other. The number 99, outside the others, gives the same answer as type 3.
    struct Case {
        int type;
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {0, "a", "b", 0},
        {1, "10", "9", 1},
        {1, "-2147483648", "2147483647", -1}, // compared, not subtracted
        {1, "x", "0", 0},
        {2, "1.5", "1.25", 1},
        {2, "abc", "-1e300", 1}, // no number sorts last
        {2, "abc", "xyz", 0},
        {3, "B", "a", -1},
        {4, "10", "9", 1},   // plain integers by value
        {4, "010", "9", -1}, // a leading zero makes it text
        {4, "0", "9", -1},   // zero is text
        {4, "0", "-5", 1},
        {4, "9", "9x", -1},
        {5, "B", "a", 1},
        {6, "10", "9", 1},
        {6, "A10", "a9", -1},
        {7, "2020-01-02 10:00:00", "2020-01-01 10:00:00", 1},
        {7, "2020-01-01 10:00:00", "2020-01-01 10:00:00", 0},
        {7, "not a date", "2020-01-01 10:00:00", 1}, // unreadable last, both ways
        {7, "2020-01-01 10:00:00", "not a date", -1},
        {7, "nope", "never", 0},
        {99, "B", "a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.a + " " + c.b);
        EXPECT_EQ(ListTextCompare::Compare(c.type, c.a, c.b), c.result);
        // Swapping the texts must exactly negate the answer; a sort needs that, and it catches a
        // rule for unreadable texts that favours one side.
        EXPECT_EQ(ListTextCompare::Compare(c.type, c.b, c.a), -c.result);
    }
}

TEST(ListTextCompare, StableOrderKeepsTiesAndSurvivesAnyAnswer) {
    const std::vector<int> keys = {3, 1, 3, 2, 1};
    // The two 1s stand at 1 and 4, the 2 at 3, the 3s at 0 and 2; within equal keys the lower
    // index stays first.
    const auto order = ListTextCompare::StableOrder(5, [&](int a, int b) { return keys[a] < keys[b]; });
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 0, 2}));
    // a comparator that answers at random still gives every index exactly once
    unsigned seed = 7;
    // The comparator contradicts itself, which std::sort and its kin answer with undefined
    // behaviour, so StableOrder must not lean on a consistent order. The unsigned seed wraps
    // around, giving the same run of answers each time.
    auto shuffled = ListTextCompare::StableOrder(
        97, [&](int, int) { return ((seed = seed * 1103515245 + 12345) >> 16) & 1; });
    std::sort(shuffled.begin(), shuffled.end());
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(shuffled[i], i);
}

TEST(ListExEditModel, ColorsComeFromRowThenColumnThenDefaults) {
    FakeList list(2, 2);
    list.model.SetDefaultColors(0xFFFFFF, 0x000000);
    list.model.SetColumnColors(1, 0x00FF00, ListExEditModel::kNoColor);
    list.model.SetRowColors(0, ListExEditModel::kNoColor, 0x808080);
    EXPECT_EQ(list.model.ColorsOf(0, 1).background, 0xFFFFFFu); // the row wins; its unset part is the default
    EXPECT_EQ(list.model.ColorsOf(0, 1).text, 0x808080u);
    // Row 1 has no colors of its own, so column 1 gives the background and its unset text color
    // falls to the default; column 0 has none either.
    EXPECT_EQ(list.model.ColorsOf(1, 1).background, 0x00FF00u);
    EXPECT_EQ(list.model.ColorsOf(1, 1).text, 0x000000u);
    EXPECT_EQ(list.model.ColorsOf(1, 0).background, 0xFFFFFFu);
}

// Windows as numbers with a parent table.
class FakeTree : public CellEditRegistry::WindowTree {
public:
    using Window = CellEditRegistry::Window;
    Window Parent(Window w) const override {
        const auto it = parents.find(w);
        return it == parents.end() ? nullptr : it->second;
    }
    bool Exists(Window w) const override { return !gone.count(w); }
    bool ReportsDropDown(Window w) const override { return dropped.count(w) > 0; }
    std::map<Window, Window> parents;
    // Both lookups count keys and ignore the stored bool, so a window is brought back by erasing
    // its entry, not by setting false.
    std::map<Window, bool> gone;
    std::map<Window, bool> dropped;
};

class RecordingOwner : public CellEditRegistry::Owner {
public:
    void EndEditFromHook(int commit) override { ends.push_back(commit); }
    void EditorDestroyed() override { ++destroyed; }
    std::vector<int> ends;
    int destroyed = 0;
};

TEST(CellEditRegistry, EndingRules) {
    int w[6];
    const auto win = [&](int i) { return static_cast<CellEditRegistry::Window>(&w[i]); };
    // 0 editor, 1 its inner text field, 2 another control, 3 the list
    FakeTree tree;
    tree.parents[win(1)] = win(0);
    tree.parents[win(0)] = win(3);
    CellEditRegistry registry;
    RecordingOwner owner;
    ASSERT_TRUE(registry.Attach(win(0), &owner));

    registry.OnKillFocus(win(1), win(0), tree); // focus to the editor itself
    registry.OnKillFocus(win(0), win(1), tree); // into its child
    registry.OnOutsideInput(win(1), tree);      // a click inside the editor
    EXPECT_TRUE(owner.ends.empty());

    registry.OnDropDown(win(1), true, tree);
    registry.OnKillFocus(win(1), win(2), tree);
    registry.OnOutsideInput(win(3), tree);
    EXPECT_TRUE(owner.ends.empty()) << "an open drop-down keeps the edit";
    registry.OnDropDown(win(1), false, tree);
    tree.dropped[win(0)] = true;
    registry.OnOutsideInput(win(3), tree);
    EXPECT_TRUE(owner.ends.empty()) << "so does a calendar the editor reports open";
    tree.dropped.clear();

    // The owner only records, so the editor stays attached and can be ended again and again.
    // Leaving it and clicking the list commit with 1, a key with false gives 0 and with true 1;
    // the key in window 2 is outside the editor, so it is not taken.
    registry.OnKillFocus(win(1), win(2), tree);
    registry.OnOutsideInput(win(3), tree); // a click on the list's cells
    EXPECT_TRUE(registry.OnKey(win(1), false, tree));
    EXPECT_TRUE(registry.OnKey(win(1), true, tree));
    EXPECT_FALSE(registry.OnKey(win(2), true, tree));
    EXPECT_EQ(owner.ends, (std::vector<int>{1, 1, 0, 1}));

    registry.OnDestroy(win(1)); // not the editor itself
    EXPECT_EQ(owner.destroyed, 0);
    registry.OnDestroy(win(0));
    // The owner is told once and the attachment goes with the window, so a later Detach finds
    // nothing to remove.
    EXPECT_EQ(owner.destroyed, 1);
    EXPECT_FALSE(registry.IsAttached(win(0)));
    EXPECT_FALSE(registry.Detach(win(0)));
}

} // namespace
} // namespace zy
