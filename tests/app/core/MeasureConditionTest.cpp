/*
 * Checks the binary form of a MeasureCondition record against golden files, in both directions.
 * SerializeMeasureCondition loads or stores depending on the archive it gets, so most tests load
 * bytes, compare the record and, where it matters, write it back. Failure cases start from a
 * prefilled record and expect it untouched, with FileException for refused content and
 * ArchiveException for a stream that ends early.
 */
#include "app/core/MeasureCondition.h"
#include "app/core/FileException.h"
#include "shared/archive/ArchiveException.h"

#include "app/core/GoldenFiles.h"

#include <cmath>
#include <limits>
#include <variant>

using zy::Archive;
using zy::MeasureCondition;

namespace {

// A record that differs from every default, to see that a refused read changes nothing.
MeasureCondition Sentinel() {
    MeasureCondition c;
    // Lies between 2 and 999999, both refused as versions below, so no accepted version in these
    // tests can be mistaken for it.
    c.version = 424242;
    c.lens = 3;
    c.syncFrequency = 123.0;
    c.userCalibrationFile = u"keep";
    c.rotation = 2;
    return c;
}

// Takes the record by value because the serializer wants a mutable pointer even when storing; the
// caller's record stays as it was.
std::vector<std::byte> Write(MeasureCondition c) {
    return golden::Written([&](Archive& ar) { EXPECT_EQ(1, zy::SerializeMeasureCondition(&c, ar)); });
}

} // namespace

TEST(MeasureConditionTest, DefaultRecordIsThe52ByteGoldenFile) {
    const auto bytes = golden::Read("MeasureCondition.default.szy");
    ASSERT_EQ(52u, bytes.size());
    EXPECT_EQ(bytes, Write(MeasureCondition{}));

    // Loading over a filled record shows that old values are replaced: lens goes from 3 back to 0.
    MeasureCondition read = Sentinel();
    Archive ar = Archive::ForLoading(bytes);
    EXPECT_EQ(1, zy::SerializeMeasureCondition(&read, ar));
    EXPECT_EQ(MeasureCondition{}, read);
    EXPECT_EQ(0u, ar.Remaining());
}

TEST(MeasureConditionTest, EveryFieldAtItsLimitRoundTrips) {
    MeasureCondition expected;
    expected.lens = 2, expected.focusIndex = 11, expected.exposureMode = 2, expected.syncMode = 1;
    expected.syncFrequency = 2000.0, expected.exposureRow = 20, expected.accumulation = 256;
    expected.areaLeft = 10, expected.areaTop = 20, expected.areaRight = 900, expected.areaBottom = 950;
    expected.correctionMode = 2, expected.singleFilter = 1, expected.filterPair = 2,
    expected.userCalibration = 1;
    expected.userCalibrationFile = u"/home/u/cal/UserCalib.ccl";
    expected.conditionWord = -7;
    expected.conditionText = u"\u6761\u4EF6 A";
    expected.rotation = 3;

    const auto bytes = golden::Read("MeasureCondition.texts.szy");
    MeasureCondition read;
    Archive ar = Archive::ForLoading(bytes);
    zy::SerializeMeasureCondition(&read, ar);
    EXPECT_EQ(expected, read);
    // Comparing bytes as well as fields catches a change in layout or text encoding that reading
    // and writing would otherwise share unnoticed.
    EXPECT_EQ(bytes, Write(read));
}

TEST(MeasureConditionTest, EightBitTextsOfTheOlderPlatformAreRead) {
    MeasureCondition read;
    Archive ar = Archive::ForLoading(golden::Read("MeasureCondition.legacy8bit.szy"));
    zy::SerializeMeasureCondition(&read, ar);
    EXPECT_EQ(1, read.version);
    // These two characters do not fit in one byte each, so the text must be decoded as multibyte
    // and not widened byte by byte.
    EXPECT_EQ(u"C:\\\u6E2C\u5B9A\\a.ucl", read.userCalibrationFile);
    EXPECT_EQ(u"x", read.conditionText);
    EXPECT_EQ(1, read.userCalibration);

    // Written back in the UTF-16 form with the current version.
    MeasureCondition again;
    Archive back = Archive::ForLoading(Write(read));
    zy::SerializeMeasureCondition(&again, back);
    // Storing stamps kWrittenVersion whatever version was loaded, here 1, so the expected record
    // needs the same version before comparing.
    read.version = MeasureCondition::kWrittenVersion;
    EXPECT_EQ(read, again);
}

TEST(MeasureConditionTest, VersionsAreAcceptedOrRefusedBeforeAnyField) {
    struct Case {
        std::int32_t version;
        bool accepted;
    };
    // Accepted are 0, 1 and everything tested from 1000000 up; the gap is probed at both ends, 2
    // and 999999, and negative versions are refused.
    const Case cases[] = {{0, true},  {1, true},       {1000000, true}, {1000001, true},   {INT32_MAX, true},
                          {2, false}, {999999, false}, {-1, false},     {INT32_MIN, false}};
    const auto base = golden::Read("MeasureCondition.default.szy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        MeasureCondition read = Sentinel();
        Archive ar = Archive::ForLoading(golden::Patched(base, 0, c.version));
        if (c.accepted) {
            EXPECT_EQ(1, zy::SerializeMeasureCondition(&read, ar));
            EXPECT_EQ(c.version, read.version);
            // Sentinel has lens 3, so 0 proves that the fields after the version were loaded too.
            EXPECT_EQ(0, read.lens);
        } else {
            EXPECT_THROW(zy::SerializeMeasureCondition(&read, ar), zy::FileException);
            // Only the four version bytes may be consumed before the refusal.
            EXPECT_EQ(4u, ar.Position());
            EXPECT_EQ(Sentinel(), read);
        }
    }
}

TEST(MeasureConditionTest, ValuesOutsideTheirRangesAreRefusedAndChangeNothing) {
    struct Case {
        const char* field;
        std::size_t offset;
        // The alternative held decides how wide the patch is: two bytes for a short field, eight
        // for the frequency at offset 12, which ends where the row begins at 20.
        std::variant<std::int16_t, double> value;
        bool accepted;
    };
    // NaN fails every ordered comparison, so a range check that only asks "below 4 or above 2000"
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Offsets count from the start of the default file and hold only for it: its two texts take
    // four bytes each, at 40 and 46, and longer ones would shift the condition word and the
    // rotation. A frequency is valid from 4 to 2000, or when its magnitude is below 0.00001, which
    // counts as zero. Area edges run from 0 to 979 each, with no check that right lies beyond
    // left.
    const Case cases[] = {
        {"lens 4", 4, std::int16_t(4), true},
        {"lens 5", 4, std::int16_t(5), false},
        {"lens -1", 4, std::int16_t(-1), false},
        {"focus 11", 6, std::int16_t(11), true},
        {"focus 12", 6, std::int16_t(12), false},
        {"exposure mode 3", 8, std::int16_t(3), false},
        {"sync mode 2", 10, std::int16_t(2), false},
        {"frequency 0", 12, 0.0, true},
        {"frequency -0.000009", 12, -0.000009, true},
        {"frequency 0.00001", 12, 0.00001, false},
        {"frequency 3.99", 12, 3.99, false},
        {"frequency 4", 12, 4.0, true},
        {"frequency 2000", 12, 2000.0, true},
        {"frequency 2000.5", 12, 2000.5, false},
        {"frequency NaN", 12, nan, false},
        {"frequency inf", 12, inf, false},
        {"row 20", 20, std::int16_t(20), true},
        {"row 21", 20, std::int16_t(21), false},
        {"accumulation 0", 22, std::int16_t(0), false},
        {"accumulation 257", 22, std::int16_t(257), false},
        {"area left -1", 24, std::int16_t(-1), false},
        {"area top 980", 26, std::int16_t(980), false},
        {"area right 979", 28, std::int16_t(979), true},
        {"area right 980", 28, std::int16_t(980), false},
        {"area right below left", 28, std::int16_t(0), true},
        {"area bottom 980", 30, std::int16_t(980), false},
        {"correction 3", 32, std::int16_t(3), false},
        {"single filter 2", 34, std::int16_t(2), false},
        {"filter pair 3", 36, std::int16_t(3), false},
        {"user calibration 2", 38, std::int16_t(2), false},
        {"condition word any", 44, std::int16_t(-32768), true},
        {"rotation 3", 50, std::int16_t(3), true},
        {"rotation 4", 50, std::int16_t(4), false},
        {"rotation -1", 50, std::int16_t(-1), false},
    };
    const auto base = golden::Read("MeasureCondition.default.szy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto bytes = std::visit([&](auto v) { return golden::Patched(base, c.offset, v); }, c.value);
        MeasureCondition read = Sentinel();
        Archive ar = Archive::ForLoading(bytes);
        if (c.accepted) {
            EXPECT_EQ(1, zy::SerializeMeasureCondition(&read, ar));
            // Accepted values are stored as they came: -0.000009 passes as zero but is not rounded
            // to it. The bytes can match because the base file already carries the written
            // version.
            EXPECT_EQ(bytes, Write(read));
        } else {
            EXPECT_THROW(zy::SerializeMeasureCondition(&read, ar), zy::FileException);
            // Rotation is the last field, so a refused 4 there shows that nothing reaches the
            // caller's record until the whole input has passed.
            EXPECT_EQ(Sentinel(), read);
        }
    }
}

TEST(MeasureConditionTest, StreamEndingEarlyIsEndOfFileAndChangesNothing) {
    // The file with filled texts is used so that cuts also fall inside strings, not just between
    // numbers.
    const auto bytes = golden::Read("MeasureCondition.texts.szy");
    // Runs from an empty stream to one byte short of the full file; the full length would load.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        MeasureCondition read = Sentinel();
        Archive ar = Archive::ForLoading(std::span(bytes.data(), length));
        try {
            zy::SerializeMeasureCondition(&read, ar);
            ADD_FAILURE() << "read a truncated file";
        } catch (const zy::ArchiveException& e) {
            // Any other exception type escapes and fails the test, so a cut stream must not be
            // reported as a bad value.
            EXPECT_EQ(zy::ArchiveException::Cause::EndOfFile, e.GetCause());
        }
        EXPECT_EQ(Sentinel(), read);
    }
}
