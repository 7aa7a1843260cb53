#pragma once

#include "app/controls/LanguageTexts.h"
#include "app/core/InstrumentError.h"
#include "app/measure/window/upkeep/ManualOpener.h"
#include "app/measure/window/upkeep/UpkeepServices.h"

#include <functional>

class wxWindow;

namespace zy {

class ApplicationSettings;
class InstrumentFacade;
class LanguageLibrary;
class UserMessages;

// The program's instrument upkeep commands: maintenance information (32802), the periodic-
// calibration notice (32890) and the two manuals, bound to the linked SDK library, the application
// settings and the main window.
class UpkeepCommands {
public:
    UpkeepCommands(InstrumentFacade& facade, ApplicationSettings& settings, UserMessages& messages,
                   const LanguageLibrary& language, std::function<wxWindow*()> parent, int& autoCheck,
                   std::function<void(int command)> postCommand);

    // Runs the maintenance window in the mode of the automatic-check flag, which it clears afterwards.
    int RunMaintenanceInfo();
    int RunCalibrationNotice();
    void OpenManual(ManualOpener::Kind kind);

private:
    LanguageTexts m_texts;
    InstrumentError m_errors;
    std::function<wxWindow*()> m_parent;
    int& m_autoCheck;
    UpkeepServices m_services;
    ManualOpener m_manuals;
};

} // namespace zy
