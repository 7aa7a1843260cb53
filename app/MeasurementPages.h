#pragma once

#include "app/measure/window/MeasureDialogPage.h"

#include <array>
#include <string>

namespace zy {

// The folders of the application settings the pages' file choices open in.
struct MeasurementPageFolders {
    std::string userCalibration;     // UserCalibPath
    std::string evaluationCondition; // EvalCondPath
};

// The pages the program's measurement dialog shows, by index (finder, condition, perform). Each page
// adds its factory here when it is built; an empty slot leaves its area empty.
std::array<MeasurePageFactory, 3> MeasurementPageFactories(const MeasurementPageFolders& folders);

class UserCalibrationTarget;

// What the condition page's parameters need of the program: where a ticked user calibration goes
// (the SDK library and the colour-gamut engine). Without a target the page has no parameter panel.
struct MeasurementPageServices {
    UserCalibrationTarget* calibrationTarget = nullptr;
};
void SetMeasurementPageServices(MeasurementPageServices services);

} // namespace zy
