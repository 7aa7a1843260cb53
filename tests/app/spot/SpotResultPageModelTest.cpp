/*
 * Runs the result page from evaluation to table text with the real range library on a uniform
 * image. The fixture binds the library's functions into static hooks for the grid layout and the
 * spot values, and clears them after each test. The page shares the condition and the
 * needsEvaluation flag with the test: it evaluates while the flag is set, resets it, and builds
 * rows from the stored results.
 */
#include "app/spot/SpotResultPageModel.h"

#include "app/core/ColorImage.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zy;

namespace {

SpotResultTable::Texts Names() {
    SpotResultTable::Texts t;
    t.valueNames = {"X", "Y", "Z", "Lv", "x", "y", "u'", "v'", "T", "duv", "TJ", "duvJ", "Ld", "Pe", "Ev"};
    t.statisticNames = {"Max", "Min", "Ave", "SD", "Ratio"};
    t.on = "ON";
    t.off = "OFF";
    return t;
}

// A uniform 980-pixel image and two ranges with a 3 x 3 grid of circles, evaluated through the real
// range library as the program binds it.
struct SpotResultPageModelTest : ::testing::Test {
    platform::DynamicLibrary library;
    ColorImage image;
    EvaluationCondition condition;
    DataOutputSettings output;
    SpotResultTable table{Names(), output};
    int needsEvaluation = 1;

    void SetUp() override {
        ASSERT_TRUE(
            library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind)));
        EvalRangeSpotLibrary::Bind(library);
        const EvalRangeEntryPoints& e = EvalRangeSpotLibrary::EntryPoints();
        SpotLayoutInstance::BindLayoutCalculation(e.gridLayout);
        ColorImage::BindSpotValuesCalculation(e.spotValuesInvalidPixel);
        // With X = Y = Z = 100 the expected figures follow by hand: Lv is 100 and x is 100 / 300 =
        // 0.3333.
        const std::vector<float> plane(980 * 980, 100.0f);
        ASSERT_EQ(0, image.SetXyzPlanes(980, 980, plane.data(), plane.data(), plane.data()));
        condition.rangeDef.ranges = {tagEvalRangeRect{0, 0, 299, 299}, tagEvalRangeRect{300, 300, 599, 599}};
        condition.rangeDef.rangeCount = 2;
        condition.spotLayout.layoutKind = 1;
        ResetSpotAdvanceSettings(condition.advancedSettings, 2, 9);
    }
    void TearDown() override {
        // The library member is destroyed after TearDown; hooks left set would then point into a
        // library that may be unloaded.
        ColorImage::BindSpotValuesCalculation(nullptr);
        SpotLayoutInstance::BindLayoutCalculation(nullptr);
        EvalRangeSpotLibrary::Unbind();
    }
};

} // namespace

TEST_F(SpotResultPageModelTest, EvaluatesOnlyWhenAskedAndShowsTheRangesRows) {
    SpotResultPageModel page(condition, image, needsEvaluation, table);
    EXPECT_TRUE(page.ReevaluateIfNeeded());
    EXPECT_EQ(0, needsEvaluation);
    EXPECT_FALSE(page.ReevaluateIfNeeded());
    ASSERT_EQ(9, page.SpotCount(1));
    EXPECT_EQ(0, page.SpotCount(2));
    // Nine spot rows, then five statistics rows from index 9. Cell 0 is the row label, so Lv is
    // cell 1 and x cell 2; x has no ratio.
    const auto rows = page.Rows(1, EvalRangeSpotLibrary::EntryPoints().spotStatistics);
    ASSERT_EQ(14u, rows.size());
    EXPECT_EQ("100.00", rows[0][1]);
    EXPECT_EQ("0.3333", rows[8][2]);
    EXPECT_EQ("100.00", rows[9][1]);  // maximum
    EXPECT_EQ("0.00", rows[12][1]);   // standard deviation
    EXPECT_EQ("100.00", rows[13][1]); // minimum / maximum
    EXPECT_EQ("----", rows[13][2]);
    EXPECT_EQ("OFF", rows[0][4]);
}

TEST_F(SpotResultPageModelTest, SettingsOfSelectedSpotsChangeAndTheSpotsAreEvaluatedAgain) {
    SpotResultPageModel page(condition, image, needsEvaluation, table);
    page.ReevaluateIfNeeded();
    // Row 9 is the first statistics row, so a selection holding it cannot be edited, and
    // ApplySettings returns 0 for it.
    EXPECT_FALSE(page.CanEditSelection(0, {1, 9}));
    SpotAdvancedSettingsRecord edited = page.SettingsOfFirstSelected(0, {4, 1});
    EXPECT_EQ(0, edited.invalidPixelOn);
    edited.invalidPixelOn = 1;
    edited.invalidPixelPlane = 1;
    edited.applyToAllRanges = 1;
    EXPECT_EQ(0, page.ApplySettings(0, {1, 9}, edited));
    // Two spots in each of two ranges make 4. The flag is 0 afterwards although the test asks for
    // no evaluation: ApplySettings has already run it, as the dashes below show.
    EXPECT_EQ(4, page.ApplySettings(0, {1, 4}, edited));
    EXPECT_EQ(0, needsEvaluation);
    for (int range = 0; range < 2; ++range) {
        const auto rows = page.Rows(range, nullptr);
        EXPECT_EQ("X : 30.00%", rows[1][4]);
        EXPECT_EQ("X : 30.00%", rows[4][4]);
        EXPECT_EQ("OFF", rows[2][4]);
        // on a uniform image the exclusion takes every pixel: the new results say so
        EXPECT_EQ("----", rows[4][1]);
        EXPECT_EQ("100.00", rows[2][1]);
    }
}
