#pragma once

#include "app/measure/MaintenanceSchedule.h"

#include <ctime>
#include <functional>

namespace zy {

class ApplicationSettings;
class InstrumentSdk;

// The periodic-calibration notice's decisions: whether it shows, and the postponement it stores.
class CalibrationNoticeModel {
public:
    static constexpr int kCalibrationDue = -1350;

    struct Services {
        std::function<void(int code)> showError; // the instrument error message
        std::function<std::time_t()> now;        // the clock by default
    };

    CalibrationNoticeModel(InstrumentSdk& sdk, ApplicationSettings& settings, Services services);

    // Due (-1350) and not postponed past now; a refused check shows its message and answers false.
    bool ShouldShowCalibrationNotice();
    // Stores today + the choice in "NotifyYear/Month/Day" and the choice in "NoticeInterval".
    CalendarDate Postpone(int choice);

private:
    InstrumentSdk& m_sdk;
    ApplicationSettings& m_settings;
    Services m_services;
};

} // namespace zy
