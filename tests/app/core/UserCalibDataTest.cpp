/*
 * Checks that user calibration records are read and written byte for byte as in the golden files,
 * and that bad input is refused. One function, SerializeUserCalibData, does both directions,
 * depending on the archive it is given. Failed loads start from a record with recognisable values,
 * which must come out unchanged.
 */
#include "app/core/UserCalibData.h"
#include "app/core/FileException.h"
#include "shared/archive/ArchiveException.h"

#include "app/core/GoldenFiles.h"

#include <limits>
#include <variant>

using zy::Archive;
using zy::UserCalibData;

namespace {

// Differs from a default record in several fields, so a failed load that had reset or partly
// filled the target would show up in the comparison.
UserCalibData Sentinel() {
    UserCalibData d;
    d.version = 7;
    d.name = u"keep";
    d.type = 2;
    d.red.measured.lv = 55.0;
    return d;
}

// Takes a copy because the serializer wants a pointer to a changeable record even when storing;
// this also lets callers pass a temporary.
std::vector<std::byte> Write(UserCalibData d) {
    return golden::Written([&](Archive& ar) { zy::SerializeUserCalibData(&d, ar); });
}

UserCalibData Read(const std::vector<std::byte>& bytes) {
    UserCalibData d;
    Archive ar = Archive::ForLoading(bytes);
    zy::SerializeUserCalibData(&d, ar);
    // Nothing may be left over, otherwise the reader and the file disagree about the layout.
    EXPECT_EQ(0u, ar.Remaining());
    return d;
}

} // namespace

TEST(UserCalibDataTest, DefaultRecordIsThe202ByteGoldenFile) {
    const auto bytes = golden::Read("UserCalibData.default.ucl");
    // 4 bytes of version, 4 for the empty name, 2 of type and 24 doubles of 8: 10 + 192 = 202.
    ASSERT_EQ(202u, bytes.size());
    EXPECT_EQ(bytes, Write(UserCalibData{}));
    EXPECT_EQ(UserCalibData{}, Read(bytes));
    // The defaults are float values widened, not the decimal values.
    EXPECT_EQ(0.31299999356269836, UserCalibData{}.white.reference.x);
}

TEST(UserCalibDataTest, FileStoresMeasuredBeforeReferencePerColor) {
    UserCalibData expected;
    expected.name = u"Panel 7";
    expected.type = UserCalibData::Wrgb;
    expected.white.measured = {200.5, 0.31, 0.33};
    expected.red.measured = {40.0, 0.64, 0.33};
    expected.green.measured = {150.0, 0.30, 0.60};
    expected.blue.measured = {10.0, 0.15, 0.06};
    const auto bytes = golden::Read("UserCalibData.wrgb.ucl");
    // Reading and writing are compared with the file separately. A plain round trip would also
    // pass if both directions swapped measured and reference in the same way.
    EXPECT_EQ(expected, Read(bytes));
    EXPECT_EQ(bytes, Write(expected));
}

TEST(UserCalibDataTest, VersionsTypesAndValuesAreCheckedAsRead) {
    struct Case {
        const char* what;
        std::size_t offset;
        // The alternative held decides how many bytes are patched: 4, 2 or 8. Plain integers in
        // the table become int32, hence the explicit int16 for the type.
        std::variant<std::int32_t, std::int16_t, double> value;
        bool accepted;
    };
    // Offsets in the default file: version 0, name 4, type 8, then 24 doubles from 10.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each colour takes six doubles: measured Lv, x, y, then reference Lv, x, y. White reference x
    // is the fifth, 10 + 4 * 8 = 42, and blue reference y the last, at 194. The limits of Lv are
    // themselves accepted, while 0 and 1 are refused for x and y. NaN needs its own cases because
    // it compares false with both limits.
    const Case cases[] = {
        {"version 0", 0, 0, true},
        {"version 1", 0, 1, true},
        {"version 1000000", 0, 1000000, true},
        {"version 2", 0, 2, false},
        {"version 999999", 0, 999999, false},
        {"version -5", 0, -5, false},
        {"type 4", 8, std::int16_t(4), true},
        {"type 5", 8, std::int16_t(5), false},
        {"type -1", 8, std::int16_t(-1), false},
        {"white measured Lv 0.05", 10, 0.05, true},
        {"white measured Lv 100000", 10, 100000.0, true},
        {"white measured Lv 0.0499", 10, 0.0499, false},
        {"white measured Lv 100000.1", 10, 100000.1, false},
        {"white measured Lv NaN", 10, nan, false},
        {"white measured x 0", 18, 0.0, false},
        {"white measured y 1", 26, 1.0, false},
        {"white reference x NaN", 42, nan, false},
        {"blue reference y 0.999", 10 + 23 * 8, 0.999, true},
        {"blue reference y 1", 10 + 23 * 8, 1.0, false},
    };
    const auto base = golden::Read("UserCalibData.default.ucl");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = std::visit([&](auto v) { return golden::Patched(base, c.offset, v); }, c.value);
        UserCalibData read = Sentinel();
        Archive ar = Archive::ForLoading(bytes);
        if (c.accepted) {
            zy::SerializeUserCalibData(&read, ar);
            EXPECT_EQ(0u, ar.Remaining());
        } else {
            EXPECT_THROW(zy::SerializeUserCalibData(&read, ar), zy::FileException);
            // The target is left alone when a value is refused, even if earlier fields had already
            // been read as valid.
            EXPECT_EQ(Sentinel(), read);
        }
    }
}

TEST(UserCalibDataTest, StreamEndingEarlyIsEndOfFileAndChangesNothing) {
    const auto bytes = golden::Read("UserCalibData.wrgb.ucl");
    // Stops one byte short of the full length, which would load. The values that are present are
    // valid, so the missing end is the sole reason to fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        UserCalibData read = Sentinel();
        Archive ar = Archive::ForLoading(std::span(bytes.data(), length));
        EXPECT_THROW(zy::SerializeUserCalibData(&read, ar), zy::ArchiveException);
        EXPECT_EQ(Sentinel(), read);
    }
}
