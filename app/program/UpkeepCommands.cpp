/*
 * Runs the maintenance window, the calibration notice and the manuals over one set of services.
 * The constructor fills m_services with pointers to the caller's objects, which must outlive this
 * one, and each dialog is built on that set when its command runs, with the parent window asked
 * for at that moment.
 */
#include "app/program/UpkeepCommands.h"

#include "app/measure/window/upkeep/MaintenanceInfo.h"
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"
#include "platform/ProgramFolder.h"

namespace zy {

UpkeepCommands::UpkeepCommands(InstrumentFacade& facade, ApplicationSettings& settings,
                               UserMessages& messages, const LanguageLibrary& language,
                               std::function<wxWindow*()> parent, int& autoCheck,
                               std::function<void(int command)> postCommand)
    : m_texts(language), m_errors(messages), m_parent(std::move(parent)), m_autoCheck(autoCheck),
      m_manuals(settings, platform::ProgramFolder().string(), messages) {
    m_services.facade = &facade;
    m_services.settings = &settings;
    m_services.texts = &m_texts;
    m_services.messages = &messages;
    // This lambda holds this, and texts points at a member, so m_services is valid only while the
    // object stays in place.
    m_services.showError = [this](int code) { m_errors.ShowError(code); };
    m_services.postCommand = std::move(postCommand);
}

int UpkeepCommands::RunMaintenanceInfo() {
    int result = ZyDialog::kIdCancel;
    {
        MaintenanceInfo dialog(m_parent(), m_services, m_autoCheck);
        result = dialog.Run();
    }
    // Cleared only after the inner scope has destroyed the dialog.
    m_autoCheck = 0;
    return result;
}

int UpkeepCommands::RunCalibrationNotice() {
    PeriodicCalibrationNotificationPostpone dialog(m_parent(), m_services);
    return dialog.Run();
}

void UpkeepCommands::OpenManual(ManualOpener::Kind kind) {
    m_manuals.Open(kind);
}

} // namespace zy
