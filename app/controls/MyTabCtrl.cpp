#include "app/controls/MyTabCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace zy {

namespace {
const wxColour kLine(0xCC, 0xCC, 0xCC);
const wxColour kFocus(48, 48, 48);
} // namespace

bool MyTabCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE))
        return false;
    SetBackgroundColour(*wxWHITE);
    m_book = new wxSimplebook(this, wxID_ANY);
    m_book->SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &MyTabCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &MyTabCtrl::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &MyTabCtrl::OnMouseDown, this);
    Bind(wxEVT_KEY_DOWN, &MyTabCtrl::OnKeyDown, this);
    auto focus = [this](wxFocusEvent& e) {
        m_focus = e.GetEventType() == wxEVT_SET_FOCUS;
        Refresh();
        e.Skip();
    };
    Bind(wxEVT_SET_FOCUS, focus);
    Bind(wxEVT_KILL_FOCUS, focus);
    PlaceBook();
    return true;
}

TabRowLayout MyTabCtrl::Layout() const {
    wxClientDC dc(const_cast<MyTabCtrl*>(this));
    dc.SetFont(GetFont());
    std::vector<int> widths;
    for (const wxString& caption : m_captions)
        widths.push_back(dc.GetTextExtent(caption).x);
    return TabRowLayout(widths, dc.GetCharHeight());
}

void MyTabCtrl::PlaceBook() {
    const wxSize size = GetClientSize();
    const int top = Layout().RowHeight() + 1;
    m_book->SetSize(1, top, std::max(1, size.x - 2), std::max(1, size.y - top - 1));
}

void MyTabCtrl::AddPage(wxWindow* page, const wxString& caption) {
    m_captions.push_back(TabRowLayout::Caption(caption));
    m_book->AddPage(page, caption, m_selection < 0);
    if (m_selection < 0) m_selection = 0;
    PlaceBook();
    Refresh();
}

void MyTabCtrl::SetSelection(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    m_selection = index;
    m_book->ChangeSelection(index);
    Refresh();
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

void MyTabCtrl::OnMouseDown(wxMouseEvent& event) {
    const int hit = Layout().HitTest(event.GetPosition(), m_selection);
    if (hit >= 0) {
        SetFocus();
        UserSelect(hit);
    }
    event.Skip();
}

void MyTabCtrl::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        UserSelect(m_selection - 1);
        return;
    case WXK_RIGHT:
        UserSelect(m_selection + 1);
        return;
    case WXK_TAB:
        if (event.ControlDown()) {
            const int n = GetPageCount();
            if (n > 0) UserSelect((m_selection + (event.ShiftDown() ? n - 1 : 1)) % n);
            return;
        }
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    default:
        event.Skip();
    }
}

void MyTabCtrl::OnSize(wxSizeEvent& event) {
    PlaceBook();
    Refresh();
    event.Skip();
}

void MyTabCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    const TabRowLayout layout = Layout();
    const int rowBottom = layout.RowHeight();
    // the page frame
    dc.SetPen(wxPen(kLine));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, rowBottom, size.x, size.y - rowBottom);
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    auto drawTab = [&](int i) {
        const wxRect r = layout.TabRect(i, m_selection);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(r);
        dc.SetPen(wxPen(kLine));
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom() + 1);
        const wxSize text = dc.GetTextExtent(m_captions[i]);
        const int y = layout.CaptionTop(i, m_selection, text.y);
        dc.DrawText(m_captions[i], r.x + (r.width - text.x) / 2, y);
        if (i == m_selection && m_focus) {
            wxPen pen(kFocus, 1, wxPENSTYLE_DOT);
            dc.SetPen(pen);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(wxRect(r.x + (r.width - text.x) / 2 - 2, y - 1, text.x + 4, text.y + 2));
        }
    };
    for (int i = 0; i < GetPageCount(); ++i)
        if (i != m_selection) drawTab(i);
    if (m_selection >= 0) drawTab(m_selection); // the current tab over its neighbours, open to its page
}

} // namespace zy
