/*
 * Drives ScaleRange::Update with a source whose answers are plain fields, then checks what it
 * wrote into the display settings (measured range, limits, automatic flags) and into the controls
 * (slider ends, thumb, texts, enabled states). The data flow is source to settings to controls,
 * and the return code is 0 on success. The tables start each row with fresh settings and controls,
 * because Update reads the old flags, limits and slider ends as input and overwrites them. The
 * remaining tests call the helpers for tick positions, label positions and limit texts directly,
 * without a source.
 */
#include "app/views/ScaleRange.h"

#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <map>

using zy::ScaleControls;
using zy::ScaleRange;
using zy::ScaleRangeSource;

namespace {

// A test sets the public fields before calling Update. Unless changed, every rectangle measures 80
// at most and 20 at least, so the expected values do not depend on which rectangle was asked for;
// the rectangle itself is checked through asked.
class FakeSource : public ScaleRangeSource {
public:
    int ImageWidth() const override { return 10; }
    // The rectangle is recorded before the plane check, so a refused query is listed too. On
    // refusal maximum and minimum stay as the caller had them.
    bool RectStatistics(const PixelRect& rect, float& maximum, float& minimum) const override {
        asked.push_back(rect);
        if (!plane) return false;
        maximum = max, minimum = min;
        return true;
    }
    // An unregistered number gives nullopt, which Update turns into code 7 in the Entry(9, true)
    // case.
    std::optional<Region> FindRegion(int number) const override {
        const auto it = regions.find(number);
        if (it == regions.end()) return std::nullopt;
        return it->second;
    }
    // The rectangle is filled in even when visibleCode is not 0, so a caller has to go by the
    // code.
    int VisibleRect(PixelRect& out) const override {
        out = visible;
        return visibleCode;
    }
    bool plane = true;
    float max = 80.0f, min = 20.0f;
    std::map<int, Region> regions;
    PixelRect visible{2, 3, 6, 7};
    int visibleCode = 0;
    // Mutable because RectStatistics is const in the interface but has to log its calls.
    mutable std::vector<PixelRect> asked;
};

zy::SpotEntry Entry(int number, bool checked) {
    zy::SpotEntry e;
    e.number = number;
    e.checked = checked ? 1 : 0;
    return e;
}

} // namespace

TEST(ScaleRange, AutomaticRangeByRegionMode) {
    FakeSource source;
    // Field order as the tests use it: measured maximum and minimum, upper and lower limit set by
    // hand, then the automatic flags for upper and lower.
    source.regions[1] = {50.0f, 30.0f, 0, 0, true, true};
    source.regions[2] = {90.0f, 40.0f, 0, 0, true, true};
    source.regions[3] = {5.0f, 5.0f, 0, 0, true, true}; // flat: skipped
    const zy::DataOutputSettings output;
    struct Case {
        int mode;
        std::vector<zy::SpotEntry> spots;
        int code;
        float max, min;
    } cases[] = {
        {0, {}, 0, 80.0f, 20.0f},
        {2, {}, 0, 80.0f, 20.0f},
        {1, {Entry(1, true), Entry(2, true), Entry(3, true)}, 0, 90.0f, 30.0f},
        {1, {Entry(1, false), Entry(3, true)}, 0, 5.0f, 5.0f}, // one checked flat region: its own limits
        {1, {}, 0, 0.0f, 0.0f},
        {1, {Entry(9, true)}, 7, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        zy::ViewDisplaySettings s;
        s.regionMode = c.mode;
        s.spots = c.spots;
        ScaleControls controls;
        // The source is shared by all rows, so the log is emptied to make at(0) the first query of
        // this row.
        source.asked.clear();
        ASSERT_EQ(c.code, ScaleRange::Update(s, source, 2, output, true, controls));
        if (c.code != 0) continue;
        if (c.mode == 0) {
            // Mode 0 covers the whole image, from 0 to the ImageWidth() of 10 on both axes.
            EXPECT_EQ((PixelRect{0, 0, 10, 10}), source.asked.at(0));
        }
        if (c.mode == 2) {
            // The visible rectangle is {2, 3, 6, 7}; Update lowers its last two values by one
            // before asking for statistics.
            EXPECT_EQ((PixelRect{2, 3, 5, 6}), source.asked.at(0));
        }
        if (c.mode == 1) continue;
        EXPECT_EQ(c.max, s.measuredMaximum);
        EXPECT_EQ(c.min, s.measuredMinimum);
    }
    // With several regions checked the range is their union: 90 is the larger of 50 and 90, 30 the
    // smaller of 30 and 40. Had flat region 3 counted, the minimum would be 5.
    zy::ViewDisplaySettings s;
    s.regionMode = 1;
    s.spots = {Entry(1, true), Entry(2, true), Entry(3, true)};
    ScaleControls controls;
    ASSERT_EQ(0, ScaleRange::Update(s, source, 2, output, true, controls));
    EXPECT_EQ(90.0f, s.measuredMaximum);
    EXPECT_EQ(30.0f, s.measuredMinimum);
    // A failing VisibleRect ends the update, and its code comes back unchanged.
    source.visibleCode = 4;
    s.regionMode = 2;
    EXPECT_EQ(4, ScaleRange::Update(s, source, 2, output, true, controls));
}

TEST(ScaleRange, FlagsLimitsAndSliderByReason) {
    FakeSource source;
    const zy::DataOutputSettings output;
    // The fields up to lower are input, the rest is expected output. Traced for "only lower
    // automatic": the lower limit 30 gives way to the measured 20 and the slider's low end moves
    // from 0 to 20. The upper limit 60 was set by hand and lies inside the slider, so the high end
    // stays at 100.
    struct Case {
        const char* name;
        int reason;
        bool upperAuto, lowerAuto;
        float upper, lower;
        bool upperAfter, lowerAfter;
        float upperOut, lowerOut, sliderMin, sliderMax;
    } cases[] = {
        {"reason 0 forces automatic", 0, false, false, 60, 30, true, true, 80, 20, 20, 80},
        {"manual limits keep the slider's range", 2, false, false, 60, 30, false, false, 60, 30, 0, 100},
        // a slider that never showed them (a reopened project) would clamp its thumbs and their texts
        {"manual limits outside it widen it", 2, false, false, 250, -5, false, false, 250, -5, -5, 250},
        {"only lower automatic", 2, false, true, 60, 30, false, true, 60, 20, 20, 100},
        {"only upper automatic", 2, true, false, 60, 30, true, false, 80, 30, 0, 80},
        {"manual lower above new maximum", 2, true, false, 0, 95, true, true, 80, 20, 20, 80},
        {"manual upper below new minimum", 2, false, true, 10, 0, true, true, 80, 20, 20, 80},
        {"reason 1 re-seats both", 1, false, false, 60, 30, false, false, 60, 30, 30, 60},
        {"reason 4 re-seats low", 4, false, false, 60, 30, false, false, 60, 30, 30, 100},
        {"reason 5 re-seats high", 5, false, false, 60, 30, false, false, 60, 30, 0, 60},
        // a data loaded places the slider from its own limits, never from the old 0 to 100
        {"loaded with both limits by hand", 3, false, false, 60, 30, false, false, 60, 30, 30, 60},
        {"loaded with small limits by hand", 3, false, false, 0.64f, 0.2f, false, false, 0.64f, 0.2f, 0.2f,
         0.64f},
        {"loaded with the upper by hand", 3, false, true, 60, 30, false, true, 60, 20, 20, 60},
        {"loaded with the lower by hand", 3, true, false, 60, 30, true, false, 80, 30, 30, 80},
        {"loaded automatic", 3, true, true, 60, 30, true, true, 80, 20, 20, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zy::ViewDisplaySettings s;
        s.quantity = 3;
        s.upperLimitAutomatic = c.upperAuto;
        s.lowerLimitAutomatic = c.lowerAuto;
        s.upperLimit = c.upper;
        s.lowerLimit = c.lower;
        ScaleControls controls;
        // The slider starts at 0 to 100, away from the measured 20 to 80, so an end that was left
        // alone can be told from one that was moved.
        controls.sliderMin = 0.0f;
        controls.sliderMax = 100.0f;
        ASSERT_EQ(0, ScaleRange::Update(s, source, c.reason, output, true, controls));
        EXPECT_EQ(c.upperAfter, s.upperLimitAutomatic != 0);
        EXPECT_EQ(c.lowerAfter, s.lowerLimitAutomatic != 0);
        EXPECT_EQ(c.upperOut, s.upperLimit);
        EXPECT_EQ(c.lowerOut, s.lowerLimit);
        EXPECT_EQ(c.sliderMin, controls.sliderMin);
        EXPECT_EQ(c.sliderMax, controls.sliderMax);
        EXPECT_EQ(s.upperLimit, controls.thumbHigh);
        // An edit box accepts input only while its limit is set by hand.
        EXPECT_EQ(!c.upperAfter, controls.upperEditEnabled);
        EXPECT_TRUE(controls.sliderShown);
        EXPECT_TRUE(controls.boxesEnabled);
    }
    EXPECT_TRUE(ScaleRange::Stores(2, false));
    EXPECT_FALSE(ScaleRange::Stores(3, false));
    EXPECT_FALSE(ScaleRange::Stores(0, true));
}

TEST(ScaleRange, FlatImageHidesSliderAndDisablesButKeepsTexts) {
    FakeSource source;
    source.max = source.min = 42.0f;
    zy::ViewDisplaySettings s;
    s.quantity = 3;
    // The upper limit is held by hand at 50 while the lower one follows the measured 42, so the
    // two texts come from different sources.
    s.upperLimitAutomatic = 0;
    s.upperLimit = 50.0f;
    ScaleControls controls;
    ASSERT_EQ(0, ScaleRange::Update(s, source, 2, zy::DataOutputSettings{}, true, controls));
    EXPECT_FALSE(controls.sliderShown);
    EXPECT_FALSE(controls.boxesEnabled);
    // Disabled although the upper limit is set by hand, which would enable it on an image that is
    // not flat.
    EXPECT_FALSE(controls.upperEditEnabled);
    EXPECT_FALSE(controls.lowerEditEnabled);
    EXPECT_EQ("50.00", controls.upperText);
    EXPECT_EQ("42.00", controls.lowerText);
    // Without a displayed plane both ends are 0.
    source.plane = false;
    // Reason 0 also turns the upper limit automatic again, so the 50 set by hand gives way to 0.
    ASSERT_EQ(0, ScaleRange::Update(s, source, 0, zy::DataOutputSettings{}, true, controls));
    EXPECT_EQ(0.0f, s.measuredMaximum);
    EXPECT_EQ("0.00", controls.upperText);
}

TEST(ScaleRange, OneCheckedRegionBringsItsFlagsAndLimits) {
    FakeSource source;
    source.regions[1] = {70.0f, 10.0f, 65.0f, 15.0f, false, true};
    source.regions[2] = {90.0f, 40.0f, 0, 0, true, true};
    zy::ViewDisplaySettings s;
    s.regionMode = 1;
    s.spots = {Entry(1, true), Entry(2, false)};
    ScaleControls controls;
    ASSERT_EQ(0, ScaleRange::Update(s, source, 2, zy::DataOutputSettings{}, true, controls));
    EXPECT_EQ(0, s.upperLimitAutomatic);
    EXPECT_EQ(1, s.lowerLimitAutomatic);
    EXPECT_EQ(65.0f, s.upperLimit);
    // The lower flag of region 1 is automatic, so its measured minimum 10 is used and its stored
    // 15 is not.
    EXPECT_EQ(10.0f, s.lowerLimit);
    // The slider spans the union of the limits and the automatic range.
    EXPECT_EQ(10.0f, controls.sliderMin);
    EXPECT_EQ(70.0f, controls.sliderMax);
}

TEST(ScaleRange, DivisionsByColourCount) {
    // Both ends get a tick but no label, so there are two more ticks than labels: 7 + 2 = 9 for
    // 256 colours. For 12 colours without the last label one tick drops out: 8 - 1 + 2 = 9.
    struct Case {
        int count;
        bool lastLabel;
        std::size_t labels, ticks;
    } cases[] = {
        {256, true, 7, 9}, {100, true, 9, 11}, {12, true, 8, 10}, {12, false, 8, 9},
        {5, true, 4, 6},   {8, true, 7, 9},    {9, true, 8, 10},  {2, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(c.labels, ScaleRange::LabelFractions(c.count).size());
        const std::vector<float> ticks = ScaleRange::Ticks(c.count, 0.1f, 0.7f, c.lastLabel);
        ASSERT_EQ(c.ticks, ticks.size());
        EXPECT_EQ(0.1f, ticks.front());
        // Compared exactly: the last tick has to be the limit passed in, not a sum of steps that
        // has drifted by rounding.
        EXPECT_EQ(0.7f, ticks.back());
    }
    EXPECT_TRUE(ScaleRange::HasOptionalEighth(12));
    EXPECT_FALSE(ScaleRange::HasOptionalEighth(256));
    // 12 colours: steps of one colour.
    EXPECT_DOUBLE_EQ(1.0 / 12.0, ScaleRange::LabelFractions(12)[0]);
}

TEST(ScaleRange, LimitTextsParseWholeOrNotAtAll) {
    // Code 10 is a text that is not a number as a whole, 12 an upper limit below the lower, 13
    // equal limits. Equality is judged on the numbers, so "5" and "5.0" are equal, and it is
    // accepted when flat is true. upperFocus names the edit at fault and is true on success as
    // well.
    struct Case {
        const char* upper;
        const char* lower;
        bool flat;
        int code;
        bool upperFocus;
    } cases[] = {
        {"10", "5", false, 0, true},    {"", "5", false, 10, true},    {"10", "", false, 10, false},
        {"-", "5", false, 10, true},    {"10", ".", false, 10, false}, {"1x", "5", false, 10, true},
        {"4", "5", false, 12, true},    {"5", "5.0", false, 13, true}, {"5", "5", true, 0, true},
        {"-1.5", "-2", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upper) + " / " + c.lower);
        bool upperFocus = false;
        EXPECT_EQ(c.code, ScaleRange::ValidateLimits(c.upper, c.lower, c.flat, upperFocus));
        EXPECT_EQ(c.upperFocus, upperFocus);
    }
    EXPECT_EQ(1.5, ScaleRange::ParseLimit("1,5", ',').value());
    EXPECT_EQ(358u, ScaleRange::WarningId(10));
    EXPECT_EQ(355u, ScaleRange::WarningId(12));
    EXPECT_EQ(356u, ScaleRange::WarningId(13));
    // A sentinel limit leaves its edit empty rather than showing "----".
    EXPECT_EQ("", ScaleRange::LimitText(3, zy::ErrorValue, zy::DataOutputSettings{}));
    EXPECT_EQ("", ScaleRange::LimitText(3, zy::OverRangeValue, zy::DataOutputSettings{}));
    // Rounding to two decimals would leave "-0.00"; the sign has to go.
    EXPECT_EQ("0.00", ScaleRange::LimitText(3, -0.001f, zy::DataOutputSettings{}));
}
