#pragma once

#include "app/core/CommandIds.h"

#include <optional>
#include <string>

namespace zy {

struct ProjectSettings;

// The files a measurement reads before it starts: the chosen user calibration (a matrix ".ucl" or a
// colour-gamut list ".ccl") and the chosen evaluation condition. A file that is missing or does not
// read clears the choice and resets its record; the caller shows the message and posts the command.
class MeasurementInputs {
public:
    static constexpr int kCalibrationErrorCommand = cmd::MeasureDialogCalibError;
    static constexpr int kDataExistsCommand = cmd::MeasureDialogDataExists;

    struct Failure {
        int stringId = 0; // 971 missing, 725 unreadable; the message is the text, " - " and the file
        std::string file; // UTF-8
        int command = 0;  // posted to the main window
    };

    // Only when the condition's user-calibration flag is set. gamutList becomes true for a ".ccl".
    static std::optional<Failure> LoadUserCalibration(ProjectSettings& settings, bool& gamutList);
    // Only when the condition's evaluation-condition flag is set.
    static std::optional<Failure> LoadEvaluationCondition(ProjectSettings& settings);
};

} // namespace zy
