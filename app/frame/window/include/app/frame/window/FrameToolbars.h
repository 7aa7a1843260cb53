#pragma once

#include "app/frame/ToolbarCommandList.h"
#include "app/frame/ToolbarSetup.h"

#include <string>
#include <vector>

class wxAuiManager;
class wxAuiPaneInfo;
class wxAuiToolBar;
class wxConfigBase;
class wxFrame;

namespace zy {

class UserMessages;

// The main window's toolbars as docked bars: the standard toolbar, created hidden, and the user's own,
// built from the user's choice. A button sends its command's menu item id, so the frame's routing and
// update rules treat it as the menu item.
class FrameToolbars {
public:
    // menus: the frame's menus, the one with a project first. config may be null (nothing kept).
    // savedLayout: the docking layout the frame stored at its last close, where the bars were docked.
    FrameToolbars(wxFrame* frame, wxAuiManager& docking, const std::vector<MenuDescription>& menus,
                  UserMessages* messages, wxConfigBase* config, const std::string& savedLayout = {});

    const ToolbarCommandList& CommandList() const { return m_commands; }
    const ToolbarSetup& Setup() const { return m_setup; }
    // Takes a new choice: the bars are rebuilt at once and the choice goes into the settings.
    void Apply(const ToolbarSetup& setup);

    // The bar of toolbar `index` (0 the standard one); null when there is none.
    wxAuiToolBar* Bar(int index) const;
    // "Standard" in the program's language for 0, else the user's name.
    std::string Name(int index) const;
    std::string Text(int stringId) const;
    UserMessages* Messages() const { return m_messages; }

    // The commands that have a picture of their own; the others show their text.
    static bool HasPicture(int command);

private:
    void Rebuild();
    void RestorePlace(wxAuiPaneInfo& pane);
    void Fill(wxAuiToolBar* bar, int index);

    wxFrame* m_frame;
    wxAuiManager& m_docking;
    ToolbarCommandList m_commands;
    UserMessages* m_messages;
    wxConfigBase* m_config;
    ToolbarSetup m_setup;
    std::vector<wxAuiToolBar*> m_bars;
    std::string m_savedLayout;
};

} // namespace zy
