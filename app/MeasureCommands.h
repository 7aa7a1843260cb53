#pragma once

#include "app/controls/LanguageTexts.h"
#include "app/core/InstrumentError.h"
#include "app/core/UserCalibrationTarget.h"
#include "app/measure/window/MeasurementProgress.h"

#include <functional>

class wxWindow;

namespace zy {

class CZy2DProject;
class InstrumentFacade;
class InstrumentSdk;
class LanguageLibrary;
class UserMessages;

// The program's measurement command (32803): the measurement progress bound to the linked SDK
// library, the project's settings and data, and the main window.
class MeasureCommands {
public:
    MeasureCommands(CZy2DProject& project, InstrumentFacade& facade, UserMessages& messages,
                    const LanguageLibrary& language, std::function<wxWindow*()> parent);

    void RunMeasurement();
    MeasurementProgress::Services Services();

private:
    // The user calibration goes to the SDK library; the colour-gamut engine is not part of the
    // program yet, so a gamut list is refused (the measurement then shows the code and stops).
    class SdkCalibrationTarget : public UserCalibrationTarget {
    public:
        explicit SdkCalibrationTarget(InstrumentSdk& sdk) : m_sdk(sdk) {}
        int SetUserCalibrationData(const UserCalibrationData& data) override;
        void ClearGamutSet() override {}
        int CheckGamutSet(const ColorGamutSet&) override { return kNoGamutEngine; }
        int SetGamutSet(const ColorGamutSet&) override { return kNoGamutEngine; }
        int ComputeGamutFactors() override { return kNoGamutEngine; }
        static constexpr int kNoGamutEngine = -1600;

    private:
        InstrumentSdk& m_sdk;
    };

    CZy2DProject& m_project;
    InstrumentFacade& m_facade;
    UserMessages& m_messages;
    LanguageTexts m_texts;
    std::function<wxWindow*()> m_parent;
    InstrumentError m_errors;
    SdkCalibrationTarget m_target;
};

} // namespace zy
