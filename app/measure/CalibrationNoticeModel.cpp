/*
 * Decides whether the periodic calibration notice is due to appear and stores how long the user
 * puts it off. The library's check comes first, and the stored date counts only when that check
 * reports a calibration as due. Postpone writes the date that the next such decision reads.
 */
#include "app/measure/CalibrationNoticeModel.h"

#include "app/core/ApplicationSettings.h"
#include "app/measure/InstrumentSdk.h"

namespace zy {

CalibrationNoticeModel::CalibrationNoticeModel(InstrumentSdk& sdk, ApplicationSettings& settings,
                                               Services services)
    : m_sdk(sdk), m_settings(settings), m_services(std::move(services)) {
    if (!m_services.now) m_services.now = [] { return std::time(nullptr); };
}

bool CalibrationNoticeModel::ShouldShowCalibrationNotice() {
    PeriodicCalibrationInfo info{};
    const int result = m_sdk.CheckPeriodicalCalibration(&info);
    if (result == kCalibrationDue) {
        const CalendarDate stored{m_settings.NotifyYear, m_settings.NotifyMonth, m_settings.NotifyDay};
        return MaintenanceSchedule::PostponementOver(stored, m_services.now());
    }
    // Results below 1 are reported as errors; the remaining ones mean no notice and no message.
    if (result < 1 && m_services.showError) m_services.showError(result);
    return false;
}

CalendarDate CalibrationNoticeModel::Postpone(int choice) {
    // A choice out of range counts as the first one, and is stored as 0 too.
    if (choice < 0 || choice >= MaintenanceSchedule::kChoiceCount) choice = 0;
    const CalendarDate next = MaintenanceSchedule::PostponedNoticeDate(m_services.now(), choice);
    m_settings.NotifyYear = static_cast<std::int16_t>(next.year);
    m_settings.NotifyMonth = static_cast<std::int16_t>(next.month);
    m_settings.NotifyDay = static_cast<std::int16_t>(next.day);
    m_settings.NoticeInterval = static_cast<std::int16_t>(choice);
    return next;
}

} // namespace zy
