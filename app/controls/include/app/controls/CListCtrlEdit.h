#pragma once

#include "app/controls/CZyListCtrl.h"

#include <wx/listbase.h>

#include <functional>
#include <optional>

namespace zy {

class CEditInplace;

// The sub-item edit list: label editing of every column. EditLabel asks the parent with
// wxEVT_LIST_BEGIN_LABEL_EDIT (GetIndex the row, GetPoint the pointer in list coordinates); the parent
// calls HitTestSubItem and BeginSubItemEdit. When the editor loses the focus, or Enter is pressed,
// the parent gets wxEVT_LIST_END_LABEL_EDIT with the typed text (GetIndex, GetColumn, GetLabel); it
// refuses with Veto and may rewrite the text in `event.m_item.m_text` before accepting; accepted
// text is stored in the cell. Escape closes the editor without asking. Scrolling and dragging a
// column divider end an open edit as a focus loss does. F2, Return and a typed character open the
// current cell from the keyboard (the character goes in); after an edit ends or is cancelled by a
// key the keyboard stays on its cell.
class CListCtrlEdit : public CZyListCtrl {
public:
    CListCtrlEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CListCtrlEdit() override;

    // Asks the parent to edit a label of `row` at the pointer; false when no editor opened.
    bool EditLabel(int row);
    // Asks the parent to edit the cell (row, column), as a press on its middle does.
    bool EditCellLabel(int row, int column);
    // Writes the column under the pointer into the event when the pointer is on the event's row.
    bool HitTestSubItem(wxListEvent& event) const;
    // Column 0: false (the list's own label edit of column 0 goes ahead). Otherwise opens the editor
    // over the cell and answers true.
    bool BeginSubItemEdit(const wxListEvent& event);
    // Closes the editor without asking the parent.
    void EndSubItemEdit();

    bool IsEditing() const { return m_editing; }
    CEditInplace* Editor() const { return m_editor; }
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    void SetSingleSelection(bool single) { m_singleSelection = single; }
    bool SingleSelection() const { return m_singleSelection; }

    wxRect CellRectInList(int row, int col) const;
    // A background per cell that shows also on selected rows (the pages' colour column); nullopt:
    // the list's usual colours.
    void SetCellBackgrounds(std::function<std::optional<wxColour>(int row, int col)> source);

    // The open editor was opened again with a refused text: until the text changes, a loss of the
    // keyboard while the list's window is not active (the refusal's box just gone, the window
    // manager not done giving the window back) leaves it open, so one ended edit is refused once.
    void HoldRefusedText();

    // From the editor.
    void EditorKey(int keyCode);
    // Ends the edit with its text (a check that reads it ends it whatever the hold).
    void EditorLostFocus();
    // The editor's loss of the keyboard to `to` (null: to no control of the program's).
    void EditorFocusLeft(wxWindow* to);

protected:
    // Left and Right choose the cell a key opens.
    bool SideKeysMoveCell() const override { return true; }

private:
    bool AskToEdit(int row, const wxPoint& at);
    // F2, Return, a typed character: the current cell, else the first of its row the parent opens.
    bool EditCurrentCell();
    void OpenEditor(int row, int column);
    void EndWithNotification();
    void RestoreSelection();

    bool m_editing = false;
    bool m_savedSingleSelection = false;
    bool m_singleSelection = false;
    CEditInplace* m_editor = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_lastRow = -1; // the cell of the most recent edit
    int m_lastColumn = -1;
    std::optional<wxString> m_heldText; // HoldRefusedText
};

} // namespace zy
