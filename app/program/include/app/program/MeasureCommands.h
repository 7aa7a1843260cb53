#pragma once

#include "app/controls/LanguageTexts.h"
#include "app/core/InstrumentError.h"
#include "app/measure/window/MeasurementProgress.h"

#include <functional>

class wxWindow;

namespace zy {

class ColorGamutEngine;
class CZy2DProject;
class InstrumentFacade;
class InstrumentSdk;
class LanguageLibrary;
class UserCalibrationTarget;
class UserMessages;

// The program's measurement command (32803): the measurement progress bound to the linked SDK
// library, the project's settings and data, and the main window.
class MeasureCommands {
public:
    // A ticked user calibration goes to the calibration target (the matrix to the SDK library, a
    // colour-gamut list to the program's engine, which also calibrates the fetched data).
    MeasureCommands(CZy2DProject& project, InstrumentFacade& facade, UserMessages& messages,
                    const LanguageLibrary& language, ColorGamutEngine& gamutEngine,
                    UserCalibrationTarget& calibrationTarget, std::function<wxWindow*()> parent);
    MeasureCommands(const MeasureCommands&) = delete;
    MeasureCommands& operator=(const MeasureCommands&) = delete;

    // The measurement progress on the project's condition: 1 when it ended with OK.
    int RunMeasurementProgress();
    MeasurementProgress::Services Services();

private:
    CZy2DProject& m_project;
    InstrumentFacade& m_facade;
    UserMessages& m_messages;
    LanguageTexts m_texts;
    std::function<wxWindow*()> m_parent;
    InstrumentError m_errors;
    ColorGamutEngine& m_gamutEngine;
    UserCalibrationTarget& m_target;
};

} // namespace zy
