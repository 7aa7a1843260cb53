/*
 * Holds the on switch and the calibration record of a spot while six cells are edited.
 * ReadCalibration checks the cells' ranges, then LibraryAccepts tries the record on
 * UserCalibration. CommitPage and CheckClicked run both in that order on a copy of the record, but
 * store it at different points.
 */
#include "app/spot/SpotUserCalibrationModel.h"

#include "app/core/RecordHelpers.h"
#include "shared/UserCalibration.h"

namespace zy {

SpotUserCalibrationModel::SpotUserCalibrationModel(int on, const UserCalibData& calibration)
    : m_on(on != 0 ? 1 : 0), m_calibration(calibration) {}

SpotUserCalibrationModel::Cells SpotUserCalibrationModel::StoredCells() const {
    const UserCalibData::Color& c = m_calibration.white;
    // The measured triple comes first here; ReadCalibration relies on the same order.
    return Cells{c.measured.lv, c.measured.x, c.measured.y, c.reference.lv, c.reference.x, c.reference.y};
}

int SpotUserCalibrationModel::ReadCalibration(const Cells& cells, UserCalibData& record) {
    for (int i = 0; i < 6; ++i) {
        const double v = cells[std::size_t(i)];
        // Cells 0 and 3 are lv with limits of their own; the other four must lie strictly between
        // 0 and 1. The first bad cell's index is returned before record is touched.
        const bool valid = i % 3 == 0 ? v >= kMinLv && v <= kMaxLv : v > 0.0 && v < 1.0;
        if (!valid) return i;
    }
    record.white.measured = UserCalibData::Triple{cells[0], cells[1], cells[2]};
    record.white.reference = UserCalibData::Triple{cells[3], cells[4], cells[5]};
    record.type = UserCalibData::Point;
    return -1;
}

bool SpotUserCalibrationModel::LibraryAccepts(const UserCalibData& record) {
    UserCalibrationData sdk{};
    BuildSdkUserCalibration(sdk, record);
    UserCalibration check;
    return check.Set(sdk) == 1;
}

SpotUserCalibrationModel::CommitResult SpotUserCalibrationModel::CommitPage(bool checked,
                                                                            const Cells& cells) {
    m_on = checked ? 1 : 0;
    if (!checked) return {};
    UserCalibData copy = m_calibration;
    const int invalid = ReadCalibration(cells, copy);
    if (invalid >= 0) return CommitResult{Commit::InvalidValue, invalid};
    // Stored before the library is asked, so a refused calibration stays in the model;
    // CheckClicked stores only an accepted one.
    m_calibration = copy;
    if (!LibraryAccepts(m_calibration)) return CommitResult{Commit::Refused, -1};
    return {};
}

bool SpotUserCalibrationModel::CheckClicked(bool checked, const Cells& cells) {
    m_on = checked ? 1 : 0;
    if (checked) return false;
    UserCalibData copy = m_calibration;
    // True tells the caller that the cells were unusable on switching off; the earlier calibration
    // is then kept.
    if (ReadCalibration(cells, copy) >= 0 || !LibraryAccepts(copy)) return true;
    m_calibration = copy;
    return false;
}

} // namespace zy
