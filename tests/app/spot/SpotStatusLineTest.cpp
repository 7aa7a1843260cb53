/*
 * Checks SpotStatusLine without a real colour calculation: Compute gets FakeCalculation, which
 * notes its arguments in g_call and hands back values known beforehand. The arguments show how a
 * spot, the first range and the spot's settings become one call, and the counter shows when no
 * call is made. g_call is shared state, so it is cleared before the call under test. Format is
 * checked apart from that, on values filled in by hand.
 */
#include "app/spot/SpotStatusLine.h"

#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotShapes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zy;

namespace {

// What the fake calculation was given.
struct Call {
    int n = 0, left = 0, top = 0, right = 0, bottom = 0, shape = 0, unit = 0, exclusion = 0, plane = 0;
    float factor = 0.0f, percent = 0.0f;
    bool hasCalibration = false;
    int calls = 0;
};
Call g_call;

int FakeCalculation(const float*, int n, int left, int top, int right, int bottom, int shape,
                    const SpotRegion*, SpotColorValues* out, int unit, float factor, int exclusion, int plane,
                    float percent, const UserCalibrationData* calibration) {
    // The braces must follow the field order of Call. The old count is read before the assignment
    // replaces the whole struct, so calls keeps rising while the other fields show the latest call
    // alone.
    g_call = {n,
              left,
              top,
              right,
              bottom,
              shape,
              unit,
              exclusion,
              plane,
              factor,
              percent,
              calibration != nullptr,
              g_call.calls + 1};
    for (int i = 0; i < 15; ++i)
        out->value[i] = float(i) + 0.5f;
    return 0;
}

EvaluationCondition TwoSpots() {
    EvaluationCondition c;
    c.rangeDef.ranges = {tagEvalRangeRect{100, 200, 299, 399}, tagEvalRangeRect{500, 500, 699, 699}};
    c.rangeDef.rangeCount = 2;
    c.spotLayout.layoutKind = 0;
    tagSpotData_define circle, rectangle;
    SetSpotCorners(&circle, 10, 10, 60, 60, 1);
    // reaches past the range's right edge
    SetSpotCorners(&rectangle, 150, 20, 260, 80, 2);
    c.spotLayout.spots = {circle, rectangle};
    c.spotLayout.spotCount = 2;
    ResetSpotAdvanceSettings(c.advancedSettings, 2, 2);
    // Only this entry is changed after the reset, so a 12.5 in the recorded call means the
    // settings of the second spot in the first range were looked up.
    c.advancedSettings[0].spots[1].invalidPixelOn = 1;
    c.advancedSettings[0].spots[1].invalidPixelPlane = 2;
    c.advancedSettings[0].spots[1].thresholdPercent = 12.5f;
    return c;
}

} // namespace

TEST(SpotStatusLine, ComputesOnTheSpotsPixelsInsideTheFirstRangeWithItsSettings) {
    EvaluationCondition c = TwoSpots();
    std::vector<float> planes(3 * 960400, 1.0f);
    g_call = {};
    const auto values = SpotStatusLine::Compute(c, planes.data(), 980, 1, 0, 2.5f, &FakeCalculation);
    ASSERT_TRUE(values.has_value());
    EXPECT_FLOAT_EQ(3.5f, values->value[3]);
    EXPECT_EQ(980, g_call.n);
    // Spot corners count from the range's corner: 100 + 150 = 250 and 200 + 20 = 220. Uncut, the
    // right edge would be 100 + 260 = 360.
    EXPECT_EQ(250, g_call.left);
    EXPECT_EQ(220, g_call.top);
    EXPECT_EQ(299, g_call.right); // cut at the range's right edge
    EXPECT_EQ(2, g_call.shape);
    EXPECT_EQ(1, g_call.unit); // unit choice 0 asks for illuminance units
    EXPECT_FLOAT_EQ(2.5f, g_call.factor);
    EXPECT_EQ(1, g_call.exclusion);
    EXPECT_EQ(2, g_call.plane);
    EXPECT_FLOAT_EQ(12.5f, g_call.percent);
    EXPECT_TRUE(g_call.hasCalibration);
    // No range, no planes, no calculation or no such spot: no values and no call.
    const int calls = g_call.calls;
    EXPECT_FALSE(SpotStatusLine::Compute(c, planes.data(), 980, 2, 1, 1.0f, &FakeCalculation));
    EXPECT_FALSE(SpotStatusLine::Compute(c, nullptr, 980, 0, 1, 1.0f, &FakeCalculation));
    EXPECT_FALSE(SpotStatusLine::Compute(c, planes.data(), 980, 0, 1, 1.0f, nullptr));
    // rangeCount still says 2, so the empty vector has to be enough for a refusal.
    c.rangeDef.ranges.clear();
    EXPECT_FALSE(SpotStatusLine::Compute(c, planes.data(), 980, 0, 1, 1.0f, &FakeCalculation));
    EXPECT_EQ(calls, g_call.calls);
}

TEST(SpotStatusLine, FormatsTheFiveValuesOrDashes) {
    const auto label = [](int id) { return "L" + std::to_string(id); };
    DataOutputSettings settings;
    EXPECT_EQ("L283:-----   L284:-----   L285:-----   L287:-----   L290:-----   ",
              SpotStatusLine::Format(nullptr, label, settings));
    SpotColorValues v{};
    for (int i = 0; i < 15; ++i)
        v.value[i] = float(i) + 0.25f;
    // The fourth entry is value[8], 8.25 shown without decimals. The blanks after the last entry
    // belong to the dashes form only.
    EXPECT_EQ("L283:3.25   L284:4.2500   L285:5.2500   L287:8   L290:9.2500",
              SpotStatusLine::Format(&v, label, settings));
}
