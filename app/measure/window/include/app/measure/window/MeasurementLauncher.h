#pragma once

#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"

namespace zy {

// The measurement command: runs the progress modally and, when it did not end with new data, sends
// the kept condition to the library again (turned by the rotation, as every send) and asks the main
// window to disconnect when the library refuses it.
class MeasurementLauncher {
public:
    static constexpr int kDisconnectCommand = 32801;

    // Returns the dialog's result (ZyDialog::kIdOk or kIdCancel).
    static int RunMeasurement(wxWindow* parent, const MeasurementProgress::Services& services,
                              ProjectSettings& settings, DataManager& data, const std::string& projectFolder,
                              InstrumentCondition& keptCondition);
    // The measurement dialog in mode 0 (the command), 1 (a calibration file error) or 2 (the data
    // file exists); 1 when it ended with Start, else 0.
    static int RunMeasurementDialog(wxWindow* parent, MeasurementDialog::Services services,
                                    ProjectSettings& settings, const std::string& projectFolder, int mode);
    // The re-send after a measurement that did not finish; true when the library took it.
    static bool ResendKeptCondition(const MeasurementProgress::Services& services,
                                    const InstrumentCondition& keptCondition);
};

} // namespace zy
