/*
 * Decides what a mouse press or release on a list means without touching the list: the caller
 * describes the click and applies the answer. Row numbers below 0 stand for a click on no row.
 */
#include "app/controls/ListClickModel.h"

#include <algorithm>

namespace zy {

void ListClickModel::LockColumn(const wxString& caption) {
    m_lockedColumns.push_back(caption);
}

bool ListClickModel::IsCaptionLocked(const wxString& caption) const {
    return m_allLocked ||
           std::find(m_lockedColumns.begin(), m_lockedColumns.end(), caption) != m_lockedColumns.end();
}

bool ListClickModel::AcceptsPress(const Press& press) const {
    if (!IsInteractive()) return false;
    if (m_clickMode == kRowClicksOnly) {
        if (press.row < 0) return false;
        // keeps the last selected row selected
        if (press.ctrlDown && press.selectedCount == 1 && press.rowWasSelected) return false;
    }
    return true;
}

// Ctrl is asked before Shift, so with both held the row is toggled.
ListClickModel::Selection ListClickModel::SelectionFor(const Press& press, bool shiftDown) {
    if (press.row < 0) return Selection::Clear;
    if (press.ctrlDown) return Selection::Toggle;
    if (shiftDown) return Selection::Extend;
    return Selection::SelectOnly;
}

// The row must already have been the sole selection, so the press that selects a row does not open
// its editor as well.
bool ListClickModel::OpensEditor(const Press& press, bool columnLocked) {
    return press.row >= 0 && press.rowWasSelected && press.selectedCount == 1 && !press.ctrlDown &&
           !columnLocked;
}

bool ListClickModel::AcceptsRelease(int row) const {
    if (!IsInteractive()) return false;
    return !(m_clickMode == kRowClicksOnly && row < 0);
}

} // namespace zy
