/*
 * Runs a measurement in a modal progress dialog and keeps the instrument condition it ends with.
 * The dialog gets its access to the instrument, the error display and the gamut calibration as a
 * set of callbacks built here, most of which go to the SDK behind the facade. The facade's current
 * condition is replaced only when the dialog ends with OK.
 */
#include "app/program/MeasureCommands.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/data/ColorGamutEngine.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/InstrumentSdk.h"

namespace zy {

MeasureCommands::MeasureCommands(CZy2DProject& project, InstrumentFacade& facade, UserMessages& messages,
                                 const LanguageLibrary& language, ColorGamutEngine& gamutEngine,
                                 UserCalibrationTarget& calibrationTarget, std::function<wxWindow*()> parent)
    : m_project(project), m_facade(facade), m_messages(messages), m_texts(language),
      m_parent(std::move(parent)), m_errors(messages), m_gamutEngine(gamutEngine),
      m_target(calibrationTarget) {}

// The callbacks hold references to the SDK and to this object, and two plain pointers lead to
// members or the target, so the returned set must not be used after either is gone. The dialog in
// RunMeasurementProgress is a local and ends well before that.
MeasurementProgress::Services MeasureCommands::Services() {
    InstrumentSdk& sdk = m_facade.Sdk();
    MeasurementProgress::Services s;
    s.texts = &m_texts;
    s.frame = m_project.GetFrameMediator();
    s.calibrationTarget = &m_target;
    s.setNotifiedParty = [&sdk](platform::WindowHandle window) { return sdk.SetNotifiedParty(window); };
    // the instrument object's send: the measuring area turned by the rotation
    s.sendCondition = [this](const InstrumentCondition& condition) {
        return m_facade.SendCondition(condition);
    };
    s.doMeasurement = [&sdk] { return sdk.DoMeasurement(); };
    s.stopMeasurement = [&sdk] { return sdk.StopMeasurement(); };
    s.pollingStatus = [&sdk] { return sdk.GetPollingStatus(); };
    s.showError = [this](int code) { m_errors.ShowError(code); };
    s.finish.getAreaBaseData = [&sdk](float* xyz) { return sdk.GetAreaBaseData(xyz); };
    s.finish.applyGamutCalibration = [this](float* xyz) { return m_gamutEngine.ApplyGamutCalibration(xyz); };
    s.finish.getInstrumentCondition = [&sdk](InstrumentCondition* out) {
        return sdk.GetInstrumentCondition(out);
    };
    return s;
}

int MeasureCommands::RunMeasurementProgress() {
    ProjectSettings* settings = m_project.GetSettings();
    DataManager* data = m_project.GetDataManager();
    // Without settings or data there is nothing to measure into: the result is 0, as for a
    // cancelled run, and no dialog appears.
    if (settings == nullptr || data == nullptr) return 0;
    std::string folder;
    m_project.GetProjectFolder(folder);
    // A finished measurement leaves the condition as it measured (the exposure it determined); any
    // other end is the project's to send again.
    InstrumentCondition kept = m_facade.CurrentCondition();
    MeasurementProgress dialog(m_parent(), Services(), m_messages, *settings, *data, folder, &kept);
    // Any end but OK drops the local copy, whatever the dialog wrote into it, and the facade's
    // condition stays as it was.
    if (dialog.ShowModal() != ZyDialog::kIdOk) return 0;
    m_facade.SetCurrentCondition(kept);
    return 1;
}

} // namespace zy
