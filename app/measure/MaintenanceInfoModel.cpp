/*
 * Supplies the maintenance dialog with the connected instrument's data, the diagnosis interval and
 * the notice setting. ReadInstrument fills the view and also keeps the matching property record,
 * which LastDiagnosisDate falls back on, so it has to run first for that fallback to work. The
 * interval is written to the settings as soon as it is selected, the notice choice only in Finish.
 */
#include "app/measure/MaintenanceInfoModel.h"

#include "app/core/ApplicationSettings.h"
#include "app/core/DialogNumbers.h"
#include "app/measure/InstrumentFacade.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>

namespace zy {

MaintenanceInfoModel::MaintenanceInfoModel(InstrumentFacade& facade, ApplicationSettings& settings,
                                           Services services)
    : m_facade(facade), m_settings(settings), m_services(std::move(services)) {
    // A caller may supply its own clock; without one the system time is used.
    if (!m_services.now) m_services.now = [] { return std::time(nullptr); };
    m_noticeChecked = m_settings.NoticeInterval != -1 ? 1 : 0;
}

MaintenanceInfoModel::InstrumentView MaintenanceInfoModel::ReadInstrument() {
    InstrumentSdk& sdk = m_facade.Sdk();
    InstrumentView view;
    const int count = sdk.GetInstrumentCount();
    view.serial = sdk.IsConnectInstrument();
    const int model = m_facade.GetModelType(view.serial);
    view.modelTextId = model == 0   ? res::IDS_MODEL_NAME_0
                       : model == 1 ? res::IDS_MODEL_NAME_1
                                    : res::IDS_MODEL_NAME_OTHER;
    FormatVersionNumber(m_facade.GetInstrumentVersion(view.serial), view.firmware);

    // Dropped before the search, so that a failed match leaves no record of an earlier instrument
    // behind.
    m_property.reset();
    const auto& list = m_facade.Instruments();
    // The reported count and the cached list can differ; the smaller one keeps the index inside
    // the list.
    const int listed = std::min(count, static_cast<int>(list.size()));
    for (int i = 0; i < listed; ++i) {
        const InstrumentProperty& p = list[static_cast<std::size_t>(i)];
        if (p.serialNumber != view.serial) continue;
        m_property = p;
        view.dates[0] = {DateCell::Kind::Date, DateOf(p.dates[0])};
        // Cell 0 holds the body's date, so lens 0 to 2 go to cells 1 to 3; status 2 marks a lens
        // without a date.
        for (int lens = 0; lens < 3; ++lens) {
            if (p.lensStatus[lens] == 2)
                view.dates[static_cast<std::size_t>(lens + 1)] = {DateCell::Kind::Missing, {}};
            else
                view.dates[static_cast<std::size_t>(lens + 1)] = {DateCell::Kind::Date,
                                                                  DateOf(p.dates[lens + 1])};
        }
        break;
    }
    return view;
}

int MaintenanceInfoModel::IntervalSelection() const {
    if (m_settings.MaintenanceInterval == kIntervals[0]) return 0;
    if (m_settings.MaintenanceInterval == kIntervals[1]) return 1;
    // A stored interval that matches neither choice leaves nothing selected.
    return -1;
}

void MaintenanceInfoModel::SelectInterval(int index) {
    if (index == 0 || index == 1)
        m_settings.MaintenanceInterval = static_cast<std::int16_t>(kIntervals[index]);
}

bool MaintenanceInfoModel::IsDiagnosisDue() {
    const std::time_t now = m_services.now();
    DiagnosisDate date{};
    const int result = m_facade.Sdk().GetDiagnosisDate(&date);
    // An unreadable date is reported and counts as not due.
    if (result != 1) {
        if (m_services.showError) m_services.showError(result);
        return false;
    }
    return MaintenanceSchedule::IsDiagnosisDue(date, m_settings.MaintenanceInterval, now);
}

std::optional<CalendarDate> MaintenanceInfoModel::LastDiagnosisDate() {
    DiagnosisDate date{};
    if (m_facade.Sdk().GetDiagnosisDate(&date) != 1) return std::nullopt;
    // Year 0 means no diagnosis date is held; the first date of the instrument's record stands in.
    if (date.year != 0) return CalendarDate{date.year, date.month, date.day};
    if (!m_property) return std::nullopt;
    return DateOf(m_property->dates[0]);
}

bool MaintenanceInfoModel::Finish(int& autoCheck) {
    m_settings.NoticeInterval = m_noticeChecked == 1 ? 0 : -1;
    // True is returned at most once per request, since autoCheck is reset; a switched-off notice
    // leaves it at 1.
    if (autoCheck != 1 || m_settings.NoticeInterval == -1) return false;
    autoCheck = 0;
    return true;
}

} // namespace zy
