#pragma once

#include "app/measure/MaintenanceSchedule.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/InstrumentProperty.h"

#include <array>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace zy {

class ApplicationSettings;
class InstrumentFacade;

// The maintenance information window's decisions: what it shows of the connected instrument, when
// self-diagnosis is due, the settings it writes and whether the periodic-calibration notice follows.
class MaintenanceInfoModel {
public:
    static constexpr int kNotConnectedModel = res::IDS_MODEL_NAME_0;
    static constexpr int kMissingCalibration = res::IDS_CALIB_MISSING;
    static constexpr int kIntervals[2] = {30, 90};

    struct Services {
        std::function<void(int code)> showError; // the instrument error message
        std::function<std::time_t()> now;        // the clock by default
    };

    // One calibration date cell: "not connected", string 148 (no data for the lens) or a date.
    struct DateCell {
        enum class Kind { NotConnected, Missing, Date } kind = Kind::NotConnected;
        CalendarDate date;
    };
    struct InstrumentView {
        int serial = 0;
        int modelTextId = kNotConnectedModel;
        std::string firmware;
        // overall, standard lens, wide-angle lens, telephoto lens
        std::array<DateCell, 4> dates{};
    };

    // Reads the notice check box from "NoticeInterval" (ticked unless -1).
    MaintenanceInfoModel(InstrumentFacade& facade, ApplicationSettings& settings, Services services);

    // Model, serial, firmware and the calibration dates of the connected instrument; keeps its
    // property for the last-diagnosis fallback.
    InstrumentView ReadInstrument();
    static CalendarDate DateOf(const InstrumentDate& date) { return {date.year, date.month, date.day}; }

    // 0 for 30 days, 1 for 90, -1 for any other stored interval.
    int IntervalSelection() const;
    // Written at once, whatever way the window ends.
    void SelectInterval(int index);

    // Asks the library for the last diagnosis; a refused read shows its message and is not due.
    bool IsDiagnosisDue();
    // The date the last-diagnosis line shows: the diagnosis date, or the overall calibration date
    // when the library has none (year 0); none when the read is refused (the line keeps its text).
    std::optional<CalendarDate> LastDiagnosisDate();
    // Automatic mode closes the window before it shows unless self-diagnosis is due.
    static bool CloseUnshown(bool due, int autoCheck) { return !due && autoCheck == 1; }

    // The check box's value as the window's data exchange moves it (only OK does).
    int NoticeChecked() const { return m_noticeChecked; }
    void SetNoticeChecked(int checked) { m_noticeChecked = checked; }
    // The window's end in every mode: writes "NoticeInterval" (0 or -1); true when the
    // periodic-calibration notice must follow (automatic mode, notices on), which clears autoCheck.
    bool Finish(int& autoCheck);

private:
    InstrumentFacade& m_facade;
    ApplicationSettings& m_settings;
    Services m_services;
    int m_noticeChecked = 1;
    std::optional<InstrumentProperty> m_property;
};

} // namespace zy
