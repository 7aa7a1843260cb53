#pragma once

#include <functional>

class wxTopLevelWindow;

namespace zy {

// Runs an action once a top-level window is on the screen: mapped by the X server (under a window
// manager, once the manager has taken it, which comes later than Show) and painted. A dialog whose
// owner is not yet mapped is stacked and activated by the window manager as if it had none: it may
// come up behind its owner. The action runs from the event loop, after the paint. It is dropped when
// the window is destroyed first.
class WhenOnScreen {
public:
    static void Run(wxTopLevelWindow& window, std::function<void()> action);

    // Whether the X server has mapped the window (not withdrawn, not iconified).
    static bool Mapped(const wxTopLevelWindow& window);
};

} // namespace zy
