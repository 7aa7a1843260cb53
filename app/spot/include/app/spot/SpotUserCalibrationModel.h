#pragma once

#include "app/core/UserCalibData.h"

#include <array>

namespace zy {

// The rules of the user-calibration page: a one-colour calibration of the spot's averages, edited as
// measured and reference Lv, x, y. A calibration is checked by the instrument library's own rules on
// a private calibration object: editing never touches the calibration the instrument uses nor the
// colour-gamut engine.
class SpotUserCalibrationModel {
public:
    // Cells in the order measured Lv, x, y, then reference Lv, x, y.
    using Cells = std::array<double, 6>;
    static constexpr double kMinLv = 0.05;
    static constexpr double kMaxLv = 100000.0;
    static constexpr int kDecimals = 4;

    enum class Commit { Ok, InvalidValue, Refused };
    struct CommitResult {
        Commit kind = Commit::Ok;
        int position = -1; // the first invalid cell (0..5) of InvalidValue
    };

    SpotUserCalibrationModel(int on, const UserCalibData& calibration);

    // The values the grids show: the first colour group of the page's calibration.
    Cells StoredCells() const;

    // Lv in 0.05..100000, x and y strictly between 0 and 1. -1 when every cell is valid (the record
    // then takes them as its first colour group, type 1), else the first invalid position (the record
    // is not changed).
    static int ReadCalibration(const Cells& cells, UserCalibData& record);
    // Whether the instrument library would accept the calibration.
    static bool LibraryAccepts(const UserCalibData& record);

    // The page is left or OK pressed with the switch and the cells as shown. InvalidValue wants
    // message 126 and the editor on the cell, Refused message 19.
    CommitResult CommitPage(bool checked, const Cells& cells);
    // The switch was clicked; true when the grids must show the stored values again (switched off
    // over values that are invalid or that the library refuses).
    bool CheckClicked(bool checked, const Cells& cells);

    int PageOn() const { return m_on; }
    const UserCalibData& Calibration() const { return m_calibration; }
    bool GridsEnabled() const { return m_on != 0; }

private:
    int m_on;
    UserCalibData m_calibration;
};

} // namespace zy
