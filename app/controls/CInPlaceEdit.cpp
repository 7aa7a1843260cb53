/*
 * Edits one list cell in a text box that can widen with its text. Enter, Escape, loss of focus and
 * Cancel all lead to Finish, which reports the text or the cancellation to the list and then
 * destroys the editor. Loss of focus accepts the text, as Enter does.
 */
#include "app/controls/CInPlaceEdit.h"

#include "app/controls/CellEditorLayout.h"
#include "app/controls/MyListCtrl.h"

namespace zy {

CInPlaceEdit::CInPlaceEdit(MyListCtrl* list, int row, int column, const wxString& initialText,
                           const wxRect& rect)
    : wxTextCtrl(list, MyListCtrl::kEditorId, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                 wxTE_PROCESS_ENTER | wxBORDER_NONE | wxTE_LEFT),
      m_list(list), m_row(row), m_column(column), m_initialText(initialText) {
    SetMaxLength(CellEditorLayout::kMaxTextLength);
    SetFont(list->GetDefaultCellFont());
    ChangeValue(initialText);
    Bind(wxEVT_CHAR_HOOK, &CInPlaceEdit::OnCharHook, this);
    Bind(wxEVT_TEXT, &CInPlaceEdit::OnText, this);
    Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::OnKillFocus, this);
    SetFocus();
    // all of it, with the caret at the end (moving the caret would drop the selection here)
    SelectAll();
}

void CInPlaceEdit::OnCharHook(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        m_cancelled = true;
        Finish(true);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Finish(true);
        return;
    default:
        event.Skip();
    }
}

void CInPlaceEdit::OnText(wxCommandEvent& event) {
    event.Skip();
    if (m_ended || !m_list) return;
    const int textWidth = GetTextExtent(GetValue()).x; // in the list's font, which the editor took
    if (auto width = CellEditorLayout::WidenedWidth(GetRect(), textWidth, m_list->GetClientSize().x))
        SetSize(*width, GetSize().y);
}

void CInPlaceEdit::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    // The focus is already on its way elsewhere, so the list is not asked to take it.
    Finish(false);
}

void CInPlaceEdit::Cancel() {
    if (m_ended) return;
    m_cancelled = true;
    Finish(false);
}

void CInPlaceEdit::Finish(bool focusList) {
    if (m_ended) return;
    // Set before Hide, since hiding a focused control can send a kill-focus event that enters
    // Finish again; the list must be told only once.
    m_ended = true;
    MyListCtrl* list = m_list;
    m_list = nullptr;
    Hide();
    // A cancelled edit hands over an empty text, so the flag, not the text, tells it from a cell
    // that was emptied.
    if (list) list->EditorEnded(this, m_cancelled ? wxString() : GetValue(), m_cancelled, focusList);
    // not from inside one of its own handlers
    CallAfter([this] { Destroy(); });
}

} // namespace zy
