#pragma once

#include "app/controls/CZyListCtrl.h"
#include "app/controls/ListClickModel.h"

#include <wx/event.h>

#include <vector>

namespace zy {

class CInPlaceEdit;

// Sent to the list's parent (command events, id of the list, GetInt() the row or -1): ITEM after every
// processed press and after a release over a row, EMPTY after a release over no row.
wxDECLARE_EVENT(EVT_LIST_CLICK_ITEM, wxCommandEvent);
wxDECLARE_EVENT(EVT_LIST_CLICK_EMPTY, wxCommandEvent);

// The click-to-edit report list. Owners choose the click mode and the locked columns; a click on a
// cell of the row that was already the only selected one opens a free-text editor over the cell,
// whose result reaches the parent as wxEVT_LIST_END_LABEL_EDIT (GetIndex the row, GetColumn the
// column, GetLabel the text, IsEditCancelled after Escape). The list never stores the text itself, so
// an editor opens only in a list whose owner takes the text (TakeEdits): in any other every column is
// locked. A key that chooses rows tells the parent as a click on the row does (EVT_LIST_CLICK_ITEM).
class MyListCtrl : public CZyListCtrl {
public:
    static constexpr int kEditorId = 420;

    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~MyListCtrl() override;

    int GetClickMode() const { return m_clicks.ClickMode(); }
    void SetClickMode(int mode) { m_clicks.SetClickMode(mode); }
    void LockColumn(const wxString& caption) { m_clicks.LockColumn(caption); }
    // The owner applies the text of an ended edit: the columns not locked open editors.
    void TakeEdits() { m_clicks.TakeEdits(); }
    ListClickModel& Clicks() { return m_clicks; }
    const ListClickModel& GetClicks() const { return m_clicks; }

    // The row under a point of the list's client area (-1 for none) and the display position of its
    // column.
    int HitTestCell(const wxPoint& point, int* position) const;
    int OrderToIndex(int position) const;
    bool IsColumnLocked(int column) const;
    // Scrolls the cell into view and opens the editor over it; null when the cell cannot be edited.
    CInPlaceEdit* EditSubItem(int column, int row, int position);
    CInPlaceEdit* Editor() const { return m_editor; }
    // Ends an open edit as a focus move to the list would, keeping the typed text.
    void EndEdit();
    // The keyboard focus to the list's cells.
    void FocusCells();

    // The cell's bounds in the list's client coordinates as they are shown now.
    wxRect CellRectInList(int row, int col) const;

    // From the editor when it ends.
    void EditorEnded(CInPlaceEdit* editor, const wxString& text, bool cancelled, bool focusList);

protected:
    // A window showing cells: its mouse clicks follow the list's click rules.
    void BindCellWindow(wxWindow* window, wxGridWindow* gridWindow);
    void UnbindCellWindow(wxWindow* window);
    void BindHeaderWindow(wxWindow* window);
    // Before the list's handling of an accepted left press.
    virtual void BeforePress() {}
    void RowsChosenByKey() override;
    // An open edit follows its row; it is cancelled when its row or the columns go.
    void RowsChanged(int row, int count) override;
    void ColumnsChanged() override;

private:
    struct CellWindow {
        wxWindow* window;
        wxGridWindow* grid;
    };
    void OnLeftDown(wxMouseEvent& event, wxWindow* window);
    void OnLeftUp(wxMouseEvent& event, wxWindow* window);
    void OnOtherClick(wxMouseEvent& event, wxWindow* window);
    void ApplySelection(const ListClickModel::Press& press, bool shiftDown, int col);
    void SendClick(ListClickCode code, int row);

    ListClickModel m_clicks;
    CInPlaceEdit* m_editor = nullptr;
    std::vector<CellWindow> m_cellWindows;
    bool m_pressRefused = false; // the last press told a refusal: its release is not a click
};

} // namespace zy
