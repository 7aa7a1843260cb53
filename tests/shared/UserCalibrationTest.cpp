/*
 * Checks how a record of colours, read by this instrument and by a reference, becomes a 3x3 matrix
 * that corrects XYZ pixels. The expected matrices are worked out here by a separate route, with
 * cofactors instead of elimination, so an error in the tested arithmetic is not repeated in the
 * expectation. A record passes validation, is stored and regrouped, and then yields a matrix or
 * the identity; the kind in the stored record decides whether pixels are corrected at all. Several
 * tests hold on to the difference between a refused record, which changes nothing, and an accepted
 * one that gives no usable matrix.
 */
#include "shared/UserCalibration.h"

#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using zy::UserCalibration;
using Matrix3 = UserCalibration::Matrix3;

namespace {

// Lv, x, y of one colour as measured and as the reference instrument reads it.
struct Color {
    double measured[3];
    double reference[3];
};

// Measured and reference values alternate within a group: even places are measured, odd ones
// reference, in the order Lv, x, y.
void PutGroup(double g[6], const Color& c) {
    g[0] = c.measured[0];
    g[1] = c.reference[0];
    g[2] = c.measured[1];
    g[3] = c.reference[1];
    g[4] = c.measured[2];
    g[5] = c.reference[2];
}

// A display measured by this instrument and by a reference instrument.
const Color Red{{20.0, 0.640, 0.330}, {21.0, 0.645, 0.332}};
const Color Green{{70.0, 0.300, 0.600}, {72.0, 0.305, 0.595}};
const Color Blue{{8.0, 0.150, 0.060}, {7.5, 0.152, 0.058}};
const Color White{{98.0, 0.3127, 0.3290}, {100.0, 0.3100, 0.3300}};

// Fills all four groups whatever the kind, because validation also looks at groups that the kind
// does not use.
UserCalibrationData Record(std::int16_t kind, const Color& r = Red, const Color& g = Green,
                           const Color& b = Blue, const Color& w = White) {
    UserCalibrationData d{};
    d.kind = kind;
    PutGroup(d.red, r);
    PutGroup(d.green, g);
    PutGroup(d.blue, b);
    PutGroup(d.white, w);
    return d;
}

struct Xyz {
    double v[3];
};

// X = x * Lv / y and Z = (1 - x - y) * Lv / y, so y must not be 0. The measured red (20, 0.64,
// 0.33) becomes about (38.79, 20, 1.82). When x + y exceeds 1, Z comes out negative.
Xyz ToXyz(const double lvxy[3]) {
    const double lv = lvxy[0], x = lvxy[1], y = lvxy[2];
    return {{x * lv / y, lv, (1 - x - y) * lv / y}};
}

// Applied to a pixel, the product a * b works with b first and a second; the expectation for kind
// 3 depends on that order.
Matrix3 Mul(const Matrix3& a, const Matrix3& b) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Xyz Mul(const Matrix3& a, const Xyz& v) {
    Xyz r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            r.v[i] += a[i][k] * v.v[k];
    return r;
}

// Inverse by the adjugate, independent of the elimination under test.
Matrix3 InverseByCofactors(const Matrix3& m) {
    Matrix3 r{};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the next two indexes in a cycle gives each cofactor its sign without a
            // separate factor of -1. The rows come from j and the columns from i, which is the
            // transposition the adjugate needs.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            r[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    return r;
}

// The matrix in XYZ that takes the measured primaries onto the reference ones.
Matrix3 PrimariesInXyz() {
    // Each primary is a column, so the wanted matrix M satisfies M * mm = mr, and M = mr *
    // inverse(mm).
    Matrix3 mm{}, mr{};
    const Color* cs[3] = {&Red, &Green, &Blue};
    for (int c = 0; c < 3; ++c) {
        const Xyz m = ToXyz(cs[c]->measured), r = ToXyz(cs[c]->reference);
        for (int i = 0; i < 3; ++i) {
            mm[i][c] = m.v[i];
            mr[i][c] = r.v[i];
        }
    }
    return Mul(mr, InverseByCofactors(mm));
}

// A white balance diag(dx, dy, dz) made in X'YZ, written out in XYZ.
Matrix3 BalanceInXyz(const Xyz& to, const Xyz& from) {
    // X' is X - 0.1672 * Z. Scaling X' by dx and Z by dz and then going back gives X = dx * (X - c
    // * Z) + c * dz * Z, hence the entry c * (dz - dx) in the corner. It vanishes when X' and Z
    // are scaled alike.
    const double c = 0.1672;
    const double dx = (to.v[0] - c * to.v[2]) / (from.v[0] - c * from.v[2]);
    const double dy = to.v[1] / from.v[1], dz = to.v[2] / from.v[2];
    return {{{dx, 0, c * (dz - dx)}, {0, dy, 0}, {0, 0, dz}}};
}

void ExpectMatrix(const Matrix3& expected, const std::array<float, 9>& actual) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(testing::Message() << "m" << i << j);
            const double e = expected[i][j];
            // The matrix under test is in single precision and stored row by row. The allowance
            // grows with entries above 1 and stays at 2e-6 for smaller ones, where a purely
            // relative bound would shrink to nothing at 0.
            EXPECT_NEAR(e, actual[i * 3 + j], 2e-6 * std::fmax(1.0, std::fabs(e)));
        }
}

const Matrix3 Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

} // namespace

TEST(UserCalibrationValidate, CodesInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::int16_t kind;
        int field; // index into the 24 doubles, -1 for none
        double value;
        int expected;
    };
    // The field number runs through red, green, blue and white, six values each: 16 is 12 + 4,
    // blue's measured y, and 19 is 18 + 1, white's reference Lv. The kind is judged first. Lv may
    // lie on its limits 0.05 and 100000, while x and y must lie strictly between 0 and 1.
    const Case cases[] = {
        {"valid kind 0", 0, -1, 0, zy::RESULT_OK},
        {"valid kind 4", 4, -1, 0, zy::RESULT_OK},
        {"kind -1", -1, -1, 0, zy::ERR_USER_CALIBRATION_KIND},
        {"kind 5 wins over a bad Lv", 5, 0, 0.0, zy::ERR_USER_CALIBRATION_KIND},
        {"Lv at 0.05", 1, 0, 0.05, zy::RESULT_OK},
        {"reference Lv at 100000", 1, 19, 100000.0, zy::RESULT_OK},
        {"Lv below 0.05", 1, 1, 0.0499, zy::ERR_INVALID_ARGUMENT},
        {"Lv above 100000", 1, 18, 100000.5, zy::ERR_INVALID_ARGUMENT},
        {"Lv NaN", 1, 6, nan, zy::ERR_INVALID_ARGUMENT},
        {"x exactly 0", 1, 2, 0.0, zy::ERR_INVALID_ARGUMENT},
        {"x exactly 1", 1, 3, 1.0, zy::ERR_INVALID_ARGUMENT},
        {"y exactly 0 in blue", 1, 16, 0.0, zy::ERR_INVALID_ARGUMENT},
        {"y NaN", 2, 23, nan, zy::ERR_INVALID_ARGUMENT},
        {"unused red group of kind 1 still checked", 1, 0, 0.01, zy::ERR_INVALID_ARGUMENT},
        {"unused white group of kind 2 still checked", 2, 21, 1.5, zy::ERR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserCalibrationData d = Record(c.kind);
        if (c.field >= 0) (&d.red[0])[c.field] = c.value;
        EXPECT_EQ(c.expected, UserCalibration::Validate(d));
    }
    // Kind 0 is valid, yet a zeroed record is refused because its Lv values lie below 0.05.
    EXPECT_EQ(zy::ERR_INVALID_ARGUMENT, UserCalibration::Validate(UserCalibrationData{}));
}

TEST(UserCalibrationMatrix, KindsAgainstIndependentMatrices) {
    const Matrix3 primaries = PrimariesInXyz();
    const Xyz whiteRef = ToXyz(White.reference);
    struct Case {
        std::int16_t kind;
        Matrix3 expected;
    };
    // Kinds 0 and 4 leave colours as they are, 1 balances white only, and 2 fits the three
    // primaries. Kind 3 fits the primaries first and then balances what that fit makes of the
    // measured white, so the balance starts from the fitted white and not from the raw one.
    const Case cases[] = {
        {0, Identity},  {1, BalanceInXyz(whiteRef, ToXyz(White.measured))},
        {2, primaries}, {3, Mul(BalanceInXyz(whiteRef, Mul(primaries, ToXyz(White.measured))), primaries)},
        {4, Identity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        UserCalibration cal;
        EXPECT_EQ(zy::RESULT_OK, cal.Set(Record(c.kind)));
        ExpectMatrix(c.expected, cal.Matrix());
        EXPECT_EQ(c.kind, cal.StoredRecord().kind);
    }
}

TEST(UserCalibrationMatrix, CorrectedPixelsMatchTheReference) {
    struct Case {
        std::int16_t kind;
        const Color* color;
    };
    // Each kind is tried only on colours it must reproduce. Kind 3 is left out for the primaries,
    // since its white balance moves them off their fitted values again.
    const Case cases[] = {{1, &White}, {2, &Red}, {2, &Green}, {2, &Blue}, {3, &White}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " Lv " << c.color->reference[0]);
        UserCalibration cal;
        ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(c.kind)));
        const Xyz m = ToXyz(c.color->measured), r = ToXyz(c.color->reference);
        float X = float(m.v[0]), Y = float(m.v[1]), Z = float(m.v[2]);
        cal.Apply(X, Y, Z);
        // The allowance follows the reference Lv for all three components, so a small Z, as in
        // red, is not held to a bound relative to itself.
        EXPECT_NEAR(r.v[0], X, 1e-5 * r.v[1]);
        EXPECT_NEAR(r.v[1], Y, 1e-5 * r.v[1]);
        EXPECT_NEAR(r.v[2], Z, 1e-5 * r.v[1]);
    }
}

TEST(UserCalibrationMatrix, DegenerateRecords) {
    // Same chromaticity for two measured primaries: no matrix can be made, yet the record is kept.
    const Color redAgain{{40.0, 0.640, 0.330}, {21.0, 0.645, 0.332}};
    // Here elimination leaves rounding residue instead of an exact zero pivot.
    const Color redResidue{{17.0, 0.640, 0.330}, {21.0, 0.645, 0.332}};
    const Color greenResidue{{23.0, 0.640, 0.330}, {72.0, 0.305, 0.595}};
    // x + y >= 1 makes Z zero or negative.
    const Color noZ{{50.0, 0.72, 0.30}, {50.0, 0.70, 0.29}};
    // Reference X' about -2 times the measured one: the X' ratio has no lower bound.
    const Color negativeXp{{50.0, 0.16, 0.30}, {50.0, 0.0891, 0.10}};
    const Color tinyY{{1000.0, 0.31, 0.33}, {0.5, 0.31, 0.33}}; // Y ratio 0.0005
    // 60 / 0.05 = 1200 in each component lies above the accepted limit of 1000, just as 0.5 / 1000
    // = 0.0005 in tinyY falls below the lower limit for Y.
    const Color hugeZ{{0.05, 0.31, 0.33}, {60.0, 0.31, 0.33}};  // ratios 1200
    struct Case {
        const char* what;
        UserCalibrationData record;
        int expected;
    };
    const Case cases[] = {
        {"kind 1 with equal whites", Record(1, Red, Green, Blue, {{98, 0.31, 0.33}, {98, 0.31, 0.33}}),
         zy::RESULT_OK},
        {"kind 2 same chromaticity", Record(2, Red, redAgain), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 2 same chromaticity, inexact residue", Record(2, redResidue, greenResidue),
         zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 3 same chromaticity", Record(3, Red, redAgain), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 2 measured blue without Z", Record(2, Red, Green, noZ), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 1 X' ratio -2", Record(1, Red, Green, Blue, negativeXp), zy::RESULT_OK},
        {"kind 1 Y ratio 0.0005", Record(1, Red, Green, Blue, tinyY), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 1 ratios above 1000", Record(1, Red, Green, Blue, hugeZ), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 3 Y ratio 0.0005", Record(3, Red, Green, Blue, tinyY), zy::ERR_USER_CALIBRATION_MATRIX},
        {"kind 1 ignores a singular set of primaries", Record(1, Red, redAgain), zy::RESULT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserCalibration cal;
        // Starting from a working kind 2 matrix shows that a failure replaces it with the identity
        // and does not leave the previous matrix in force.
        ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(2)));
        EXPECT_EQ(c.expected, cal.Set(c.record));
        // An error for the matrix still stores the new record, unlike an error from validation, so
        // the return code alone does not tell that nothing changed.
        EXPECT_EQ(0, std::memcmp(&c.record, &cal.StoredRecord(), sizeof c.record)) << "record kept";
        if (c.expected != zy::RESULT_OK) ExpectMatrix(Identity, cal.Matrix());
    }
    UserCalibration cal;
    ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(1, Red, Green, Blue, negativeXp)));
    // Measured X' is 26.67 - 0.1672 * 90 = 11.62 and reference X' is 44.55 - 0.1672 * 405.45 =
    // -23.24, a ratio of about -2. It is used as it is, with neither a sign check nor the identity
    // in its place.
    const Matrix3 expected = BalanceInXyz(ToXyz(negativeXp.reference), ToXyz(negativeXp.measured));
    EXPECT_NEAR(-2.0, expected[0][0], 0.01);
    ExpectMatrix(expected, cal.Matrix());
}

// Validation comes before any change of state: after a bad kind and a bad value the record, the
// matrix and the working kind are still those of the last good record. The value 1.0 is green's
// measured x, just on its excluded limit.
TEST(UserCalibrationMatrix, RefusedRecordChangesNothing) {
    UserCalibration cal;
    const UserCalibrationData good = Record(3);
    ASSERT_EQ(zy::RESULT_OK, cal.Set(good));
    const auto matrix = cal.Matrix();
    UserCalibrationData badKind = Record(3);
    badKind.kind = 9;
    UserCalibrationData badValue = Record(2);
    badValue.green[2] = 1.0;
    EXPECT_EQ(zy::ERR_USER_CALIBRATION_KIND, cal.Set(badKind));
    EXPECT_EQ(zy::ERR_INVALID_ARGUMENT, cal.Set(badValue));
    EXPECT_EQ(0, std::memcmp(&good, &cal.StoredRecord(), sizeof good));
    EXPECT_EQ(matrix, cal.Matrix());
    EXPECT_EQ(3, cal.WorkingKind());
}

TEST(UserCalibrationMatrix, WorkingCopyRegroupsPerColor) {
    UserCalibration cal;
    cal.Load(Record(2));
    EXPECT_EQ(2, cal.WorkingKind());
    // The working colours are in the order red, green, blue, so 2 is blue, with the alternating
    // values of the record sorted into measured and reference.
    const auto& blue = cal.WorkingColors()[2];
    EXPECT_EQ(8.0, blue.measured[0]);
    EXPECT_EQ(0.150, blue.measured[1]);
    EXPECT_EQ(0.060, blue.measured[2]);
    EXPECT_EQ(7.5, blue.reference[0]);
    EXPECT_EQ(0.152, blue.reference[1]);
    EXPECT_EQ(0.058, blue.reference[2]);
}

TEST(UserCalibrationInvert, PivotRule) {
    struct Case {
        const char* what;
        Matrix3 m;
        int expected;
    };
    // A zero pivot is replaced by rotating in a later row, which may take two tries. In the fourth
    // case, elimination turns the rows below into (0, 0, 1) and (0, 1, 2), so the zero appears
    // only in the second step. If no remaining row offers a pivot, as with proportional rows, the
    // result is -1.
    const Case cases[] = {
        {"regular", {{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}}, 0},
        {"zero first pivot found by one rotation", {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}}, 0},
        {"zero first pivot found by two rotations", {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, 0},
        {"zero second pivot after elimination", {{{1, 2, 3}, {1, 2, 4}, {1, 3, 5}}}, 0},
        {"zero first column", {{{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}}, -1},
        {"proportional rows", {{{1, 2, 3}, {2, 4, 6}, {1, 1, 1}}}, -1},
        {"zero last row", {{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix3 inv{};
        EXPECT_EQ(c.expected, UserCalibration::InvertMatrix3(c.m, inv));
        // After a failure the contents of inv are not looked at; callers must go by the return
        // value.
        if (c.expected != 0) continue;
        const Matrix3 expected = InverseByCofactors(c.m);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(expected[i][j], inv[i][j], 1e-12);
    }
}

TEST(UserCalibrationInvert, ElementsBelowThresholdCountAsZero) {
    // 1e-20 in column 0 of row 1 is neither divided by nor eliminated.
    Matrix3 inv{};
    ASSERT_EQ(0, UserCalibration::InvertMatrix3({{{1, 0, 0}, {1e-20, 1, 0}, {0, 0, 1}}}, inv));
    // Eliminating the tiny element would leave -1e-20 here, so the exact comparison with 0 shows
    // that the step was skipped.
    EXPECT_EQ(0.0, inv[1][0]);
    EXPECT_EQ(1.0, inv[1][1]);
}

TEST(UserCalibrationApply, Pixels) {
    const float over = zy::OverRangeValue, under = zy::UnderRangeValue, error = zy::ErrorValue;
    struct Case {
        const char* what;
        float in[3];
        float out[3];
    };
    // One mark in any component, including -FLT_MAX, leaves the whole pixel untouched, so even a
    // negative neighbour such as the -1 beside the under-range X stays. Only a pixel free of marks
    // goes through the matrix and has negative results raised to 0.
    const Case cases[] = {
        {"negative noise becomes 0", {-0.5f, 10, 10}, {0, 10, 10}},
        {"over-range Z keeps the pixel", {5, 6, over}, {5, 6, over}},
        {"under-range X keeps the pixel", {under, -1, 7}, {under, -1, 7}},
        {"error Y keeps the pixel", {-2, error, 7}, {-2, error, 7}},
        {"no-value keeps the pixel", {-FLT_MAX, 1, 1}, {-FLT_MAX, 1, 1}},
        {"zero stays zero", {0, 0, 0}, {0, 0, 0}},
    };
    // Kind 4 has the identity as its matrix but still runs the correction, so the change of
    // negative values to 0 can be seen by itself.
    UserCalibration identity;
    ASSERT_EQ(zy::RESULT_OK, identity.Set(Record(4)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float X = c.in[0], Y = c.in[1], Z = c.in[2];
        identity.Apply(X, Y, Z);
        EXPECT_EQ(c.out[0], X);
        EXPECT_EQ(c.out[1], Y);
        EXPECT_EQ(c.out[2], Z);
    }
}

TEST(UserCalibrationApply, StoredKindDecides) {
    UserCalibration cal;
    float X = -1, Y = 2, Z = 3;
    cal.Apply(X, Y, Z); // at load: nothing stored
    EXPECT_EQ(-1.0f, X);

    ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(2)));
    const auto matrix = cal.Matrix();
    // Clearing the record leaves the matrix in place, yet the next pixel passes unchanged with its
    // -1: the matrix alone does not switch the correction on.
    cal.ClearStoredRecord();
    EXPECT_EQ(matrix, cal.Matrix());
    cal.Apply(X, Y, Z);
    EXPECT_EQ(-1.0f, X);
    EXPECT_EQ(2.0f, Y);

    // A matrix that yields a negative component: stored as 0.
    ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(2)));
    const auto& m = cal.Matrix();
    // The pixel (0, 0, 1) picks out the third column of the matrix, elements 2, 5 and 8, so a
    // negative entry there shows up directly as a component to be raised to 0.
    X = 0, Y = 0, Z = 1;
    cal.Apply(X, Y, Z);
    EXPECT_EQ(m[2] < 0 ? 0.0f : m[2], X);
    EXPECT_EQ(m[5] < 0 ? 0.0f : m[5], Y);
    EXPECT_EQ(m[8], Z);
}

TEST(UserCalibrationAdopt, KeepsRecordAndFallsBackToIdentity) {
    UserCalibration cal;
    ASSERT_EQ(zy::RESULT_OK, cal.Set(Record(2)));
    UserCalibrationData invalid = Record(7);
    // Where Set refuses a kind it does not know, Adopt stores the record as given and falls back
    // to the identity.
    cal.Adopt(invalid);
    EXPECT_EQ(7, cal.StoredRecord().kind);
    ExpectMatrix(Identity, cal.Matrix());
    float X = -3, Y = 4, Z = 5;
    // The stored kind 7 is not 0, so the correction runs with the identity: -3 becomes 0 while 4
    // passes through.
    cal.Apply(X, Y, Z);
    EXPECT_EQ(0.0f, X);
    EXPECT_EQ(4.0f, Y);

    cal.Adopt(Record(2));
    ExpectMatrix(PrimariesInXyz(), cal.Matrix());
    // Reset undoes both copies, the stored record and the working one, along with the matrix.
    cal.Reset();
    EXPECT_EQ(0, cal.StoredRecord().kind);
    EXPECT_EQ(0, cal.WorkingKind());
    ExpectMatrix(Identity, cal.Matrix());
}

TEST(UserCalibrationCompose, GroupsAtTheirOffsets) {
    const double r[6] = {1, 2, 0.1, 0.2, 0.3, 0.4}, g[6] = {3, 4, 0.5, 0.6, 0.7, 0.8};
    const double b[6] = {5, 6, 0.11, 0.12, 0.13, 0.14}, w[6] = {7, 8, 0.21, 0.22, 0.23, 0.24};
    const UserCalibrationData d = UserCalibration::Compose(3, r, g, b, w);
    // Reading raw bytes pins the layout itself: the 2-byte kind at 0, the first group at 8 and
    // then one every 48 bytes, six doubles each, so red, green, blue and white start at 8, 56, 104
    // and 152. No value occurs twice, which exposes swapped groups. Moving or adding a field would
    // break this test.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&d);
    std::int16_t kind;
    std::memcpy(&kind, bytes, 2);
    EXPECT_EQ(3, kind);
    const double* groups[4] = {r, g, b, w};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, std::memcmp(groups[i], bytes + 8 + 48 * i, 48)) << "group " << i;
}
