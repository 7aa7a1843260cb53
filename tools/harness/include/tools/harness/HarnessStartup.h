#pragma once

#include <string>

namespace zy::harness {

// Reads --dpi from a review tool's command line and prepares the toolkit for it before it starts:
// the X11 backend (the screenshots read the X server, XWayland on Wayland) and the toolkit's own
// texts at that resolution. Returns the --dpi value, 0 when absent, -1 when it is not a number from
// 96 to 480.
int PrepareToolkit(int argc, char** argv);

// The resolution the tool draws at: the --dpi value, else the screen's (at least 96). Needs the
// toolkit started.
int DrawingDpi(int requested);

// The file itself, or the first ".dzy" of a folder by name; empty when there is none.
std::string ChooseDataFile(const std::string& path);

} // namespace zy::harness
