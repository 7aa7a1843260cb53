#pragma once

class wxWindow;

namespace zy {

// A top-level window not yet shown gets its size as the toolkit's allocation. Under a window manager
// wx defers the first show until the desktop tells the frame's decorations, and GTK then lays the
// window out at a stand-in allocation two pixels wide: a menu bar there is given less than its
// items need (a toolkit critical at every start). Call right before the first show.
void GiveFirstAllocation(wxWindow& topLevel);

} // namespace zy
