#include "app/controls/ZyEditBox.h"

#include "app/controls/DialogControlColors.h"
#include "app/controls/PngResource.h"
#include "app/controls/TabStops.h"
#include "app/controls/TextResolution.h"
#include "app/controls/UserDecimal.h"

#include <wx/dcclient.h>

namespace zy {

namespace {
const wxColour kText(0, 0, 0);
const wxColour kInactiveText(70, 70, 70);
// the grey of disabled captions
const wxColour kDisabledText(0x99, 0x99, 0x99);
constexpr int kMargin = 4; // frame pixel and the text's own margin

int Stretched(int x, int from, int to, int sourceWidth) {
    // destination x in [from, to) mapped onto source columns [0, sourceWidth)
    const int span = to - from;
    return std::clamp((x - from) * sourceWidth / span, 0, sourceWidth - 1);
}
} // namespace

bool ZyEditBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long textStyle) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    m_separator = UserDecimal::Separator();
    LoadPngResource(m_frames[0], kFrameNormal, false);
    LoadPngResource(m_frames[1], kFrameHighlighted, false);
    LoadPngResource(m_frames[2], kFrameDisabled, false);
    // The text control carries the box's id, so that its accepted changes reach the owner as the box's.
    m_text = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxBORDER_NONE | (textStyle & (wxTE_PROCESS_ENTER | wxTE_PASSWORD)));
    m_text->SetFont(parent->GetFont());
    BuildFilter();
    PlaceText();
    UpdateLook();
    Bind(wxEVT_PAINT, &ZyEditBox::OnPaint, this);
    Bind(wxEVT_SIZE, &ZyEditBox::OnSize, this);
    Bind(wxEVT_ENTER_WINDOW, &ZyEditBox::OnEnterLeave, this);
    Bind(wxEVT_LEAVE_WINDOW, &ZyEditBox::OnEnterLeave, this);
    m_text->Bind(wxEVT_ENTER_WINDOW, &ZyEditBox::OnEnterLeave, this);
    m_text->Bind(wxEVT_LEAVE_WINDOW, &ZyEditBox::OnEnterLeave, this);
    m_text->Bind(wxEVT_TEXT, &ZyEditBox::OnText, this);
    m_text->Bind(wxEVT_SET_FOCUS, &ZyEditBox::OnTextFocus, this);
    m_text->Bind(wxEVT_KILL_FOCUS, &ZyEditBox::OnTextFocus, this);
    // What the selection was just before a change: the caret goes back there when it is refused.
    auto before = [this](auto& event) {
        BeforeEdit();
        event.Skip();
    };
    m_text->Bind(wxEVT_KEY_DOWN, before);
    m_text->Bind(wxEVT_LEFT_DOWN, before);
    m_text->Bind(wxEVT_LEFT_UP, before);
    m_text->Bind(wxEVT_MIDDLE_DOWN, before);
    m_text->Bind(wxEVT_RIGHT_DOWN, before);
    m_text->Bind(wxEVT_TEXT_PASTE, before);
    m_text->Bind(wxEVT_TEXT_CUT, before);
    return true;
}

void ZyEditBox::BuildFilter() {
    m_state.SetFilter(EditFilter(m_settings, m_separator));
}

void ZyEditBox::BeforeEdit() {
    long from = 0, to = 0;
    m_text->GetSelection(&from, &to);
    m_state.BeginEdit(std::min(from, to));
}

bool ZyEditBox::SetValue(const wxString& text) {
    if (!m_state.SetProgramText(text.ToStdWstring())) return false;
    m_restoring = true;
    m_text->ChangeValue(text);
    m_restoring = false;
    m_text->SetInsertionPoint(0);
    UpdateCutTip();
    Refresh();
    return true;
}

wxString ZyEditBox::GetValue() const {
    return m_text->GetValue();
}

bool ZyEditBox::SetNumber(double value, int decimals) {
    const std::string format = "%." + std::to_string(std::max(0, decimals)) + "f";
    return SetValue(wxString::FromUTF8(UserDecimal::Format(format, value, m_separator)));
}

bool ZyEditBox::GetNumber(double& value) const {
    return UserDecimal::Parse(GetValue().utf8_string(), m_separator, value);
}

void ZyEditBox::OnText(wxCommandEvent& event) {
    if (m_restoring) return;
    const EditTextState::Outcome outcome = m_state.Change(m_text->GetValue().ToStdWstring());
    if (!outcome.accepted) {
        m_restoring = true;
        m_text->ChangeValue(outcome.text);
        m_text->SetInsertionPoint(outcome.caret);
        m_restoring = false;
        return; // the owner hears nothing of a refused change
    }
    UpdateCutTip();
    Refresh();
    event.Skip();
}

void ZyEditBox::SetRightAligned(bool right) {
    m_right = right;
    long style = m_text->GetWindowStyleFlag() & ~(wxTE_RIGHT | wxTE_CENTRE);
    m_text->SetWindowStyleFlag(right ? style | wxTE_RIGHT : style);
    m_text->Refresh();
}

void ZyEditBox::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    m_text->SetEditable(!readOnly);
    UpdateLook();
}

void ZyEditBox::SetToolTipText(const wxString& text) {
    m_tip = text;
    UpdateCutTip();
}

void ZyEditBox::SetCutTipShown(bool shown) {
    m_cutTipShown = shown;
    UpdateCutTip();
}

int ZyEditBox::WidthFor(const wxString& text) const {
    return m_text->GetSizeFromTextSize(m_text->GetTextExtent(text).x).x + 2 * TextInset();
}

void ZyEditBox::UpdateCutTip() {
    const wxString value = m_text->GetValue();
    // the text control's own margins around the text
    m_cut =
        !value.empty() && m_text->GetSizeFromTextSize(m_text->GetTextExtent(value).x).x > m_text->GetSize().x;
    const wxString tip = m_cut && m_cutTipShown ? value : m_tip;
    if (tip == m_text->GetToolTipText()) return;
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_text)}) {
        if (tip.empty())
            window->UnsetToolTip();
        else
            window->SetToolTip(tip);
    }
}

bool ZyEditBox::Enable(bool enable) {
    return wxNavigationEnabled<wxControl>::Enable(enable);
}

void ZyEditBox::DoEnable(bool enable) {
    wxNavigationEnabled<wxControl>::DoEnable(enable);
    // its own or its parent's enabling changed; the inner box exists once the box is built
    if (m_text != nullptr) UpdateLook();
}

unsigned ZyEditBox::FrameId() const {
    if (!IsEnabled() || m_readOnly) return kFrameDisabled;
    return m_highlighted ? kFrameHighlighted : kFrameNormal;
}

bool ZyEditBox::InSharedColors() const {
    for (const wxWindow* w = GetParent(); w != nullptr; w = w->GetParent()) {
        if (dynamic_cast<const SharedControlColors*>(w) != nullptr) return true;
        if (w->IsTopLevel()) break;
    }
    return false;
}

bool ZyEditBox::WhiteField() const {
    return InSharedColors() &&
           DialogControlColors::EditFill(IsEnabled(), m_readOnly) == DialogControlColors::Fill::White;
}

wxColour ZyEditBox::FieldColour() const {
    if (WhiteField()) return *wxWHITE;
    const unsigned id = FrameId();
    const wxImage& frame = m_frames[id == kFrameNormal ? 0 : id == kFrameHighlighted ? 1 : 2];
    if (!frame.IsOk()) return *wxWHITE;
    const int x = frame.GetWidth() / 2, y = frame.GetHeight() / 2;
    return wxColour(frame.GetRed(x, y), frame.GetGreen(x, y), frame.GetBlue(x, y));
}

void ZyEditBox::UpdateLook() {
    // read-only text stays readable; disabled text is greyed like every disabled caption
    m_text->SetForegroundColour(!IsEnabled() ? kDisabledText : m_readOnly ? kInactiveText : kText);
    // the field's own colour, so that the text control disappears into the frame
    m_text->SetBackgroundColour(FieldColour());
    m_text->Refresh();
    Refresh();
}

int ZyEditBox::TextInset() const {
    // The text's margin grows with the text resolution, or a larger font's first and last characters
    // (a right-aligned number's last digit) touch the frame.
    return kMargin * TextDpi(const_cast<ZyEditBox*>(this)) / 96 - 2;
}

void ZyEditBox::PlaceText() {
    const wxSize size = GetClientSize();
    wxClientDC dc(m_text);
    dc.SetFont(m_text->GetFont());
    // the height of a line of capitals with descenders, as the box centres its text
    const int lineHeight = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZ|").y + 2;
    const int height = std::clamp(lineHeight, 1, std::max(1, size.y - 2));
    const int inset = TextInset();
    m_text->SetSize(inset, (size.y - height) / 2, std::max(1, size.x - 2 * inset), height);
    UpdateCutTip();
}

void ZyEditBox::OnSize(wxSizeEvent& event) {
    PlaceText();
    Refresh();
    event.Skip();
}

void ZyEditBox::OnEnterLeave(wxMouseEvent& event) {
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    m_hover = wxRect(GetClientSize()).Contains(mouse);
    const bool highlighted = m_hover || wxWindow::FindFocus() == m_text;
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        UpdateLook();
    }
    event.Skip();
}

void ZyEditBox::OnTextFocus(wxFocusEvent& event) {
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        m_highlighted = true;
    } else {
        m_highlighted = m_hover;
        DropSelection(*m_text);
    }
    UpdateLook();
    event.Skip();
}

wxImage ZyEditBox::ComposeFrame(const wxImage& frame, const wxSize& size) {
    const int w = size.x, h = size.y;
    if (!frame.IsOk() || w <= 0 || h <= 0) return wxImage();
    const int iw = frame.GetWidth(), ih = frame.GetHeight();
    wxImage out(w, h);
    auto copy = [&](int x, int y, int sx, int sy) {
        out.SetRGB(x, y, frame.GetRed(sx, sy), frame.GetGreen(sx, sy), frame.GetBlue(sx, sy));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            copy(x, y, 1 + Stretched(x, 0, w, iw - 2), 1 + Stretched(y, 0, h, ih - 2));
    // the edge rows and columns run 20 pixels past each end, so their own corners fall outside
    for (int x = 0; x < w; ++x) {
        copy(x, 0, Stretched(x, -20, w + 20, iw), 0);
        copy(x, h - 1, Stretched(x, -20, w + 20, iw), ih - 1);
    }
    for (int y = 0; y < h; ++y) {
        copy(0, y, 0, Stretched(y, -20, h + 20, ih));
        copy(w - 1, y, iw - 1, Stretched(y, -20, h + 20, ih));
    }
    copy(0, 0, 0, 0);
    copy(w - 1, 0, iw - 1, 0);
    copy(0, h - 1, 0, ih - 1);
    copy(w - 1, h - 1, iw - 1, ih - 1);
    return out;
}

void ZyEditBox::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const unsigned id = FrameId();
    const wxImage& frame = m_frames[id == kFrameNormal ? 0 : id == kFrameHighlighted ? 1 : 2];
    wxImage composed = ComposeFrame(frame, GetClientSize());
    // white inside the disabled frame's edge
    if (composed.IsOk() && WhiteField() && composed.GetWidth() > 2 && composed.GetHeight() > 2)
        composed.SetRGB(wxRect(1, 1, composed.GetWidth() - 2, composed.GetHeight() - 2), 255, 255, 255);
    if (composed.IsOk()) dc.DrawBitmap(wxBitmap(composed), 0, 0);
    // a read-only field keeps its grey frame, so the keyboard's focus is marked round it, in the
    // combo boxes' focus colour
    if (m_readOnly && IsEnabled() && m_text->HasFocus()) {
        dc.SetPen(wxPen(wxColour(0, 128, 192), FromDIP(1)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(GetClientSize()));
    }
}

} // namespace zy
