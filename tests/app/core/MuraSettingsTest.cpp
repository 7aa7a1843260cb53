/*
 * Pins down the binary file layout of the mura settings, their text form in a wx profile and the
 * rules for refusing bad input. Most binary tests serialize a record to bytes, patch one field at
 * a fixed offset and load the result into a record filled with distinct values, so that a skipped
 * field or a half-finished load shows up in the comparison. A refused load has to leave the target
 * record as it was. The profile tests go through an in-memory wx configuration, where numbers are
 * kept as text.
 */
#include "app/core/FileException.h"
#include "app/core/MuraSettingsProfile.h"
#include "app/core/MuraSettingsRecord.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/memconf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>
#include <vector>

using zy::Archive;
using zy::MuraSettingsRecord;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check the
// size before it relies on the contents.
std::vector<std::byte> ReadGolden(const char* name) {
    std::ifstream in(std::filesystem::path(ZY_TEST_DATA_DIR) / name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(raw.size());
    std::memcpy(bytes.data(), raw.data(), raw.size());
    return bytes;
}

// The serializer takes a non-const reference because the same function also loads, so a const
// record has to be copied before it is stored.
std::vector<std::byte> Write(const MuraSettingsRecord& record) {
    Archive ar = Archive::ForStoring();
    MuraSettingsRecord copy = record;
    zy::SerializeMuraSetting(copy, ar);
    return ar.Bytes();
}

// The type of the value decides how many bytes are overwritten: 4 for an int32, 8 for a double.
// The offset is not checked, so offset plus size must stay within the buffer.
template <typename T> void Patch(std::vector<std::byte>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A record with every field away from its default, trim edges all different.
MuraSettingsRecord Distinct() {
    // Values that the loader checks must also lie in its accepted ranges, or reading this record
    // back would throw: the trims stay below 980, the disparity threshold below 5.0 and the
    // largest coefficient is exactly 100.0.
    MuraSettingsRecord r;
    r.LEdgeThreshold = 0.1;
    r.CEdgeThreshold = 0.2;
    r.LBrightThreshold = 0.4;
    r.LDarkThreshold = 0.5;
    r.CDisparityThreshold = 4.999;
    r.TrimTop = 11;
    r.TrimBottom = 900;
    r.TrimLeft = 22;
    r.TrimRight = 800;
    r.OperationWidth = 1.5;
    r.OperationHeight = 2.5;
    r.OperationDistance = 3.5;
    r.OperationMedianFilter = 2;
    r.UseCommonValue = 0;
    r.ReferenceX = 90.0;
    r.ReferenceY = 95.0;
    r.ReferenceZ = 99.0;
    r.GmevLEdgeArea = 1.0;
    r.GmevLUnevenArea = 2.0;
    r.GmevLDiffMax = 3.0;
    r.GmevCEdgeArea = 4.0;
    r.GmevCUnevenArea = 5.0;
    r.GmevCMax = 6.0;
    r.LevLEdgeArea = 7.0;
    r.LevLUnevenArea = 8.0;
    r.LevLDiffMax = 9.0;
    r.CevCEdgeArea = 10.0;
    r.CevCUnevenArea = 11.0;
    r.CevCMax = 100.0;
    return r;
}

// Offsets in the file.
constexpr std::size_t kCDisparity = 4 + 4 * 8;
// The file starts with a 4-byte version and five 8-byte thresholds, so the trims begin at 4 + 40 =
// 44. They are four int32 values in the order left, top, right, bottom, which is why the right
// edge sits 8 bytes after the left one.
constexpr std::size_t kTrimLeft = 4 + 5 * 8;
constexpr std::size_t kTrimRight = kTrimLeft + 8;
constexpr std::size_t kOperationWidth = kTrimLeft + 16;
constexpr std::size_t kMedian = kOperationWidth + 24;
constexpr std::size_t kCommon = kMedian + 4;
constexpr std::size_t kFirstCoefficient = kCommon + 4 + 24;
// Twelve coefficients end the file: the first is at 116, the last at 116 + 88 = 204, and its 8
// bytes bring the total to the 212 of the golden file.
constexpr std::size_t kLastCoefficient = kFirstCoefficient + 11 * 8;

} // namespace

TEST(MuraSettingsTest, DefaultRecordIsTheGoldenFileAndReadsBack) {
    const std::vector<std::byte> golden = ReadGolden("MuraSettings.default.mura");
    ASSERT_EQ(212u, golden.size());
    EXPECT_EQ(golden, Write(MuraSettingsRecord{}));

    // The target starts with distinct values, so a field that the loader failed to fill would
    // differ from the defaults below.
    MuraSettingsRecord read = Distinct();
    Archive in = Archive::ForLoading(golden);
    zy::SerializeMuraSetting(read, in);
    EXPECT_EQ(MuraSettingsRecord{}, read);
    EXPECT_EQ(0u, in.Remaining());
}

TEST(MuraSettingsTest, WriteThenReadRestoresEveryFieldAndTrimIsStoredLeftTopRightBottom) {
    const MuraSettingsRecord original = Distinct();
    const std::vector<std::byte> bytes = Write(original);
    std::int32_t trim[4];
    // The bytes are examined directly because a plain round trip would also pass if the writer and
    // the reader shared a wrong order.
    std::memcpy(trim, bytes.data() + kTrimLeft, sizeof trim);
    EXPECT_EQ(22, trim[0]);
    EXPECT_EQ(11, trim[1]);
    EXPECT_EQ(800, trim[2]);
    EXPECT_EQ(900, trim[3]);

    MuraSettingsRecord read;
    Archive in = Archive::ForLoading(bytes);
    zy::SerializeMuraSetting(read, in);
    EXPECT_EQ(original, read);
}

TEST(MuraSettingsTest, VersionsAcceptedAndRefused) {
    const struct {
        std::int32_t version;
        bool accepted;
    } cases[] = {{0, true},  {1, true},       {1000001, true},  {1200000, true},
                 {2, false}, {999999, false}, {1000000, false}, {-1, false}};
    // Only the version differs between the cases, the rest is a valid default record. The accepted
    // numbers are not one continuous range: 1 and 1000001 pass, while 2, 999999 and 1000000
    // between them are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<std::byte> bytes = Write(MuraSettingsRecord{});
        Patch(bytes, 0, c.version);
        MuraSettingsRecord read = Distinct();
        Archive in = Archive::ForLoading(bytes);
        if (c.accepted) {
            zy::SerializeMuraSetting(read, in);
            EXPECT_EQ(MuraSettingsRecord{}, read);
        } else {
            EXPECT_THROW(zy::SerializeMuraSetting(read, in), zy::FileException);
            // The version is the first value in the stream, so a refusal here must come before
            // anything reaches the record.
            EXPECT_EQ(Distinct(), read);
        }
    }
}

TEST(MuraSettingsTest, RangedValuesAcceptedAndRefusedWithTheRecordUntouched) {
    // NaN compares false with every number, so a check that only looks for values below the
    // minimum or above the maximum would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::size_t offset;
        bool isDouble;
        double value;
        bool accepted;
    } cases[] = {
        {"threshold 5.0", kCDisparity, true, 5.0, false},
        {"threshold 0.0", kCDisparity, true, 0.0, false},
        {"threshold 4.999", kCDisparity, true, 4.999, true},
        {"threshold NaN", kCDisparity, true, nan, false},
        {"trim right 980", kTrimRight, false, 980, false},
        {"trim left -1", kTrimLeft, false, -1, false},
        {"trim right 979", kTrimRight, false, 979, true},
        {"median filter 3", kMedian, false, 3, false},
        {"median filter 2", kMedian, false, 2, true},
        {"common value 2", kCommon, false, 2, false},
        {"coefficient 100.0", kLastCoefficient, true, 100.0, true},
        {"coefficient 100.01", kLastCoefficient, true, 100.01, false},
        {"coefficient 0.0", kFirstCoefficient, true, 0.0, true},
        {"coefficient -0.01", kFirstCoefficient, true, -0.01, false},
        {"coefficient NaN", kFirstCoefficient, true, nan, false},
        {"operation width unchecked", kOperationWidth, true, -1e300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::byte> bytes = Write(MuraSettingsRecord{});
        if (c.isDouble) {
            Patch(bytes, c.offset, c.value);
        } else {
            // The trim, median filter and common value fields are 4 bytes wide; writing the
            // table's double unconverted would also overwrite the 4 bytes behind them.
            Patch(bytes, c.offset, static_cast<std::int32_t>(c.value));
        }
        MuraSettingsRecord read = Distinct();
        Archive in = Archive::ForLoading(bytes);
        if (c.accepted) {
            EXPECT_NO_THROW(zy::SerializeMuraSetting(read, in));
            // The patched value may differ from the default, so the test only asks that the load
            // replaced the distinct values.
            EXPECT_NE(Distinct(), read);
        } else {
            EXPECT_THROW(zy::SerializeMuraSetting(read, in), zy::FileException);
            EXPECT_EQ(Distinct(), read);
        }
    }
}

TEST(MuraSettingsTest, ShortStreamRaisesEndOfFileAndKeepsTheRecord) {
    std::vector<std::byte> bytes = Write(MuraSettingsRecord{});
    // One byte short of 212 cuts into the last coefficient. All earlier fields are complete and
    // valid by then, so this shows that they are not handed to the record before the whole stream
    // has been read.
    bytes.resize(211);
    MuraSettingsRecord read = Distinct();
    Archive in = Archive::ForLoading(bytes);
    try {
        zy::SerializeMuraSetting(read, in);
        FAIL() << "a short stream was read";
    } catch (const zy::ArchiveException& e) {
        EXPECT_EQ(zy::ArchiveException::Cause::EndOfFile, e.GetCause());
    }
    EXPECT_EQ(Distinct(), read);
}

// The two resets differ in scope: the restore leaves the four trims and the three operation sizes
// alone but resets the rest, median filter included, while SetMuraDefaults resets those seven as
// well.
TEST(MuraSettingsTest, RestoreDefaultsKeepsTrimAndOperationSizes) {
    MuraSettingsRecord r = Distinct();
    zy::RestoreMuraDefaults(r);
    MuraSettingsRecord expected;
    expected.TrimTop = 11;
    expected.TrimBottom = 900;
    expected.TrimLeft = 22;
    expected.TrimRight = 800;
    expected.OperationWidth = 1.5;
    expected.OperationHeight = 2.5;
    expected.OperationDistance = 3.5;
    EXPECT_EQ(expected, r);

    zy::SetMuraDefaults(r);
    EXPECT_EQ(MuraSettingsRecord{}, r);
}

TEST(MuraSettingsTest, FilesSaveLoadAndRefuseWithoutTouchingTheRecord) {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zy_mura_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "MuraSettings.mura";

    EXPECT_EQ(0, zy::SaveMuraSettingsFile(path, Distinct()));
    MuraSettingsRecord loaded;
    EXPECT_EQ(0, zy::LoadMuraSettingsFile(path, loaded));
    EXPECT_EQ(Distinct(), loaded);

    // A file whose LDarkThreshold is 5.0 is refused; the record keeps its values.
    std::vector<std::byte> bytes = Write(MuraSettingsRecord{});
    Patch(bytes, 4 + 3 * 8, 5.0);
    {
        // The stream lives in its own block so that it is flushed and closed before the file is
        // loaded again.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string error;
    EXPECT_EQ(zy::kMuraFileLoadFailed, zy::LoadMuraSettingsFile(path, loaded, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Distinct(), loaded);
    EXPECT_EQ(zy::kMuraFileLoadFailed, zy::LoadMuraSettingsFile(folder / "missing.mura", loaded));
    EXPECT_EQ(Distinct(), loaded);

    // The folder named no does not exist, and saving is expected to fail rather than create it.
    EXPECT_EQ(zy::kMuraFileCannotCreate, zy::SaveMuraSettingsFile(folder / "no" / "such.mura", Distinct()));
    std::filesystem::remove_all(folder);
}

TEST(MuraSettingsProfileTest, FreshProfileGivesTheDefaults) {
    wxMemoryConfig config;
    // Starting from distinct values proves that the defaults come from the read itself when the
    // profile has no keys.
    MuraSettingsRecord r = Distinct();
    zy::ReadMuraSettings(config, r);
    EXPECT_EQ(MuraSettingsRecord{}, r);
}

TEST(MuraSettingsProfileTest, DoublesAreWrittenWithSevenDecimalsAndReadBack) {
    wxMemoryConfig config;
    zy::WriteMuraSettings(config, MuraSettingsRecord{});
    EXPECT_EQ("1077.6300000", config.Read("/MuraSettings/OperationDistance", "").utf8_string());
    EXPECT_EQ("0.2173460", config.Read("/MuraSettings/LEdgeThreshold", "").utf8_string());
    EXPECT_EQ(979, config.ReadLong("/MuraSettings/TrimRight", -1));

    // Exact equality is possible after a trip through text because these values have at most three
    // decimals, well within the seven that are written.
    zy::WriteMuraSettings(config, Distinct());
    MuraSettingsRecord r;
    zy::ReadMuraSettings(config, r);
    EXPECT_EQ(Distinct(), r);
}

// Parsing skips leading blanks and stops at the first character that does not belong to the
// number: the x in 12.5x is ignored, and the comma in 0,3 ends the number after 0. Text without a
// number gives 0.
TEST(MuraSettingsProfileTest, ParsingTakesTheLeadingNumberInTheCFormat) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0.3", 0.3},     {"0,3", 0.0},     {"abc", 0.0},
                 {"", 0.0},        {" 12.5x", 12.5}, {"+2", 2.0},
                 {"-1.25", -1.25}, {"1e2", 100.0},   {"1077.6300000", 1077.63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, zy::ParseMuraDouble(c.text));
    }
    EXPECT_EQ("0.0100038", zy::FormatMuraDouble(0.0100038));
    EXPECT_EQ("-2.0000000", zy::FormatMuraDouble(-2.0));
}

// A key that is present but holds no usable number gives 0, unlike a missing key, which gives the
// default. The read does not throw, not even for a threshold of 0.
TEST(MuraSettingsProfileTest, TextThatIsNoNumberReadsAsZero) {
    wxMemoryConfig config;
    config.Write("/MuraSettings/LDarkThreshold", "0,3");
    config.Write("/MuraSettings/TrimTop", "seven");
    MuraSettingsRecord r;
    zy::ReadMuraSettings(config, r);
    EXPECT_EQ(0.0, r.LDarkThreshold);
    EXPECT_EQ(0, r.TrimTop);
}
