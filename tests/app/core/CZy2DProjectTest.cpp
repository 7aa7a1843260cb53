/*
 * Drives CZy2DProject with its partners replaced by fakes and checks what it asks of them and in
 * which order. The base fixture hands the project a table of services, a recording frame mediator
 * and a fake instrument; the derived fixtures add dialogs with scripted answers and, for the
 * commands, recorded message boxes. A test sets the answers, calls an operation and compares its
 * result with the recorded calls, the conditions sent or the data files on disk. The recordings
 * keep growing, so they are cleared shortly before the step under test.
 */
#include "DataTestSupport.h"
#include "RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/DocumentLink.h"
#include "app/core/InstrumentError.h"
#include "app/core/ProjectInstrument.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingManager.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/UserMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace zy;

namespace {

// Texts of the language library: the id in brackets, so a test sees which string was used.
std::string Text(int id) {
    // An expected "<978>" thus names the string id itself, and no language library is needed.
    return "<" + std::to_string(id) + ">";
}

// The public fields are the answers a test prepares; calls and sent record what the project did
// with the instrument.
struct FakeInstrument : ProjectInstrument {
    int attached = 0;
    // 0 stands for no connection: the connection text is then empty and ShowConnectDialog returns
    // 0.
    std::int32_t serial = 0;
    std::int32_t model = 0;
    // Handed out whichever parameter is asked for, so a test prepares one list at a time.
    std::vector<std::pair<int, std::string>> list;
    std::vector<std::string> calls;

    int UpdateInstrumentList() override {
        calls.push_back("UpdateInstrumentList");
        return attached;
    }
    std::int32_t GetConnectedSerial() override { return serial; }
    std::int32_t GetModelType(std::int32_t) override { return model; }
    std::int32_t GetInstrumentVersion(std::int32_t) override { return 1110000; }
    void SetSyncFrequency(int flag, double hertz) override {
        // The frequency is cut to whole hertz for the record: 50.0 is noted as "50".
        calls.push_back("SetSyncFrequency " + std::to_string(flag) + " " + std::to_string(int(hertz)));
    }
    std::vector<std::pair<int, std::string>> GetParameterList(int) override { return list; }
    // The SDK's answers to the conditions sent, in order; 1 once they run out.
    std::vector<int> conditionResults;
    // The condition the instrument holds; a refused one does not replace it.
    InstrumentCondition current{};
    std::vector<InstrumentCondition> sent;
    InstrumentCondition GetCondition() override { return current; }
    // Notes the condition whatever the result, then takes the next scripted answer from the front.
    // With {1, -5} the first send is accepted, the second refused with -5, and a third would be
    // accepted again.
    int SendCondition(const InstrumentCondition& condition) override {
        sent.push_back(condition);
        int result = 1;
        if (!conditionResults.empty()) {
            result = conditionResults.front();
            conditionResults.erase(conditionResults.begin());
        }
        // Keeping the old condition after a refusal lets a test tell from the exposure row whether
        // the new one took effect.
        if (result == 1) current = condition;
        return result;
    }
};

// Dialogs that answer as scripted and say which ran.
struct ScriptedLaunchers : DialogLaunchers {
    // One answer serves all dialogs that return through Ran(), so a test sets it anew before a
    // step that needs another.
    int answer = 0;
    std::vector<std::string> ran;
    // The callbacks play the user's edits: they change the settings or the record before the
    // dialog returns its answer.
    std::function<void(ProjectSettings&)> onConnect;
    std::function<void(DataRecord&)> onDataSettings;
    std::function<void(ProjectSettings&, DataRecord&)> onEvaluationCondition;

    int Ran(const std::string& what) {
        ran.push_back(what);
        return answer;
    }
    int RunNewProjectDialog(NewProjectRecord&) override { return Ran("NewProject"); }
    int RunOptionsDialog() override { return Ran("Options"); }
    int RunMeasurementDialog(ProjectSettings&, const std::string&, int mode) override {
        return Ran("Measurement " + std::to_string(mode));
    }
    int RunMeasurementProgress(ProjectSettings&, const std::string&) override { return Ran("Progress"); }
    // Returns 0 whatever the scripted answer is, so the result of ShowConnectDialog in the tests
    // has to come from the instrument's serial number.
    int RunConnectDialog(ProjectSettings& settings) override {
        if (onConnect) onConnect(settings);
        Ran("Connect");
        return 0;
    }
    int RunStartDialog() override { return Ran("Start"); }
    // The edit is made even when the answer is 0, so a test of a cancelled dialog shows that the
    // changed record is not used.
    int RunDataSettingDialog(DataRecord& record, float*) override {
        if (onDataSettings) onDataSettings(record);
        return Ran("DataSettings");
    }
    int RunEvaluationConditionDialog(ProjectSettings& settings, DataRecord* record, float*) override {
        // The record is a pointer and may be null; the callback takes a reference and is skipped
        // then.
        if (onEvaluationCondition && record != nullptr) onEvaluationCondition(settings, *record);
        return Ran("EvaluationCondition");
    }
    int RunUserCalibration(ProjectSettings&) override { return 0; }
    int RunMaintenanceInfo(ProjectSettings&) override { return 0; }
    int RunDataOutputDialog() override { return Ran("DataOutput"); }
    int SelectLegacyFiles(std::vector<std::string>&, std::string&, int&) override { return -2; }
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    bool ChooseProjectToSaveAs(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void ShowError(int) override {}
    void ShowWriteFailure(const std::string&, const std::error_code&) override {}
};

struct RecordingMessages : UserMessages {
    std::vector<std::pair<int, std::string>> shown;
    // Uses the same bracket form as the string service, so a composed message shows the ids of its
    // parts.
    std::optional<std::string> Text(int id) override { return "<" + std::to_string(id) + ">"; }
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.emplace_back(id, text);
        // Answers at once, so no test waits for a user.
        return MessageAnswer::Ok;
    }
};

// Keeps the pointer it was given without owning it, and counts the refreshes so that a superfluous
// one shows up.
struct FakeDocument : DocumentLink {
    CurrentData* data = nullptr;
    int updates = 0;
    void SetCurrentData(CurrentData* d) override { data = d; }
    void RefreshViews() override { ++updates; }
};

// Connects a project to the fakes; the fields are read through the services at the time of a call,
// so a test may change them between two calls.
struct Project : testing::Test {
    Project() : project(Services()) {
        // Bound before a test starts, because the operations report to the frame and ask the
        // instrument.
        project.SetFrameMediator(&frame);
        project.SetInstrument(&instrument);
    }
    CZy2DProject::Services Services() {
        CZy2DProject::Services s;
        s.loadString = Text;
        s.brightness = [this] { return brightness; };
        s.projectName = [] { return std::string("Proj"); };
        s.showOptionsAtStart = [this] { return showOptions; };
        s.openProjectAtStart = [this](const std::string& path) {
            // Noted in the frame's list, so that its place among the commands sent can be checked.
            frame.calls.push_back("OpenProjectAtStart " + path);
        };
        s.setMaintenanceAutoOpen = [this](int flag) { maintenanceAutoOpen = flag; };
        return s;
    }

    int brightness = 1;
    bool showOptions = false;
    int maintenanceAutoOpen = 0;
    RecordingFrameMediator frame;
    FakeInstrument instrument;
    // Declared last: its services capture the fixture and it is given pointers to the frame and
    // the instrument, so these must be built before it and destroyed after it.
    CZy2DProject project;
};

} // namespace

TEST_F(Project, StatusPaneTexts) {
    // No instrument has been reported as present yet, which gives the "absent" text and an empty
    // connection pane.
    EXPECT_EQ(project.GetInstrumentPresenceText(), "<978>");
    EXPECT_EQ(project.GetConnectionStatusText(), "");
    EXPECT_EQ(project.GetResolutionText(), "<169>: ");
    EXPECT_EQ(project.GetUnitText(), "<61254>");
    // Changes the answer of the brightness service; the next call picks it up, so the unit text is
    // not cached.
    brightness = 0;
    EXPECT_EQ(project.GetUnitText(), "<61255>");

    project.SetInstrumentPresent(true);
    instrument.serial = 0; // listed, not connected: no model, no serial
    EXPECT_EQ(project.GetConnectionStatusText(), "");
    instrument.serial = 12345;
    struct Case {
        std::int32_t model;
        const char* text;
    };
    // Models 0 and 1 have a name text; for another model the name stays empty, which leaves the
    // two spaces in the last expected string.
    for (const Case& c : {Case{0, "<61247>: <135> <61248>: 12345"}, Case{1, "<61247>: <136> <61248>: 12345"},
                          Case{2, "<61247>:  <61248>: 12345"}}) {
        instrument.model = c.model;
        EXPECT_EQ(project.GetConnectionStatusText(), c.text);
    }
    EXPECT_EQ(project.GetInstrumentPresenceText(), "<977>");

    datatest::TempFolder folder;
    DataFile data;
    // One number describes a square image, so 490 is shown as "490x490".
    data.dataSettings.dataSize = 490;
    ASSERT_EQ(data.Save(folder.File("D.dzy")), 0);
    DataManager& manager = *project.GetDataManager();
    ASSERT_EQ(manager.AddDataFile(folder.File("D.dzy")), 1);
    ASSERT_EQ(manager.OpenData(folder.File("D.dzy")), 1);
    EXPECT_EQ(project.GetResolutionText(), "<169>: 490x490");
    std::string title;
    EXPECT_EQ(project.GetCurrentDataTitle(title), 0);
    // The title is the file name without its extension.
    EXPECT_EQ(title, "D");
}

TEST_F(Project, UpdateCurrentDataReportsProgress80Then100Then120) {
    FakeDocument document;
    project.SetDocument(&document);
    datatest::TempFolder folder;
    DataFile data;
    ASSERT_EQ(data.Save(folder.File("D.dzy")), 0);
    DataManager& manager = *project.GetDataManager();
    manager.AddDataFile(folder.File("D.dzy"));

    std::vector<std::string> seen;
    // Looks at the project while a command is being sent. Afterwards just the last status and
    // progress would be left, and the steps in between could not be checked.
    frame.onSend = [&](int id) {
        seen.push_back(
            std::to_string(id) + " " +
            (id == cmd::IndicatorStatus ? project.GetStatusText() : std::to_string(project.GetProgress())));
    };
    frame.calls.clear();
    ASSERT_EQ(manager.SelectData(0), 1);
    // The number 61220 occurs in two roles: as the command that refreshes the status pane and, in
    // brackets, as the id of the ready text. Progress goes to 80 with the busy text <61250>, and
    // reaches 120 after the ready text is set.
    EXPECT_EQ(seen, (std::vector<std::string>{"61220 <61250>", "61221 80", "61221 100", "61220 <61220>",
                                              "61221 120"}));
    EXPECT_EQ(project.GetProgress(), 120);
    EXPECT_EQ(project.GetStatusText(), "<61220>");
    EXPECT_EQ(document.data, manager.GetCurrentData());
    EXPECT_EQ(document.updates, 1);
    // Shows where the panes are filled: between the progress steps 80 and 100.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"Send 61220", "Send 61221", "ShowDataPreview data",
                                                     "ShowDataProperties data", "Send 61221", "Send 61220",
                                                     "Send 61221"}));

    // Without data, status and progress stay and the panes show nothing.
    project.SetProgress(42);
    seen.clear();
    frame.calls.clear();
    manager.GetCurrentData()->dataFile = nullptr;
    manager.DropCurrentData();
    project.UpdateCurrentData();
    // Nothing is sent, so the progress set to 42 also stays as it is.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(project.GetProgress(), 42);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"ShowDataPreview none", "ShowDataProperties none"}));
}

TEST_F(Project, CloseCurrentDataResetsSettingsClearsPanesAndDropsTheData) {
    ProjectSettings& settings = *project.GetSettings();
    // A lens other than the default, so that the reset to 0 can be seen.
    settings.measureCondition.lens = 3;
    frame.calls.clear();
    project.CloseCurrentData(); // nothing current: reset and clear only
    EXPECT_EQ(settings.measureCondition.lens, 0);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"ClearDataList", "ClearDataProperties"}));

    datatest::TempFolder folder;
    DataFile data;
    ASSERT_EQ(data.Save(folder.File("D.dzy")), 0);
    DataManager& manager = *project.GetDataManager();
    manager.AddDataFile(folder.File("D.dzy"));
    ASSERT_EQ(manager.OpenData(folder.File("D.dzy")), 1);
    frame.calls.clear();
    project.CloseCurrentData();
    EXPECT_EQ(manager.GetCurrentDataFile(), nullptr);
    // The catalog has to forget its current entry too, or it would still point at data that is no
    // longer open.
    EXPECT_EQ(project.GetDataCatalog()->GetCurrentIndex(), -1);
    // The same two clears as without data come first; the two "none" calls follow once the data is
    // dropped.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"ClearDataList", "ClearDataProperties",
                                                     "ShowDataPreview none", "ShowDataProperties none"}));
}

TEST_F(Project, HaveSameResolutionComparesTheCatalogsResolutions) {
    DataCatalog& catalog = *project.GetDataCatalog();
    // Entries are enough here: the files do not exist, so the answer must come from the catalog
    // and not from disk.
    catalog.AddEntry("/p/a.dzy", u"a", 980, "d", "t");
    catalog.AddEntry("/p/b.dzy", u"b", 980, "d", "t");
    catalog.AddEntry("/p/c.dzy", u"c", 490, "d", "t");
    struct Case {
        std::vector<std::string> paths;
        int same;
    };
    // An empty list counts as equal. A path the catalog does not know differs from a listed one
    // with 980, yet two unknown paths match each other, so the result 1 does not prove that the
    // files are listed.
    const Case cases[] = {
        {{}, 1},
        {{"/p/a.dzy", "/p/b.dzy"}, 1},
        {{"/p/a.dzy", "/p/c.dzy"}, 0},
        {{"/p/missing.dzy", "/p/a.dzy"}, 0},
        {{"/p/missing.dzy", "/p/other.dzy"}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(project.HaveSameResolution(c.paths), c.same) << c.paths.size();
}

TEST_F(Project, MediatorOperationsForwardToTheFrameAndTheSettings) {
    project.SetProjectFolder("/home/u/Proj");
    EXPECT_EQ(frame.calls.back(), "ShowProjectFolder /home/u/Proj");
    std::string name, folder;
    // The name comes from the projectName service, the folder from the SetProjectFolder call
    // above.
    project.GetTitles(name, folder);
    EXPECT_EQ(name, "Proj");
    EXPECT_EQ(folder, "/home/u/Proj");
    EXPECT_EQ(project.NotifyActiveView(4), 1);
    // The project adds two zero arguments to the code it was given.
    EXPECT_EQ(frame.calls.back(), "NotifyActiveView 4 0 0");
    project.GetSettings()->display.measurementPage.recordOption = 3;
    project.GetSettings()->userCalibration.type = 2;
    EXPECT_EQ(project.GetRecordOption(), 3);
    EXPECT_EQ(project.GetUserCalibrationType(), 2);
    instrument.serial = 77;
    instrument.model = 1;
    std::int32_t serial = 0, model = 0, version = 0;
    // The three values are returned through the references, taken from the fake's serial, model
    // and version.
    project.GetInstrumentState(serial, model, version);
    EXPECT_EQ(serial, 77);
    EXPECT_EQ(model, 1);
    EXPECT_EQ(version, 1110000);
}

TEST_F(Project, ChangeSyncFrequencyTakesTheLastMatchingEntryElseTheFirst) {
    // Two entries share the number 5, so the test can tell whether the first or the last match
    // wins.
    instrument.list = {{1, "one"}, {5, "five"}, {5, "five again"}};
    EXPECT_EQ(project.ChangeSyncFrequency(4, 5, 60.0), "five again");
    // No entry has the number 9, so the first one, "one", is returned; the frequency is still sent
    // to the instrument.
    EXPECT_EQ(project.ChangeSyncFrequency(5, 9, 50.0), "one");
    EXPECT_EQ(instrument.calls.back(), "SetSyncFrequency 5 50");
    instrument.list.clear();
    // With an empty list there is no first entry to fall back on, and the result is an empty text.
    EXPECT_EQ(project.ChangeSyncFrequency(4, 5, 60.0), "");
    EXPECT_EQ(project.ChangeSyncFrequency(9, 5, 60.0), "");
}

// A lost connection asks the library again: with the instrument gone the presence pane says so and
// the connection pane is empty; still attached (a disconnection), it stays present. Both panes are
// refreshed.
TEST_F(Project, ALostConnectionRefreshesThePresenceFromTheLibrary) {
    for (const int attached : {0, 1}) {
        // Set to true in both rounds, so the false expected with nothing attached must come from
        // asking the library again.
        project.SetInstrumentPresent(true);
        instrument.attached = attached;
        instrument.serial = 0;
        frame.calls.clear();
        project.InstrumentConnectionLost();
        EXPECT_EQ(project.IsInstrumentPresent(), attached > 0);
        EXPECT_EQ(project.GetInstrumentPresenceText(), attached > 0 ? "<977>" : "<978>");
        EXPECT_EQ(project.GetConnectionStatusText(), "");
        EXPECT_EQ(frame.calls, (std::vector<std::string>{"Send 61222", "Send 61223"}));
    }
}

TEST_F(Project, StartSequenceSendsTheDialogsInOrder) {
    struct Case {
        bool options;
        int attached;
        bool commandLine;
        std::vector<std::string> calls;
    };
    // The options dialog comes first if it is wanted, then the connection if an instrument is
    // attached. The start dialog ends the sequence, unless a command line is given: then the
    // project is opened in its place.
    const Case cases[] = {
        {false, 0, false, {"Send 32798"}},
        {true, 2, false, {"Send 32869", "Send 32800", "Send 32798"}},
        {false, 1, true, {"Send 32800", "OpenProjectAtStart /p/x.pzy"}},
    };
    for (const Case& c : cases) {
        showOptions = c.options;
        instrument.attached = c.attached;
        // Lens and focus get values other than 0 so that their reset by the sequence is visible.
        project.SetLensSelection(2, 3);
        project.SetInstrumentPresent(false);
        frame.calls.clear();
        EXPECT_EQ(project.RunStartSequence(c.commandLine, "/p/x.pzy"), 1);
        EXPECT_EQ(frame.calls, c.calls);
        std::int16_t lens = -1, focus = -1;
        project.GetLensSelection(lens, focus);
        EXPECT_EQ(lens, 0);
        EXPECT_EQ(focus, 0);
        // Presence follows the number of attached instruments, and 2 counts as present just like
        // 1.
        EXPECT_EQ(project.IsInstrumentPresent(), c.attached > 0);
        EXPECT_EQ(project.GetStatusText(), "<61220>");
        EXPECT_EQ(project.GetProgress(), 120);
    }
}

struct ProjectCommands : Project {
    ProjectCommands() {
        project.SetDialogs(&dialogs);
        project.SetMessages(&messages);
        // Row 6 differs from the row 1 that the project sends, so a resend can be told from the
        // condition held before.
        instrument.current.exposureRow = 6;
        // Drops calls made while the fixture was being set up; the tests compare whole lists.
        frame.calls.clear();
    }
    // A folder of one data file, opened as the current data; its path.
    std::string OpenOneData(const datatest::TempFolder& folder) {
        // The file must be written before the folder is scanned, and the catalog filled before the
        // data is opened.
        DataRecord record;
        datatest::FillPacked(record, 980);
        const std::string path = folder.File("A.dzy");
        datatest::WriteRecord(path, record);
        DataManager& manager = *project.GetDataManager();
        manager.FillCatalogFromFolder(folder.Path().string());
        // An EXPECT, because a fatal assertion of GoogleTest cannot be used in a function that
        // returns a value.
        EXPECT_EQ(1, manager.OpenData(path));
        return path;
    }
    ScriptedLaunchers dialogs;
    RecordingMessages messages;
};

// The condition goes out once after the dialog, whatever its answer; the dialog's answer and the
// instrument's then decide together what is posted and whether a box appears.
TEST_F(ProjectCommands, TheMeasurementCycleResendsTheConditionAtRowOneAndPostsTheNextStep) {
    struct Case {
        const char* what;
        int dialog;
        int sdk;
        std::vector<std::string> calls;
        std::size_t boxes;
    };
    // With OK and an accepted condition the measurement command 32803 is posted. A refusal posts
    // 32801 in both cases, but a box is shown just after OK.
    const Case cases[] = {
        {"OK, accepted: the measurement runs next", 1, 1, {"Post 32803"}, 0},
        {"cancelled, accepted: nothing follows", 0, 1, {}, 0},
        {"OK, refused: error box and disconnection", 1, -1001, {"Post 32801"}, 1},
        {"cancelled, refused: disconnection without a box", 0, -1001, {"Post 32801"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.calls.clear();
        messages.shown.clear();
        instrument.sent.clear();
        // Set again for each case, since an accepted condition has left row 1 behind.
        instrument.current.exposureRow = 6;
        dialogs.answer = c.dialog;
        instrument.conditionResults = {c.sdk};
        EXPECT_EQ(c.dialog, project.ShowMeasurementDialog(2));
        EXPECT_EQ("Measurement 2", dialogs.ran.back());
        ASSERT_EQ(1u, instrument.sent.size());
        EXPECT_EQ(1, instrument.sent[0].exposureRow);
        // The refusal -1001 leaves the instrument's condition alone, so its row is still 6.
        EXPECT_EQ(c.sdk == 1 ? 1 : 6, instrument.current.exposureRow);
        EXPECT_EQ(c.calls, frame.calls);
        ASSERT_EQ(c.boxes, messages.shown.size());
        if (c.boxes == 1) {
            EXPECT_EQ(5002, messages.shown[0].first);
        }
    }
}

TEST_F(ProjectCommands, AMeasurementThatDidNotEndWithOkSendsTheConditionAgain) {
    dialogs.answer = 1;
    // The progress dialog answers 1 and the project returns 0, so the dialog's answer is not
    // passed on.
    EXPECT_EQ(0, project.RunMeasurement());
    EXPECT_TRUE(instrument.sent.empty()); // left as the measurement left it
    dialogs.answer = 0;
    // For two runs that do not end with OK: the first resend is accepted and leaves the frame
    // alone, the second is refused with -5 and posts the disconnection, without a box.
    instrument.conditionResults = {1, -5};
    project.RunMeasurement();
    EXPECT_TRUE(frame.calls.empty());
    project.RunMeasurement();
    EXPECT_EQ(std::vector<std::string>{"Post 32801"}, frame.calls);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(2u, instrument.sent.size());
    EXPECT_EQ(1, instrument.sent[1].exposureRow);
}

TEST_F(ProjectCommands, ConnectTakesTheLensAndOpensTheMaintenanceWindowOnlyWhenConnected) {
    dialogs.onConnect = [](ProjectSettings& s) {
        s.measureCondition.lens = 2;
        s.measureCondition.focusIndex = 4;
    };
    // The dialog runs, but no instrument answers: the lens and focus chosen are kept all the same,
    // and the frame hears nothing.
    instrument.serial = 0;
    EXPECT_EQ(0, project.ShowConnectDialog());
    std::int16_t lens = 0, focus = 0;
    project.GetLensSelection(lens, focus);
    EXPECT_EQ(2, lens);
    EXPECT_EQ(4, focus);
    EXPECT_TRUE(frame.calls.empty());
    EXPECT_EQ(0, maintenanceAutoOpen);

    instrument.serial = 1234;
    EXPECT_EQ(1, project.ShowConnectDialog());
    // The panes and the command state are refreshed by direct calls first; 32802 is posted, so it
    // is handled after them.
    EXPECT_EQ((std::vector<std::string>{"Send 61222", "Send 61223", "UpdateCommandState", "Post 32802"}),
              frame.calls);
    EXPECT_EQ(1, maintenanceAutoOpen);
}

TEST_F(ProjectCommands, DataOutputRefreshesTheActiveViewOnlyAfterOk) {
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        frame.calls.clear();
        dialogs.answer = answer;
        project.ShowDataOutputDialog();
        // The answer 0 must leave the list empty: a cancelled dialog has changed nothing the view
        // would have to show.
        EXPECT_EQ(answer == 1 ? std::vector<std::string>{"NotifyActiveView 4 0 0"}
                              : std::vector<std::string>{},
                  frame.calls);
    }
}

TEST_F(ProjectCommands, DataSettingsApplyToTheSelectionAndNameTheFilesThatFailed) {
    datatest::TempFolder folder;
    const std::string current = OpenOneData(folder);
    // The edit is made in both rounds, also in the cancelled one, where the list of sizes must
    // stay empty.
    dialogs.onDataSettings = [](DataRecord& r) { r.dataSettings.dataSize = 490; };
    std::vector<int> sizes;

    dialogs.answer = 0;
    EXPECT_EQ(0, project.EditDataSettings({current}, sizes));
    EXPECT_TRUE(sizes.empty());

    // An answer other than 0 and 1 shows that the edit is applied then as well and that the number
    // is returned unchanged.
    dialogs.answer = 2;
    const std::string missing = folder.File("gone.dzy");
    EXPECT_EQ(2, project.EditDataSettings({current, missing}, sizes));
    // Just the file that was updated adds its new size; the missing one neither adds an entry nor
    // keeps the other from being written.
    EXPECT_EQ(std::vector<int>{490}, sizes);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(ids::IDS_FILES_NOT_UPDATED, messages.shown[0].first);
    // the file named with why it was refused
    EXPECT_EQ("<61390>\n" + missing + " - <" + std::to_string(kTextFileMissing) + ">",
              messages.shown[0].second);
}

// A condition the file format cannot hold is refused before anything is written: the system gave
// no reason, so the box names the file alone.
TEST_F(ProjectCommands, AConditionTheFileCannotHoldNamesTheFileWithoutASystemReason) {
    datatest::TempFolder folder;
    const std::string current = OpenOneData(folder);
    dialogs.onEvaluationCondition = [](ProjectSettings&, DataRecord& r) {
        r.evaluationCondition.rangeDef.rangeMode = 7;
    };
    dialogs.answer = 1;
    // The dialog's answer is returned even though the file was refused; the failure is told by the
    // box alone.
    EXPECT_EQ(1, project.EditEvaluationCondition({current}));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(ids::IDS_FILES_NOT_UPDATED, messages.shown[0].first);
    // No " - <id>" follows the path here, unlike for a file that is missing.
    EXPECT_EQ("<61390>\n" + current, messages.shown[0].second);
}

// The third file lies in the same folder but is not selected, so it shows whether the change
// spreads too far.
TEST_F(ProjectCommands, AnEditedConditionIsWrittenToTheCurrentAndTheSelectedFiles) {
    datatest::TempFolder folder;
    DataRecord record;
    datatest::FillPacked(record, 980);
    const std::string current = folder.File("A.dzy"), other = folder.File("B.dzy"),
                      left = folder.File("C.dzy");
    for (const std::string& path : {current, other, left})
        datatest::WriteRecord(path, record);
    DataManager& manager = *project.GetDataManager();
    manager.FillCatalogFromFolder(folder.Path().string());
    ASSERT_EQ(1, manager.OpenData(current));
    // the dialog's OK: one range with a 3 x 3 grid of circles
    dialogs.onEvaluationCondition = [](ProjectSettings&, DataRecord& r) {
        EvaluationCondition& ec = r.evaluationCondition;
        ec.rangeDef.ranges = {tagEvalRangeRect{100, 100, 399, 399}};
        // The count is stored beside the list and has to agree with it: one range here.
        ec.rangeDef.rangeCount = 1;
        ec.spotLayout.layoutKind = 1;
        ec.spotLayout.rows = 3;
        ec.spotLayout.columns = 3;
        ec.spotLayout.diameter = 40;
        // The sizes match the layout above: 1 range and 3 x 3 = 9 circles.
        ResetSpotAdvanceSettings(ec.advancedSettings, 1, 9);
    };
    // Reads the file anew and does not ask the project. A file that fails to load gives 99, which
    // stands out from the single range set by the edit.
    const auto rangesOnDisk = [](const std::string& path) {
        DataFile file;
        return file.Load(path) == 1 ? file.evaluationCondition.rangeDef.ranges.size() : std::size_t(99);
    };
    // Taken from one file, but valid for all three, since they were written from the same record.
    const std::size_t before = rangesOnDisk(current);

    dialogs.answer = 0;
    EXPECT_EQ(0, project.EditEvaluationCondition({current, other}));
    // The edit was made in memory and the dialog cancelled, so the selected file must still have
    // its old ranges.
    EXPECT_EQ(before, rangesOnDisk(other));

    dialogs.answer = 9;
    EXPECT_EQ(9, project.EditEvaluationCondition({current, other}));
    for (const std::string& path : {current, other}) {
        // Loaded from disk, so the check covers what was written and not what the project holds in
        // memory.
        DataFile file;
        ASSERT_EQ(1, file.Load(path)) << path;
        ASSERT_EQ(1u, file.evaluationCondition.rangeDef.ranges.size()) << path;
        EXPECT_EQ(3, file.evaluationCondition.spotLayout.rows) << path;
    }
    EXPECT_EQ(before, rangesOnDisk(left));
    EXPECT_TRUE(messages.shown.empty());
}

namespace {

// Answers the start and options dialogs as told; the others are not opened here.
struct ScriptedDialogs : DialogLaunchers {
    int startChoice = 0;
    int optionsResult = 0;
    // Points at the frame's list, so dialogs and commands appear in one common order. It has to be
    // set before the start or options dialog runs, as both write through it.
    std::vector<std::string>* calls = nullptr;
    int RunNewProjectDialog(NewProjectRecord&) override { return 0; }
    int RunOptionsDialog() override {
        calls->push_back("OptionsDialog");
        return optionsResult;
    }
    int RunMeasurementDialog(ProjectSettings&, const std::string&, int) override { return 0; }
    int RunMeasurementProgress(ProjectSettings&, const std::string&) override { return 0; }
    int RunConnectDialog(ProjectSettings&) override { return 0; }
    int RunStartDialog() override {
        calls->push_back("StartDialog");
        return startChoice;
    }
    int RunDataSettingDialog(DataRecord&, float*) override { return 0; }
    int RunEvaluationConditionDialog(ProjectSettings&, DataRecord*, float*) override { return 0; }
    int RunUserCalibration(ProjectSettings&) override { return 0; }
    int RunMaintenanceInfo(ProjectSettings&) override { return 0; }
    int RunDataOutputDialog() override { return 0; }
    int SelectLegacyFiles(std::vector<std::string>&, std::string&, int&) override { return -2; }
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    bool ChooseProjectToSaveAs(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void ShowError(int) override {}
    void ShowWriteFailure(const std::string&, const std::error_code&) override {}
};

// Unlike the command fixture it does not bind its dialogs, so a test can also see what happens
// without them.
struct ProjectDialogs : Project {
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(ProjectDialogs, StartChoiceSendsItsCommand) {
    EXPECT_EQ(project.RunStartChoice(), 0); // no dialogs bound: nothing opens
    dialogs.calls = &frame.calls;
    project.SetDialogs(&dialogs);
    // Pairs of the dialog's choice and the command expected for it. For choice 0 nothing is sent
    // and 0 is returned.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 57600}, {2, 57601}, {3, 57616}, {7, 57620}};
    for (const auto& [choice, command] : cases) {
        frame.calls.clear();
        dialogs.startChoice = choice;
        EXPECT_EQ(project.RunStartChoice(), command);
        std::vector<std::string> expected{"StartDialog"};
        if (command != 0) expected.push_back("Send " + std::to_string(command));
        EXPECT_EQ(frame.calls, expected) << choice;
    }
}

TEST_F(ProjectDialogs, OptionsDialogSendsTheCalibrationFolderEitherWayAndRefreshesAfterOk) {
    // A local name for the fixture's frame, which the service below can capture and which records
    // for the project made here.
    RecordingFrameMediator& frame = this->frame;
    int sent = 0;
    CZy2DProject::Services services;
    services.sendCalibrationFolderPath = [&] {
        frame.calls.push_back("SendCalibrationFolderPath");
        // The first call fails with -1640 and later ones give 1, so the test can see that the
        // service's result is returned.
        return ++sent == 1 ? -1640 : 1;
    };
    // A project of its own with this one service; it hides the fixture's project, whose services
    // lack it.
    CZy2DProject project(std::move(services));
    project.SetFrameMediator(&frame);
    dialogs.calls = &frame.calls;
    project.SetDialogs(&dialogs);

    dialogs.optionsResult = 0;
    // The dialog was cancelled, yet the folder is sent and its error comes back as the result.
    EXPECT_EQ(project.ShowOptionsDialog(), -1640);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"OptionsDialog", "SendCalibrationFolderPath"}));
    frame.calls.clear();
    dialogs.optionsResult = 1;
    EXPECT_EQ(project.ShowOptionsDialog(), 1);
    // After OK the view is notified before the folder is sent, so its refresh does not depend on
    // whether the sending succeeds.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"OptionsDialog", "NotifyActiveView 1 0 0",
                                                     "SendCalibrationFolderPath"}));
}
