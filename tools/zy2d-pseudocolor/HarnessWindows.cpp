#include "tools/zy2d-pseudocolor/HarnessWindows.h"

#include "tools/zy2d-pseudocolor/DiagramHarnessWindows.h"

namespace zy {

std::vector<HarnessWindow> HarnessWindows() {
    std::vector<HarnessWindow> windows;
    // One line per hosted window, e.g. windows.push_back(CrossSectionHarnessWindow());
    windows.push_back(CrossSectionHarnessWindow());
    windows.push_back(ChromaticityHarnessWindow());
    return windows;
}

} // namespace zy
