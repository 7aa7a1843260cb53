/*
 * Shows a row of equally wide items, each with a state picture, an icon and a name, and lets the
 * mouse or the arrow keys choose the current one. TabFlowModel answers which item is hit, how it
 * looks and whether the selection changed; the handlers here feed it and repaint. SetCurSel and a
 * mouse release both announce a change through Notify. AddItem and SetFont end in FitItems, which
 * sets the item width and the size of the window.
 */
#include "app/controls/CZyTabFlow.h"

#include "app/controls/BackgroundProvider.h"
#include "app/controls/PngResource.h"
#include "app/controls/SkinPixels.h"
#include "app/controls/TextResolution.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace zy {

wxDEFINE_EVENT(EVT_TAB_FLOW_SELECT, wxCommandEvent);

bool CZyTabFlow::Create(int x, int y, wxWindow* parent, long style, wxWindowID id) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window starts with no size and gets one from FitItems. wxWANTS_CHARS lets the arrow keys
    // reach OnKey instead of moving the focus within a dialog.
    if (!wxWindow::Create(parent, id, wxPoint(x, y), wxSize(0, 0), style | wxWANTS_CHARS | wxBORDER_NONE))
        return false;
    // normal, selected or pressed, hover; every item but the last, then the last
    const unsigned ids[2][3] = {{3225, 3227, 3226}, {3219, 3221, 3220}};
    for (int row = 0; row < 2; ++row)
        for (int state = 0; state < 3; ++state)
            LoadPngResource(m_states[row][state], ids[row][state], false);
    Bind(wxEVT_PAINT, &CZyTabFlow::OnPaint, this);
    Bind(wxEVT_MOTION, &CZyTabFlow::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZyTabFlow::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CZyTabFlow::OnDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CZyTabFlow::OnDown, this);
    Bind(wxEVT_LEFT_UP, &CZyTabFlow::OnUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CZyTabFlow::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &CZyTabFlow::OnKey, this);
    Bind(wxEVT_SET_FOCUS, &CZyTabFlow::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CZyTabFlow::OnFocus, this);
    return true;
}

void CZyTabFlow::AddItem(const wxString& name, unsigned pngId) {
    wxImage icon;
    LoadPngResource(icon, pngId, false);
    m_names.push_back(name);
    // An icon that failed to load still takes a place as an invalid bitmap, so m_icons and m_names
    // keep matching indexes. OnPaint skips it.
    m_icons.push_back(icon.IsOk() ? wxBitmap(icon) : wxBitmap());
    m_model.SetCount(static_cast<int>(m_names.size()));
    FitItems();
}

bool CZyTabFlow::SetFont(const wxFont& font) {
    const bool changed = wxWindow::SetFont(font);
    FitItems();
    return changed;
}

void CZyTabFlow::FitItems() {
    // At the templates' resolution, names that fit the picture once set a little smaller keep the
    // picture's width; otherwise (a large font, a higher text resolution) the items widen so that every
    // name is drawn at the full font, as large as the others and clear of its icon.
    wxFont smallest = GetFont();
    // Three steps of 0.9 leave about 73 percent, so 10 points become 7.29. OnPaint shrinks long
    // names by the same steps; change both together, or names judged to fit here would be
    // shortened there.
    for (int step = 0; step < 3; ++step)
        smallest.SetFractionalPointSize(smallest.GetFractionalPointSize() * 0.9);
    auto widest = [this](const wxFont& font) {
        int widest = 0;
        for (const wxString& name : m_names) {
            int width = 0;
            GetTextExtent(name, &width, nullptr, nullptr, nullptr, &font);
            widest = std::max(widest, width);
        }
        return widest;
    };
    const bool fits =
        TextDpi(this) <= 96 && TabFlowModel::ItemWidthFor(widest(smallest)) == TabFlowModel::kItemWidth;
    m_model.SetItemWidth(fits ? TabFlowModel::kItemWidth
                              : TabFlowModel::SpacedItemWidthFor(widest(GetFont())));
    // The row is exactly as wide as its items, so it has no width while there are none.
    SetSize(wxSize(m_model.Count() * m_model.ItemWidth(), TabFlowModel::kItemHeight));
    SetMinSize(GetSize());
    Refresh(false);
}

void CZyTabFlow::SetCurSel(int index) {
    // When the model answers false, there is neither an event nor a repaint. Otherwise calls from
    // code send the event just as keys do.
    if (!m_model.SetCurSel(index)) return;
    Notify();
    RedrawParentArea();
}

void CZyTabFlow::Notify() {
    wxCommandEvent event(EVT_TAB_FLOW_SELECT, GetId());
    event.SetEventObject(this);
    event.SetInt(m_model.CurSel());
    ProcessWindowEvent(event);
}

void CZyTabFlow::RedrawParentArea() {
    // the row's look comes from the parent's background, so both are redrawn
    if (wxWindow* parent = GetParent()) parent->RefreshRect(GetRect(), false);
    Refresh(false);
}

// Paints from back to front: what lies behind the row, then for each item its picture, icon, name
// and focus rectangle. The loop runs to the model's count but indexes m_icons and m_names, so the
// three must stay equal in length.
void CZyTabFlow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    BackgroundProvider::PaintBehind(*this, dc);
    const int height = TabFlowModel::kItemHeight;
    const int width = m_model.ItemWidth();
    for (int i = 0; i < m_model.Count(); ++i) {
        const int x = i * width;
        const wxImage& picture = m_states[m_model.ImageRowOf(i)][m_model.StateOf(i)];
        if (picture.IsOk()) {
            wxImage scaled =
                picture.GetHeight() == height ? picture : picture.Scale(picture.GetWidth(), height);
            // wider items for long names: the picture's ends kept, its middle stretched
            if (scaled.GetWidth() != width) scaled = SkinPixels::StretchHorizontally(scaled, width);
            dc.DrawBitmap(wxBitmap(scaled), x, 0, true);
        }
        if (m_icons[i].IsOk()) dc.DrawBitmap(m_icons[i], x + 49, 10, true);
        dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxColour(0x99, 0x99, 0x99));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // A wxRect built from two points includes both corners, hence the - 1 on each: the box
        // covers rows 10 to 33 and is 24 high.
        const wxRect nameBox(wxPoint(x + TabFlowModel::kNameLeft, 10),
                             wxPoint(x + width - TabFlowModel::kNameRight - 1, 34 - 1));
        // A long step name is set a little smaller, then shortened, rather than run over the icon.
        wxFont font = GetFont();
        // Each item starts again from the full font, so one long name does not shrink the names
        // after it.
        dc.SetFont(font);
        for (int step = 0; step < 3 && dc.GetTextExtent(m_names[i]).x > nameBox.width; ++step) {
            font.SetFractionalPointSize(font.GetFractionalPointSize() * 0.9);
            dc.SetFont(font);
        }
        // The text is measured with the font now set on the DC, so this has to follow the
        // shrinking loop. A name that already fits comes back unchanged.
        const wxString name = wxControl::Ellipsize(m_names[i], dc, wxELLIPSIZE_END, nameBox.width);
        dc.SetClippingRegion(nameBox);
        dc.DrawLabel(name, nameBox, wxALIGN_CENTER);
        dc.DestroyClippingRegion();
        if (m_focused && i == m_model.CurSel()) {
            dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT_DASH));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(x + 46, 7, width - 86, 30);
        }
    }
}

void CZyTabFlow::OnMotion(wxMouseEvent& event) {
    if (m_model.MouseOver(m_model.HitTest(event.GetX(), event.GetY()))) RedrawParentArea();
    event.Skip();
}

void CZyTabFlow::OnLeave(wxMouseEvent& event) {
    m_model.Leave();
    RedrawParentArea();
    event.Skip();
}

void CZyTabFlow::OnDown(wxMouseEvent& event) {
    if (m_model.Press(m_model.HitTest(event.GetX(), event.GetY()))) RedrawParentArea();
    // With the mouse captured, a release outside the row still arrives at OnUp and ends the press.
    if (!HasCapture()) CaptureMouse();
}

void CZyTabFlow::OnUp(wxMouseEvent& event) {
    SetFocus();
    const bool changed = m_model.Release(m_model.HitTest(event.GetX(), event.GetY()));
    // The capture is given up before Notify, so a handler that opens a window does not run while
    // this row holds the mouse.
    if (HasCapture()) ReleaseMouse();
    if (changed) Notify();
    RedrawParentArea();
}

void CZyTabFlow::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_model.Leave();
    // The press ends on no item and the result is ignored, so a lost capture does not send a
    // selection event.
    m_model.Release(-1);
    RedrawParentArea();
}

void CZyTabFlow::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_NUMPAD_LEFT || key == WXK_NUMPAD_RIGHT) {
        const int target = m_model.KeyTarget(key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT);
        // A negative target means there is nowhere to go; the arrow key is still consumed.
        if (target >= 0) SetCurSel(target);
        return;
    }
    event.Skip();
}

void CZyTabFlow::OnFocus(wxFocusEvent& event) {
    // One handler serves both focus events and tells them apart by type. OnPaint draws the dashed
    // rectangle from this flag.
    m_focused = event.GetEventType() == wxEVT_SET_FOCUS;
    RedrawParentArea();
    event.Skip();
}

} // namespace zy
