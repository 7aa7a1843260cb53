#pragma once

#include "app/controls/TabRowLayout.h"

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/simplebook.h>

namespace zy {

// The tab control of the settings dialogs: a drawn row of white tabs with black captions (the current
// one centred, the others at their tab's bottom) over a simple book that holds the pages. Pages are
// made as children of Book(). A user's change sends wxEVT_NOTEBOOK_PAGE_CHANGING (a handler may veto
// it) and then wxEVT_NOTEBOOK_PAGE_CHANGED; the program's SetSelection sends nothing.
class MyTabCtrl : public wxControl {
public:
    MyTabCtrl() = default;
    MyTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~MyTabCtrl() override;

    wxWindow* Book() const { return m_book; }
    void AddPage(wxWindow* page, const wxString& caption);
    int GetPageCount() const { return static_cast<int>(m_captions.size()); }
    wxWindow* GetPage(int index) const { return m_book->GetPage(index); }
    wxString GetPageText(int index) const { return m_captions[index]; }
    int GetSelection() const { return m_selection; }
    void SetSelection(int index);
    // The row's layout as drawn now.
    TabRowLayout Layout() const;
    // The row of tabs: it takes the focus and the keys (Left, Right, Ctrl+Tab).
    wxWindow* Row() const;
    bool AcceptsFocus() const override { return false; }

private:
    class TabRow;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // Ctrl+Tab anywhere in the window that holds the tabs.
    void OnWindowCharHook(wxKeyEvent& event);
    void UserSelect(int index);
    void PlaceChildren();

    TabRow* m_row = nullptr;
    wxSimplebook* m_book = nullptr;
    std::vector<wxString> m_captions;
    int m_selection = -1;
    wxWindow* m_window = nullptr; // the top-level window whose keys switch the tabs
};

} // namespace zy
