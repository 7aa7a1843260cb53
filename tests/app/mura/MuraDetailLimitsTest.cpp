/*
 * Pins down the limits of the mura detail settings: which records are usable, which field is
 * reported as out of range, what may be typed, how values and range messages read, and what a copy
 * carries over. Each test builds its own records and calls free functions, so no order between
 * tests is needed. Range checks answer with an index into a field table, which ties the expected
 * numbers to the order of that table.
 */
#include "app/mura/MuraDetailLimits.h"
#include "app/core/MuraSettingsRecord.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A file's settings are usable with a trim of one pixel and more each way and every detail value
// within what the dialogs accept.
TEST(MuraDetailLimits, FileSettingsThatCanBeEvaluated) {
    struct Case {
        int left, top, right, bottom;
        double width, referenceX;
        bool usable;
    };
    // The trims are edge positions, both included: 500 to 500 is one usable pixel, while 900 to
    // 100 or 500 to 499 leaves none. The NaN row matters because every ordered comparison with NaN
    // is false, so a plain "below or above" test would let it through.
    const Case cases[] = {
        {0, 0, 979, 979, 359.21, 95.04, true},    {500, 500, 500, 500, 0.01, 0.05, true},
        {900, 0, 100, 979, 359.21, 95.04, false}, {0, 500, 979, 499, 359.21, 95.04, false},
        {0, 0, 979, 979, 0, 95.04, false},        {0, 0, 979, 979, std::nan(""), 95.04, false},
        {0, 0, 979, 979, 359.21, 0, false},
    };
    // the median choice the detail dialog can show
    for (int median : {0, 1, 2, -1}) {
        zy::MuraSettingsRecord r;
        r.OperationMedianFilter = median;
        EXPECT_EQ(zy::MuraFileSettingsUsable(r), median == 0 || median == 1) << median;
    }
    // Fields not set here keep their defaults, which must be usable themselves; otherwise the true
    // rows would fail.
    for (const Case& c : cases) {
        zy::MuraSettingsRecord r;
        r.TrimLeft = c.left;
        r.TrimTop = c.top;
        r.TrimRight = c.right;
        r.TrimBottom = c.bottom;
        r.OperationWidth = c.width;
        r.ReferenceX = c.referenceX;
        EXPECT_EQ(zy::MuraFileSettingsUsable(r), c.usable) << c.left << " " << c.right << " " << c.width;
    }
}

TEST(MuraDetailLimits, RangesOfTheSizesReferenceAndCoefficients) {
    const auto& detail = zy::MuraDetailFields();
    // The later checks use indexes up to 17, the last of the 18 fields, so a table of another size
    // stops the test here.
    ASSERT_EQ(detail.size(), 18u);
    zy::MuraSettingsRecord r;
    EXPECT_FALSE(zy::FirstOutOfRange(r, detail).has_value());
    r.OperationWidth = 10000;
    EXPECT_FALSE(zy::FirstOutOfRange(r, zy::MuraOperationFields()).has_value());
    // The upper bound itself is accepted, and a hundredth above it is already out.
    r.OperationWidth = 10000.01;
    EXPECT_EQ(zy::FirstOutOfRange(r, zy::MuraOperationFields()), 0u);
    // Back in range, so that the next check can report ReferenceY at index 4 and not the width,
    // which comes earlier.
    r.OperationWidth = 100;
    r.ReferenceY = 0.04;
    EXPECT_EQ(zy::FirstOutOfRange(r, detail), 4u);
    r.ReferenceY = 0.05;
    EXPECT_FALSE(zy::FirstOutOfRange(r, detail).has_value());
    r.CevCMax = 100.5;
    EXPECT_EQ(zy::FirstOutOfRange(r, detail), 17u);
    // NaN must count as out of range, just like 100.5 against the limit of 100.
    r.CevCMax = std::nan("");
    EXPECT_EQ(zy::FirstOutOfRange(r, detail), 17u);
    // Zero is an accepted lower bound, so index 17 is no longer reported and the distance, above
    // 50000, gives 2.
    r.CevCMax = 0;
    r.OperationDistance = 50000.5;
    EXPECT_EQ(zy::FirstOutOfRange(r, detail), 2u); // the first one out decides
}

TEST(MuraDetailLimits, TypingAndShowing) {
    // The second argument limits the decimals: two pass and three do not. Typing does not check
    // the range, since 10000.01 is accepted here although it is too large as a width.
    EXPECT_TRUE(zy::AcceptsTypedText("10000.01", 2));
    EXPECT_FALSE(zy::AcceptsTypedText("10000.011", 2));
    EXPECT_TRUE(zy::AcceptsTypedText("12", 2));
    EXPECT_TRUE(zy::AcceptsTypedText("0.1234567", 7));
    EXPECT_EQ(zy::MuraEditText(1077.63), "1077.63");
    // Whole numbers show without a decimal point, while 0.0100038 below keeps all its decimals.
    EXPECT_EQ(zy::MuraEditText(100.0), "100");
    EXPECT_EQ(zy::MuraEditText(0.0100038), "0.0100038");
}

// The bounds in a range message: with the field's decimals where it names them (the thresholds
// "0.0000001", not "%g"'s "1e-07"), the toolkit's general message otherwise.
TEST(MuraDetailLimits, RangeMessagesGiveTheBoundsWithTheFieldsDecimals) {
    using R = zy::MuraSettingsRecord;
    // Text 76 is formatted twice. With 7 decimals the first pass turns "%%.%df" into "%.7f", and
    // the second puts in the bound, giving 0.0000001.
    const auto english = [](int id) -> std::string {
        if (id == 76) return "Please enter a number between %%.%df and %%.%df.";
        if (id == 61715) return "Please enter a number between %g and %g.";
        return {};
    };
    struct Case {
        zy::MuraDetailField field;
        int id;
        const char* text;
    };
    // The last two fields take the general text, where "%g" still writes 100000 in full because it
    // has six digits.
    const Case cases[] = {
        {{&R::LEdgeThreshold, 0.0000001, 4.9999999, -1, 7},
         76,
         "Please enter a number between 0.0000001 and 4.9999999."},
        {zy::MuraOperationFields()[2], 76, "Please enter a number between 0.01 and 50000.00."},
        {zy::MuraDetailFields()[3], 61715, "Please enter a number between 0.05 and 100000."},
        {zy::MuraDetailFields()[17], 61715, "Please enter a number between 0 and 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const zy::MuraRangeMessage message = zy::MuraRangeMessageOf(c.field, english);
        EXPECT_EQ(message.stringId, c.id);
        EXPECT_EQ(message.text, c.text);
    }
    // a library without the text: the id still names the message, with no text
    const zy::MuraRangeMessage none =
        zy::MuraRangeMessageOf(cases[0].field, [](int) { return std::string(); });
    EXPECT_EQ(none.stringId, 76);
    EXPECT_EQ(none.text, "");
}

TEST(MuraDetailLimits, CopiesTheTwentySettingsAndNothingElse) {
    zy::MuraSettingsRecord from, to;
    from.OperationWidth = 1;
    from.OperationMedianFilter = 0;
    from.UseCommonValue = 0;
    from.ReferenceZ = 5;
    from.CevCMax = 7;
    // This value and the threshold below are set in the source to show that they stay behind.
    from.TrimLeft = 55;
    from.LEdgeThreshold = 1.5;
    zy::CopyMuraDetailSettings(from, to);
    EXPECT_EQ(to.OperationWidth, 1);
    EXPECT_EQ(to.OperationMedianFilter, 0);
    EXPECT_EQ(to.UseCommonValue, 0);
    EXPECT_EQ(to.ReferenceZ, 5);
    EXPECT_EQ(to.CevCMax, 7);
    EXPECT_EQ(to.TrimLeft, 0);
    // Compared with a fresh record, so the test still holds if the default changes, as long as it
    // is not 1.5.
    EXPECT_EQ(to.LEdgeThreshold, zy::MuraSettingsRecord{}.LEdgeThreshold);
}

} // namespace
