#pragma once

#include <wx/string.h>

#include <vector>

namespace zy {

// Codes of the click notifications a click list sends its parent (the older program's values; owners
// compare against them).
enum ListClickCode : int {
    LIST_CLICK_EMPTY = 0x467,
    LIST_CLICK_ITEM = 0x468,
};

// The mouse rules of the click-to-edit list, apart from the window: which clicks count, when a click
// opens the cell editor, which notification a release sends and which columns are never edited.
class ListClickModel {
public:
    // Click modes: bit 0 clear ignores the mouse; 3 is normal except that a click on no row is
    // ignored and Ctrl+click cannot deselect the last selected row.
    static constexpr int kIgnoreClicks = 0;
    static constexpr int kNormalClicks = 1;
    static constexpr int kRowClicksOnly = 3;

    // What the list knew at the press, before any default processing.
    struct Press {
        int row = -1; // row under the pointer, -1 for none
        bool ctrlDown = false;
        bool rowWasSelected = false;
        int selectedCount = 0; // rows selected before the click, over the whole list
    };

    // How the selection follows a processed press.
    enum class Selection {
        Clear,      // on no row: nothing stays selected
        SelectOnly, // that row alone
        Toggle,     // Ctrl: the row flips, the others stay
        Extend,     // Shift: the rows from the anchor to this one
    };

    int ClickMode() const { return m_clickMode; }
    void SetClickMode(int mode) { m_clickMode = mode; }
    bool IsInteractive() const { return (m_clickMode & 1) != 0; }

    // Captions of the columns that a click never edits; compared exactly, so columns sharing a
    // caption are locked together.
    void LockColumn(const wxString& caption);
    // Every column, whatever its caption and also those inserted later: a list that shows results.
    void LockAllColumns() { m_allLocked = true; }
    void UnlockColumns() {
        m_lockedColumns.clear();
        m_allLocked = false;
    }
    bool IsCaptionLocked(const wxString& caption) const;
    // The owner applies what is typed into a cell (it handles the end of an edit): until it says so,
    // no click opens an editor, whose text would go nowhere.
    void TakeEdits() { m_takesEdits = true; }
    bool TakesEdits() const { return m_takesEdits; }
    const std::vector<wxString>& LockedColumns() const { return m_lockedColumns; }

    // False: the press is swallowed (no selection change, no notification).
    bool AcceptsPress(const Press& press) const;
    static Selection SelectionFor(const Press& press, bool shiftDown);
    // After an accepted press: a click on the only selected row opens the editor over the cell,
    // unless its column is locked.
    static bool OpensEditor(const Press& press, bool columnLocked);

    // The right button and double clicks pass the same gate as the release.
    bool AcceptsRelease(int row) const;
    // The notification of an accepted release.
    static ListClickCode ReleaseCode(int row) { return row >= 0 ? LIST_CLICK_ITEM : LIST_CLICK_EMPTY; }

private:
    int m_clickMode = kNormalClicks;
    std::vector<wxString> m_lockedColumns;
    bool m_allLocked = false;
    bool m_takesEdits = false;
};

} // namespace zy
