#include "app/controls/MyTabCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

namespace zy {

namespace {
const wxColour kLine(0xCC, 0xCC, 0xCC);
const wxColour kFocus(48, 48, 48);
} // namespace

// The drawn row; a window of its own without children, so that it takes the focus and the keys.
class MyTabCtrl::TabRow : public wxWindow {
public:
    explicit TabRow(MyTabCtrl* owner) : m_owner(owner) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS);
        Bind(wxEVT_PAINT, &TabRow::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &TabRow::OnMouseDown, this);
        Bind(wxEVT_LEFT_DCLICK, &TabRow::OnMouseDown, this); // a quick second click is a click too
        Bind(wxEVT_KEY_DOWN, &TabRow::OnKeyDown, this);
        auto focus = [this](wxFocusEvent& e) {
            m_focus = e.GetEventType() == wxEVT_SET_FOCUS;
            Refresh();
            e.Skip();
        };
        Bind(wxEVT_SET_FOCUS, focus);
        Bind(wxEVT_KILL_FOCUS, focus);
    }
    // Decided when the window is made (the toolkit reads it then), before any page exists.
    bool AcceptsFocus() const override { return true; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    MyTabCtrl* m_owner;
    bool m_focus = false;
};

bool MyTabCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetBackgroundColour(*wxWHITE);
    m_row = new TabRow(this);
    m_book = new wxSimplebook(this, wxID_ANY);
    m_book->SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &MyTabCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &MyTabCtrl::OnSize, this);
    // Ctrl+Tab and Ctrl+Shift+Tab switch the tabs wherever the focus is in the window, as in
    // every tabbed dialog
    m_window = wxGetTopLevelParent(this);
    if (m_window != nullptr) m_window->Bind(wxEVT_CHAR_HOOK, &MyTabCtrl::OnWindowCharHook, this);
    PlaceChildren();
    return true;
}

MyTabCtrl::~MyTabCtrl() {
    if (m_window != nullptr) m_window->Unbind(wxEVT_CHAR_HOOK, &MyTabCtrl::OnWindowCharHook, this);
}

void MyTabCtrl::OnWindowCharHook(wxKeyEvent& event) {
    const int n = GetPageCount();
    if (event.GetKeyCode() != WXK_TAB || !event.ControlDown() || event.AltDown() || n == 0 ||
        !IsShownOnScreen() || !IsEnabled()) {
        event.Skip();
        return;
    }
    // A control of the page left would keep a focus nobody sees: the row takes it, as after a click.
    // A refused change leaves the focus where the refusal put it.
    wxWindow* focus = FindFocus();
    const bool inside = focus != nullptr && (focus == this || IsDescendant(focus));
    const int before = m_selection;
    UserSelect((m_selection + (event.ShiftDown() ? n - 1 : 1)) % n);
    if (inside && m_selection != before) m_row->SetFocus();
}

wxWindow* MyTabCtrl::Row() const {
    return m_row;
}

TabRowLayout MyTabCtrl::Layout() const {
    wxClientDC dc(const_cast<MyTabCtrl*>(this));
    dc.SetFont(GetFont());
    std::vector<int> widths;
    for (const wxString& caption : m_captions)
        widths.push_back(dc.GetTextExtent(caption).x);
    return TabRowLayout(widths, dc.GetCharHeight());
}

void MyTabCtrl::PlaceChildren() {
    const wxSize size = GetClientSize();
    const int rowHeight = Layout().RowHeight();
    // the row reaches one pixel into the page frame, so that the current tab opens onto its page
    m_row->SetSize(0, 0, std::max(1, size.x), rowHeight + 1);
    const int top = rowHeight + 1;
    m_book->SetSize(1, top, std::max(1, size.x - 2), std::max(1, size.y - top - 1));
}

void MyTabCtrl::AddPage(wxWindow* page, const wxString& caption) {
    m_captions.push_back(TabRowLayout::Caption(caption));
    m_book->AddPage(page, caption, m_selection < 0);
    if (m_selection < 0) m_selection = 0;
    PlaceChildren();
    m_row->Refresh();
}

void MyTabCtrl::SetSelection(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    m_selection = index;
    m_book->ChangeSelection(index);
    m_row->Refresh();
}

void MyTabCtrl::UserSelect(int index) {
    if (index < 0 || index >= GetPageCount() || index == m_selection) return;
    wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, GetId(), index, m_selection);
    changing.SetEventObject(this);
    if (ProcessWindowEvent(changing) && !changing.IsAllowed()) return;
    const int old = m_selection;
    SetSelection(index);
    wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, GetId(), index, old);
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
}

void MyTabCtrl::TabRow::OnMouseDown(wxMouseEvent& event) {
    const int hit = m_owner->Layout().HitTest(event.GetPosition(), m_owner->m_selection);
    if (hit < 0) {
        event.Skip();
        return;
    }
    SetFocus();
    m_owner->UserSelect(hit);
    // Not passed on: the toolkit would focus the row once the click is handled, taking the focus
    // from a refused value that a vetoed change gave it.
}

void MyTabCtrl::TabRow::OnKeyDown(wxKeyEvent& event) {
    const int selection = m_owner->m_selection;
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        m_owner->UserSelect(selection - 1);
        return;
    case WXK_RIGHT:
        m_owner->UserSelect(selection + 1);
        return;
    case WXK_TAB:
        // Ctrl+Tab never comes here: the window's key hook switched the tabs
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    default:
        event.Skip();
    }
}

void MyTabCtrl::OnSize(wxSizeEvent& event) {
    PlaceChildren();
    Refresh();
    event.Skip();
}

void MyTabCtrl::OnPaint(wxPaintEvent&) {
    // the page frame around the book
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(kLine));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int top = Layout().RowHeight();
    dc.DrawRectangle(0, top, size.x, size.y - top);
}

void MyTabCtrl::TabRow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(m_owner->GetFont());
    const TabRowLayout layout = m_owner->Layout();
    const int selection = m_owner->m_selection;
    const std::vector<wxString>& captions = m_owner->m_captions;
    dc.SetPen(wxPen(kLine));
    dc.DrawLine(0, layout.RowHeight(), size.x, layout.RowHeight()); // the page frame's top
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    auto drawTab = [&](int i) {
        const wxRect r = layout.TabRect(i, selection);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(r);
        dc.SetPen(wxPen(kLine));
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom() + 1);
        const wxSize text = dc.GetTextExtent(captions[i]);
        const int y = layout.CaptionTop(i, selection, text.y);
        dc.DrawText(captions[i], r.x + (r.width - text.x) / 2, y);
        if (i == selection && m_focus) {
            dc.SetPen(wxPen(kFocus, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(wxRect(r.x + (r.width - text.x) / 2 - 2, y - 1, text.x + 4, text.y + 2));
        }
    };
    for (int i = 0; i < static_cast<int>(captions.size()); ++i)
        if (i != selection) drawTab(i);
    if (selection >= 0) drawTab(selection); // the current tab over its neighbours, open to its page
}

} // namespace zy
