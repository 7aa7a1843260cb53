#pragma once

#include <wx/panel.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class wxControl;

namespace zy {

// The command pane along the top of the main window: eight picture buttons that send their command
// ids to the frame like menu items. It decides only which of connect and disconnect is shown;
// enabling follows the frame's rules.
class CommandWnd : public wxPanel {
public:
    using TextSource = std::function<std::string(int stringId)>;
    using CommandSink = std::function<void(int commandId)>;
    using EnableRule = std::function<bool(int commandId)>;

    // At 96 dpi; PaneHeightPixels is the height at the pane's text resolution.
    static constexpr int PaneHeight = 50;

    CommandWnd(wxWindow* parent, const TextSource& text, CommandSink send, EnableRule enabled);

    // The commands of its buttons, left to right.
    static std::vector<int> Commands();

    int PaneHeightPixels() const { return m_height; }

    void SetConnected(bool connected) { m_connected = connected; }
    bool Connected() const { return m_connected; }
    // The button of a command id (window ids stay below the framework's limit; commands do not).
    wxControl* FindButton(int commandId) const { return Button(commandId); }
    // Shows connect while no instrument is connected and disconnect while one is.
    void UpdateInstrumentButtons();

private:
    wxControl* Button(int commandId) const;

    CommandSink m_send;
    EnableRule m_enabled;
    bool m_connected = false;
    int m_height = PaneHeight;
    std::vector<std::pair<int, wxControl*>> m_buttons;
    wxControl* m_connect = nullptr;
    wxControl* m_disconnect = nullptr;
};

} // namespace zy
