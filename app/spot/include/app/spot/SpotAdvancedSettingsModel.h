#pragma once

#include "app/spot/SpotAdvancedSettingsRecord.h"
#include "app/spot/SpotInvalidPixelModel.h"
#include "app/spot/SpotUserCalibrationModel.h"

namespace zy {

// The per-spot settings dialog without its windows: two pages, the one shown changes only after the
// shown page committed, and OK commits the shown page only (the other one committed when it was left).
class SpotAdvancedSettingsModel {
public:
    static constexpr int kInvalidPixelPage = 0;
    static constexpr int kCalibrationPage = 1;

    explicit SpotAdvancedSettingsModel(const SpotAdvancedSettingsRecord& record);

    SpotInvalidPixelModel& InvalidPixels() { return m_invalidPixels; }
    SpotUserCalibrationModel& Calibration() { return m_calibration; }
    int CurrentPage() const { return m_currentPage; }

    // The user chose a tab; committed: whether the shown page committed. True when the tab changes.
    bool ChangePage(int page, bool committed);
    void ToggleApplyToAllRanges() { m_applyToAllRanges = m_applyToAllRanges != 0 ? 0 : 1; }
    int ApplyToAllRanges() const { return m_applyToAllRanges; }

    // The pages' values as the dialog hands them back; the calibration's type follows its switch.
    SpotAdvancedSettingsRecord Result() const;

private:
    SpotInvalidPixelModel m_invalidPixels;
    SpotUserCalibrationModel m_calibration;
    int m_currentPage = kInvalidPixelPage;
    int m_applyToAllRanges = 0;
};

} // namespace zy
