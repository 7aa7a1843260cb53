/*
 * Checks two records that take over a set of numeric inputs. Take gets each input as an optional,
 * empty when there was no number, and either stores all values or stores none and returns the
 * field at fault.
 */
#include "app/spot/NewShapeSizeRecord.h"
#include "app/spot/RangeExtractionConditionRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zy;

TEST(RangeExtractionConditionRecord, CountsTake1To12AndThePercent0To100) {
    using F = RangeExtractionConditionRecord::Field;
    struct Case {
        std::optional<double> x, y, percent;
        F field;
        bool notANumber;
    };
    // The limits themselves are accepted. An empty input is refused with notANumber set, while a
    // NaN counts as a number that lies outside the limits.
    const Case cases[] = {
        {3, 4, 100.0, F::None, false},          {1, 12, 0.0, F::None, false},
        {0, 4, 30.0, F::CountX, false},         {3, 13, 30.0, F::CountY, false},
        {3, 4, 100.1, F::Percent, false},       {std::nullopt, 4, 30.0, F::CountX, true},
        {3, 4, std::nullopt, F::Percent, true}, {3, 4, std::nan(""), F::Percent, false},
    };
    for (const Case& c : cases) {
        RangeExtractionConditionRecord record{2, 2, 50.0f};
        const auto refusal = record.Take(c.x, c.y, c.percent);
        // The -1 only fills the failure text for an empty input; nothing is compared with it.
        EXPECT_EQ(c.field, refusal.field) << c.x.value_or(-1) << " " << c.y.value_or(-1);
        EXPECT_EQ(c.notANumber, refusal.notANumber);
        if (c.field == F::None) {
            EXPECT_EQ(int(*c.x), record.countX);
            EXPECT_EQ(int(*c.y), record.countY);
            EXPECT_EQ(float(*c.percent), record.percent);
        } else {
            EXPECT_EQ(2, record.countX); // refused: nothing changes
            EXPECT_EQ(50.0f, record.percent);
        }
    }
}

TEST(NewShapeSizeRecord, SizesTake10To200AndShowTruncated) {
    using F = NewShapeSizeRecord::Field;
    NewShapeSizeRecord record;
    // Rounding would show 13 here.
    record.diameter = 12.9f;
    EXPECT_EQ(12, NewShapeSizeRecord::Shown(record.diameter));
    // Take has no argument for callerValue, so it has to come through a successful call unchanged.
    record.callerValue = 7;
    EXPECT_EQ(F::None, record.Take(10, 200, 50).field);
    EXPECT_EQ(10.0f, record.diameter);
    EXPECT_EQ(200.0f, record.width);
    EXPECT_EQ(7, record.callerValue);
    EXPECT_EQ(F::Diameter, record.Take(9, 50, 50).field);
    EXPECT_EQ(F::Width, record.Take(50, 201, 50).field);
    EXPECT_EQ(F::Height, record.Take(50, 50, std::nullopt).field);
    EXPECT_TRUE(record.Take(50, 50, std::nullopt).notANumber);
    EXPECT_EQ(10.0f, record.diameter); // refused: nothing changes
}
