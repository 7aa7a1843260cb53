#pragma once

namespace zy {

// What the main window's enable rules look at, gathered at the moment a command is asked about.
struct CommandConditions {
    int sdkConnected = 0;          // Zy2DSDK_IsConnectInstrument: serial of the open instrument, or <= 0
    bool frameConnected = false;   // the frame's instrument-connected flag
    bool projectConnected = false; // the project's copy of it
    bool activeDocument = false;   // an MDI child with a document exists
    int selectedDataFiles = 0;     // rows selected in the data list pane
};

// The enable rule of a main-window command; commands without a rule are always enabled.
bool IsCommandEnabled(int id, const CommandConditions& c);

} // namespace zy
