// The import command through fake dialogs and the real import library, against generated files.
#include "app/core/LegacyImport.h"
#include "RecordingFrameMediator.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/FileImportLibrary.h"
#include "app/core/FileRefusal.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SystemError.h"
#include "app/core/UserCalibData.h"
#include "file_import/LegacyFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

using namespace zy;
using namespace zy::fixtures;
namespace fs = std::filesystem;

namespace {

struct ImportFixture : testing::Test {
    ImportFixture() : project(CZy2DProject::Services{}) {
        project.SetFrameMediator(&frame);
        setenv("LC_TIME", "C", 1);
        EXPECT_EQ(FileImportLibrary::Loaded, library.Load());
        fs::create_directory(older / "older");
        fs::create_directory(location / "projects");
    }

    LegacyImport::Services Fakes() {
        LegacyImport::Services s;
        s.loadString = [](int id) { return "#" + std::to_string(id); };
        s.selectFiles = [this] { return selection; };
        s.question = [this](int id, LegacyImport::Buttons buttons) {
            questions.push_back(id);
            questionButtons.push_back(buttons);
            return answer;
        };
        s.error = [this](int id, const std::string& text) {
            errors.push_back(id);
            details.push_back(text);
        };
        s.prepareImportProject = [this](const std::string& name, int&) {
            prepared.push_back(name);
            fs::create_directories(Projects() / name); // as with the setting "CreateFolder"
            return fs::exists(Projects() / name / (name + ".pzy")) ? 0 : 1;
        };
        s.createImportProject = [this](const std::string& name, int& reasonId, std::string& reasonPath) {
            const fs::path folder = Projects() / name;
            // as the program's: an existing project is never written over
            if (fs::exists(folder / (name + ".pzy"))) {
                reasonId = 61395;
                reasonPath = (folder / (name + ".pzy")).string();
                return 0;
            }
            fs::create_directories(folder);
            WriteFile(folder / (name + ".pzy"), std::string("project"));
            project.GetDataCatalog()->Clear(); // a new project lists no data
            project.SetProjectFolder(folder.string());
            hasDocument = true;
            return 1;
        };
        s.location = [this] { return Projects().string(); };
        s.hasActiveDocument = [this] { return hasDocument; };
        s.markers = [] { return std::array<std::u16string, 3>{u"U", u"O", u"E"}; };
        s.now = [] {
            std::tm t{};
            t.tm_year = 126;
            t.tm_mon = 11;
            t.tm_mday = 14;
            return t;
        };
        s.busy = [this](bool on) { busy.push_back(on); };
        s.rescaleSpotLayout = [this](SpotLayoutDef&, const std::array<int, 4>& from,
                                     const std::array<int, 4>& to) {
            rescaled.push_back({from, to});
        };
        return s;
    }
    void Run() { LegacyImport(project, library, Fakes()).Run(); }
    fs::path Older() const { return older / "older"; }
    fs::path Projects() const { return location / "projects"; }
    std::string ProjectFolder() {
        std::string folder;
        project.GetProjectFolder(folder);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    std::vector<std::string> DataFiles(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".dzy") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    RecordingFrameMediator frame;
    CZy2DProject project;
    FileImportLibrary library;
    TempFolder older;
    TempFolder location;
    LegacySelection selection;
    LegacyImport::Answer answer = LegacyImport::Answer::Ok;
    bool hasDocument = false;
    std::vector<int> questions;
    std::vector<LegacyImport::Buttons> questionButtons;
    std::vector<int> errors;
    std::vector<std::string> details;
    std::vector<std::string> prepared;
    std::vector<bool> busy;
    std::vector<std::pair<std::array<int, 4>, std::array<int, 4>>> rescaled;
};

TEST_F(ImportFixture, OlderProjectOfThreeEntries) {
    McpSpec spec;
    spec.dataName = "Panel";
    spec.measurement.lensName = "Tele.";
    WriteMeasurement(Older(), "M1", spec, 196, 1.0f);
    WriteMeasurement(Older(), "M2", spec, 490, 2.0f);
    spec.dataName = "Other";
    WriteMeasurement(Older(), "M3", spec, 980, 3.0f);
    MctSpec mct;
    WriteFile(Older() / "old.mct", BuildMct(mct));
    WriteFile(Older() / "Old.mcl", BuildMcl({"C:\\x\\M1.mcp", "C:\\x\\M2.mcp", "C:\\x\\M3.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    Run();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::vector<std::string>{"Old"}, prepared);
    EXPECT_EQ((std::vector<std::string>{"Other.dzy", "Panel(1).dzy", "Panel.dzy"}),
              DataFiles(Projects() / "Old"));
    DataFile stored;
    ASSERT_EQ(1, stored.Load((Projects() / "Old" / "Panel(1).dzy").string()));
    EXPECT_EQ(490, stored.dataSettings.dataSize);
    EXPECT_EQ(2, stored.measureCondition.lens);
    EXPECT_EQ(1, stored.dataSettings.invalidPixelExclusion);
    EXPECT_EQ(2, stored.dataSettings.channel);
    EXPECT_EQ(7.5f, stored.dataSettings.invalidPixelThreshold);
    EXPECT_EQ(42.5f, stored.dataSettings.reflectance);
    EXPECT_EQ(2.0f, stored.Plane(0)[0]);
    // No evaluation records: the project's range stays inside the image at every size.
    for (const char* name : {"Panel.dzy", "Panel(1).dzy", "Other.dzy"}) {
        DataFile data;
        ASSERT_EQ(1, data.Load((Projects() / "Old" / name).string()));
        const tagEvalRangeRect& range = data.evaluationCondition.rangeDef.ranges.front();
        EXPECT_EQ(0, range.left) << name;
        EXPECT_GE(range.right, 970) << name;
        EXPECT_LE(range.right, 979) << name;
        EXPECT_LE(range.bottom, 979) << name;
    }
    EXPECT_EQ(3, project.GetDataCatalog()->Entries().size());
    // Completion puts the settings back to their defaults.
    EXPECT_EQ(MeasureCondition{}.exposureRow, project.GetSettings()->measureCondition.exposureRow);
    EXPECT_EQ(120, project.GetProgress());
}

// An older measurement area with spots whose calibration is off keeps zeros for the calibration
// values; a second measurement without an area inherits the first one's spots. Every file written
// opens, and each spot's calibration is one the program can use.
TEST_F(ImportFixture, SpotsWithCalibrationOffBecomeDataFilesThatOpen) {
    AreaSpec area;
    area.areaRight = area.areaBottom = 195;
    area.rangeLeft = area.rangeTop = 10;
    area.rangeRight = area.rangeBottom = 150;
    SpotSpec off; // kind 0, values 0: calibration off
    off.rectangleFlag = 1;
    off.corners = {30.0, 30.0, 60.0, 60.0};
    SpotSpec offKind2 = off;
    offKind2.userCalibKind = 2;
    SpotSpec on = off; // on, with usable values: kept as converted
    on.userCalibKind = 1;
    for (int t = 0; t < 8; ++t) {
        on.userCalibValues[3 * t] = 100.0 + t;
        on.userCalibValues[3 * t + 1] = 0.3;
        on.userCalibValues[3 * t + 2] = 0.32;
    }
    SpotSpec onZero = off; // on, but values no calibration can use
    onZero.userCalibKind = 3;
    area.spots = {off, offKind2, on, onZero};
    McpSpec spec;
    spec.dataName = "Spots";
    spec.areas = {area};
    WriteMeasurement(Older(), "M1", spec, 196, 1.0f);
    McpSpec plain;
    plain.dataName = "Plain";
    WriteMeasurement(Older(), "M2", plain, 196, 2.0f);
    WriteFile(Older() / "Old.mcl", BuildMcl({"M1.mcp", "M2.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    Run();
    // the fourth spot's calibration was on and is lost: the user is told which data and spot
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxCalibrationOff}, errors);
    EXPECT_EQ(std::vector<std::string>{"Spots.dzy: 4"}, details);
    ASSERT_EQ((std::vector<std::string>{"Plain.dzy", "Spots.dzy"}), DataFiles(Projects() / "Old"));
    EXPECT_EQ(2u, project.GetDataCatalog()->Count());
    for (const char* name : {"Spots.dzy", "Plain.dzy"}) {
        SCOPED_TRACE(name);
        DataFile data;
        ASSERT_EQ(1, data.Load((Projects() / "Old" / name).string()));
        ASSERT_EQ(1u, data.evaluationCondition.advancedSettings.size());
        const auto& spots = data.evaluationCondition.advancedSettings[0].spots;
        ASSERT_EQ(4u, spots.size());
        for (std::size_t i : {0u, 1u, 3u}) {
            EXPECT_EQ(0, spots[i].userCalibrationOn) << i;
            EXPECT_EQ(UserCalibData{}, spots[i].userCalib) << i;
        }
        EXPECT_EQ(1, spots[2].userCalibrationOn);
        EXPECT_EQ(101.0, spots[2].userCalib.white.measured.lv); // the older pairs exchanged
        EXPECT_EQ(100.0, spots[2].userCalib.white.reference.lv);
    }
}

// A measurement whose file the program would refuse (an older accumulation count of 0) is not left
// behind as imported data: the user is told that this one was not imported while the other was,
// and neither the file nor its row stays.
TEST_F(ImportFixture, AFileThatDoesNotReadBackIsNotImported) {
    McpSpec spec;
    spec.dataName = "Good";
    WriteMeasurement(Older(), "M1", spec, 196, 1.0f);
    spec.dataName = "Refused";
    spec.measurement.satValue = 0;
    WriteMeasurement(Older(), "M2", spec, 196, 2.0f);
    WriteFile(Older() / "Old.mcl", BuildMcl({"M1.mcp", "M2.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxPartial}, errors);
    EXPECT_EQ(std::vector<std::string>{"M2.mcp - #61394 Refused.dzy"}, details);
    EXPECT_EQ(std::vector<std::string>{"Good.dzy"}, DataFiles(Projects() / "Old"));
    ASSERT_EQ(1u, project.GetDataCatalog()->Count());
    EXPECT_EQ((Projects() / "Old" / "Good.dzy").string(), project.GetDataCatalog()->GetCurrentPath());
    EXPECT_EQ(120, project.GetProgress());
}

// A measurement that cannot be read or saved does not stop the import: the others are imported and
// listed, and one box names each measurement left out with its reason. With nothing imported the
// folder made for the import goes again (the name stays free for a new project); a project already
// made for it stays open.
TEST_F(ImportFixture, EachMeasurementNotImportedIsNamedAndTheOthersLand) {
    const std::string tooLong(300, 'L');
    const std::string unreadable = " - #" + std::to_string(LegacyImport::kEntryUnreadable);
    // the name is shown by its start and end, so that the box stays on the screen
    const std::string notSaved = " - #" + std::to_string(LegacyImport::kEntryNotSaved) + " " +
                                 std::string(40, 'L') + "\u2026" + std::string(12, 'L') + ".dzy (" +
                                 SystemErrorText(ENAMETOOLONG) + ")";
    const struct {
        const char* project;
        std::vector<std::string> good;     // whole measurements
        std::vector<std::string> noPlane;  // a plane file missing
        std::vector<std::string> longName; // a data name too long for a file name
        std::vector<std::string> list;     // the entries in order
        int box;
        std::vector<std::string> lines;
        std::vector<std::string> landed;
        bool folderStays;
    } cases[] = {
        {"OnlyUnreadable",
         {},
         {"M1"},
         {},
         {"C:\\x\\M1.mcp"},
         LegacyImport::kBoxFailed,
         {"M1.mcp" + unreadable},
         {},
         false},
        {"Partial",
         {"M1", "M3"},
         {"M2"},
         {},
         {"M1.mcp", "M2.mcp", "M3.mcp"},
         LegacyImport::kBoxPartial,
         {"M2.mcp" + unreadable},
         {"M1.dzy", "M3.dzy"},
         true},
        {"NotSaved",
         {"M2"},
         {"M3"},
         {"M1"},
         {"M1.mcp", "M2.mcp", "M3.mcp"},
         LegacyImport::kBoxPartial,
         {"M1.mcp" + notSaved, "M3.mcp" + unreadable},
         {"M2.dzy"},
         true},
        // the project was made for the first entry: it stays, empty, and says why
        {"OnlyNotSaved",
         {},
         {},
         {"M1"},
         {"M1.mcp"},
         LegacyImport::kBoxFailed,
         {"M1.mcp" + notSaved},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        const fs::path source = Older() / c.project;
        fs::create_directories(source);
        for (const std::string& stem : c.good) {
            McpSpec spec;
            spec.dataName = stem;
            WriteMeasurement(source, stem, spec, 196, 1.0f);
        }
        for (const std::string& stem : c.noPlane) {
            McpSpec spec;
            spec.dataName = stem;
            WriteMeasurement(source, stem, spec, 196, 1.0f);
            fs::remove(source / (stem + (c.good.empty() ? "_X.raw" : "_Y.raw")));
        }
        for (const std::string& stem : c.longName) {
            McpSpec spec;
            spec.dataName = tooLong;
            WriteMeasurement(source, stem, spec, 196, 1.0f);
        }
        std::string list;
        for (const std::string& entry : c.list)
            list += entry;
        const std::string name = std::string(c.project);
        WriteFile(source / (name + ".mcl"), BuildMcl({list}));
        selection = {
            LegacySelection::OlderProject, {name + ".mcl"}, (source / (name + ".mcl")).string(), false};
        errors.clear();
        details.clear();
        frame.calls.clear();
        Run();
        EXPECT_EQ(std::vector<int>{c.box}, errors);
        EXPECT_EQ(c.lines, [&] {
            if (details.size() != 1) return std::vector<std::string>{};
            std::vector<std::string> lines;
            std::size_t from = 0;
            for (std::size_t to; (to = details[0].find('\n', from)) != std::string::npos; from = to + 1)
                lines.push_back(details[0].substr(from, to - from));
            lines.push_back(details[0].substr(from));
            return lines;
        }());
        EXPECT_EQ(c.folderStays, fs::exists(Projects() / name));
        if (!c.folderStays || !fs::exists(Projects() / name)) continue;
        EXPECT_EQ(c.landed, DataFiles(Projects() / name));
        EXPECT_EQ(c.landed.size(), project.GetDataCatalog()->Count());
        EXPECT_EQ((Projects() / name).string(), ProjectFolder());
        // the data list shows what landed, without a refresh by hand
        if (!c.landed.empty()) {
            EXPECT_NE(std::find(frame.calls.begin(), frame.calls.end(), "ShowDataList"), frame.calls.end());
        }
        // the conversion's conditions do not stay in the project's settings
        EXPECT_EQ(MeasureCondition{}.exposureRow, project.GetSettings()->measureCondition.exposureRow);
    }
}

// The middle entry's project file is gone, its planes still there: it is named in the box, and no
// data file is made of it with the entry before it's header and planes.
TEST_F(ImportFixture, AnEntryWithoutItsProjectFileIsNamedAndNeverACopyOfTheOneBefore) {
    McpSpec spec;
    spec.dataName = "First";
    WriteMeasurement(Older(), "Meas1", spec, 196, 1.0f);
    spec.dataName = "Gone";
    WriteMeasurement(Older(), "Gone", spec, 196, 2.0f);
    fs::remove(Older() / "Gone.mcp");
    spec.dataName = "Second";
    WriteMeasurement(Older(), "Meas2", spec, 196, 3.0f);
    WriteFile(Older() / "Old.mcl", BuildMcl({"C:\\x\\Meas1.mcp", "C:\\x\\Gone.mcp", "C:\\x\\Meas2.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    Run();
    EXPECT_EQ((std::vector<std::string>{"First.dzy", "Second.dzy"}), DataFiles(Projects() / "Old"));
    EXPECT_EQ(2u, project.GetDataCatalog()->Count());
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxPartial}, errors);
    EXPECT_EQ(std::vector<std::string>{"Gone.mcp - #" + std::to_string(LegacyImport::kEntryUnreadable)},
              details);
    DataFile second;
    ASSERT_EQ(1, second.Load((Projects() / "Old" / "Second.dzy").string()));
    EXPECT_EQ(3.0f, second.Plane(0)[0]);
}

// An older project's list that cannot be read is refused by name before anything is closed: the
// open project stays as it was.
TEST_F(ImportFixture, AListThatCannotBeReadIsRefusedAndTheOpenProjectStays) {
    hasDocument = true;
    project.SetProjectFolder((Projects() / "Open").string());
    WriteFile(Older() / "Huge.mcl", BuildMcl({"M1.mcp"}));
    fs::resize_file(Older() / "Huge.mcl", std::uintmax_t(65) << 20); // beyond any list, and sparse
    const struct {
        const char* file;
        int reason;
    } cases[] = {{"Missing.mcl", kTextFileMissing}, {"Huge.mcl", kTextFileTooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        errors.clear();
        details.clear();
        const fs::path path = Older() / c.file;
        selection = {LegacySelection::OlderProject, {c.file}, path.string(), false};
        Run();
        EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
        EXPECT_EQ(std::vector<std::string>{path.string() + " - #" + std::to_string(c.reason)}, details);
        EXPECT_TRUE(prepared.empty()); // the open project was not closed
        EXPECT_EQ((Projects() / "Open").string(), ProjectFolder());
        EXPECT_EQ(120, project.GetProgress());
    }
}

// A day its month does not have is no date: the imported data shows none, in the list as in its file.
TEST_F(ImportFixture, AnImportDateOfADayItsMonthDoesNotHaveIsNoDate) {
    const struct {
        const char* date;
        bool known;
    } cases[] = {{"11,2,30,7,8,9", false}, {"11,2,29,7,8,9", false}, {"12,2,29,7,8,9", true},
                 {"11,4,31,7,8,9", false}, {"11,4,30,7,8,9", true},  {"11,13,1,7,8,9", false}};
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        McpSpec spec;
        spec.dataName = "D" + std::to_string(i);
        spec.importDate = cases[i].date;
        WriteMeasurement(Older(), "M" + std::to_string(i), spec, 196, 1.0f);
        entries.push_back("M" + std::to_string(i) + ".mcp");
    }
    WriteFile(Older() / "Dates.mcl", BuildMcl(entries));
    selection = {LegacySelection::OlderProject, {"Dates.mcl"}, (Older() / "Dates.mcl").string(), false};
    Run();
    EXPECT_TRUE(errors.empty());
    const DataCatalog& catalog = *project.GetDataCatalog();
    ASSERT_EQ(std::size(cases), catalog.Count());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].date);
        const fs::path file = Projects() / "Dates" / ("D" + std::to_string(i) + ".dzy");
        DataFile data;
        ASSERT_EQ(1, data.Load(file.string()));
        EXPECT_EQ(cases[i].known, data.HasKnownDateTime());
        const auto entry = std::find_if(catalog.Entries().begin(), catalog.Entries().end(),
                                        [&](const auto& e) { return e.path == file.string(); });
        ASSERT_NE(entry, catalog.Entries().end());
        EXPECT_EQ(cases[i].known, !entry->dateTime.empty()) << entry->dateTime;
    }
}

TEST_F(ImportFixture, ExistingNameAsksAndCancelChangesNothing) {
    fs::create_directories(Projects() / "Old");
    WriteFile(Projects() / "Old" / "Old.pzy", std::string("older project"));
    WriteFile(Older() / "Old.mcl", BuildMcl({"M1.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    answer = LegacyImport::Answer::Cancel;
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxExists}, questions);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(DataFiles(Projects() / "Old").empty());
    EXPECT_TRUE(fs::exists(Projects() / "Old" / "Old.pzy"));
}

// OK to the taken name: the project there is not written over, and the user is told that nothing
// was imported instead of the import ending without a word.
TEST_F(ImportFixture, ATakenNameAnsweredOkSaysWhyNothingWasImported) {
    fs::create_directories(Projects() / "Old");
    WriteFile(Projects() / "Old" / "Old.pzy", std::string("older project"));
    WriteMeasurement(Older(), "M1", McpSpec{}, 196, 1.0f);
    WriteFile(Older() / "Old.mcl", BuildMcl({"M1.mcp"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    answer = LegacyImport::Answer::Ok;
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxExists}, questions);
    EXPECT_EQ(std::vector<LegacyImport::Buttons>{LegacyImport::Buttons::OkCancel}, questionButtons);
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
    EXPECT_EQ(std::vector<std::string>{(Projects() / "Old" / "Old.pzy").string() + " - #61395"}, details);
    EXPECT_TRUE(DataFiles(Projects() / "Old").empty());
    EXPECT_EQ(fs::file_size(Projects() / "Old" / "Old.pzy"), std::string("older project").size());
    EXPECT_TRUE(busy.empty()); // the wait cursor is the CSV import's
}

TEST_F(ImportFixture, ImportThatLandsNothingLeavesTheFolderAsItWas) {
    // A first import lets the library know a project: a later list without entries then ends as
    // an import in which nothing landed.
    WriteMeasurement(Older(), "M1", McpSpec{}, 196, 1.0f);
    WriteFile(Older() / "A.mcl", BuildMcl({"M1.mcp"}));
    selection = {LegacySelection::OlderProject, {"A.mcl"}, (Older() / "A.mcl").string(), false};
    Run();
    ASSERT_EQ(1u, DataFiles(Projects() / "A").size());

    // The candidate folder holds an older project and data of its own: they stay.
    fs::create_directories(Projects() / "Old");
    WriteFile(Projects() / "Old" / "Old.pzy", std::string("older project"));
    WriteFile(Projects() / "Old" / "Kept.dzy", std::string("older data"));
    WriteFile(Older() / "Old.mcl", BuildMcl({"no entries here"}));
    selection = {LegacySelection::OlderProject, {"Old.mcl"}, (Older() / "Old.mcl").string(), false};
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxExists}, questions);
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
    EXPECT_TRUE(fs::exists(Projects() / "Old" / "Old.pzy"));
    EXPECT_TRUE(fs::exists(Projects() / "Old" / "Kept.dzy"));

    // A candidate folder made for this import is removed again when nothing landed in it.
    WriteFile(Older() / "New.mcl", BuildMcl({"nothing"}));
    selection = {LegacySelection::OlderProject, {"New.mcl"}, (Older() / "New.mcl").string(), false};
    Run();
    EXPECT_FALSE(fs::exists(Projects() / "New"));
    std::string folder = "unchanged";
    project.GetProjectFolder(folder);
    EXPECT_EQ("", folder);
}

// An empty list is told and leaves no project folder behind, so that the name stays free.
TEST_F(ImportFixture, EmptyListAndUnusableSelection) {
    WriteFile(Older() / "E.mcl", Bytes(12, 0));
    selection = {LegacySelection::OlderProject, {"E.mcl"}, (Older() / "E.mcl").string(), false};
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxEmpty}, errors);
    EXPECT_EQ(std::vector<std::string>{"E"}, prepared);
    EXPECT_FALSE(fs::exists(Projects() / "E"));
    // a folder that was there before stays
    fs::create_directories(Projects() / "E");
    Run();
    EXPECT_TRUE(fs::is_directory(Projects() / "E"));
    EXPECT_EQ((std::vector<int>{LegacyImport::kBoxEmpty, LegacyImport::kBoxEmpty}), errors);
    errors.clear();
    selection = {LegacySelection::Unusable, {}, "", false};
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
}

TEST_F(ImportFixture, MinimumRangeAtTheRightEdge) {
    LegacyImport import(project, library, Fakes());
    EvaluationCondition condition;
    condition.rangeDef.ranges = {{975, 100, 978, 103}};
    import.EnforceMinimumRange(condition, 980);
    EXPECT_EQ(970, condition.rangeDef.ranges[0].left);
    EXPECT_EQ(979, condition.rangeDef.ranges[0].right);
    EXPECT_EQ(100, condition.rangeDef.ranges[0].top);
    EXPECT_EQ(109, condition.rangeDef.ranges[0].bottom);
    ASSERT_EQ(1u, rescaled.size());
    EXPECT_EQ((std::array{975, 100, 979, 104}), rescaled[0].first);
    EXPECT_EQ((std::array{970, 100, 980, 110}), rescaled[0].second);
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Matrix(int n, float base) {
    return BuildCsv(n, false, ',', [&](int r, int c) { return std::to_string(base + r * n + c); });
}

TEST_F(ImportFixture, CsvGroups) {
    WriteFile(Older() / "one_Y.csv", Matrix(196, 5.0f));
    for (const char* s : {"_X", "_Y", "_Z"})
        WriteFile(Older() / (std::string("three") + s + ".csv"), Matrix(196, 1.0f));
    WriteFile(Older() / "two_X.csv", Matrix(196, 1.0f));
    WriteFile(Older() / "two_Y.csv", Matrix(196, 1.0f));
    selection = {LegacySelection::CsvGroups,
                 {"one_Y.csv", "three_x.CSV", "two_X.csv", "_X.csv"},
                 Older().string(),
                 false};
    Run();
    EXPECT_EQ(std::vector<std::string>{"one"}, prepared); // the first group makes the project
    EXPECT_EQ((std::vector<std::string>{"one.dzy", "three.dzy"}), DataFiles(Projects() / "one"));
    // "one" and "three" were imported, "two" and "_X" skipped: the box says which, not that nothing
    // was imported
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxPartial}, errors);
    EXPECT_EQ(std::vector<std::string>{"two_X.csv\n_X.csv"}, details);
    EXPECT_EQ((std::vector<bool>{true, false}), busy); // a wait cursor while it ran
    DataFile stored;
    ASSERT_EQ(1, stored.Load((Projects() / "one" / "one.dzy").string()));
    EXPECT_EQ(5.0f, stored.Plane(0)[0]);
    EXPECT_EQ(5.0f, stored.Plane(2)[0]);
    EXPECT_EQ(3, stored.kind);

    // Again into the open project: the existing "one" asks, and No stops before replacing it.
    errors.clear();
    answer = LegacyImport::Answer::Cancel;
    selection = {LegacySelection::CsvGroups, {"one_Y.csv"}, Older().string(), false};
    const auto before = fs::last_write_time(Projects() / "one" / "one.dzy");
    Run();
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxExists}, questions);
    EXPECT_EQ(std::vector<LegacyImport::Buttons>{LegacyImport::Buttons::YesNo}, questionButtons);
    EXPECT_EQ(before, fs::last_write_time(Projects() / "one" / "one.dzy"));
}

// A CSV import without a project that lands nothing takes away the folders made for it, so that a
// new project of that name can be made later; a folder that was there before stays.
TEST_F(ImportFixture, CsvImportThatLandsNothingLeavesNoFolderBehind) {
    WriteFile(Older() / "Small_X.csv", std::string("not a matrix\n"));
    WriteFile(Older() / "Other_Y.csv", std::string("1,2\n3\n"));
    fs::create_directories(Projects() / "Kept");
    WriteFile(Older() / "Kept_Z.csv", std::string("nothing"));
    selection = {
        LegacySelection::CsvGroups, {"Small_X.csv", "Other_Y.csv", "Kept_Z.csv"}, Older().string(), false};
    Run();
    EXPECT_EQ((std::vector<std::string>{"Small", "Other", "Kept"}), prepared);
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
    EXPECT_FALSE(fs::exists(Projects() / "Small"));
    EXPECT_FALSE(fs::exists(Projects() / "Other"));
    EXPECT_TRUE(fs::is_directory(Projects() / "Kept"));
    EXPECT_FALSE(hasDocument);
}

// A replacement the existing data file refuses (read-only; a full disk the same) keeps that file
// and its entry in the list: the file goes only when the new one has taken its place.
TEST_F(ImportFixture, ACsvReplacementThatCannotBeWrittenKeepsTheDataItWasToReplace) {
    WriteFile(Older() / "one_Y.csv", Matrix(196, 5.0f));
    selection = {LegacySelection::CsvGroups, {"one_Y.csv"}, Older().string(), false};
    Run();
    const fs::path data = Projects() / "one" / "one.dzy";
    ASSERT_TRUE(fs::exists(data));
    const std::string bytes = ReadBytes(data);
    const std::vector<DataCatalogEntry> listed = project.GetDataCatalog()->Entries();
    ASSERT_EQ(1u, listed.size());

    WriteFile(Older() / "one_Y.csv", Matrix(196, 9.0f));
    fs::permissions(data, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    errors.clear();
    answer = LegacyImport::Answer::Ok; // replace it
    Run();
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxExists}, questions);
    EXPECT_EQ(std::vector<int>{LegacyImport::kBoxFailed}, errors);
    EXPECT_TRUE(bytes == ReadBytes(data)) << "the data file as it was";
    ASSERT_EQ(1u, project.GetDataCatalog()->Count());
    EXPECT_EQ(listed[0].path, project.GetDataCatalog()->Entries()[0].path);
}

TEST_F(ImportFixture, AtMostTenCsvGroups) {
    std::vector<std::string> names;
    for (int g = 0; g < 11; ++g) {
        const std::string name = "g" + std::to_string(10 + g);
        WriteFile(Older() / (name + "_X.csv"), Matrix(196, 1.0f));
        names.push_back(name + "_X.csv");
    }
    selection = {LegacySelection::CsvGroups, names, Older().string(), false};
    Run();
    EXPECT_EQ(10u, DataFiles(Projects() / "g10").size());
    EXPECT_TRUE(errors.empty());
}

} // namespace
