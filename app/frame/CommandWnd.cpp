/*
 * Builds a row of buttons from a fixed table and ties each one to its command id. A click goes out
 * through the command sink, and update events ask the enable rule for the button's state. The same
 * update events swap the Connect and Disconnect buttons, which share one place, to follow
 * m_connected.
 */
#include "app/frame/CommandWnd.h"

#include "app/frame/CommandIds.h"
#include "app/frame/CommandPictures.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>

namespace zy {

namespace {

struct ButtonRow {
    int command;
    int x;
    int width;
    int captionId; // 0: picture only
    int tooltipId;
};

// Positions and widths are in device-independent pixels and must be kept in step by hand: the
// first button ends at 5 + 172 = 177, where the second begins. The last two rows share x 594, as
// one of them is hidden at a time.
constexpr ButtonRow Buttons[] = {
    {cmd::MeasureDialog, 5, 172, 61216, 61238},
    {cmd::MeasureRun, 177, 172, 61218, 61237},
    {cmd::FileNew, 354, 60, 0, 24},
    {cmd::FileOpen, 414, 60, 0, 25},
    {cmd::FileSave, 474, 60, 0, 26},
    {cmd::FileSaveAs, 534, 60, 0, 29},
    {cmd::InstrumentConnect, 594, 60, 0, 27},
    {cmd::InstrumentDisconnect, 594, 60, 0, 28},
};

} // namespace

CommandWnd::CommandWnd(wxWindow* parent, const TextSource& text, CommandSink send, EnableRule enabled)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, PaneHeight)), m_send(std::move(send)),
      m_enabled(std::move(enabled)) {
    SetBackgroundColour(*wxWHITE);
    for (const ButtonRow& row : Buttons) {
        const wxPoint pos(FromDIP(row.x), FromDIP(5));
        const wxSize size = FromDIP(wxSize(row.width, 40));
        wxButton* button = nullptr;
        if (row.captionId != 0) {
            // The caption alone: at 172 pixels a picture beside it would squeeze the text.
            button = new wxButton(this, wxID_ANY, wxString::FromUTF8(text(row.captionId)), pos, size);
            // Stays disabled until an update event has asked the enable rule.
            button->Disable();
        } else {
            // The picture is 4 units smaller than the button each way, 56 x 36 in a 60 x 40
            // button, leaving room for the button's border.
            button = new wxBitmapButton(this, wxID_ANY,
                                        CommandPicture(row.command, size - FromDIP(wxSize(4, 4))), pos, size);
        }
        const std::string tip = text(row.tooltipId);
        if (!tip.empty()) button->SetToolTip(wxString::FromUTF8(tip));
        // Captured by value, because the handlers run long after this loop has ended.
        const int command = row.command;
        button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) {
            if (m_send) m_send(command);
        });
        button->Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) {
            // Either button of the pair starts the swap, so the visible one's update events are
            // enough to bring back the hidden one.
            if (command == cmd::InstrumentConnect || command == cmd::InstrumentDisconnect)
                UpdateInstrumentButtons();
            if (m_enabled) event.Enable(m_enabled(command));
        });
        m_buttons.emplace_back(command, button);
        if (row.command == cmd::InstrumentConnect) m_connect = button;
        if (row.command == cmd::InstrumentDisconnect) {
            m_disconnect = button;
            // Starts hidden so that it does not cover Connect at the same position.
            button->Hide();
        }
    }
}

// Needs both buttons to exist. Show is called just on a change, since this runs at every update
// event: with m_connected true and Connect still shown, Connect is hidden and Disconnect appears.
void CommandWnd::UpdateInstrumentButtons() {
    if (m_connect->IsShown() == m_connected) m_connect->Show(!m_connected);
    if (m_disconnect->IsShown() != m_connected) m_disconnect->Show(m_connected);
}

// Null for a command that has no button here.
wxButton* CommandWnd::Button(int commandId) const {
    for (const auto& [command, button] : m_buttons)
        if (command == commandId) return button;
    return nullptr;
}

} // namespace zy
