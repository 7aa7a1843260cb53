#pragma once

#include "app/measure/window/MeasureDialogPage.h"

#include <array>
#include <string>

namespace zy {

// The pages the program's measurement dialog shows, by index (finder, condition, perform). Each page
// adds its factory here when it is built; an empty slot leaves its area empty.
std::array<MeasurePageFactory, 3> MeasurementPageFactories();

class UserCalibrationTarget;

// What the condition page's parameters need of the program: where a ticked user calibration goes
// (the SDK library and the colour-gamut engine) and the folder the file choice opens in. Without a
// target the page has no parameter panel.
struct MeasurementPageServices {
    UserCalibrationTarget* calibrationTarget = nullptr;
    std::string calibrationFolder;
};
void SetMeasurementPageServices(MeasurementPageServices services);

} // namespace zy
