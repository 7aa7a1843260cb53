/*
 * Turns a user calibration record, measured and reference Lv, x, y for red, green, blue and white,
 * into a 3 x 3 matrix and applies it to XYZ pixels. Set and Adopt validate the record, unpack it
 * into working colours and compute the matrix; Apply then uses the stored kind and that matrix.
 * The correction is worked out in X', Y, Z and converted so that it acts on XYZ directly. Whenever
 * no matrix can be computed, the identity stays in force.
 */
#include "shared/UserCalibration.h"

#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <cmath>
#include <cstring>

namespace zy {

namespace {

constexpr double XPrimeZ = 0.1672; // X' = X - 0.1672 Z
constexpr double Tiny = 1e-19;
constexpr double MinLv = 0.05;
constexpr double MaxLv = 100000.0;
constexpr double MaxRatio = 1000.0;
constexpr double MinRatio = 0.001;
// Beyond this condition number a float32 matrix carries no calibration, only rounding residue.
constexpr double MaxCondition = 1e12;

using Matrix3 = UserCalibration::Matrix3;

// The order fixes the indexes used throughout: 0 red, 1 green, 2 blue, 3 white.
const double* Group(const UserCalibrationData& r, int i) {
    const double* groups[4] = {r.red, r.green, r.blue, r.white};
    return groups[i];
}

struct XpYZ {
    double v[3]; // X', Y, Z
};

// Lv 160, x 0.313, y 0.329 gives Z = 174.10, X = 152.22 and X' = 152.22 - 0.1672 * 174.10 =
// 123.11. Y and Z must be positive, so x + y of 1 or more fails; X' may have either sign. The
// negated comparisons also reject NaN.
bool ToXpYZ(const double lvxy[3], XpYZ& out) {
    const double lv = lvxy[0], x = lvxy[1], y = lvxy[2];
    if (std::fabs(y) < Tiny) return false;
    const double Y = lv;
    const double Z = (1.0 - x - y) * lv / y;
    const double Xp = x * lv / y - XPrimeZ * Z;
    if (!(Y >= Tiny) || !(Z >= Tiny)) return false;
    out = {{Xp, Y, Z}};
    return true;
}

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

XpYZ Multiply(const Matrix3& a, const XpYZ& v) {
    XpYZ r{};
    for (int i = 0; i < 3; ++i)
        r.v[i] = a[i][0] * v.v[0] + a[i][1] * v.v[1] + a[i][2] * v.v[2];
    return r;
}

double Norm1(const Matrix3& m) {
    double best = 0.0;
    for (int j = 0; j < 3; ++j)
        best = std::fmax(best, std::fabs(m[0][j]) + std::fabs(m[1][j]) + std::fabs(m[2][j]));
    return best;
}

// Diagonal that takes `from` onto `to`; the X' ratio has no lower bound.
bool WhiteBalance(const XpYZ& to, const XpYZ& from, Matrix3& d) {
    for (double c : from.v)
        if (!(std::fabs(c) >= Tiny)) return false;
    const double rx = to.v[0] / from.v[0], ry = to.v[1] / from.v[1], rz = to.v[2] / from.v[2];
    if (!(rx <= MaxRatio)) return false;
    if (!(ry >= MinRatio && ry <= MaxRatio)) return false;
    if (!(rz >= MinRatio && rz <= MaxRatio)) return false;
    d = {{{rx, 0, 0}, {0, ry, 0}, {0, 0, rz}}};
    return true;
}

// Matrix taking the measured red, green and blue onto their references.
bool PrimariesMatrix(const std::array<UserCalibration::ColorPair, 4>& colors, Matrix3& m) {
    Matrix3 measured{}, reference{};
    for (int c = 0; c < 3; ++c) {
        XpYZ mv, rv;
        if (!ToXpYZ(colors[c].measured, mv) || !ToXpYZ(colors[c].reference, rv)) return false;
        for (int i = 0; i < 3; ++i) {
            // Each colour fills a column, so that reference times inverse(measured) maps each
            // measured colour onto its reference.
            measured[i][c] = mv.v[i];
            reference[i][c] = rv.v[i];
        }
    }
    Matrix3 inverse{};
    if (UserCalibration::InvertMatrix3(measured, inverse) != 0) return false;
    // The pivot rule only catches exact zeros; colours of one chromaticity leave rounding residue instead.
    const double condition = Norm1(measured) * Norm1(inverse);
    if (!(condition <= MaxCondition)) return false;
    m = Multiply(reference, inverse);
    return true;
}

} // namespace

// All four groups are checked whatever the kind, so a white-only record with a zeroed blue group
// is still refused. Slots 0 and 1 are Lv, slots 2 to 5 are x and y.
int UserCalibration::Validate(const UserCalibrationData& record) {
    if (record.kind < 0 || record.kind > 4) return ERR_USER_CALIBRATION_KIND;
    for (int g = 0; g < 4; ++g) {
        const double* v = Group(record, g);
        for (int i : {0, 1})
            if (!(v[i] >= MinLv && v[i] <= MaxLv)) return ERR_INVALID_ARGUMENT;
    }
    for (int g = 0; g < 4; ++g) {
        const double* v = Group(record, g);
        for (int i : {2, 3, 4, 5})
            if (!(v[i] > 0.0 && v[i] < 1.0)) return ERR_INVALID_ARGUMENT;
    }
    return RESULT_OK;
}

int UserCalibration::Set(const UserCalibrationData& record) {
    int r = Validate(record);
    if (r == RESULT_OK) {
        Load(record);
        r = ComputeMatrix();
    }
    // A record that fails validation leaves the previous record and matrix untouched. One that is
    // valid but yields no matrix is still stored, with the identity in force.
    if (r != ERR_USER_CALIBRATION_KIND && r != ERR_INVALID_ARGUMENT) m_stored = record;
    return r;
}

// Unlike Set, keeps even an invalid record; the Reset beforehand makes sure no earlier matrix
// survives with it.
void UserCalibration::Adopt(const UserCalibrationData& record) {
    Reset();
    m_stored = record;
    if (Validate(record) == RESULT_OK) {
        Load(record);
        ComputeMatrix();
    }
}

void UserCalibration::Reset() {
    m_stored = UserCalibrationData{};
    m_workingKind = 0;
    m_working = {};
    SetIdentity();
}

// The working colours and the matrix stay as they are; Apply takes its kind from the fresh record.
void UserCalibration::ClearStoredRecord() {
    m_stored = UserCalibrationData{};
}

void UserCalibration::Load(const UserCalibrationData& record) {
    m_workingKind = record.kind;
    for (int g = 0; g < 4; ++g) {
        const double* v = Group(record, g);
        m_working[g] = ColorPair{{v[0], v[2], v[4]}, {v[1], v[3], v[5]}};
    }
}

void UserCalibration::SetIdentity() {
    m_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

int UserCalibration::ComputeMatrix() {
    // Done first so that each early return below leaves the identity, not the matrix of an earlier
    // record.
    SetIdentity();
    Matrix3 m{};
    switch (m_workingKind) {
    case 1: {
        XpYZ mw, rw;
        if (!ToXpYZ(m_working[3].measured, mw) || !ToXpYZ(m_working[3].reference, rw))
            return ERR_USER_CALIBRATION_MATRIX;
        if (!WhiteBalance(rw, mw, m)) return ERR_USER_CALIBRATION_MATRIX;
        break;
    }
    case 2:
        if (!PrimariesMatrix(m_working, m)) return ERR_USER_CALIBRATION_MATRIX;
        break;
    case 3: {
        Matrix3 primaries{}, d{};
        XpYZ mw, rw;
        if (!PrimariesMatrix(m_working, primaries)) return ERR_USER_CALIBRATION_MATRIX;
        if (!ToXpYZ(m_working[3].measured, mw) || !ToXpYZ(m_working[3].reference, rw))
            return ERR_USER_CALIBRATION_MATRIX;
        // White is balanced as the primaries matrix renders it, not as measured. The diagonal is
        // applied last, so white lands on its reference while the primaries may move off theirs.
        if (!WhiteBalance(rw, Multiply(primaries, mw), d)) return ERR_USER_CALIBRATION_MATRIX;
        m = Multiply(d, primaries);
        break;
    }
    default: // 0 none, 4 colour gamut (the program applies it itself)
        return RESULT_OK;
    }
    const Matrix3 toXYZ{{{1, 0, XPrimeZ}, {0, 1, 0}, {0, 0, 1}}};
    const Matrix3 toXpYZ{{{1, 0, -XPrimeZ}, {0, 1, 0}, {0, 0, 1}}};
    // Read right to left: XYZ to X'YZ, correct, and back. For kind 1 with ratios rx and rz this
    // gives X = rx * X + 0.1672 * (rz - rx) * Z.
    const Matrix3 inForce = Multiply(Multiply(toXYZ, m), toXpYZ);
    std::array<float, 9> stored{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            stored[i * 3 + j] = static_cast<float>(inForce[i][j]);
            // Tested after narrowing, since a finite double can exceed the float range; the local
            // copy keeps a half-filled matrix out of m_matrix.
            if (!std::isfinite(stored[i * 3 + j])) return ERR_USER_CALIBRATION_MATRIX;
        }
    m_matrix = stored;
    return RESULT_OK;
}

// Gauss-Jordan elimination on the input with the identity appended; returns 0, or -1 when no
// nonzero pivot is left.
int UserCalibration::InvertMatrix3(const Matrix3& in, Matrix3& out) {
    double a[3][6];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            a[r][c] = in[r][c];
            a[r][c + 3] = r == c ? 1.0 : 0.0;
        }
    for (int k = 0; k < 3; ++k) {
        // A zero pivot moves row k to the bottom and the others up. Column 0 allows two rotations,
        // column 1 one and column 2 none, so each remaining row is tried once.
        for (int rotations = 0; a[k][k] == 0.0; ++rotations) {
            if (rotations == 2 - k) return -1;
            double first[6];
            std::memcpy(first, a[k], sizeof first);
            for (int r = k; r < 2; ++r)
                std::memcpy(a[r], a[r + 1], sizeof first);
            std::memcpy(a[2], first, sizeof first);
        }
        // Each row is divided by its own leading entry, so the rows below can subtract the pivot
        // row without a factor.
        for (int r = k; r < 3; ++r) {
            const double e = a[r][k];
            if (std::fabs(e) > Tiny)
                for (int c = k; c < 6; ++c)
                    a[r][c] /= e;
        }
        for (int r = k + 1; r < 3; ++r)
            if (std::fabs(a[r][k]) > Tiny)
                for (int c = k; c < 6; ++c)
                    a[r][c] -= a[k][c];
    }
    for (int k = 2; k >= 0; --k)
        for (int r = 0; r < k; ++r) {
            // Saved before the loop, because its first step overwrites a[r][k].
            const double f = a[r][k];
            for (int c = k; c < 6; ++c)
                a[r][c] -= f * a[k][c];
        }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = a[r][c + 3];
    return 0;
}

void UserCalibration::Apply(float& X, float& Y, float& Z) const {
    // Kind 4 passes this test with the identity matrix, so it only turns negative values into 0.
    if (m_stored.kind == 0) return;
    // Marked pixels keep their mark: under-range, over-range (and anything below) and error.
    for (float v : {X, Y, Z})
        if (v <= UnderRangeValue || v == ErrorValue) return;
    // Copies are taken before X, Y and Z are overwritten, as each result needs all three inputs.
    const double x = X < 0.0f ? 0.0 : X, y = Y < 0.0f ? 0.0 : Y, z = Z < 0.0f ? 0.0 : Z;
    const auto& m = m_matrix;
    const float x1 = static_cast<float>(m[0] * x + m[1] * y + m[2] * z);
    const float y1 = static_cast<float>(m[3] * x + m[4] * y + m[5] * z);
    const float z1 = static_cast<float>(m[6] * x + m[7] * y + m[8] * z);
    // Negative matrix terms can push a result below zero, where it could be mistaken for a mark.
    X = x1 < 0.0f ? 0.0f : x1;
    Y = y1 < 0.0f ? 0.0f : y1;
    Z = z1 < 0.0f ? 0.0f : z1;
}

UserCalibrationData UserCalibration::Compose(std::int16_t kind, const double red[6], const double green[6],
                                             const double blue[6], const double white[6]) {
    UserCalibrationData r{};
    r.kind = kind;
    // The sizes come from the record's arrays, since array parameters are plain pointers; nothing
    // is validated here.
    std::memcpy(r.red, red, sizeof r.red);
    std::memcpy(r.green, green, sizeof r.green);
    std::memcpy(r.blue, blue, sizeof r.blue);
    std::memcpy(r.white, white, sizeof r.white);
    return r;
}

} // namespace zy
