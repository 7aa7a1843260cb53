/*
 * Draws a two-state button from a set of state pictures and turns mouse and keyboard input into
 * presses. OnPaint builds the whole look in an off-screen bitmap, in order: the ground behind the
 * control, the picture, the icon or caption, and the focus mark. The input handlers keep the held
 * and focus flags and hand the rest to Pressed, Released, SpaceDown and SpaceUp. The picture is
 * chosen anew at each paint from these flags, IsEnabled() and Checked(), so a handler that changes
 * a flag has only to ask for a Refresh.
 */
#include "app/controls/SkinnedToggle.h"

#include "app/controls/BackgroundProvider.h"
#include "app/controls/FocusFrame.h"
#include "app/controls/SkinPixels.h"
#include "app/controls/ToggleLayout.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace zy {

namespace {
const wxColour kCaption(51, 51, 51);
const wxColour kFocus(48, 48, 48);
const wxColour kFocusOnDark(255, 255, 255);

// The focus dots in a colour that stands out from the ground they are drawn on: dark dots vanish
// on the dark grey of the observation panel.
wxColour FocusColourOver(const wxBitmap& buffer, const wxRect& box) {
    // Clipped to the bitmap, because pixels outside the image must not be read.
    const wxRect area = box.Intersect(wxRect(buffer.GetSize()));
    if (area.IsEmpty()) return kFocus;
    const wxImage ground = buffer.ConvertToImage();
    long sum = 0, count = 0;
    const auto add = [&](int x, int y) {
        // The weights add up to 1000, so the grey stays within 0 to 255: (51, 51, 51) gives 51 and
        // pure red gives 76.
        sum += (ground.GetRed(x, y) * 299 + ground.GetGreen(x, y) * 587 + ground.GetBlue(x, y) * 114) / 1000;
        ++count;
    };
    // Only the edge of the area is sampled. The corners count twice, and even a single pixel is
    // added four times, so count is never zero in the division.
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
        add(x, area.GetTop());
        add(x, area.GetBottom());
    }
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        add(area.GetLeft(), y);
        add(area.GetRight(), y);
    }
    return sum / count < 128 ? kFocusOnDark : kFocus;
}
} // namespace

bool SkinnedToggle::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size) {
    // With this style wx does not erase the window, so OnPaint has to fill it completely.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetLabel(caption);
    Bind(wxEVT_PAINT, &SkinnedToggle::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SkinnedToggle::OnMouseDown, this);
    // The second press of a quick pair arrives as a double click, not as another button down;
    // unbound, it would be lost.
    Bind(wxEVT_LEFT_DCLICK, &SkinnedToggle::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &SkinnedToggle::OnMouseUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SkinnedToggle::OnCaptureLost, this);
    Bind(wxEVT_SET_FOCUS, &SkinnedToggle::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &SkinnedToggle::OnFocus, this);
    Bind(wxEVT_KEY_DOWN, &SkinnedToggle::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &SkinnedToggle::OnKeyUp, this);
    return true;
}

bool SkinnedToggle::Enable(bool enable) {
    const bool changed = wxControl::Enable(enable);
    // A press under way ends here without Released: the later button up finds m_held false and
    // returns.
    if (!enable) {
        m_held = false;
        if (HasCapture()) ReleaseMouse();
    }
    return changed;
}

void SkinnedToggle::LoadPictures(unsigned unchecked, unsigned checked, unsigned disabled) {
    // The hover slot gets id 0 and stays empty. The best size follows the pictures, so its cached
    // value has to go.
    m_images.Load(unchecked, checked, 0, disabled);
    InvalidateBestSize();
    Refresh();
}

void SkinnedToggle::ScalePictures(int textDpi) {
    if (textDpi <= 96 || !m_images.IsLoaded(StateImageSet::Normal)) return;
    // The factor applies to the present size, so it adds up over calls: a picture of 16 at 144 dpi
    // becomes 24, and a second call would make it 36. One call per LoadPictures keeps the scale
    // right.
    m_images.Rescale(wxSize(m_images.Width() * textDpi / 96, m_images.Height() * textDpi / 96));
    InvalidateBestSize();
    Refresh();
}

int SkinnedToggle::CurrentSlot() const {
    if (!m_images.IsLoaded(StateImageSet::Normal)) return 0;
    return ToggleLayout::Slot(!IsEnabled(), m_held, Checked(), m_images.IsLoaded(StateImageSet::Pressed),
                              m_images.IsLoaded(StateImageSet::Disabled));
}

wxImage SkinnedToggle::CurrentPicture() const {
    if (!m_images.IsLoaded(StateImageSet::Normal)) return wxImage();
    // Slot does not look at the check when the toggle is disabled, so both states would look
    // alike. Greying the checked picture keeps them apart.
    if (!IsEnabled() && Checked() && m_images.IsLoaded(StateImageSet::Pressed))
        return m_images.Image(1).ConvertToDisabled();
    return m_images.Image(CurrentSlot());
}

// The box goes around whatever serves as the caption: the icon first, then the text, and the
// picture when there is neither.
wxRect SkinnedToggle::FocusBox(const wxSize& textSize) const {
    const wxSize size = GetClientSize();
    const int left = ToggleLayout::CaptionLeft(m_textGap, m_images.Width());
    if (m_iconMode && m_icon.IsOk())
        return wxRect(left, (size.y - m_icon.GetHeight()) / 2, m_icon.GetWidth(), m_icon.GetHeight());
    if (!GetLabel().empty()) return wxRect(left, (size.y - textSize.y) / 2, textSize.x, textSize.y);
    return wxRect(0, ToggleLayout::PictureTop(size.y, m_images.Height()), m_images.Width(),
                  m_images.Height());
}

wxSize SkinnedToggle::DoGetBestSize() const {
    wxClientDC dc(const_cast<SkinnedToggle*>(this));
    dc.SetFont(GetFont());
    const wxSize text = GetLabel().empty() ? wxSize(0, 0) : dc.GetTextExtent(GetLabel());
    const int left = ToggleLayout::CaptionLeft(m_textGap, m_images.Width());
    // The spare pixels leave room for the embossed copy of a disabled caption, which is drawn one
    // pixel right and down.
    return wxSize(left + text.x + 2, std::max({m_images.Height(), text.y + 2, 16}));
}

void SkinnedToggle::OnPaint(wxPaintEvent&) {
    wxPaintDC paint(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    wxBitmap buffer(size);
    wxMemoryDC dc(buffer);
    BackgroundProvider::PaintBehind(*this, dc);
    // the ground alone decides the focus dots' colour (the picture and the caption are not ground)
    wxColour focusColour = kFocus;
    if (m_focus) {
        // A bitmap must not be read while a DC holds it, so it is taken out for the conversion and
        // selected again afterwards.
        dc.SelectObject(wxNullBitmap);
        focusColour = FocusColourOver(buffer, wxRect(size));
        dc.SelectObject(buffer);
    }
    if (m_images.IsLoaded(StateImageSet::Normal)) {
        const wxImage picture = CurrentPicture();
        const int top = ToggleLayout::PictureTop(size.y, picture.GetHeight());
        if (m_images.HasAlpha()) {
            dc.SelectObject(wxNullBitmap);
            // The cut is clipped to the client area. A picture of 16 in a control 12 wide gets a
            // piece of 12, fails the size test below and is not drawn.
            wxImage behind = buffer.ConvertToImage().GetSubImage(
                wxRect(0, top, picture.GetWidth(), picture.GetHeight()).Intersect(wxRect(size)));
            dc.SelectObject(buffer);
            if (behind.IsOk() && behind.GetWidth() == picture.GetWidth() &&
                behind.GetHeight() == picture.GetHeight())
                dc.DrawBitmap(wxBitmap(SkinPixels::BlendOver(picture, behind)), 0, top);
        } else {
            wxImage opaque = picture;
            // HasAlpha() speaks for the normal picture, so another slot may still bring alpha
            // here. ClearAlpha works on its own copy of the data and leaves the stored image as it
            // was.
            if (opaque.HasAlpha()) opaque.ClearAlpha();
            dc.DrawBitmap(wxBitmap(opaque), 0, top);
        }
    }
    dc.SetFont(GetFont());
    const wxString text = GetLabel();
    const wxSize textSize = text.empty() ? wxSize(0, 0) : dc.GetTextExtent(text);
    const int left = ToggleLayout::CaptionLeft(m_textGap, m_images.Width());
    if (m_iconMode && m_icon.IsOk()) {
        wxImage icon = m_icon;
        if (icon.HasAlpha()) icon.ClearAlpha(); // the icon is copied opaquely
        dc.DrawBitmap(wxBitmap(icon), left, (size.y - icon.GetHeight()) / 2);
    } else if (!text.empty()) {
        const wxPoint at(left, (size.y - textSize.y) / 2);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        if (!IsEnabled()) {
            // embossed, as disabled captions are drawn
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(text, at + wxPoint(1, 1));
            dc.SetTextForeground(wxColour(0x99, 0x99, 0x99));
        } else {
            dc.SetTextForeground(kCaption);
        }
        dc.DrawText(text, at);
    }
    // an icon is the caption of an icon-only button: its focus shows around it
    if (m_focus && (ShowsFocusWithoutText() || !text.empty() || (m_iconMode && m_icon.IsOk()))) {
        const wxRect box = ToggleLayout::WidenFocusBox(FocusBox(textSize), size);
        if (focusColour == kFocus)
            DrawFocusFrame(dc, box, focusColour);
        else
            DrawFocusDots(dc, box, focusColour);
    }
    // The bitmap has to leave the memory DC before it can be drawn to the window.
    dc.SelectObject(wxNullBitmap);
    paint.DrawBitmap(buffer, 0, 0);
}

void SkinnedToggle::OnMouseDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    m_held = true;
    if (!HasCapture()) CaptureMouse();
    if (FindFocus() != this) SetFocus();
    // Called once the hold, the capture and the focus are in place.
    Pressed();
    Refresh();
}

void SkinnedToggle::OnMouseUp(wxMouseEvent& event) {
    // Ignores a button up whose press began elsewhere or was ended by Enable(false) or a lost
    // capture.
    if (!m_held) return;
    m_held = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    // Released comes last, when the button is already up, and only if the pointer is still inside;
    // dragging off cancels the click.
    if (wxRect(GetClientSize()).Contains(event.GetPosition())) Released();
}

void SkinnedToggle::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_held = false;
    Refresh();
}

void SkinnedToggle::OnFocus(wxFocusEvent& event) {
    m_focus = event.GetEventType() == wxEVT_SET_FOCUS;
    Refresh();
    event.Skip();
}

void SkinnedToggle::OnKeyDown(wxKeyEvent& event) {
    if (OwnKeyDown(event)) return;
    // Space is used up only when SpaceDown accepts it; otherwise it is skipped on, like other
    // keys.
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled() && SpaceDown()) return;
    event.Skip();
}

void SkinnedToggle::OnKeyUp(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE && IsEnabled()) {
        SpaceUp();
        return;
    }
    event.Skip();
}

void SkinnedToggle::SendCommand(wxEventType type) {
    wxCommandEvent command(type, GetId());
    command.SetEventObject(this);
    // The event carries the check as it stands now, so the state must be changed before sending.
    command.SetInt(Checked() ? 1 : 0);
    ProcessWindowEvent(command);
}

} // namespace zy
