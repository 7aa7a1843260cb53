#pragma once

#include "app/measure/window/MeasureDialogPage.h"

#include <array>

namespace zy {

// The pages the program's measurement dialog shows, by index (finder, condition, perform). Each page
// adds its factory here when it is built; an empty slot leaves its area empty.
std::array<MeasurePageFactory, 3> MeasurementPageFactories();

} // namespace zy
