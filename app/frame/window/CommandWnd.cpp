/*
 * Builds a panel with one row of picture buttons from a single table. A click passes the button's
 * command id to the callback given at construction, and the enabled state is asked of a second
 * callback at each UI update. The connect and disconnect buttons lie on the same spot, and
 * m_connected decides which of them shows. That swap is made in their update handlers, so it
 * follows the flag at the next update.
 */
#include "app/frame/window/CommandWnd.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/TextResolution.h"
#include "app/core/CommandIds.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>

namespace zy {

namespace {

struct ButtonRow {
    int command;
    int x;
    int width;
    int captionId; // 0: picture only
    int tooltipId;
    unsigned normal, pressed, hover, disabled; // skin pictures
};

// Rows must run from left to right, because the constructor carries extra width on to the rows
// after. Connect and disconnect share x 594 on purpose. The picture numbers follow the field
// order, normal, pressed, hover, disabled, and so do not ascend.
constexpr ButtonRow Buttons[] = {
    {cmd::MeasureDialog, 5, 172, res::IDS_MEASUREMENT_SETTINGS, res::IDS_TIP_MEASUREMENT_SETTINGS, 3185, 3187,
     3186, 3184},
    {cmd::MeasureRun, 177, 172, res::IDS_START_MEASUREMENT, res::IDS_TIP_MEASURE, 3189, 3191, 3190, 3188},
    {cmd::FileNew, 354, 60, 0, res::IDS_TIP_NEW_PROJECT, 3153, 3155, 3154, 3152},
    {cmd::FileOpen, 414, 60, 0, res::IDS_TIP_OPEN_PROJECT, 3157, 3159, 3158, 3156},
    {cmd::FileSave, 474, 60, 0, res::IDS_TIP_SAVE_PROJECT, 3165, 3167, 3166, 3164},
    {cmd::FileSaveAs, 534, 60, 0, res::IDS_TIP_SAVE_PROJECT_AS, 3161, 3163, 3162, 3160},
    {cmd::InstrumentConnect, 594, 60, 0, res::IDS_TIP_CONNECT, 3145, 3147, 3146, 3144},
    {cmd::InstrumentDisconnect, 594, 60, 0, res::IDS_TIP_DISCONNECT, 3149, 3151, 3150, 3148},
};

} // namespace

std::vector<int> CommandWnd::Commands() {
    std::vector<int> commands;
    for (const ButtonRow& row : Buttons)
        commands.push_back(row.command);
    return commands;
}

CommandWnd::CommandWnd(wxWindow* parent, const TextSource& text, CommandSink send, EnableRule enabled)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, PaneHeight)), m_send(std::move(send)),
      m_enabled(std::move(enabled)) {
    SetBackgroundColour(*wxWHITE);
    // The row is drawn for 96 dpi; at a larger text resolution every length and picture grows with
    // the texts, and a captioned button wider than that for its caption pushes the rest along.
    const int dpi = TextDpi(this);
    // Multiplies before dividing to keep the fraction: 172 pixels at 120 dpi give 215.
    const auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
    int shift = 0;
    for (const ButtonRow& row : Buttons) {
        // The captioned pictures leave room for their symbol at the left: the caption starts after
        // six blanks.
        const std::string caption = row.captionId != 0 ? "      " + text(row.captionId) : std::string();
        int width = scaled(row.width);
        if (!caption.empty())
            width = std::max(width, CaptionedButtonWidth(this, wxString::FromUTF8(caption), row.width));
        const wxPoint pos(scaled(row.x) + shift, scaled(5));
        // What a caption needs beyond its drawn width moves the later buttons. At 96 dpi a caption
        // needing 200 instead of 172 adds 28, so the button drawn at 177 starts at 205.
        shift += width - scaled(row.width);
        auto* button = new CZyBTButton(this, wxID_ANY, wxString::FromUTF8(caption), pos,
                                       wxSize(width, scaled(40)), false);
        button->LoadImages(1, row.normal, row.pressed, row.hover, row.disabled);
        button->ScalePictures(dpi);
        if (row.captionId != 0) button->Disable();
        const std::string tip = text(row.tooltipId);
        if (!tip.empty()) button->SetToolTip(wxString::FromUTF8(tip));
        const int command = row.command;
        button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) {
            if (m_send) m_send(command);
        });
        // Either button of the pair settles both, so the one showing can bring back the hidden
        // one. Without an enable rule the event leaves the button's state alone.
        button->Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) {
            if (command == cmd::InstrumentConnect || command == cmd::InstrumentDisconnect)
                UpdateInstrumentButtons();
            if (m_enabled) event.Enable(m_enabled(command));
        });
        m_buttons.emplace_back(command, button);
        if (row.command == cmd::InstrumentConnect) m_connect = button;
        if (row.command == cmd::InstrumentDisconnect) {
            m_disconnect = button;
            button->Hide();
        }
    }
    m_height = scaled(PaneHeight);
    SetMinSize(wxSize(-1, m_height));
}

// Calls Show only on a real change, as updates come again and again. Both pointers must be set, so
// the table has to keep both instrument rows.
void CommandWnd::UpdateInstrumentButtons() {
    if (m_connect->IsShown() == m_connected) m_connect->Show(!m_connected);
    if (m_disconnect->IsShown() != m_connected) m_disconnect->Show(m_connected);
}

// Gives nullptr for a command that has no row in the table.
wxControl* CommandWnd::Button(int commandId) const {
    for (const auto& [command, button] : m_buttons)
        if (command == commandId) return button;
    return nullptr;
}

} // namespace zy
