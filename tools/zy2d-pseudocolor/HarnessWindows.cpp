#include "tools/zy2d-pseudocolor/HarnessWindows.h"

namespace zy {

std::vector<HarnessWindow> HarnessWindows() {
    std::vector<HarnessWindow> windows;
    // One line per hosted window, e.g. windows.push_back(CrossSectionHarnessWindow());
    return windows;
}

} // namespace zy
