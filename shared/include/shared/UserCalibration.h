#pragma once

#include "shared/UserCalibrationData.h"

#include <array>
#include <cstdint>

namespace zy {

// Result codes of the user-calibration calls.
enum : std::int32_t {
    ERR_USER_CALIBRATION_INVALID = -1300, // the stored record fails validation where one is required
    ERR_USER_CALIBRATION_MATRIX = -1301,  // the correction matrix cannot be computed
    ERR_USER_CALIBRATION_KIND = -1650,    // kind outside 0..4
};

// Correction of an instrument's XYZ readings towards a reference instrument for up to four colours.
// The matrix is built in X'YZ (X' = X - 0.1672 Z) and stored so that it acts on plain X, Y, Z.
// One object holds one library's state; it has no lock, so calls must not overlap.
class UserCalibration {
public:
    using Matrix3 = std::array<std::array<double, 3>, 3>;

    // A measured and a reference Lv, x, y triple of one colour.
    struct ColorPair {
        double measured[3];
        double reference[3];
    };

    UserCalibration() { Reset(); }

    // 1, ERR_USER_CALIBRATION_KIND, or ERR_INVALID_ARGUMENT for an Lv, x or y value out of range.
    static int Validate(const UserCalibrationData& record);

    // Validates, computes the matrix and keeps the record unless it was refused. 1, -1650, -1600 or -1301
    // (a record whose matrix cannot be computed is kept, with the identity in force).
    int Set(const UserCalibrationData& record);

    // Replaces the whole state with the record as it is; when it passes validation the matrix is computed
    // from it, otherwise the identity stays in force. Used where the caller's record is applied to a single
    // result rather than offered to the instrument.
    void Adopt(const UserCalibrationData& record);

    // Zero stored record and working copy, identity matrix.
    void Reset();
    // Zero stored record only: the working copy and the matrix stay, but Apply does nothing.
    void ClearStoredRecord();

    // Fills the working copy from a record.
    void Load(const UserCalibrationData& record);
    // Builds the matrix from the working copy: 1 or ERR_USER_CALIBRATION_MATRIX (identity in force).
    int ComputeMatrix();

    // Gauss-Jordan inverse with the pivot rule the instrument's calibrations were made with: 0, or -1 when
    // no non-zero pivot is found.
    static int InvertMatrix3(const Matrix3& in, Matrix3& out);

    // Corrects one pixel in place. A pixel carrying an over-range, under-range or error mark is left as it
    // is.
    void Apply(float& X, float& Y, float& Z) const;

    const UserCalibrationData& StoredRecord() const { return m_stored; }
    const std::array<float, 9>& Matrix() const { return m_matrix; }
    std::int16_t WorkingKind() const { return m_workingKind; }
    const std::array<ColorPair, 4>& WorkingColors() const { return m_working; }

    // The record of a kind and four groups in the order red, green, blue, white.
    static UserCalibrationData Compose(std::int16_t kind, const double red[6], const double green[6],
                                       const double blue[6], const double white[6]);

private:
    void SetIdentity();

    UserCalibrationData m_stored{};
    std::int16_t m_workingKind = 0;
    std::array<ColorPair, 4> m_working{}; // red, green, blue, white
    std::array<float, 9> m_matrix{};      // m00..m22, row after row
};

} // namespace zy
