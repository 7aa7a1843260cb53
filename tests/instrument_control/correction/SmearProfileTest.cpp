/*
 * Tests defect filling in a two-row strip, matrix inversion with its pivot search, and the fit of
 * one 1000-value profile from two rows. Strips are stored row after row, so index 1000 + c lies
 * directly below c. Success is not coded alike: filling, fitting and pivot selection return 1,
 * while inversion returns 0 and refuses with -1.
 */
#include "instrument_control/correction/SmearProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zy::SmearProfile;

TEST(FillSmearRowDefects, MeanOfTheGoodNeighboursInsideTheStrip) {
    std::vector<std::int32_t> map(2000, 0), d(2000);
    // Ten times the column plus the row, so each neighbour in a mean can be told apart.
    for (int i = 0; i < 2000; ++i)
        d[i] = 10 * (i % 1000) + (i / 1000);
    map[5] = 1;        // row 0, column 5
    map[1000 + 5] = 1; // below it: neither uses the other
    map[0] = 1;        // corner
    // Three columns are blocked in both rows, which leaves the middle one without a good
    // neighbour.
    for (int i : {300, 301, 302, 1300, 1301, 1302})
        map[i] = 1; // (0, 301) has no good neighbour
    std::vector<double> filled(2000, -1.0);
    EXPECT_EQ(1, SmearProfile::FillSmearRowDefects(map.data(), d.data(), filled.data()));
    EXPECT_DOUBLE_EQ((40.0 + 60.0 + 41.0 + 61.0) / 4.0, filled[5]);
    EXPECT_DOUBLE_EQ((41.0 + 61.0 + 40.0 + 60.0) / 4.0, filled[1005]);
    // Only (0, 1), (1, 0) and (1, 1) count. Nothing wraps round to the far end of a row.
    EXPECT_DOUBLE_EQ((10.0 + 1.0 + 11.0) / 3.0, filled[0]);
    EXPECT_DOUBLE_EQ(d[1234], filled[1234]);
    // One pixel that cannot be filled does not fail the call, which still returned 1.
    EXPECT_DOUBLE_EQ(0.0, filled[301]); // no good neighbour: 0
}

TEST(InvertMatrix, InvertsAndRefusesSingular) {
    // A matrix whose first pivot is 0: the row goes to the bottom.
    double m[25] = {0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 5, 1, 0, 0, 0, 0, 2};
    // The inversion overwrites its input, so the product check below needs this copy.
    const std::vector<double> original(m, m + 25);
    ASSERT_EQ(0, SmearProfile::InvertMatrix(m, 5));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 5; ++k)
                sum += original[r * 5 + k] * m[k * 5 + c];
            EXPECT_NEAR(r == c ? 1.0 : 0.0, sum, 1e-12) << r << "," << c;
        }
    // Row 1 is twice row 0, so elimination leaves no pivot for column 1.
    double singular[25] = {1, 2, 0, 0, 0, 2, 4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    const std::vector<double> before(singular, singular + 25);
    EXPECT_EQ(-1, SmearProfile::InvertMatrix(singular, 5));
    EXPECT_EQ(before, std::vector<double>(singular, singular + 25));
}

TEST(SelectPivotRow, MovesRowsToTheBottomUntilAPivotFits) {
    // Work matrix: 3 rows of 6 plus a scratch row; column 0 is usable only in the last row.
    double w[4 * 6] = {0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Two moves bring c to the top. Exchanging a and c directly would give c, b, a instead, which
    // the checks below tell apart. The fourth row of the array is scratch space.
    EXPECT_EQ(1, SmearProfile::SelectPivotRow(w, 3, 0));
    // Rows 0, 1, 2 = a, b, c become b, c, a and then c, a, b.
    EXPECT_EQ(3.0, w[0]);
    EXPECT_EQ(1.0, w[6 + 1]);
    EXPECT_EQ(2.0, w[12 + 1]);
    double none[4 * 6] = {};
    EXPECT_EQ(0, SmearProfile::SelectPivotRow(none, 3, 0));
}

TEST(FitSmearProfile, ReproducesPolynomialProfiles) {
    struct Case {
        const char* name;
        double (*profile)(double);
        double tolerance;
    } cases[] = {
        {"constant", [](double) { return 120.0; }, 1e-3},
        {"linear", [](double x) { return 50.0 + 0.1 * x; }, 1e-3},
        {"quadratic", [](double x) { return 80.0 + 0.05 * x - 4e-5 * x * x; }, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fit takes both strip rows. They are given identical values here, so the profile
        // itself is the expected result.
        std::vector<double> rows(2000);
        for (int x = 0; x < 1000; ++x)
            rows[x] = rows[1000 + x] = c.profile(x);
        std::vector<double> fitted(1000);
        ASSERT_EQ(1, SmearProfile::FitSmearProfile(rows.data(), fitted.data()));
        for (int x : {0, 1, 250, 500, 999})
            EXPECT_NEAR(c.profile(x), fitted[x], c.tolerance) << x;
    }
}
