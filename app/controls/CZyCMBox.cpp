#include "app/controls/CZyCMBox.h"

#include "app/controls/ComboListPopup.h"
#include "app/controls/PngResource.h"
#include "app/controls/TabStops.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace zy {

namespace {
const wxColour kBorder(153, 153, 153);
const wxColour kFocusBorder(0, 128, 192);
} // namespace

bool CZyCMBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      const wxArrayString& items, long style) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxOwnerDrawnComboBox::Create(parent, id, wxString(), pos, size, wxArrayString(),
                                      style | wxBORDER_NONE))
        return false;
    // The toolkit's own list asks the box for measures through its run-time class, which a box
    // being destroyed no longer has; our list can be told the box is gone.
    m_list = new ComboListPopup(*this);
    SetPopupControl(m_list);
    Append(items);
    // the square drop button at the right; the item area is what lies left of it
    const int h = GetSize().y;
    SetButtonPosition(h, h, wxRIGHT, 0);
    Bind(wxEVT_PAINT, &CZyCMBox::OnPaintBox, this);
    Bind(wxEVT_ENTER_WINDOW, &CZyCMBox::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CZyCMBox::OnLeave, this);
    Bind(wxEVT_SET_FOCUS, &CZyCMBox::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CZyCMBox::OnFocusChange, this);
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& e) {
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
        // the open list held the pointer, so no leave came if it went elsewhere
        m_hover = PointerInside();
        Refresh();
        e.Skip();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        Refresh();
        e.Skip();
    });
    if (wxTextCtrl* edit = GetTextCtrl()) {
        edit->Bind(wxEVT_SET_FOCUS, &CZyCMBox::OnFocusChange, this);
        edit->Bind(wxEVT_KILL_FOCUS, &CZyCMBox::OnFocusChange, this);
        DropSelectionWhenLeft(*edit);
    }
    return true;
}

CZyCMBox::~CZyCMBox() {
    if (m_list != nullptr) m_list->ForgetOwner();
}

int CZyCMBox::LoadImages(int itemStyle) {
    m_itemStyle = itemStyle;
    const unsigned ids[4] = {3292, 3294, 3293, 3291};
    for (int slot = 0; slot < 4; ++slot) {
        LoadPngResource(m_images[slot], ids[slot], false);
        m_loaded[slot] = m_images[slot].IsOk();
    }
    m_dropDownList = HasFlag(wxCB_READONLY);
    Refresh();
    return 1;
}

wxRect CZyCMBox::ItemRect() const {
    const wxSize size = GetClientSize();
    return wxRect(wxPoint(3, 3), wxPoint(size.x - size.y - 1, size.y - 3 - 1));
}

ComboLook::Look CZyCMBox::CurrentLook() const {
    ComboLook::Inputs in;
    in.disabled = !IsEnabled();
    in.droppedDown = IsPopupShown();
    // The toolkit names the box as the focus when its edit has it, so each part is asked; a
    // drop-down list is its own item window.
    const wxTextCtrl* edit = GetTextCtrl();
    const bool editFocused = edit != nullptr && edit->HasFocus();
    in.focusOnEdit = m_dropDownList ? HasFocus() : editFocused;
    in.boxFocused = HasFocus() && !editFocused;
    in.hover = m_hover && PointerInside();
    in.dropDownList = m_dropDownList;
    in.loaded = m_loaded;
    return ComboLook::Choose(in);
}

void CZyCMBox::DrawSample(wxDC& dc, const wxColour& color, int lineType, const wxRect& rect) const {
    if (!m_drawSample || lineType < 0) return;
    const int y = rect.y + rect.height / 2;
    m_drawSample(dc, color, lineType, wxPoint(rect.GetRight() + 1, y), wxPoint(rect.x, y));
}

void CZyCMBox::OnPaintBox(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    const ComboLook::Look look = CurrentLook();
    const wxRect item = ItemRect();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();

    if (m_itemStyle == 1) {
        DrawSample(dc, IsEnabled() ? *wxBLACK : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT),
                   GetSelection(), item);
    } else if (m_dropDownList) {
        dc.SetFont(GetFont());
        dc.SetClippingRegion(item);
        const int selection = GetSelection();
        const wxString text = selection >= 0 ? GetString(selection) : wxString();
        const int textHeight = dc.GetTextExtent(text.empty() ? wxString("Ag") : text).y;
        dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxColour(0x99, 0x99, 0x99));
        dc.DrawText(text, item.x + 1, item.y + (item.height - textHeight) / 2);
        dc.DestroyClippingRegion();
    }

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (look.focusBorder) {
        dc.SetPen(wxPen(kFocusBorder, 1));
        dc.DrawRectangle(0, 0, item.GetRight() + 2, h);
    } else {
        dc.SetPen(wxPen(kBorder, 1));
        dc.DrawLine(0, 0, w - 1, 0);
        dc.DrawLine(0, 0, 0, h - 1);
        dc.DrawLine(0, h - 1, w - 1, h - 1);
    }
    dc.SetPen(*wxWHITE_PEN);
    for (int inset = 1; inset <= 2; ++inset) {
        dc.DrawLine(inset, inset, w - inset, inset);
        dc.DrawLine(inset, inset, inset, h - inset - 1);
        dc.DrawLine(inset, h - inset - 1, w - inset - 1, h - inset - 1);
    }

    const wxImage& picture = m_images[look.slot];
    const int buttonLeft = item.GetRight() + 1;
    if (picture.IsOk() && w > buttonLeft) {
        const int side = picture.GetHeight();
        wxImage face = picture.GetSubImage(wxRect(0, 0, std::min(side, picture.GetWidth()), side));
        dc.DrawBitmap(wxBitmap(face.Scale(w - buttonLeft, h)), buttonLeft, 0);
        // The face has no edge of its own but its left line: the box's frame goes on around it, so
        // the button reads as part of the box however far a large font widens it.
        dc.SetPen(wxPen(kBorder, 1));
        dc.DrawLine(buttonLeft, 0, w - 1, 0);
        dc.DrawLine(buttonLeft, h - 1, w - 1, h - 1);
        dc.DrawLine(w - 1, 0, w - 1, h);
    }
}

void CZyCMBox::SetCanFocus(bool canFocus) {
    // an editable box gives its focus to its edit; a drop-down list has no other part to give it to
    wxOwnerDrawnComboBox::SetCanFocus(canFocus || GetTextCtrl() == nullptr);
}

bool CZyCMBox::PointerInside() const {
    return GetScreenRect().Contains(wxGetMousePosition());
}

void CZyCMBox::OnEnter(wxMouseEvent& event) {
    m_hover = true;
    Refresh();
    event.Skip();
}

void CZyCMBox::OnLeave(wxMouseEvent& event) {
    // the edit part lies inside the box: leaving into it is not leaving the box
    if (!PointerInside()) m_hover = false;
    Refresh();
    event.Skip();
}

void CZyCMBox::OnFocusChange(wxFocusEvent& event) {
    Refresh();
    event.Skip();
}

} // namespace zy
