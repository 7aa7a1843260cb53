// The readers driven directly: every version gate of the older formats, damaged and hostile
// files, and the CSV forms of both locale conventions.
#include "LegacyFixtures.h"
#include "file_import/CsvMatrixReader.h"
#include "file_import/ImportNames.h"
#include "file_import/LegacyProjectReader.h"
#include "file_import/MctFileReader.h"
#include "shared/PixelSentinels.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <span>

using namespace zy;
using namespace zy::fileimport;
using namespace zy::fixtures;

namespace {

Archive Load(const Bytes& bytes) {
    return Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

// Reads the whole ".mcp" structure; false when the archive ended early.
bool ReadMcp(const Bytes& bytes, LegacyProject& project) {
    // The calls follow the order in which BuildMcp writes, since the archive is read front to
    // back. Only ArchiveException turns into false; another exception, such as a failed
    // allocation, escapes and fails the test.
    Archive ar = Load(bytes);
    try {
        LegacyProjectReader::ReadHeader(ar, project);
        LegacyProjectReader::ReadMeasurementBlock(ar, project.measurement, true);
        // Steps over the "between" string that BuildMcp puts ahead of the evaluation marker.
        ar.ReadString();
        LegacyProjectReader::ReadEvaluationBlock(ar, project);
        // Reaching this exact text shows that the version gates consumed the right number of
        // bytes. A reader that drifted without running out of data gives false here too.
        return ar.ReadString() == u"trailing bytes are never read";
    } catch (const ArchiveException&) {
        return false;
    }
}

// One area with two equal spots, its values chosen to differ from zero where a test looks at them.
// The second spot only reads correctly if the first was consumed to its exact length.
McpSpec SpecWithSpots(std::int32_t evalVersion) {
    McpSpec spec;
    spec.evalVersion = evalVersion;
    AreaSpec area;
    area.areaLeft = 1;
    area.rangeLeft = 3;
    SpotSpec spot;
    spot.corners = {10, 20, 30, 40};
    spot.userCalibKind = 3;
    spot.invalidPixelThreshold = 4.5f;
    spot.invalidPixelPlaneCode = 0x8031;
    spot.polygonFlag = 1;
    spot.rectangleFlag = 1;
    spot.vertices = {{1, 2}, {3, 4}, {5, 6}};
    // 0 is the lowest value that excludes a spot; the default of -1 does not.
    spot.exclusionValue = 0;
    area.spots = {spot, spot};
    spec.areas = {area};
    return spec;
}

TEST(LegacyProjectReader, EveryMeasurementAndEvaluationVersion) {
    // 1000002 lies below the lowest gate in the measurement block, and 1000009 is the one version
    // here that has the trailing byte. With eight evaluation versions and both marker forms this
    // makes 8 * 8 * 2 = 128 files.
    for (std::int32_t v = 1000002; v <= 1000009; ++v) {
        for (std::int32_t e : {0, 1, 1000002, 1000003, 1000004, 1000005, 1000006, 1000007}) {
            for (bool addUca : {false, true}) {
                SCOPED_TRACE(testing::Message() << "v " << v << " e " << e << " ADD_UCA " << addUca);
                McpSpec spec = SpecWithSpots(e);
                spec.measurement.version = v;
                spec.measurement.addUca = addUca;
                spec.measurement.multiExposureFlag = 1;
                spec.measurement.filterPairCode = 1;
                // A fresh project for each file, so that the checks on absent fields see the
                // defaults and not values left by the previous version.
                LegacyProject project;
                ASSERT_TRUE(ReadMcp(BuildMcp(spec), project));
                const LegacyMeasurement& m = project.measurement;
                EXPECT_EQ(v, m.measureVersion);
                EXPECT_EQ(u"Std.", m.lensName);
                EXPECT_EQ(u"1/60", m.shutterSpeedText);
                EXPECT_EQ(7, m.satValue);
                EXPECT_EQ(1, m.smearMode);
                EXPECT_EQ(v >= 1000008 ? 1 : 0, m.multiExposureFlag);
                EXPECT_EQ(v >= 1000007 ? 1 : 0, m.filterPairCode);
                // Where the file has no such field the reader's result is 100, not 0, while the
                // spec's own default is 42.5; the two cannot be confused.
                EXPECT_EQ(v >= 1000008 ? 42.5f : 100.0f, m.conditionValue);
                EXPECT_EQ(v >= 1000003 ? 3 : 0, m.calibrationType);
                // The name is the string after the marker for ADD_UCA and the marker itself
                // otherwise; before 1000003 neither is in the file.
                EXPECT_EQ(v >= 1000003 ? (addUca ? u"calibration name" : u"NONE") : u"", m.calibName);
                ASSERT_EQ(1u, project.areas.size());
                const LegacyArea& area = project.areas[0];
                EXPECT_EQ(1, area.areaRect.left);
                EXPECT_EQ(3, area.rangeRect.left);
                ASSERT_EQ(2u, area.spots.size());
                // The second spot is checked on purpose: an error in the length of the first would
                // show up here.
                const LegacySpot& s = area.spots[1];
                EXPECT_EQ(e >= 1000002 ? 1 : 0, s.rectangleFlag);
                EXPECT_EQ(e >= 1000004 ? 1 : 0, s.polygonFlag);
                EXPECT_EQ(e >= 1000004 ? 3u : 0u, s.vertices.size());
                EXPECT_EQ(e >= 1000004 ? 1 : 0, s.excluded);
                // Version 1 already stores corners, so only version 0 leaves them at zero.
                EXPECT_EQ(e != 0 ? 30.0 : 0.0, s.corners[2]);
                EXPECT_EQ(3, s.userCalibKind);
                EXPECT_EQ(0x8031, s.invalidPixelPlaneCode);
                EXPECT_EQ(4.5f, s.invalidPixelThreshold);
            }
        }
    }
}

TEST(LegacyProjectReader, TextForms) {
    McpSpec spec;
    // Three prefix forms in one file: this name in UTF-16, the lens name in 8-bit text and the
    // date beyond the one-byte length.
    spec.dataNameWide = u"測定データ";
    // The digit 2 is spelled \x32 because a plain 2 after \xDB would be taken into the hex escape.
    // The text is 12 bytes but 9 characters, so a reader that mixes the two counts fails.
    spec.measurement.lensName = "\xCF\xB8\xDB\x32(\x8D\x82\x94\x7B\x97\xA6)"; // "ﾏｸﾛ2(高倍率)" in CP932
    spec.importDate = std::string(300, 'd');                                  // 0xFF and a 16-bit length
    LegacyProject project;
    ASSERT_TRUE(ReadMcp(BuildMcp(spec), project));
    EXPECT_EQ(u"測定データ", project.dataName);
    EXPECT_EQ(u"ﾏｸﾛ2(高倍率)", project.measurement.lensName);
    EXPECT_EQ(std::u16string(300, u'd'), project.importDate);
}

TEST(LegacyProjectReader, EvaluationMarkerOtherThanMinusOneGivesNoAreas) {
    McpSpec spec = SpecWithSpots(1000007);
    spec.evalMarker = 5;
    // BuildMcp writes areas whatever the marker says; left in place, they would stand where the
    // reader expects the final string.
    spec.areas.clear();
    LegacyProject project;
    // Stale areas are put in first, so the test also requires the reader to clear the list rather
    // than merely add nothing.
    project.areas.resize(3);
    ASSERT_TRUE(ReadMcp(BuildMcp(spec), project));
    EXPECT_TRUE(project.areas.empty());
    EXPECT_EQ(0, project.areaCount);
}

// Every prefix of a file reads without touching memory beyond it; fields before the cut hold.
TEST(LegacyProjectReader, EveryTruncationStopsCleanly) {
    // Version 1000004 has vertices but not the 2500 integers per spot that begin at 1000005, which
    // keeps the number of cuts small.
    const Bytes full = BuildMcp(SpecWithSpots(1000004));
    // A step of 7 shares no factor with 4 or 8, so the cuts drift through the inside of 32-bit and
    // 64-bit fields instead of landing on their edges. The first cut is the empty file.
    for (std::size_t cut = 0; cut < full.size(); cut += 7) {
        LegacyProject project;
        EXPECT_FALSE(ReadMcp(Bytes(full.begin(), full.begin() + cut), project));
    }
}

TEST(LegacyProjectReader, HostileCountsAreRefusedBeforeAllocating) {
    struct Case {
        const char* what;
        std::function<void(McpSpec&)> change;
    };
    // The writer stops at 64 items for the first three counts and at the real spots and areas for
    // the last two, so these files stay small. The negative count has no items at all.
    const std::vector<Case> cases = {
        {"record count", [](McpSpec& s) { s.measurement.recordCount = 0x7FFFFFFF; }},
        {"table entries", [](McpSpec& s) { s.measurement.tableEntries = 0x10000000; }},
        {"history count", [](McpSpec& s) { s.measurement.historyCount = 0x7FFFFFF0; }},
        {"negative history", [](McpSpec& s) { s.measurement.historyCount = -1; }},
        {"area count", [](McpSpec& s) { s.storedAreaCount = 0x7FFFFFFF; }},
        {"spot count", [](McpSpec& s) { s.areas[0].storedSpotCount = 0x7FFFFFFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        McpSpec spec = SpecWithSpots(1000007);
        c.change(spec);
        LegacyProject project;
        // A reader that reserved room for the announced count could raise bad_alloc, which ReadMcp
        // does not catch, so the case would fail.
        EXPECT_FALSE(ReadMcp(BuildMcp(spec), project));
    }
    // A table of more than 20 entries is read past.
    McpSpec many = SpecWithSpots(1000007);
    // 45 is below the writer's limit of 64, so the file really holds the entries it announces and
    // has to read through to its end.
    many.measurement.tableEntries = 45;
    LegacyProject project;
    EXPECT_TRUE(ReadMcp(BuildMcp(many), project));
    // A string announcing 2^40 characters.
    FixtureWriter w;
    // Fifteen integers and one string bring the archive to the data name, so the huge prefix is
    // met by ReadHeader.
    for (int i = 0; i < 15; ++i)
        w.I32(196);
    w.Ansi("x");
    // 2^40 has a low word of 0, so a reader that kept just 32 bits of the length would see an
    // empty string and not throw here.
    w.Huge(std::uint64_t{1} << 40, 16);
    Archive ar = Load(w.Data());
    EXPECT_THROW(LegacyProjectReader::ReadHeader(ar, project), ArchiveException);
}

TEST(LegacyProjectReader, VertexCountBeyondTheFile) {
    McpSpec spec = SpecWithSpots(1000004);
    spec.areas[0].spots.resize(1);
    Bytes bytes = BuildMcp(spec);
    // The vertex count follows the polygon flag: find the three vertices (1, 2), (3, 4), (5, 6).
    const std::uint8_t pattern[] = {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    // The pattern runs on into the vertices because a lone 3 occurs elsewhere in the file.
    auto it = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(bytes.end(), it);
    // This is the top byte of the little-endian count. At 8 bytes a vertex the size is
    // 0x200000018, which cut to 32 bits is 24, exactly the three real vertices; a size check in
    // 32-bit arithmetic would let it pass.
    it[3] = 0x40; // 0x40000003 vertices
    LegacyProject project;
    EXPECT_FALSE(ReadMcp(bytes, project));
}

TEST(ImportNames, BaseNamesAndDataNames) {
    EXPECT_EQ("Meas1.mcp", ImportNames::BaseName("C:\\old\\proj\\Meas1.mcp"));
    EXPECT_EQ("passwd", ImportNames::BaseName("/etc/passwd"));
    // Both kinds of slash separate folders on any platform, even mixed in one path.
    EXPECT_EQ("x.raw", ImportNames::BaseName("..\\../x.raw"));
    // No usable name is left in these: empty, dots alone, a trailing separator, or a control
    // character. The explicit length 3 keeps the NUL, where a plain literal would end at "a".
    for (const std::string& bad :
         std::vector<std::string>{"", ".", "..", "a/..", "dir\\", std::string("a\0b", 3), "a\x01", "a\x7F"})
        EXPECT_FALSE(ImportNames::BaseName(bad)) << bad;
    // Replacement is one for one, so the length is kept: "A/B:C*?" has four such characters and
    // gains four underscores.
    EXPECT_EQ(u"A_B_C__.dzy", ImportNames::DataFileName(u"A/B:C*?", u"s"));
    EXPECT_EQ(u"_______x_.dzy",
              ImportNames::DataFileName(std::u16string_view(u"\"<>|\\\x01\x1Fx\0", 9), u"s"));
    // The second argument takes over when the name is empty or is "..", and the extension is added
    // to it as well.
    EXPECT_EQ(u"s.dzy", ImportNames::DataFileName(u"", u"s"));
    EXPECT_EQ(u"s.dzy", ImportNames::DataFileName(u"..", u"s"));
    EXPECT_EQ(u"測定 1.dzy", ImportNames::DataFileName(u"測定 1", u"s"));
}

TEST(MctFileReader, VersionsAndTruncation) {
    // 1000000 lies below the first gate, 1000001, and so leaves out the five integers after the
    // version.
    for (std::int32_t verA : {1000000, 1000006, 1000007, 1000008}) {
        for (bool addUca : {false, true}) {
            for (std::int32_t e : {0, 1000002, 1000004, 1000005, 1000006}) {
                SCOPED_TRACE(testing::Message() << verA << " " << addUca << " " << e);
                MctSpec spec;
                spec.verA = verA;
                spec.addUca = addUca;
                spec.evalVersion = e;
                Archive ar = Load(BuildMct(spec));
                const LegacyMctValues values = MctFileReader::Read(ar);
                EXPECT_EQ(verA >= 1000008 ? 1 : 0, values.settingOn);
                // The file holds the code 0x8033, the spec's default, and the reader turns it into
                // the plane number 2.
                EXPECT_EQ(verA >= 1000008 ? 2 : 0, values.settingPlane);
                EXPECT_EQ(verA >= 1000008 ? 7.5f : 0.0f, values.settingValue);
            }
        }
    }
    MctSpec spec;
    // Needed for the next line: BuildMct writes the entry table only when addUca is set.
    spec.addUca = true;
    spec.sectionCEntries = 25; // beyond the older table of 20: read past
    const Bytes full = BuildMct(spec);
    {
        Archive ar = Load(full);
        // The setting is among the last three fields, so a correct value means that the 25 entries
        // before it were passed at their exact size.
        EXPECT_EQ(1, MctFileReader::Read(ar).settingOn);
    }
    for (std::size_t cut = 0; cut < full.size(); cut += 11) {
        Archive ar = Load(Bytes(full.begin(), full.begin() + cut));
        EXPECT_THROW(MctFileReader::Read(ar), ArchiveException);
    }
}

// CSV under both conventions of the user's locale.
class CsvReader : public testing::Test {
protected:
    CsvMatrixReader::Result Read(const std::string& text, const CsvFormat& format, std::int32_t& size) {
        // Refills the plane on each call with a value no test file contains, so cells the reader
        // left alone can be told apart. The buffer has room for side 980, well above the 196 and
        // 490 used here.
        m_plane.assign(980 * 980, -3.0f);
        return CsvMatrixReader::ReadText(text, format, m_plane.data(), {"Under", "Over", "Error"}, size);
    }
    std::vector<float> m_plane;
    const CsvFormat m_comma{",", '.'};
    const CsvFormat m_german{";", ','};
};

TEST_F(CsvReader, GermanLocaleWithMarkers) {
    const std::string text = BuildCsv(196, false, ';', [](int r, int c) -> std::string {
        if (r == 1 && c == 2) return "Over";
        if (r == 1 && c == 3) return "Under";
        if (r == 1 && c == 4) return "Error";
        return "1,5";
    });
    std::int32_t size = 0;
    ASSERT_EQ(CsvMatrixReader::Result::Success, Read(text, m_german, size));
    EXPECT_EQ(196, size);
    EXPECT_EQ(1.5f, m_plane[0]);
    // Row 1, column 2 is index 196 + 2 = 198, which also fixes the row stride at the matrix's own
    // side and not the buffer's 980.
    EXPECT_EQ(0xFF787A0Fu, std::bit_cast<std::uint32_t>(m_plane[196 + 2]));
    EXPECT_EQ(0xFF34C4B0u, std::bit_cast<std::uint32_t>(m_plane[196 + 3]));
    EXPECT_EQ(0xFED312C7u, std::bit_cast<std::uint32_t>(m_plane[196 + 4]));
    EXPECT_EQ(-3.0f, m_plane[196 * 196]); // packed: nothing beyond n x n
}

TEST_F(CsvReader, CornerCellTrailingSeparatorsAndBom) {
    // The text export's form: a BOM in the corner cell and a separator at the end of each line.
    std::string text =
        "\xEF\xBB\xBF" + BuildCsv(490, false, ',', [](int r, int c) { return std::to_string(r * 490 + c); });
    // Position 3 is just behind the three BOM bytes, so the BOM becomes a corner cell of its own
    // and the column numbers move one cell to the right.
    text.insert(3, ",");
    std::string withSeparators;
    for (const char c : text) {
        // The header ends in \r\n and the rows in \n. The separator goes ahead of the \r where
        // there is one, and this check then keeps the header from getting a second.
        if (c == '\n') withSeparators += withSeparators.back() == '\r' ? "" : ",";
        if (c == '\r') withSeparators += ',';
        withSeparators += c;
    }
    text = withSeparators;
    std::int32_t size = 0;
    ASSERT_EQ(CsvMatrixReader::Result::Success, Read(text, m_comma, size));
    EXPECT_EQ(490, size);
    // The last cell is 240099, which a float holds exactly, so a shift of a single cell anywhere
    // would show.
    EXPECT_EQ(490.0f * 490 - 1, m_plane[490 * 490 - 1]);
}

TEST_F(CsvReader, Cells) {
    struct Case {
        const char* cell;
        bool accepted;
        float value;
        bool german = false;
    };
    // Accepted does not mean a complete number: "1-2" gives 1 and "+-5" gives 0. The decimal sign
    // follows the format, so "2.5" is refused under the German one while "2,5" is 2.5.
    const Case cases[] = {
        {"1.5e3", true, 1500.0f},  {"1.2.3", false, 0},     {"x5", true, 0.0f},
        {"5x", false, 0},          {"-2.25", true, -2.25f}, {"+7", true, 7.0f},
        {" 8", true, 8.0f},        {"1-2", true, 1.0f},     {"over", false, 0},
        {"1e", true, 1.0f},        {"+-5", true, 0.0f},     {"1e999", true, INFINITY},
        {"2,5", true, 2.5f, true}, {"2.5", false, 0, true}, {".5", true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Only the first cell varies and the rest are "0", so a refusal can come from nothing but
        // the text under test.
        const std::string text = BuildCsv(196, true, c.german ? ';' : ',', [&](int r, int col) {
            return r == 0 && col == 0 ? std::string(c.cell) : std::string("0");
        });
        std::int32_t size = -7;
        const auto result = Read(text, c.german ? m_german : m_comma, size);
        if (c.accepted) {
            EXPECT_EQ(CsvMatrixReader::Result::Success, result);
            EXPECT_EQ(c.value, m_plane[0]);
        } else {
            EXPECT_EQ(CsvMatrixReader::Result::RefusedCharacter, result);
        }
    }
}

TEST_F(CsvReader, ShapeFailures) {
    // The odd start value shows that the size is written even when reading fails.
    std::int32_t size = -7;
    EXPECT_EQ(CsvMatrixReader::Result::Failure, Read("", m_comma, size));
    EXPECT_EQ(0, size);
    // The edit below turns the row "3,1,1,..." into "3,,1,...": 196 separators remain but only 195
    // values.
    std::string text = BuildCsv(196, false, ',', [](int, int) { return "1"; });
    // An empty value between two separators: one cell too few.
    text.replace(text.find("\n3,1,1") + 3, 2, ",");
    EXPECT_EQ(CsvMatrixReader::Result::Failure, Read(text, m_comma, size));
    // The side is still reported as 196 although the matrix is refused.
    EXPECT_EQ(196, size);
    // An empty marker text never matches.
    m_plane.assign(980 * 980, 0);
    // ReadText is called directly because the fixture's Read has its marker texts built in.
    EXPECT_EQ(CsvMatrixReader::Result::Success,
              CsvMatrixReader::ReadText(BuildCsv(196, false, ',', [](int, int) { return "2"; }), m_comma,
                                        m_plane.data(), {"", "", ""}, size));
    EXPECT_EQ(2.0f, m_plane[5]);
}

} // namespace
