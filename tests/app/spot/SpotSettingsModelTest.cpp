/*
 * Checks the models behind the advanced spot settings: the invalid-pixel page, the calibration
 * page and the dialog that joins them. A page takes raw input, validates it in CommitPage or on a
 * switch click, and keeps its stored figures when the input is refused. The dialog leaves a page
 * when told that it was committed, and Result gathers both pages into a record. ApplyTo then
 * writes that record to a spot, leaving the details of a switched-off setting as they were.
 */
#include "app/spot/SpotAdvancedSettingsModel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zy;

TEST(SpotInvalidPixelModel, CommitNeedsANumberInRangeAndAPlaneWhileOn) {
    using C = SpotInvalidPixelModel::Commit;
    struct Case {
        bool checked;
        std::optional<double> box;
        int plane;
        C expected;
        int on, storedPlane;
        float stored;
    };
    // 0 and 100 are valid, 100.01 and -0.01 are not. The page starts with switch 0, plane 1 and
    // threshold 40, and a refused number changes none of them. The missing plane, -1, is
    // different: the switch is stored as 1 all the same, while plane and threshold stay.
    const Case cases[] = {
        {true, 55.5, 2, C::Ok, 1, 2, 55.5f},
        {true, 0.0, 1, C::Ok, 1, 1, 0.0f},
        {true, 100.0, 0, C::Ok, 1, 0, 100.0f},
        {true, 100.01, 2, C::OutOfRange, 0, 1, 40.0f},
        {true, -0.01, 2, C::OutOfRange, 0, 1, 40.0f},
        {true, std::nullopt, 2, C::NotANumber, 0, 1, 40.0f},
        {true, 50.0, -1, C::NoPlane, 1, 1, 40.0f},
        // Off keeps the plane and the threshold, but the box must still hold a number in range.
        {false, 70.0, 2, C::Ok, 0, 1, 40.0f},
        {false, 170.0, 2, C::OutOfRange, 0, 1, 40.0f},
    };
    for (const Case& c : cases) {
        SpotInvalidPixelModel page(0, 1, 40.0f);
        EXPECT_EQ(c.expected, page.CommitPage(c.checked, c.box, c.plane)) << c.box.value_or(-1);
        EXPECT_EQ(c.on, page.PageOn());
        EXPECT_EQ(c.storedPlane, page.PagePlane());
        EXPECT_EQ(c.stored, page.StoredThreshold());
    }
}

TEST(SpotInvalidPixelModel, SwitchingOffRestoresAnOutOfRangeBox) {
    using K = SpotInvalidPixelModel::Click;
    // 250 is above the limit of 100, so switching off asks for the box to be restored; switching
    // on does not check it. The edited threshold follows a valid number at once, the stored one
    // stays at 30 because nothing is committed.
    SpotInvalidPixelModel page(1, 0, 30.0f);
    EXPECT_TRUE(page.ControlsEnabled());
    EXPECT_EQ(K::RestoreBox, page.CheckClicked(false, 250.0));
    EXPECT_FALSE(page.ControlsEnabled());
    EXPECT_EQ(K::Keep, page.CheckClicked(true, 250.0));
    EXPECT_EQ(K::NotANumber, page.CheckClicked(false, std::nullopt));
    EXPECT_EQ(K::Keep, page.CheckClicked(false, 12.5));
    EXPECT_EQ(12.5f, page.EditedThreshold());
    EXPECT_EQ(30.0f, page.StoredThreshold());
}

TEST(SpotUserCalibrationModel, DefaultsAndTheValueRanges) {
    const SpotUserCalibrationModel page(0, UserCalibData{});
    // Cells 0 to 2 are the measured Lv, x and y, cells 3 to 5 the reference ones.
    const SpotUserCalibrationModel::Cells cells = page.StoredCells();
    EXPECT_DOUBLE_EQ(160.0, cells[0]);
    EXPECT_NEAR(0.3130, cells[1], 5e-5);
    EXPECT_NEAR(0.3290, cells[2], 5e-5);
    EXPECT_DOUBLE_EQ(160.0, cells[3]);

    struct Case {
        int position;
        double value;
        int expected;
    };
    // Lv may be 0.05 to 100000 with both ends included; x and y must lie strictly between 0 and 1.
    // -1 means success, otherwise the position of the bad cell comes back.
    const Case cases[] = {{0, 0.05, -1}, {0, 100000.0, -1}, {0, 0.049, 0}, {3, 100000.1, 3}, {1, 0.0, 1},
                          {1, 1.0, 1},   {5, 0.9999, -1},   {4, 1e-6, -1}, {2, -0.3, 2}};
    for (const Case& c : cases) {
        SpotUserCalibrationModel::Cells v{100.0, 0.3, 0.3, 120.0, 0.31, 0.32};
        v[std::size_t(c.position)] = c.value;
        UserCalibData record;
        const UserCalibData before = record;
        EXPECT_EQ(c.expected, SpotUserCalibrationModel::ReadCalibration(v, record))
            << c.position << " " << c.value;
        if (c.expected < 0) {
            EXPECT_EQ(UserCalibData::Point, record.type);
            EXPECT_EQ(v[3], record.white.reference.lv);
            EXPECT_EQ(v[0], record.white.measured.lv);
        } else {
            // A refused cell leaves the record untouched, with no values from the cells before it.
            EXPECT_EQ(before, record);
        }
    }
}

TEST(SpotUserCalibrationModel, CommitsReportInvalidCellsAndRefusedCalibrations) {
    using C = SpotUserCalibrationModel::Commit;
    SpotUserCalibrationModel page(0, UserCalibData{});
    EXPECT_EQ(C::Ok, page.CommitPage(false, {0, 0, 0, 0, 0, 0}).kind); // off: nothing is read
    const auto invalid = page.CommitPage(true, {100.0, 0.3, 0.3, 100.0, 1.0, 0.3});
    EXPECT_EQ(C::InvalidValue, invalid.kind);
    EXPECT_EQ(4, invalid.position);
    EXPECT_EQ(UserCalibData{}, page.Calibration());
    // x + y above 1 is no chromaticity: the library's check refuses it.
    EXPECT_FALSE(SpotUserCalibrationModel::LibraryAccepts([] {
        UserCalibData d;
        // 0.7 and 0.6 each pass the range check of a single cell, so ReadCalibration fills the
        // record; their sum of 1.3 is left for LibraryAccepts to catch.
        SpotUserCalibrationModel::ReadCalibration({100.0, 0.7, 0.6, 100.0, 0.31, 0.32}, d);
        return d;
    }()));
    const SpotUserCalibrationModel::Cells good{150.0, 0.30, 0.31, 160.0, 0.313, 0.329};
    EXPECT_EQ(C::Ok, page.CommitPage(true, good).kind);
    EXPECT_EQ(150.0, page.Calibration().white.measured.lv);
    EXPECT_EQ(1, page.PageOn());

    // Switched off over invalid values: the grids show the stored values again.
    EXPECT_TRUE(page.CheckClicked(false, {0.01, 0.3, 0.3, 100.0, 0.3, 0.3}));
    EXPECT_EQ(150.0, page.Calibration().white.measured.lv);
    EXPECT_FALSE(page.CheckClicked(false, {140.0, 0.3, 0.3, 100.0, 0.3, 0.3}));
    EXPECT_EQ(140.0, page.Calibration().white.measured.lv);
    EXPECT_FALSE(page.GridsEnabled());
}

TEST(SpotAdvancedSettingsModel, PagesChangeOnlyAfterACommitAndTheResultFollowsTheSwitches) {
    SpotAdvancedSettingsRecord record;
    record.invalidPixelOn = 1;
    record.invalidPixelPlane = 2;
    record.thresholdPercent = 45.0f;
    SpotAdvancedSettingsModel dialog(record);
    EXPECT_EQ(SpotAdvancedSettingsModel::kInvalidPixelPage, dialog.CurrentPage());
    // An invalid threshold keeps the dialog on its page.
    const bool committed =
        dialog.InvalidPixels().CommitPage(true, 101.0, 2) == SpotInvalidPixelModel::Commit::Ok;
    EXPECT_FALSE(dialog.ChangePage(SpotAdvancedSettingsModel::kCalibrationPage, committed));
    EXPECT_EQ(SpotAdvancedSettingsModel::kInvalidPixelPage, dialog.CurrentPage());
    // Exclusion off keeps plane and threshold.
    ASSERT_EQ(SpotInvalidPixelModel::Commit::Ok, dialog.InvalidPixels().CommitPage(false, 45.0, 0));
    EXPECT_TRUE(dialog.ChangePage(SpotAdvancedSettingsModel::kCalibrationPage, true));
    dialog.ToggleApplyToAllRanges();
    ASSERT_EQ(SpotUserCalibrationModel::Commit::Ok,
              dialog.Calibration().CommitPage(true, {150.0, 0.30, 0.31, 160.0, 0.313, 0.329}).kind);
    SpotAdvancedSettingsRecord result = dialog.Result();
    EXPECT_EQ(0, result.invalidPixelOn);
    EXPECT_EQ(2, result.invalidPixelPlane);
    EXPECT_EQ(45.0f, result.thresholdPercent);
    EXPECT_EQ(1, result.userCalibrationOn);
    EXPECT_EQ(UserCalibData::Point, result.userCalib.type);
    EXPECT_EQ(1, result.applyToAllRanges);

    // Switched on, the settings reach the spot.
    tagSpotAdvanceSettingSpot_define spot;
    spot.invalidPixelPlane = 1;
    spot.thresholdPercent = 20.0f;
    result.invalidPixelOn = 1;
    result.ApplyTo(spot);
    EXPECT_EQ(1, spot.invalidPixelOn);
    EXPECT_EQ(2, spot.invalidPixelPlane);
    EXPECT_EQ(45.0f, spot.thresholdPercent);
    EXPECT_EQ(UserCalibData::Point, spot.userCalib.type);
    EXPECT_EQ(150.0, spot.userCalib.white.measured.lv);
    // Switched off, the spot keeps its plane, threshold and calibration values for the next time.
    result.invalidPixelOn = 0;
    // The new plane, threshold and Lv of 99 must not reach the spot; the switches and the
    // calibration type, now None, are what changes.
    result.invalidPixelPlane = 0;
    result.thresholdPercent = 5.0f;
    result.userCalibrationOn = 0;
    result.userCalib.white.measured.lv = 99.0;
    result.ApplyTo(spot);
    EXPECT_EQ(0, spot.invalidPixelOn);
    EXPECT_EQ(2, spot.invalidPixelPlane);
    EXPECT_EQ(45.0f, spot.thresholdPercent);
    EXPECT_EQ(0, spot.userCalibrationOn);
    EXPECT_EQ(UserCalibData::None, spot.userCalib.type);
    EXPECT_EQ(150.0, spot.userCalib.white.measured.lv);
}
