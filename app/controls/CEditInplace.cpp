/*
 * Sets up the edit box placed over a list cell and tells the list about Enter, Escape and loss of
 * focus, leaving it to decide what follows.
 */
#include "app/controls/CEditInplace.h"

#include "app/controls/CListCtrlEdit.h"

namespace zy {

CEditInplace::CEditInplace(CListCtrlEdit* list, const wxRect& rect, const wxString& text)
    : ZyEditBox(list, kId, rect.GetPosition(), rect.GetSize()) {
    SetMode(-1);
    BuildFilter();
    SetMaxLength(kMaxLength);
    SetFont(list->GetDefaultCellFont());
    SetValue(text);
    TextCtrl()->Bind(wxEVT_CHAR_HOOK, [list](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
            list->EditorKey(key); // not to the dialog
        else
            e.Skip();
    });
    TextCtrl()->Bind(wxEVT_KILL_FOCUS, [list](wxFocusEvent& e) {
        e.Skip();
        // In a kill-focus event GetWindow is the window receiving the focus, and it may be null.
        list->EditorFocusLeft(e.GetWindow());
    });
}

} // namespace zy
