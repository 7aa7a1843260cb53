/*
 * Checks the values behind the data setting dialog without opening a window. A model is built
 * either for the next measurement, where MakeRecord returns a fresh record, or for a stored one,
 * where WriteToMeasurement changes the given block and reports a size ratio. In between,
 * ChangePage and Validate hold the edited values to their ranges and name the page and field that
 * fail. Building a model for a stored measurement can itself change the block.
 */
#include "app/data/DataSettingModel.h"

#include <gtest/gtest.h>

using zy::DataSettingModel;
using zy::DataSettingsRecord;

namespace {

// Each value set here differs from what a reset writes (1 row, 1 column, 620, 1100 and 30), so a
// test can tell a reset record from an untouched one.
DataSettingsRecord CorrectedRecord() {
    DataSettingsRecord r;
    r.imageCorrection = 1;
    r.rows = 3;
    r.columns = 4;
    r.targetLengthVertical = 300.0f;
    r.targetLengthHorizontal = 500.0f;
    r.thresholdOfY = 45.0f;
    return r;
}

TEST(DataSettingModel, StoredSizeLimitsTheChoiceAndAChangeGivesTheRatio) {
    DataSettingsRecord block;
    block.dataSize = 490;
    // Data stored at 490 can be neither enlarged to 980 nor, in this case, reduced to 196.
    DataSettingModel small = DataSettingModel::ForMeasurement(block, 490, 0, 0, 0);
    EXPECT_FALSE(small.SizeChoiceEnabled(980));
    EXPECT_TRUE(small.SizeChoiceEnabled(490));
    EXPECT_FALSE(small.SizeChoiceEnabled(196));
    // The second argument decides, not the block: dataSize is still 490 here, yet 196 is the one
    // size open.
    DataSettingModel tiny = DataSettingModel::ForMeasurement(block, 196, 0, 0, 0);
    EXPECT_EQ((std::vector<bool>{false, false, true}),
              (std::vector<bool>{tiny.SizeChoiceEnabled(980), tiny.SizeChoiceEnabled(490),
                                 tiny.SizeChoiceEnabled(196)}));

    block.dataSize = 980;
    DataSettingModel m = DataSettingModel::ForMeasurement(block, 980, 0, 0, 0);
    EXPECT_TRUE(m.SizeChoiceEnabled(980) && m.SizeChoiceEnabled(490) && m.SizeChoiceEnabled(196));
    float ratio = 1.0f;
    // With the size unchanged the result is 1 and the ratio stays 1.
    EXPECT_EQ(1, m.WriteToMeasurement(block, ratio));
    EXPECT_EQ(1.0f, ratio);
    m.size.chosen = 490;
    // A changed size gives 2, and the ratio is new over old: 490 / 980 = 0.5.
    EXPECT_EQ(2, m.WriteToMeasurement(block, ratio));
    EXPECT_EQ(0.5f, ratio);
    EXPECT_EQ(490, block.dataSize);
}

TEST(DataSettingModel, LastFocusPositionForbidsAndResetsTheCorrection) {
    struct Case {
        int lens, focus, flag;
        bool allowed;
    };
    // The first four cases sit on the last focus position of lenses 0 to 3. The final two sit one
    // position earlier on lenses 0 and 2 and must stay allowed. Case {0, 2, 3} has a usable
    // position and is refused through its flag alone.
    for (const Case& c :
         {Case{0, 8, 0, false}, Case{1, 5, 0, false}, Case{2, 11, 0, false}, Case{3, 1, 0, false},
          Case{5, 0, 0, false}, Case{0, 2, 3, false}, Case{0, 7, 0, true}, Case{2, 10, 0, true}}) {
        DataSettingsRecord block = CorrectedRecord();
        const DataSettingModel m = DataSettingModel::ForMeasurement(block, 980, c.lens, c.focus, c.flag);
        EXPECT_EQ(c.allowed ? 1 : 0, m.correction.allowed) << c.lens << "/" << c.focus;
        // The reset is on the record itself, so it stays when the dialog is cancelled.
        EXPECT_EQ(c.allowed ? 1 : 0, block.imageCorrection) << c.lens << "/" << c.focus;
        EXPECT_EQ(c.allowed ? 3 : 1, block.rows);
        EXPECT_EQ(c.allowed ? 4 : 1, block.columns);
        EXPECT_EQ(c.allowed ? 300.0f : 620.0f, block.targetLengthVertical);
        EXPECT_EQ(c.allowed ? 500.0f : 1100.0f, block.targetLengthHorizontal);
        EXPECT_EQ(c.allowed ? 45.0f : 30.0f, block.thresholdOfY);
        EXPECT_EQ(block.imageCorrection, m.correction.on);
    }
}

TEST(DataSettingModel, NextMeasurementModeOneLocksTheCorrectionOff) {
    // Unlike the stored case, the source record is const here: the lock shows in the model and in
    // MakeRecord, while the 3 rows are kept.
    const DataSettingsRecord next = CorrectedRecord();
    DataSettingModel locked = DataSettingModel::ForNextMeasurement(next, 1);
    EXPECT_EQ(0, locked.correction.on);
    EXPECT_EQ(0, locked.correction.allowed);
    EXPECT_EQ(3, locked.correction.rows);
    EXPECT_EQ(0, locked.MakeRecord().imageCorrection);

    DataSettingModel open = DataSettingModel::ForNextMeasurement(next, 0);
    EXPECT_EQ(1, open.correction.on);
    EXPECT_EQ(1, open.correction.allowed);
}

TEST(DataSettingModel, RangesKeepThePageThatFails) {
    DataSettingModel m;
    // An empty result means success, so ASSERT_FALSE passes when the page did change.
    ASSERT_FALSE(m.ChangePage(DataSettingModel::CorrectionPage));
    m.correction.rows = 13;
    // The page being left is checked, not the one asked for: 13 rows exceed the maximum of 12, so
    // the correction page stays shown.
    const auto error = m.ChangePage(DataSettingModel::LuminancePage);
    ASSERT_TRUE(error);
    EXPECT_EQ(DataSettingModel::CorrectionPage, error->page);
    EXPECT_EQ(1.0, error->minimum);
    EXPECT_EQ(12.0, error->maximum);
    EXPECT_TRUE(error->wholeNumber);
    EXPECT_EQ(DataSettingModel::CorrectionPage, m.ShownPage());
    m.correction.rows = 12;
    EXPECT_FALSE(m.ChangePage(DataSettingModel::LuminancePage));
    EXPECT_EQ(DataSettingModel::LuminancePage, m.ShownPage());

    // The lower limit itself is accepted: 0.001 fails and 0.01 passes.
    m.reflectance = 0.001f;
    ASSERT_TRUE(m.Validate());
    EXPECT_EQ(DataSettingModel::LuminancePage, m.Validate()->page);
    m.reflectance = 0.01f;
    EXPECT_FALSE(m.Validate());

    // the page and the box that the refusal goes back to
    using M = DataSettingModel;
    struct Case {
        void (*set)(DataSettingModel&);
        M::Page page;
        M::Field field;
    };
    const Case cases[] = {
        {[](M& d) { d.invalidPixels.threshold = 100.5f; }, M::InvalidPixelPage, M::InvalidThresholdField},
        {[](M& d) { d.correction.rows = 0; }, M::CorrectionPage, M::RowsField},
        {[](M& d) { d.correction.columns = 0; }, M::CorrectionPage, M::ColumnsField},
        {[](M& d) { d.correction.width = 10001.0f; }, M::CorrectionPage, M::WidthField},
        {[](M& d) { d.correction.height = 0.0f; }, M::CorrectionPage, M::HeightField},
        {[](M& d) { d.correction.threshold = -1.0f; }, M::CorrectionPage, M::CorrectionThresholdField},
        {[](M& d) { d.reflectance = 100.01f; }, M::LuminancePage, M::ReflectanceField},
    };
    for (const Case& c : cases) {
        // A fresh model for each case leaves one bad value at a time, so the reported field can
        // come from nowhere else. No page is selected first, which shows that Validate looks
        // beyond the page on display.
        DataSettingModel d;
        c.set(d);
        ASSERT_TRUE(d.Validate());
        EXPECT_EQ(c.page, d.Validate()->page);
        EXPECT_EQ(c.field, d.Validate()->field);
    }
}

TEST(DataSettingModel, UneditedValuesOnOk) {
    DataSettingsRecord next;
    next.reservedA = 12.0f;
    next.reservedB = 13.0f;
    next.reservedC = 14;
    // MakeRecord does not carry the reserved values over, so they come out as zero;
    // WriteToMeasurement further down leaves those of the block as they were.
    const DataSettingsRecord written = DataSettingModel::ForNextMeasurement(next, 0).MakeRecord();
    EXPECT_EQ(0.0f, written.reservedA);
    EXPECT_EQ(0.0f, written.reservedB);
    EXPECT_EQ(0, written.reservedC);

    DataSettingsRecord block = next;
    DataSettingModel m = DataSettingModel::ForMeasurement(block, 980, 0, 0, 0);
    m.reflectance = 50.0f;
    // In order: exclusion flag, channel, threshold.
    m.invalidPixels = {1, 2, 7.5f};
    float ratio = 1.0f;
    m.WriteToMeasurement(block, ratio);
    EXPECT_EQ(12.0f, block.reservedA);
    EXPECT_EQ(13.0f, block.reservedB);
    EXPECT_EQ(14, block.reservedC);
    EXPECT_EQ(50.0f, block.reflectance);
    EXPECT_EQ(1, block.invalidPixelExclusion);
    EXPECT_EQ(2, block.channel);
    EXPECT_EQ(7.5f, block.invalidPixelThreshold);
}

} // namespace
