#pragma once

#include "app/measure/window/MeasureDialogPage.h"

#include <array>
#include <string>

namespace zy {

namespace views {
class DrawingLibrary;
}

struct MeasureViewState;
class UserCalibrationTarget;

// What the program gives every dialog's pages: the folders of the application settings their file
// choices open in, and the drawing library of the image views' overlays (may be null).
struct MeasurementPageSetup {
    std::string userCalibrationFolder;     // UserCalibPath
    std::string evaluationConditionFolder; // EvalCondPath
    const views::DrawingLibrary* drawing = nullptr;
    // Where a ticked user calibration goes (the SDK library and the colour-gamut engine); without a
    // target the condition page has no parameter panel.
    UserCalibrationTarget* calibrationTarget = nullptr;
    // What the finder and condition pages keep from one dialog to the next; without it those two
    // slots stay empty.
    MeasureViewState* viewState = nullptr;
};

// The pages the program's measurement dialog shows, by index (finder, condition, perform). Each page
// adds its factory here when it is built; an empty slot leaves its area empty.
std::array<MeasurePageFactory, 3> MeasurementPageFactories(const MeasurementPageSetup& setup);

} // namespace zy
