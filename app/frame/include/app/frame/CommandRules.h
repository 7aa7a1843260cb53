#pragma once

namespace zy {

// What the main window's enable rules look at, gathered at the moment a command is asked about.
struct CommandConditions {
    int sdkConnected = 0;          // Zy2DSDK_IsConnectInstrument: serial of the open instrument, or <= 0
    bool frameConnected = false;   // the frame's instrument-connected flag
    bool projectConnected = false; // the project's copy of it
    bool activeDocument = false;   // an MDI child with a document exists
    int selectedDataFiles = 0;     // rows selected in the data list pane
    int recentFiles = 0;           // entries of the recent-file list
};

// The update rule of a command row: when it is enabled (and, for pane toggles, what its check mark
// follows).
enum class CommandRule {
    Always,
    InstrumentClosed,      // the library reports no open instrument
    InstrumentOpen,        // the library reports an open instrument
    FrameConnected,        // the frame's connected flag is set
    ConnectedWithDocument, // the project's connected flag is set and a document window is active
    DocumentOpen,          // a document window is active: its own commands (save, save as, close)
    DataSelected,          // at least one row of the data list is selected
    RecentFileListed,      // the recent-file list holds the entry of this command
    PaneShown,             // always enabled; checked while its pane is visible
};

// True when a command of this rule is enabled; id is the command's own (recent-file entries).
bool IsRuleMet(CommandRule rule, int id, const CommandConditions& c);
// Rules whose menu item is a check item.
inline bool IsCheckRule(CommandRule rule) {
    return rule == CommandRule::PaneShown;
}

} // namespace zy
