// The library as the program binds it: by name, each entry point looked up, against generated
// files of the older program.
#include "LegacyFixtures.h"
#include "file_import/Zy2DFileImport.h"
#include "platform/DynamicLibrary.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace zy::fixtures;

namespace {

// Values in one plane's slot of the output buffer: 980 * 980 = 960400. A smaller plane still
// starts at its slot's beginning, so Y is at kSlot and Z at 2 * kSlot whatever the resolution.
constexpr std::size_t kSlot = 980 * 980;

// Wraps the loaded library for one test. Load failures and missing names throw, which ends the
// test before a null function pointer could be called.
class ImportLibrary {
public:
    ImportLibrary() {
        static const int anchor = 0;
        if (!m_library.Load("Zy2DFileImport", &anchor)) throw std::runtime_error(m_library.Error());
    }
    // The cast checks nothing: Fn has to be the declared type of exactly the entry point called
    // name, or the call through it is undefined behaviour.
    template <typename Fn> Fn Get(const char* name) const {
        void* symbol = m_library.Symbol(name);
        if (symbol == nullptr) throw std::runtime_error(std::string("no entry point ") + name);
        return reinterpret_cast<Fn>(symbol);
    }
    // Takes over a string returned by the library: the text is copied first, because it must not
    // be read once FreeImportString has had it. A null pointer becomes "<null>", so a check
    // against "" fails on null, and it is handed to FreeImportString as well.
    std::string Take(char* text) const {
        std::string copy = text == nullptr ? std::string("<null>") : std::string(text);
        Get<FreeImportString_Fn>("FreeImportString")(text);
        return copy;
    }

    // One ProcessLegacyProjectFile call on the list, which it consumes from the front.
    struct Outcome {
        int result;
        std::string dataName;
    };
    // Runs one import step and removes the consumed bytes from list, so calling it again with the
    // same string moves on to the next entry. xyz must have room for three slots of kSlot floats.
    // A null name comes back as an empty dataName; any other name is copied and released through
    // Take.
    Outcome Process(std::string& list, const std::filesystem::path& folder, float* xyz) const {
        std::size_t consumed = 0;
        char* name = nullptr;
        const int result = Get<ProcessLegacyProjectFile_Fn>("ProcessLegacyProjectFile")(
            list.data(), list.size(), &consumed, folder.c_str(), xyz, &name);
        list.erase(0, consumed);
        return {result, name == nullptr ? std::string() : Take(name)};
    }

private:
    zy::platform::DynamicLibrary m_library;
};

// A full three-plane buffer preset to -1, a value the generated planes here do not hold, so a cell
// that is still -1 was not written.
std::vector<float> Xyz() {
    return std::vector<float>(3 * kSlot, -1.0f);
}

// Builds the list in the form ProcessLegacyProjectFile takes: the bytes of a generated list file
// after its first 12. Process can then erase entries from the front without a header in the way.
std::string EntryList(const std::vector<std::string>& entries) {
    const Bytes mcl = BuildMcl(entries);
    return std::string(mcl.begin() + 12, mcl.end());
}

// First: the state right after loading, before any project was read.
TEST(FileImportExports, FreshLibraryAnswersWithTheZeroState) {
    ImportLibrary lib;
    TempFolder folder;
    std::string list = "no project here";
    auto xyz = Xyz();
    // With no entry found nothing is consumed, so the list has to come back whole. The result is
    // -1 here, while the same situation gives 0 once a project entry has been seen, as the next
    // test checks.
    EXPECT_EQ(-1, lib.Process(list, folder.Path(), xyz.data()).result);
    EXPECT_EQ("no project here", list);
    EXPECT_EQ(2, lib.Get<GetCalibrationType_Fn>("GetCalibrationType")());
    EXPECT_EQ("", lib.Take(lib.Get<GetImportDate_Fn>("GetImportDate")()));
    EXPECT_EQ("", lib.Take(lib.Get<GetShutterSpeed_Fn>("GetShutterSpeed")()));
    EXPECT_EQ(-1, lib.Get<CheckResolution_Fn>("CheckResolution")());
    ImportEvaluation evaluation{};
    // Preset to a non-zero value, so that reading 0 afterwards proves the call wrote the field.
    evaluation.changed = 7;
    lib.Get<ChangeEvaluationCondition_Fn>("ChangeEvaluationCondition")(&evaluation);
    EXPECT_EQ(0, evaluation.changed);
    ImportMeasureFields fields{};
    // The lens is the field that has to survive: with no measurement read it stays 3, while
    // filterPair goes from 0 to 1 and value from 9 to 0.
    fields.lens = 3;
    float value = 9.0f;
    lib.Get<ChangeMeasurementCondition_Fn>("ChangeMeasurementCondition")(&fields, &value);
    EXPECT_EQ(3, fields.lens);
    EXPECT_EQ(0, fields.exposureMode);
    EXPECT_EQ(1, fields.filterPair);
    EXPECT_EQ(0.0f, value);
}

TEST(FileImportExports, EntriesAreReadInTurnThenZero) {
    ImportLibrary lib;
    TempFolder folder;
    McpSpec spec;
    // Holds four characters that are replaced one for one by an underscore: "A/B:C*?" becomes
    // "A_B_C__", and the extension .dzy is added.
    spec.dataName = "A/B:C*?";
    WriteMeasurement(folder.Path(), "Meas1", spec, 196, 1.0f);
    spec.dataName = "Second";
    spec.measurement.shutterSpeedText = "1/250";
    spec.measurement.calibrationType = 1;
    WriteMeasurement(folder.Path(), "Meas2", spec, 490, 100.0f);
    // The first entry carries a Windows path from another machine; only its last part, Meas1.mcp,
    // is looked up in the folder passed to the call.
    std::string list = EntryList({"C:\\old\\proj\\Meas1.mcp", "Meas2.mcp"});
    auto xyz = Xyz();

    auto first = lib.Process(list, folder.Path(), xyz.data());
    EXPECT_EQ(1, first.result);
    EXPECT_EQ("A_B_C__.dzy", first.dataName);
    EXPECT_EQ(196, lib.Get<CheckResolution_Fn>("CheckResolution")());
    EXPECT_EQ(3, lib.Get<GetCalibrationType_Fn>("GetCalibrationType")());
    EXPECT_EQ("2009/05/14 10:11:12", lib.Take(lib.Get<GetImportDate_Fn>("GetImportDate")()));
    EXPECT_EQ("1/60", lib.Take(lib.Get<GetShutterSpeed_Fn>("GetShutterSpeed")()));
    EXPECT_EQ(1.0f, xyz[0]);
    // Last value of the Y plane. Generated values rise by 1 per pixel and Y starts 0.25 above X,
    // so index 196 * 196 - 1 = 38415 holds 1.25 + 38415 = 38416.25, which a float represents
    // exactly.
    EXPECT_EQ(1.25f + 196 * 196 - 1, xyz[kSlot + 196 * 196 - 1]);
    EXPECT_EQ(1.5f, xyz[2 * kSlot]);
    EXPECT_EQ(-1.0f, xyz[196 * 196]); // nothing beyond the plane's values
    EXPECT_EQ("Meas2.mcp", list);

    auto second = lib.Process(list, folder.Path(), xyz.data());
    EXPECT_EQ(1, second.result);
    EXPECT_EQ("Second.dzy", second.dataName);
    // The query functions answer for the entry read last: 196 has given way to 490, and the
    // calibration type and shutter speed change with it.
    EXPECT_EQ(490, lib.Get<CheckResolution_Fn>("CheckResolution")());
    EXPECT_EQ(1, lib.Get<GetCalibrationType_Fn>("GetCalibrationType")());
    EXPECT_EQ("1/250", lib.Take(lib.Get<GetShutterSpeed_Fn>("GetShutterSpeed")()));
    EXPECT_EQ(100.0f + 490 * 490 - 1, xyz[490 * 490 - 1]);
    EXPECT_TRUE(list.empty());

    // The used-up list gives 0, the normal end, which a caller can tell from the -1 of a failed
    // entry.
    EXPECT_EQ(0, lib.Process(list, folder.Path(), xyz.data()).result);
    // A later import without any project entry ends normally too: the library has seen one.
    std::string other = "nothing";
    EXPECT_EQ(0, lib.Process(other, folder.Path(), xyz.data()).result);
    EXPECT_EQ("nothing", other);
}

// Each case writes a sound measurement M, damages one thing and imports it. The call must report
// -1 and still consume M's entry, so that a caller can carry on with the next one.
TEST(FileImportExports, FailuresGiveMinusOneAfterTheEntryIsConsumed) {
    ImportLibrary lib;
    TempFolder folder;
    McpSpec spec;
    spec.dataName = "Bad";
    WriteMeasurement(folder.Path(), "Ok", spec, 196, 0.0f);
    auto xyz = Xyz();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // The cases that rebuild M.mcp name the planes already written for M, so the changed header
    // field is the only reason left to fail.
    const std::vector<Case> cases = {
        {"missing plane", [](const auto& f) { std::filesystem::remove(f / "M_Y.raw"); }},
        {"planes of different lengths",
         [](const auto& f) { WritePlane(f / "M_Z.raw", std::vector<float>(10)); }},
        {"resolution 500",
         [](const auto& f) {
             McpSpec s;
             s.resolution = 500;
             s.planeFileX = "M_X.raw";
             s.planeFileY = "M_Y.raw";
             s.planeFileZ = "M_Z.raw";
             WriteFile(f / "M.mcp", BuildMcp(s));
         }},
        {"plane larger than its file",
         [](const auto& f) {
             McpSpec s;
             // The plane files hold 196 * 196 values, so a dimension of 197 asks for more than
             // they contain.
             s.planeDimensionA = 197;
             s.planeFileX = "M_X.raw";
             s.planeFileY = "M_Y.raw";
             s.planeFileZ = "M_Z.raw";
             WriteFile(f / "M.mcp", BuildMcp(s));
         }},
        {"plane A x B overflowing",
         [](const auto& f) {
             McpSpec s;
             // 0x40000000 * 4 is 2^32, which wraps to 0 in 32 bits. A size check made on the
             // wrapped product would accept any file.
             s.planeDimensionA = 0x40000000;
             s.planeDimensionB = 4;
             s.planeFileX = "M_X.raw";
             s.planeFileY = "M_Y.raw";
             s.planeFileZ = "M_Z.raw";
             WriteFile(f / "M.mcp", BuildMcp(s));
         }},
        {"negative dimension",
         [](const auto& f) {
             McpSpec s;
             // The product of two negatives is positive: -196 * -196 = 38416, exactly the number
             // of values in the file. Only a check of each dimension's sign can refuse this.
             s.planeDimensionA = -196;
             s.planeDimensionB = -196;
             s.planeFileX = "M_X.raw";
             s.planeFileY = "M_Y.raw";
             s.planeFileZ = "M_Z.raw";
             WriteFile(f / "M.mcp", BuildMcp(s));
         }},
        {"plane name leaving the folder",
         [](const auto& f) {
             McpSpec s;
             s.planeFileX = "M_X.raw";
             // Has no file name part at all, so taking the base name does not turn it into a plane
             // inside the folder.
             s.planeFileY = "..";
             s.planeFileZ = "M_Z.raw";
             WriteFile(f / "M.mcp", BuildMcp(s));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for every case, so the damage done by one case does not carry over into the
        // next.
        WriteMeasurement(folder.Path(), "M", spec, 196, 0.0f);
        c.damage(folder.Path());
        std::string list = EntryList({"M.mcp", "Ok.mcp"});
        const auto outcome = lib.Process(list, folder.Path(), xyz.data());
        EXPECT_EQ(-1, outcome.result);
        // Only M.mcp has been consumed; Ok.mcp is still waiting although the entry before it
        // failed.
        EXPECT_EQ("Ok.mcp", list);
    }
}

// An entry without its own header (its project file gone, or ending inside the header) fails, named
// after itself, and is never read with the header and planes of the entry before it.
TEST(FileImportExports, AnEntryWithoutItsOwnHeaderFailsInsteadOfCopyingThePreviousOne) {
    ImportLibrary lib;
    TempFolder folder;
    McpSpec spec;
    spec.dataName = "Kept";
    WriteMeasurement(folder.Path(), "First", spec, 196, 0.0f);
    spec.dataName = "Next";
    // Naming the planes explicitly lets the cut file below be built from a header whose planes do
    // exist, so missing plane files cannot be what makes it fail.
    spec.planeFileX = "Next_X.raw";
    spec.planeFileY = "Next_Y.raw";
    spec.planeFileZ = "Next_Z.raw";
    WriteMeasurement(folder.Path(), "Next", spec, 196, 10.0f);
    // ends inside the header: its size fields are written, not its plane names
    Bytes cut = BuildMcp(spec);
    cut.resize(40);
    WriteFile(folder / "Cut.mcp", cut);
    // The two bad entries follow a good one, so the library holds a complete earlier header and
    // planes at the moment they are read.
    std::string list = EntryList({"First.mcp", "Gone.mcp", "Cut.mcp", "Next.mcp"});
    auto xyz = Xyz();
    EXPECT_EQ(1, lib.Process(list, folder.Path(), xyz.data()).result);
    for (const char* stem : {"Gone", "Cut"}) {
        SCOPED_TRACE(stem);
        // Clears what First.mcp left behind. Its planes start at 0, so a stale copy would show as
        // 0 instead of -1 in xyz[0].
        std::fill(xyz.begin(), xyz.end(), -1.0f);
        const auto outcome = lib.Process(list, folder.Path(), xyz.data());
        EXPECT_EQ(-1, outcome.result);
        // The name must come from the entry, for example "Gone.dzy"; "Kept.dzy" would mean the
        // header of First.mcp was still in use.
        EXPECT_EQ(std::string(stem) + ".dzy", outcome.dataName);
        EXPECT_EQ(-1.0f, xyz[0]) << "planes were copied";
    }
    // The failures must not stick: the entry after them is read with its own header and name.
    const auto next = lib.Process(list, folder.Path(), xyz.data());
    EXPECT_EQ(1, next.result);
    EXPECT_EQ("Next.dzy", next.dataName);
    EXPECT_EQ(0, lib.Process(list, folder.Path(), xyz.data()).result);
}

TEST(FileImportExports, NamesFromFilesNeverLeaveTheFolder) {
    ImportLibrary lib;
    TempFolder outer;
    const auto folder = outer / "project";
    std::filesystem::create_directory(folder);
    McpSpec spec;
    spec.dataName = "Outside";
    // A complete, readable measurement one level above the project folder. If a path did lead out,
    // the import would succeed and the checks below would notice.
    WriteMeasurement(outer.Path(), "Outside", spec, 196, 0.0f);
    spec.dataName = "Inside";
    WriteMeasurement(folder, "Inside", spec, 196, 0.0f);
    // Plane names that point outside the folder are looked up by their base names inside it.
    McpSpec escaping = spec;
    escaping.planeFileX = "../Outside_X.raw";
    escaping.planeFileY = (folder / ".." / "Outside_Y.raw").string(); // absolute, under the test's folder
    escaping.planeFileZ = "..\\Outside_Z.raw";
    WriteFile(folder / "Escaping.mcp", BuildMcp(escaping));
    auto xyz = Xyz();
    std::string list =
        EntryList({"Inside.mcp", "../Outside.mcp", "Escaping.mcp", std::string("a\0b.mcp", 7), "a\x1b.mcp"});
    EXPECT_EQ(1, lib.Process(list, folder, xyz.data()).result);
    // "../Outside.mcp" is looked up as "Outside.mcp" inside the folder: not there, so it fails,
    // named after the entry, without reading the file outside.
    std::fill(xyz.begin(), xyz.end(), -1.0f);
    const auto second = lib.Process(list, folder, xyz.data());
    EXPECT_EQ(-1, second.result);
    EXPECT_EQ("Outside.dzy", second.dataName);
    EXPECT_EQ(-1.0f, xyz[0]);
    // Escaping.mcp itself is found, but its planes are looked up as Outside_X.raw and so on inside
    // project, where there are none.
    EXPECT_EQ(-1, lib.Process(list, folder, xyz.data()).result);
    EXPECT_EQ(-1, lib.Process(list, folder, xyz.data()).result); // NUL in the name
    EXPECT_EQ(-1, lib.Process(list, folder, xyz.data()).result); // control character
    EXPECT_TRUE(list.empty());

    // Links inside the folder that lead out of it are not followed.
    McpSpec linked = spec;
    linked.planeFileX = "Link_X.raw";
    linked.planeFileY = "Inside_Y.raw";
    linked.planeFileZ = "Inside_Z.raw";
    WriteFile(folder / "Linked.mcp", BuildMcp(linked));
    // The link's target is a valid plane of the right size and the other two planes are real files
    // in the folder, so the link alone can make this entry fail.
    std::filesystem::create_symlink(outer / "Outside_Y.raw", folder / "Link_X.raw");
    std::filesystem::create_symlink(outer / "Outside.mcp", folder / "Out.mcp");
    list = EntryList({"Linked.mcp", "Out.mcp"});
    EXPECT_EQ(-1, lib.Process(list, folder, xyz.data()).result);
    const auto out = lib.Process(list, folder, xyz.data());
    // The target's header holds the data name "Outside"; seeing it here would mean the project
    // file had been read through the link.
    EXPECT_NE("Outside.dzy", out.dataName);
}

TEST(FileImportExports, EmptyDataNameGetsTheEntryName) {
    ImportLibrary lib;
    TempFolder folder;
    McpSpec spec;
    spec.dataName = "";
    WriteMeasurement(folder.Path(), "Meas7", spec, 196, 0.0f);
    std::string list = EntryList({"Meas7.mcp"});
    auto xyz = Xyz();
    EXPECT_EQ("Meas7.dzy", lib.Process(list, folder.Path(), xyz.data()).dataName);
}

// Covers the whole path from stored areas and spots to ImportEvaluation: which area is used, which
// spots are counted or listed, and how coordinates, shapes and calibration values are converted.
TEST(FileImportExports, EvaluationConditionFromTheFirstArea) {
    ImportLibrary lib;
    TempFolder folder;
    McpSpec spec;
    AreaSpec area;
    area.areaLeft = 100;
    area.areaTop = 50;
    area.areaRight = 600;
    area.areaBottom = 500;
    area.rangeLeft = 120;
    area.rangeTop = 60;
    area.rangeRight = 580;
    area.rangeBottom = 480;
    SpotSpec ellipse;
    ellipse.corners = {130.0, 70.0, 150.5, 90.25};
    ellipse.userCalibKind = 1;
    // Each value equals its own index, so a result shows directly which stored position it came
    // from.
    for (int i = 0; i < 24; ++i)
        ellipse.userCalibValues[i] = i;
    ellipse.invalidPixelThreshold = 12.5f;
    ellipse.invalidPixelPlaneCode = 0x8033;
    ellipse.spotFlag = 4;
    SpotSpec excluded;
    excluded.exclusionValue = 0;
    SpotSpec polygon;
    polygon.rectangleFlag = 1;
    // Both flags are set on purpose: the polygon flag wins, giving shape 3 with the three
    // vertices.
    polygon.polygonFlag = 1;
    polygon.vertices = {{200, 100}, {300, 100}, {250, 200}};
    polygon.userCalibKind = 2;
    polygon.invalidPixelThreshold = 0.0f;
    polygon.invalidPixelPlaneCode = 0x8031;
    area.spots = {ellipse, excluded, polygon};
    AreaSpec second = area;
    // The second area has the same rectangles but no spots, so the spot counts below can only come
    // from the first one.
    second.spots.clear();
    spec.areas = {area, second};
    WriteMeasurement(folder.Path(), "E", spec, 196, 0.0f);
    std::string list = EntryList({"E.mcp"});
    auto xyz = Xyz();
    ASSERT_EQ(1, lib.Process(list, folder.Path(), xyz.data()).result);

    ImportEvaluation out{};
    lib.Get<ChangeEvaluationCondition_Fn>("ChangeEvaluationCondition")(&out);
    ASSERT_EQ(1, out.changed);
    EXPECT_EQ((std::array{100, 50, 600, 500}), std::to_array(out.autoArea));
    EXPECT_EQ((std::array{120, 60, 580, 480}), std::to_array(out.range));
    EXPECT_EQ(2, out.spotCount);
    EXPECT_EQ(1, out.excludedSpotCount);
    // The excluded spot is counted but takes no place in the list, so the polygon, stored third,
    // appears as spots[1].
    ASSERT_EQ(2, out.shapeCount);
    const ImportSpotShape& e = out.spots[0];
    EXPECT_EQ(1, e.shape);
    EXPECT_EQ(4, e.spotFlag);
    ASSERT_EQ(2, e.vertexCount);
    // Coordinates come out shifted by 20 to the left and 10 up: the corners 130, 70, 150.5, 90.25
    // become 110, 60, 130.5, 80.25. Vertices are stored flat as x, y pairs.
    EXPECT_EQ(110.0f, e.vertices[0]);
    EXPECT_EQ(60.0f, e.vertices[1]);
    EXPECT_EQ(130.5f, e.vertices[2]);
    EXPECT_EQ(80.25f, e.vertices[3]);
    EXPECT_EQ(1, e.invalidPixelOn);
    EXPECT_EQ(2, e.invalidPixelPlane);
    EXPECT_EQ(12.5f, e.thresholdPercent);
    EXPECT_EQ(1, e.userCalibrationOn);
    EXPECT_EQ(1, e.userCalibType);
    EXPECT_EQ(1, e.userCalibVersion);
    // Triples exchanged in pairs: triple 0 comes from stored triple 1, 1 from 0, 6 from 7.
    EXPECT_EQ(3.0, e.userCalibValues[0]);
    EXPECT_EQ(0.0, e.userCalibValues[3]);
    // Index 20 is the third value of triple 6; it comes from stored triple 7, at 7 * 3 + 2 = 23.
    EXPECT_EQ(23.0, e.userCalibValues[20]);
    const ImportSpotShape& p = out.spots[1];
    EXPECT_EQ(3, p.shape);
    ASSERT_EQ(3, p.vertexCount);
    EXPECT_EQ(180.0f, p.vertices[0]);
    // The y of the third vertex: 200 - 10 = 190.
    EXPECT_EQ(190.0f, p.vertices[5]);
    EXPECT_EQ(0, p.invalidPixelOn);
    EXPECT_EQ(0, p.invalidPixelPlane);
    EXPECT_EQ(0.0f, p.thresholdPercent);
    // Calibration kind 2 leaves the user calibration off with type 0, whereas the ellipse's kind 1
    // turns it on.
    EXPECT_EQ(0, p.userCalibrationOn);
    EXPECT_EQ(0, p.userCalibType);

    // Repeatable: the same answer again.
    ImportEvaluation again{};
    lib.Get<ChangeEvaluationCondition_Fn>("ChangeEvaluationCondition")(&again);
    EXPECT_EQ(2, again.shapeCount);
    EXPECT_EQ(1, again.excludedSpotCount);
}

TEST(FileImportExports, MeasurementConditionMapping) {
    ImportLibrary lib;
    TempFolder folder;
    auto xyz = Xyz();
    struct Case {
        std::string lensAnsi;
        std::u16string lensWide;
        std::int32_t version, autoFlag, multiFlag, pairCode;
        int lens, exposureMode, filterPair;
        float value;
    };
    // Exposure mode is 0 without the auto flag, 1 with it, and 2 when the multi flag is set too.
    // Pair codes 1, 0 and 5 give filter pairs 0, 1 and 2. The last row sets flags and pair code
    // like the first, but its older version lacks those fields, so it ends with mode 1, pair 1 and
    // value 100.
    const std::vector<Case> cases = {
        {"Wide", u"", 1000008, 1, 1, 1, 1, 2, 0, 42.5f},
        {"Tele.", u"", 1000008, 1, 0, 5, 2, 1, 2, 42.5f},
        {"", u"ﾏｸﾛ2(高倍率)", 1000009, 0, 0, 0, 4, 0, 1, 42.5f},
        {"\x95\x57\x8F\x80", u"", 1000008, 1, 0, 0, 0, 1, 1, 42.5f},  // "標準" in CP932
        {"std.", u"", 1000008, 1, 0, 0, 9, 1, 1, 42.5f},              // case differs: unchanged
        {"Macro1(Low Mag.)", u"", 1000006, 1, 1, 1, 3, 1, 1, 100.0f}, // no 1000007/8 fields
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        McpSpec spec;
        spec.measurement.version = c.version;
        spec.measurement.lensName = c.lensAnsi;
        spec.measurement.lensNameWide = c.lensWide;
        spec.measurement.autoExposureFlag = c.autoFlag;
        spec.measurement.multiExposureFlag = c.multiFlag;
        spec.measurement.filterPairCode = c.pairCode;
        const std::string stem = "L" + std::to_string(index++);
        WriteMeasurement(folder.Path(), stem, spec, 196, 0.0f);
        std::string list = EntryList({stem + ".mcp"});
        ASSERT_EQ(1, lib.Process(list, folder.Path(), xyz.data()).result);
        ImportMeasureFields f{};
        // No lens name maps to 9, so a 9 afterwards means the name was not recognised and the
        // field was left alone.
        f.lens = 9;
        float value = 0.0f;
        lib.Get<ChangeMeasurementCondition_Fn>("ChangeMeasurementCondition")(&f, &value);
        EXPECT_EQ(c.lens, f.lens);
        EXPECT_EQ(c.exposureMode, f.exposureMode);
        EXPECT_EQ(c.filterPair, f.filterPair);
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(2, f.subSetting);
        EXPECT_EQ(20, f.areaLeft);
        EXPECT_EQ(10, f.areaTop);
        EXPECT_EQ(410, f.areaRight);
        EXPECT_EQ(400, f.areaBottom);
        EXPECT_EQ(50.0, f.syncFrequency);
        EXPECT_EQ(3, f.exposureRow);
        EXPECT_EQ(7, f.satValue);
        EXPECT_EQ(1, f.smearMode);
    }
}

TEST(FileImportExports, MctValues) {
    ImportLibrary lib;
    auto mct = lib.Get<ProcessLegacyProjectMCTFile_Fn>("ProcessLegacyProjectMCTFile");
    // Negative values that no successful read in this test produces, so any write to the record
    // shows.
    const LegacyMctValues untouched{-5, -5, -5.0f};
    struct Case {
        MctSpec spec;
        int result;
        LegacyMctValues values;
    };
    MctSpec v7;
    v7.verA = 1000007;
    MctSpec x;
    x.planeCode = 0x8031;
    x.addUca = true;
    x.settingValue = 2.5f;
    MctSpec y;
    y.planeCode = 0x8032;
    y.measurement.version = 1000009;
    y.evalVersion = 1000002;
    MctSpec z;
    z.evalVersion = 0;
    z.measurement.version = 1000002;
    for (const auto& [spec, result, values] : std::vector<Case>{
             {v7, 0, {0, 0, 0.0f}}, {x, 0, {1, 1, 2.5f}}, {y, 0, {1, 0, 7.5f}}, {z, 0, {1, 2, 7.5f}}}) {
        TempFolder folder;
        WriteFile(folder / "project.mct", BuildMct(spec));
        LegacyMctValues out = untouched;
        EXPECT_EQ(result, mct(folder.Path().c_str(), &out));
        EXPECT_EQ(values.settingOn, out.settingOn);
        EXPECT_EQ(values.settingPlane, out.settingPlane);
        EXPECT_EQ(values.settingValue, out.settingValue);
    }
    // Failures: 46 and the record untouched.
    TempFolder empty;
    LegacyMctValues out = untouched;
    EXPECT_EQ(46, mct(empty.Path().c_str(), &out));
    Bytes truncated = BuildMct(x);
    // One missing byte at the end is enough to fail the whole file.
    truncated.resize(truncated.size() - 1);
    WriteFile(empty / "a.mct", truncated);
    EXPECT_EQ(46, mct(empty.Path().c_str(), &out));
    // The last of the sorted names is taken: "b.MCT" comes after "a.mct" and fails the exact test.
    WriteFile(empty / "a.mct", BuildMct(x));
    EXPECT_EQ(0, mct(empty.Path().c_str(), &out));
    out = untouched;
    WriteFile(empty / "b.MCT", BuildMct(x));
    EXPECT_EQ(46, mct(empty.Path().c_str(), &out));
    EXPECT_EQ(-5, out.settingOn);
    WriteFile(empty / "c.mct", BuildMct(y));
    EXPECT_EQ(0, mct(empty.Path().c_str(), &out));
    // Plane 0 comes from y in c.mct, now the last name; a.mct holds x and would have given 1.
    EXPECT_EQ(0, out.settingPlane);
}

TEST(FileImportExports, CsvErrorTable) {
    ImportLibrary lib;
    auto csv = lib.Get<ProcessCSVDataFile_Fn>("ProcessCSVDataFile");
    TempFolder folder;
    // Lines of a 196 matrix; tests change one line or the end.
    std::vector<std::string> lines;
    {
        std::string header;
        for (int c = 0; c < 196; ++c)
            header += (c ? "," : "") + std::to_string(c);
        lines.push_back(header);
        for (int r = 0; r < 196; ++r) {
            std::string line = std::to_string(r);
            for (int c = 0; c < 196; ++c)
                line += "," + std::to_string(r) + ".5";
            lines.push_back(line);
        }
    }
    auto join = [](const std::vector<std::string>& l) {
        std::string text;
        for (const auto& line : l)
            text += line + "\n";
        return text;
    };
    auto with = [&](std::size_t index, std::string line) {
        auto copy = lines;
        copy[index] = std::move(line);
        return join(copy);
    };
    auto withoutLast = lines;
    withoutLast.pop_back();
    std::string badHeader = lines[0];
    // The commas on both sides pin the match to column 7 itself, not to 17 or 70. That column then
    // claims to be 8.
    badHeader.replace(badHeader.find(",7,"), 3, ",8,");
    std::string badCharacter = lines[4];
    // Damages the last cell of row 3, since lines[4] is row 3; the cells before it stay valid.
    badCharacter.replace(badCharacter.rfind(",3.5"), 4, ",5x");
    struct Case {
        const char* what;
        std::string text;
        int result;
        std::int32_t outSize; // -7: not written
    };
    // The size reported is the header's cell count, even when the import fails: 5 for the short
    // header, 0 for the empty file. The refused character is the one case here that leaves it
    // unwritten.
    const std::vector<Case> cases = {
        {"good", join(lines), 1, 196},
        {"empty file", "", 0, 0},
        {"header of 5 cells", "0,1,2,3,4\n", 0, 5},
        {"header cell not its column", with(0, badHeader), 0, 196},
        {"too few lines", join(withoutLast), 0, 196},
        {"blank line at the end", join(lines) + "\n", 0, 196},
        {"wrong row number", with(6, "4" + lines[6].substr(1)), 0, 196},
        {"a cell too few", with(3, lines[3].substr(0, lines[3].rfind(','))), 0, 196},
        {"a cell too many", with(3, lines[3] + ",1"), 0, 196},
        {"refused character", with(4, badCharacter), 0, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "m_X.csv", c.text);
        std::vector<float> plane(kSlot, -3.0f);
        std::int32_t size = -7;
        EXPECT_EQ(c.result, csv((folder / "m_X.csv").c_str(), plane.data(), "U", "O", "E", &size));
        EXPECT_EQ(c.outSize, size);
        if (c.result == 1) {
            EXPECT_EQ(195.5f, plane[196 * 196 - 1]);
        }
    }
    // After a failure the plane keeps the rows stored before it.
    WriteFile(folder / "m_X.csv", with(4, badCharacter));
    std::vector<float> plane(kSlot, -3.0f);
    std::int32_t size = -7;
    EXPECT_EQ(0, csv((folder / "m_X.csv").c_str(), plane.data(), "U", "O", "E", &size));
    // Index 2 * 196 + 195 is the last cell of row 2, just before the damaged row 3. Row 4,
    // starting at 4 * 196, must still hold the preset -3.
    EXPECT_EQ(2.5f, plane[2 * 196 + 195]);
    EXPECT_EQ(-3.0f, plane[4 * 196]);
    // A file that cannot be found gives -1, distinct from the 0 for bad content, and also leaves
    // the size alone.
    EXPECT_EQ(-1, csv((folder / "absent.csv").c_str(), plane.data(), "U", "O", "E", &size));
    EXPECT_EQ(-7, size);
}

} // namespace
