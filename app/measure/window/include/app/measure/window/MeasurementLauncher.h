#pragma once

#include "app/measure/window/MeasurementDialog.h"

namespace zy {

// The measurement dialog's launcher. The measurement itself runs through the project
// (CZy2DProject::RunMeasurement), which sends the condition again after any end but OK.
class MeasurementLauncher {
public:
    // The measurement dialog in mode 0 (the command), 1 (a calibration file error) or 2 (the data
    // file exists); 1 when it ended with Start, else 0.
    static int RunMeasurementDialog(wxWindow* parent, MeasurementDialog::Services services,
                                    UserMessages& messages, ProjectSettings& settings,
                                    const std::string& projectFolder, int mode);
};

} // namespace zy
