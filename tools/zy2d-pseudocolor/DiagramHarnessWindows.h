#pragma once

#include "tools/zy2d-pseudocolor/HarnessWindows.h"

namespace zy {

// The two cross-section graphs (horizontal and vertical) of the shown picture, and the
// chromaticity diagram with its scatter, markers and range, hosted beside the pseudo-colour view.
HarnessWindow CrossSectionHarnessWindow();
HarnessWindow ChromaticityHarnessWindow();

} // namespace zy
