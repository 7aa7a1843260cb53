/*
 * Lets the user switch synchronisation off or on and enter its frequency. The decisions lie in
 * m_model: radio clicks, edits, the box losing the focus, OK and Cancel are passed to it, and the
 * window then shows the flag and text it gives back. The model must be told of a change before
 * ShowState runs, since ShowState reads everything from it. m_closing, shared by OK, Cancel and
 * the focus handler, stops late focus changes from reaching the model while the window closes.
 */
#include "app/measure/window/MesumentSyncFreq.h"

#include "app/controls/CZyRDButton.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/RefusedInput.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserMessages.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/res/TextPlaceholder.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {
constexpr int kMargin = 8;
constexpr int kClientWidth = 340;
} // namespace

MesumentSyncFreq::MesumentSyncFreq(wxWindow* parent, const MeasureCondition& condition,
                                   const TextSource* texts, UserMessages& messages)
    : ZyDialog(parent, wxID_ANY, TextPlaceholder<res::IDS_SYNC_TITLE>, wxSize(kClientWidth, 160), texts),
      m_messages(messages), m_model(condition, m_numbers) {
    // OK and Cancel as wide as the longer caption needs; wider ones widen the dialog
    const auto captionWidth = [this](const char* caption) {
        return CaptionedButtonWidth(this, wxString::FromUTF8(ExpandPlaceholders(caption, Texts())), 100);
    };
    const int buttonWidth = std::max(captionWidth(TextPlaceholder<res::IDS_CANCEL>),
                                     captionWidth(TextPlaceholder<res::IDS_DIALOG_OK>));
    // Margins of 10 at the sides and 24 between the buttons. Buttons of 100 need 244, so the width
    // stays 340; buttons of 160 need 364 and widen the dialog, and the panel with it.
    const int clientWidth = std::max(kClientWidth, 10 + buttonWidth + 24 + buttonWidth + 10);
    const int groupLeft = kMargin, groupTop = kMargin, groupWidth = clientWidth - 2 * kMargin;
    m_off = new CZyRDButton(this, IdOff, TextPlaceholder<res::IDS_SYNC_OFF>,
                            wxPoint(groupLeft + kMargin, groupTop + kMargin),
                            wxSize(groupWidth - 2 * kMargin, 24));
    m_on = new CZyRDButton(this, IdOn, TextPlaceholder<res::IDS_SYNC_ON>,
                           wxPoint(groupLeft + kMargin, groupTop + kMargin + 30),
                           wxSize(groupWidth - 2 * kMargin, 24));
    RadioRingNode* ring[] = {m_off, m_on};
    for (CZyRDButton* radio : {m_off, m_on})
        radio->LoadImages();
    // ShowState sets a check and never clears one, so keeping the two buttons exclusive is left to
    // the buttons linked here.
    RadioRingNode::LinkCycle(ring, 2);
    // digits and one decimal sign of the user's, four decimals at most, no sign; the range is
    // checked at OK
    m_frequency = new ZyEditBox(this, IdFrequency, wxPoint(groupLeft + kMargin + 30, groupTop + kMargin + 60),
                                wxSize(120, 24));
    m_frequency->SetMode(3);
    m_frequency->SetDecimalAllowed(true);
    m_frequency->SetSignAllowed(false);
    m_frequency->SetDecimals(4);
    m_frequency->SetSeparator(static_cast<wchar_t>(m_numbers.DecimalSign()));
    m_frequency->BuildFilter();
    m_frequency->SetMaxLength(12);
    const wxRect box = m_frequency->GetRect();
    auto* unit = new wxStaticText(this, IdUnit, TextPlaceholder<res::IDS_UNIT_HERTZ>,
                                  wxPoint(box.GetRight() + 8, box.y + 4));
    (void)unit;
    // Measured from the box as it really came out, so a taller box moves the buttons down. A box
    // 24 high at y 76 gives a panel 100 high and a client height of 152.
    m_panel = wxRect(groupLeft, groupTop, groupWidth, box.GetBottom() + 1 + kMargin - groupTop);

    // the content decides the height: buttons 10 pixels below the panel
    SetClientSize(clientWidth, m_panel.GetBottom() + 1 + 10 + 24 + 10);
    // The buttons are placed from the right and bottom edges of the size actually obtained. At 340
    // x 152 with buttons of 100, Cancel starts at x 230 and OK at x 106, both at y 118.
    const wxSize client = GetClientSize();
    AddButton(kIdCancel, TextPlaceholder<res::IDS_CANCEL>,
              wxPoint(client.x - 10 - buttonWidth, client.y - 10 - 24), buttonWidth);
    AddButton(kIdOk, TextPlaceholder<res::IDS_DIALOG_OK>,
              wxPoint(client.x - 10 - buttonWidth - 24 - buttonWidth, client.y - 10 - 24), buttonWidth);
    // Cancel was created first and would come first in the tab order; OK stands left of it and has
    // to precede it.
    if (wxWindow* ok = FindWindow(kIdOk)) ok->MoveBeforeInTabOrder(FindWindow(kIdCancel));

    Bind(wxEVT_PAINT, &MesumentSyncFreq::OnPaintDialog, this);
    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            m_model.SwitchOff();
            ShowState();
        },
        IdOff);
    Bind(
        wxEVT_RADIOBUTTON,
        [this](wxCommandEvent&) {
            m_model.SwitchOn();
            ShowState();
        },
        IdOn);
    // accepted changes only: the box refuses what its filter does not take
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { m_model.TextChanged(m_frequency->GetValue().utf8_string()); },
        IdFrequency);
    FocusCommit::Attach(m_frequency->TextCtrl(), [this](FocusCommit::Cause) {
        // the focus also leaves when the dialog closes: Cancel has already restored the values
        if (m_closing) return;
        SetBoxText(m_model.TextLeft(m_frequency->GetValue().utf8_string()));
        // a frequency out of range keeps the focus while synchronisation is on; after the focus
        // change has settled (a click on Off switches synchronisation off first)
        if (m_model.KeepsFocus())
            CallAfter([this] {
                // Checked again because this runs later from the event queue: by then the dialog
                // may be closing, the frequency accepted or synchronisation switched off.
                if (m_closing || !m_model.KeepsFocus() || !m_frequency->IsEnabled()) return;
                FocusBox();
            });
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Set before the event goes on to close the dialog, so that the focus handler cannot
            // pass the box's text to the model after Cancel.
            m_closing = true;
            m_model.Cancel();
            event.Skip();
        },
        kIdCancel);
    ShowState();
}

void MesumentSyncFreq::SetBoxText(const std::string& text) {
    // the frequency is already decided: program text, no change notification
    m_frequency->SetValue(wxString::FromUTF8(text));
}

// Selecting the whole text lets the next keystroke replace it.
void MesumentSyncFreq::FocusBox() {
    m_frequency->TextCtrl()->SetFocus();
    m_frequency->TextCtrl()->SelectAll();
}

// Only flag 1 counts as on; other values show as off. The box is enabled before FocusBox because a
// disabled control cannot take the focus. When off, the box keeps its text and is only greyed.
void MesumentSyncFreq::ShowState() {
    if (m_model.Flag() == 1) {
        SetBoxText(m_model.BoxText());
        m_on->SetCheck(1);
        m_frequency->Enable();
        FocusBox();
    } else {
        m_off->SetCheck(1);
        m_frequency->Disable();
    }
}

std::string MesumentSyncFreq::RangeMessage(const TextSource* texts) {
    const std::optional<std::string> format = texts ? texts->String(res::IDS_SYNC_RANGE) : std::nullopt;
    // This fallback is fixed text: if kMinHz or kMaxHz change, it has to be changed by hand.
    if (!format) return "4.0 - 2000.0 Hz";
    // the library's text carries exactly three double conversions (checked when it is read)
    char buffer[512];
    // A text longer than 511 characters is cut, still terminated. The third value is a float
    // widened to double, about 0.0000999999975, which prints as 0.0001 with four decimals.
    std::snprintf(buffer, sizeof buffer, format->c_str(), SyncFrequencyModel::kMinHz,
                  SyncFrequencyModel::kMaxHz, static_cast<double>(0.0001f));
    return buffer;
}

// Runs when OK is pressed; returning false keeps the dialog open. An empty boxText leaves the box
// as it is. The message comes before FocusRefusedInput, so the focus goes to the box once the
// message has been shown.
bool MesumentSyncFreq::TransferDataFromWindow() {
    const SyncFrequencyModel::OkResult result = m_model.Ok(m_frequency->GetValue().utf8_string());
    if (!result.boxText.empty()) SetBoxText(result.boxText);
    if (result.rangeMessage) {
        const std::string text = RangeMessage(Texts());
        m_messages.Show(res::IDS_SYNC_RANGE, text, MessageIcon::Information);
        FocusRefusedInput(m_frequency);
    }
    // After a refusal this stays false, so the focus handler goes on checking the box.
    m_closing = result.close;
    return result.close;
}

// The offset is the dialog position that the dc's origin stands for. For a dc starting at (16,
// 46), the panel at (8, 8) is drawn at (-8, -38), so a part painted alone fits the whole.
void MesumentSyncFreq::PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size) {
    ZyDialog::PaintBackground(dc, offset, size);
    dc.SetPen(wxPen(wxColour(0x99, 0x99, 0x99), 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxRect(m_panel.GetPosition() - offset, m_panel.GetSize()));
}

void MesumentSyncFreq::OnPaintDialog(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintBackground(dc, wxPoint(0, 0), GetClientSize());
}

} // namespace zy
