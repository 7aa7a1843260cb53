/*
 * Builds the set of callbacks a measurement runs on and starts one from the project's data.
 * Services binds the instrument steps to calls of the SDK library, and errors to the message
 * display. RunMeasurement gathers settings, data, folder and the instrument's condition and hands
 * them with those services to the launcher.
 */
#include "app/MeasureCommands.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/window/MeasurementLauncher.h"
#include "sdk/Zy2DSDK.h"

namespace zy {

int MeasureCommands::SdkCalibrationTarget::SetUserCalibrationData(const UserCalibrationData& data) {
    return Zy2DSDK_SetUserCalibrationData(&data);
}

MeasureCommands::MeasureCommands(CZy2DProject& project, InstrumentFacade& facade, UserMessages& messages,
                                 const LanguageLibrary& language, std::function<wxWindow*()> parent)
    : m_project(project), m_facade(facade), m_messages(messages), m_texts(language),
      m_parent(std::move(parent)), m_errors(messages) {}

// The result holds pointers to members of this object, and showError captures this, so it must not
// be used after the object is gone.
MeasurementProgress::Services MeasureCommands::Services() {
    MeasurementProgress::Services s;
    s.texts = &m_texts;
    s.messages = &m_messages;
    s.frame = m_project.GetFrameMediator();
    s.calibrationTarget = &m_target;
    s.setNotifiedParty = [](platform::WindowHandle window) { return Zy2DSDK_SetNotifiedParty(window); };
    s.sendCondition = [](const InstrumentCondition& condition) {
        return Zy2DSDK_SetInstrumentCondition(&condition);
    };
    s.doMeasurement = [] { return Zy2DSDK_DoMeasurement(); };
    s.stopMeasurement = [] { return Zy2DSDK_StopMeasurement(); };
    s.pollingStatus = []() -> const PollingStatus* { return Zy2DSDK_GetPollingStatus(); };
    s.showError = [this](int code) { m_errors.ShowError(code); };
    s.finish.getAreaBaseData = [](float* xyz) { return Zy2DSDK_GetAreaBaseData(xyz); };
    s.finish.getInstrumentCondition = [](InstrumentCondition* out) {
        return Zy2DSDK_GetInstrumentCondition(out);
    };
    return s;
}

void MeasureCommands::RunMeasurement() {
    ProjectSettings* settings = m_project.GetSettings();
    DataManager* data = m_project.GetDataManager();
    // Without settings or data the command ends silently.
    if (settings == nullptr || data == nullptr) return;
    std::string folder;
    m_project.GetProjectFolder(folder);
    // A separate copy, taken before the measurement starts.
    InstrumentCondition kept = m_facade.CurrentCondition();
    // The parent window is asked for at each run, not kept from construction.
    MeasurementLauncher::RunMeasurement(m_parent(), Services(), *settings, *data, folder, kept);
}

} // namespace zy
