/*
 * Splits a settings record into an invalid-pixel part and a calibration part, and Result joins
 * them into a record again. ChangePage accepts only the two known pages, and only when the caller
 * reports the current page as committed.
 */
#include "app/spot/SpotAdvancedSettingsModel.h"

namespace zy {

SpotAdvancedSettingsModel::SpotAdvancedSettingsModel(const SpotAdvancedSettingsRecord& record)
    : m_invalidPixels(record.invalidPixelOn, record.invalidPixelPlane, record.thresholdPercent),
      m_calibration(record.userCalibrationOn, record.userCalib), m_applyToAllRanges(record.applyToAllRanges) {
}

bool SpotAdvancedSettingsModel::ChangePage(int page, bool committed) {
    if (page != kInvalidPixelPage && page != kCalibrationPage) return false;
    if (!committed) return false;
    m_currentPage = page;
    return true;
}

SpotAdvancedSettingsRecord SpotAdvancedSettingsModel::Result() const {
    SpotAdvancedSettingsRecord r;
    r.invalidPixelOn = m_invalidPixels.PageOn();
    r.invalidPixelPlane = m_invalidPixels.PagePlane();
    r.thresholdPercent = m_invalidPixels.StoredThreshold();
    r.userCalibrationOn = m_calibration.PageOn();
    r.userCalib = m_calibration.Calibration();
    // Set after the calibration has been copied, because the copy brings its own type: the switch
    // alone decides between Point and None.
    r.userCalib.type = r.userCalibrationOn != 0 ? UserCalibData::Point : UserCalibData::None;
    r.applyToAllRanges = m_applyToAllRanges;
    return r;
}

} // namespace zy
