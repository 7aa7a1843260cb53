#pragma once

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
    // The re-send after a measurement that did not finish; true when the library took it.
    static bool ResendKeptCondition(const MeasurementProgress::Services& services,
                                    const InstrumentCondition& keptCondition);
};

} // namespace zy
