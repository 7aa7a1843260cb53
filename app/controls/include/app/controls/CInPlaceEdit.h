#pragma once

#include <wx/textctrl.h>

namespace zy {

class MyListCtrl;

// The free-text editor that a click list opens over a cell. It ends when it loses the focus (Enter
// and Escape move the focus to the list), reports the text to the list, or no text after Escape,
// and then destroys itself.
class CInPlaceEdit : public wxTextCtrl {
public:
    CInPlaceEdit(MyListCtrl* list, int row, int column, const wxString& initialText, const wxRect& rect);

    int Row() const { return m_row; }
    int Column() const { return m_column; }
    const wxString& InitialText() const { return m_initialText; }
    bool Cancelled() const { return m_cancelled; }

    // Ends the edit now: reports once, then the window goes; Enter and Escape give the list the focus.
    void Finish(bool focusList);
    // Ends as Escape does, keeping the focus where it is.
    void Cancel();
    // The edited row moved (rows were inserted or removed above it).
    void SetRow(int row) { m_row = row; }
    // The list is being destroyed: end without reporting.
    void Detach() { m_list = nullptr; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    MyListCtrl* m_list;
    int m_row;
    int m_column;
    wxString m_initialText;
    bool m_cancelled = false;
    bool m_ended = false;
};

} // namespace zy
