/*
 * Checks that FrameDataMediator passes a change of data on to the list, the preview, the
 * properties and the active view once, however many requests the change causes. Control runs in a
 * circle: the project and the measurement finish call the frame, the frame forwards to the
 * mediator, the mediator calls the panes, and the list calls the frame again while it rebuilds.
 * The fixture wires this circle over a temporary folder with two data files. The panes and the
 * view count their calls, and a test clears the counts after the opening to see one operation by
 * itself. Hold and Release nest, and refreshes noted in between are made at the outermost Release.
 */
#include "app/core/DataTestSupport.h"
#include "app/core/RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/CurrentData.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataManager.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/ProjectSettings.h"
#include "app/frame/ActiveDataView.h"
#include "app/frame/DataListOperations.h"
#include "app/frame/DataPaneOperations.h"
#include "app/frame/FrameDataMediator.h"
#include "app/measure/MeasurementFinish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// The file is really written, because the list finds its rows by walking the folder and the
// project opens the data from that path.
void WriteSmallDataFile(const std::string& path) {
    DataRecord record;
    datatest::FillPacked(record, 196);
    record.dataName = u"panel";
    datatest::WriteRecord(path, record);
}

// The main window as far as the data is concerned: the frame forwards the data half of its
// mediator, as CMainFrame does; the rest is recorded.
class ForwardingFrame : public RecordingFrameMediator {
public:
    explicit ForwardingFrame(FrameDataMediator& data) : m_data(data) {}

    void ShowDataList(DataCatalog* catalog) override { m_data.ShowDataList(catalog); }
    int NotifyActiveView(int type, int a, int b) override { return m_data.NotifyActiveView(type, a, b); }
    int OpenData(std::string path) override { return m_data.OpenData(path); }
    void SelectData(int index) override { m_data.SelectData(index); }
    int LoadDataFile(std::string path) override { return m_data.LoadDataFile(path); }
    void RefreshDataPanes(int row) override { m_data.RefreshDataPanes(row); }
    FileRefusal AddDataFile(std::string path) override { return m_data.AddDataFile(path); }
    void RefreshDataList() override { m_data.RefreshDataList(); }
    void RemoveDataEntry(std::string path) override { m_data.RemoveDataEntry(path); }
    void RescanDataFolder() override { m_data.RescanDataFolder(); }
    void ClearDataCatalog() override { m_data.ClearDataCatalog(); }
    void ShowDataPreview(CurrentData* data) override { m_data.ShowDataPreview(data); }
    void EditDataSettings() override { m_data.EditDataSettings(); }
    void ShowProjectFolder(std::string folder) override { m_data.ShowProjectFolder(folder); }
    void ClearDataList() override { m_data.ClearDataList(); }
    void InvalidatePreview() override { m_data.InvalidatePreview(); }
    void ShowDataProperties(CurrentData* data) override { m_data.ShowDataProperties(data); }
    void ClearDataProperties() override { m_data.ClearDataProperties(); }
    // Code that knows just the frame can hold and release refreshes through these two; they have
    // to reach the mediator's own Hold and Release to have an effect.
    void HoldDataRefresh() override { m_data.Hold(); }
    void ReleaseDataRefresh() override { m_data.Release(); }

private:
    // A reference, so the mediator has to outlive this frame.
    FrameDataMediator& m_data;
};

// The data list pane as the frame sees it: it lists its folder and has the catalog rebuilt through
// the frame, as the real pane does, and counts what it is asked to show.
class CountingList : public DataListOperations {
public:
    // Set by the fixture after construction, since the list is built before the frame. ShowFolder
    // and a rescan of a shown folder use it without a check.
    FrameMediator* frame = nullptr;
    std::string folder;
    std::vector<std::string> rows;
    std::vector<std::string> selected;
    int fills = 0;
    int clears = 0;
    std::vector<std::string> entriesSelected;

    void SetListSettings(DisplayMarks*) override {}
    void ShowFolder(const std::string& path) override {
        folder = path;
        Rebuild();
        // The rows were filled while Rebuild ran, by RefreshDataList coming back as
        // FillFromCatalog. If that call were put off, this test would see the old rows.
        if (rows.empty()) {
            frame->SelectData(-1);
            return;
        }
        // The selection is set before the data is opened, so whoever asks for the selected paths
        // during the opening already gets the new row.
        selected = {rows.front()};
        frame->OpenData(rows.front());
    }
    void ClearList() override {
        ++clears;
        rows.clear();
        selected.clear();
        // Forgetting the folder makes a later RescanFolder do nothing, so a closed project's files
        // do not come back into the list.
        folder.clear();
    }
    void FillFromCatalog(DataCatalog* catalog) override {
        // Counted before the catalog is looked at, so a fill with no catalog counts too.
        ++fills;
        rows.clear();
        if (catalog != nullptr)
            for (const DataCatalogEntry& entry : catalog->Entries())
                rows.push_back(entry.path);
        // A directory walk has no defined order; sorting makes the first row, and with it the file
        // opened first, predictable.
        std::sort(rows.begin(), rows.end());
    }
    // This marks the row and notes the request, but does not open the data, so no second round of
    // refreshes starts here.
    void SelectEntry(const std::string& path) override {
        entriesSelected.push_back(path);
        selected = {path};
    }
    std::vector<std::string> GetSelectedPaths() const override { return selected; }
    void RescanFolder() override {
        if (!folder.empty()) Rebuild();
    }

private:
    void Rebuild() {
        // The catalog is emptied first, so files gone from the folder drop out and the others are
        // added afresh.
        frame->ClearDataCatalog();
        // The paths are collected before the first is added, so the walk over the folder is over
        // when AddDataFile runs.
        std::vector<std::string> paths;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".dzy") paths.push_back(entry.path().string());
        for (const std::string& path : paths)
            frame->AddDataFile(path);
        frame->RefreshDataList(); // comes back as FillFromCatalog
    }
};

class CountingPane : public DataPaneOperations {
public:
    int shown = 0;
    // A part of shown: the calls that came with a loaded data file. If shown is higher, the pane
    // was also refreshed without data.
    int shownWithData = 0;
    int cleared = 0;
    int invalidated = 0;

    void ShowCurrentData(CurrentData* data) override {
        ++shown;
        shownWithData += data != nullptr && data->dataFile != nullptr ? 1 : 0;
    }
    void ClearCurrentData() override { ++cleared; }
    void InvalidateDisplay() override { ++invalidated; }
    void SetOverlaySwitches(std::int16_t*, std::int16_t*) override {}
};

class CountingView : public ActiveDataView {
public:
    // Starts as true, so a test can see that SetPanelDataOpened(false) was really called.
    bool hasData = true;
    // The arguments of each load in call order, rebuildColumns first and keepSpotResults second,
    // so both the number of loads and their kind can be compared.
    std::vector<std::pair<int, int>> loads;
    std::vector<int> operations;

    int LoadCurrentData(int rebuildColumns, int keepSpotResults) override {
        loads.emplace_back(rebuildColumns, keepSpotResults);
        return 0;
    }
    void OnObservationCommand(int operation, long) override { operations.push_back(operation); }
    bool PanelHasData() const override { return hasData; }
    void SetPanelDataOpened(bool opened) override { hasData = opened; }
    void RefreshToolbar(bool, int) override {}
    int ApplyStoredViewMode() override { return 0; }
    void ScrollToSharedRect() override {}
};

// Only the data settings dialog answers; the others are never asked here.
struct DataSettingsAnswer : DialogLaunchers {
    // What the data settings dialog returns: 0 for cancelled, 1 for applied.
    int answer = 0;
    int RunNewProjectDialog(NewProjectRecord&) override { return 0; }
    int RunOptionsDialog() override { return 0; }
    int RunMeasurementDialog(ProjectSettings&, const std::string&, int) override { return 0; }
    int RunMeasurementProgress(ProjectSettings&, const std::string&) override { return 0; }
    int RunConnectDialog(ProjectSettings&) override { return 0; }
    int RunStartDialog() override { return 0; }
    int RunDataSettingDialog(DataRecord&, float*) override { return answer; }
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

class FrameDataMediatorTest : public testing::Test {
protected:
    // The mediator gets the view through a callback, which answers null while viewShown is false,
    // and reports changes through a second one that counts them. The panes and the frame are
    // connected in the body, before a test opens the folder.
    FrameDataMediatorTest()
        : project(CZy2DProject::Services{}),
          data([this] { return viewShown ? &view : nullptr; }, [this] { ++modified; }), frame(data) {
        data.SetProject(&project);
        data.SetPanes({&list, &preview, &property});
        list.frame = &frame;
        project.SetFrameMediator(&frame);
        project.SetDialogs(&dialogs);
        WriteSmallDataFile(folder.File("A.dzy"));
        WriteSmallDataFile(folder.File("B.dzy"));
    }
    // The frame is declared after the project and therefore destroyed before it. Without this
    // reset the project would hold a pointer to a destroyed frame during its own destruction.
    ~FrameDataMediatorTest() override { project.SetFrameMediator(nullptr); }

    // Lists A.dzy and B.dzy and opens the first, so a test that starts with this has A.dzy as its
    // current data.
    void OpenProjectFolder() { data.ShowProjectFolder(folder.Path().string()); }
    // Clears what was counted but keeps the rows, the selection, the folder and the view's
    // hasData, so the project stays open as it was.
    void ResetCounts() {
        list.fills = list.clears = 0;
        list.entriesSelected.clear();
        preview = {};
        property = {};
        view.loads.clear();
        view.operations.clear();
    }

    // The order of these members matters. The mediator's callbacks use view, viewShown and
    // modified, and the frame refers to the mediator, so data comes after the former and frame
    // comes last.
    datatest::TempFolder folder;
    CZy2DProject project;
    DataSettingsAnswer dialogs;
    CountingList list;
    CountingPane preview;
    CountingPane property;
    CountingView view;
    bool viewShown = true;
    int modified = 0;
    FrameDataMediator data;
    ForwardingFrame frame;
};

// The finish of a measurement rescans the folder, lists the new file and refreshes the panes; the
// list, the preview, the properties and the view take it once each.
TEST_F(FrameDataMediatorTest, ANewMeasurementFillsTheListAndEachPaneOnce) {
    OpenProjectFolder();
    ResetCounts();
    ProjectSettings settings;
    MeasurementFinish::Calls calls;
    // Supplies the measured values in place of an instrument: the whole buffer of kXyzValues
    // floats is filled, and 1 is returned.
    calls.getAreaBaseData = [](float* xyz) {
        std::fill(xyz, xyz + MeasurementFinish::kXyzValues, 5.0f);
        return 1;
    };
    MeasurementFinish finish(calls, settings, *project.GetDataManager(), frame);
    const std::string measured = folder.File("C.dzy");
    const MeasurementFinish::Result result = finish.Run(measured, u"new", false, nullptr);
    ASSERT_EQ(MeasurementFinish::Failure::None, result.failure);

    EXPECT_EQ(1, list.fills);
    EXPECT_EQ((std::vector<std::string>{folder.File("A.dzy"), folder.File("B.dzy"), measured}), list.rows);
    // The new file is selected by its path. It sorts last, so falling back on the first row would
    // show up here as A.dzy.
    EXPECT_EQ(std::vector<std::string>{measured}, list.entriesSelected);
    EXPECT_EQ(1, preview.shown);
    // Together with the line above this means a single call, and one with data; an extra refresh
    // of an empty pane would raise shown to 2.
    EXPECT_EQ(1, preview.shownWithData);
    EXPECT_EQ(1, property.shown);
    EXPECT_EQ(1, property.shownWithData);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}}), view.loads);
    EXPECT_EQ(measured, project.GetDataManager()->GetCurrentDataPath());
    // Holds and releases have to balance over the whole finish, otherwise later refreshes would be
    // noted but not made.
    EXPECT_FALSE(data.Holding());
}

// Opening a project shows its folder: the list is filled once and the first file's data reaches
// the preview, the properties and the view once; closing it empties the list and the properties.
TEST_F(FrameDataMediatorTest, AProjectOpenAndCloseRefreshEachPaneOnce) {
    OpenProjectFolder();
    EXPECT_EQ(1, list.fills);
    EXPECT_EQ(2u, list.rows.size());
    EXPECT_EQ(std::vector<std::string>{folder.File("A.dzy")}, data.SelectedDataPaths());
    EXPECT_EQ(1, preview.shownWithData);
    EXPECT_EQ(1, property.shownWithData);
    EXPECT_EQ(1u, view.loads.size());

    ResetCounts();
    project.CloseCurrentData();
    EXPECT_EQ(1, list.clears);
    EXPECT_EQ(0, list.fills);
    EXPECT_EQ(1, property.cleared);
    // What counts is that no data is shown after the close; a call that shows the preview without
    // data is allowed.
    EXPECT_EQ(0, preview.shownWithData);
    EXPECT_EQ(0, property.shownWithData);
    EXPECT_TRUE(data.SelectedDataPaths().empty());
    EXPECT_TRUE(view.loads.empty());
}

// A click on another row opens its data: the panes and the view take it once, the list is not
// filled again. No row: the view's tools are switched off and nothing is loaded.
TEST_F(FrameDataMediatorTest, ASelectionChangeShowsTheDataOnceWithoutRefillingTheList) {
    OpenProjectFolder();
    ResetCounts();
    // The selection is changed by hand, as a click would do in the pane, because SelectedDataPaths
    // is expected to report the list's own selection.
    list.selected = {folder.File("B.dzy")};
    // 1 means the data was opened; the mediator without a project answers 0 in the last test.
    EXPECT_EQ(1, data.OpenData(folder.File("B.dzy")));
    EXPECT_EQ(0, list.fills);
    EXPECT_EQ(1, preview.shownWithData);
    EXPECT_EQ(1, property.shownWithData);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}}), view.loads);
    EXPECT_EQ(std::vector<std::string>{folder.File("B.dzy")}, data.SelectedDataPaths());

    ResetCounts();
    list.selected.clear();
    data.SelectData(-1);
    EXPECT_TRUE(view.loads.empty());
    EXPECT_FALSE(view.hasData);
    // Comparing the whole vector checks the order as well: operation 19 is sent before 18, and
    // nothing else.
    EXPECT_EQ((std::vector<int>{19, 18}), view.operations);
    EXPECT_TRUE(data.SelectedDataPaths().empty());
}

// Applied data settings redraw the preview and reload the view once and show the properties once;
// cancelled ones change nothing.
TEST_F(FrameDataMediatorTest, ADataSettingsChangeRefreshesOnceAndACancelNothing) {
    OpenProjectFolder();
    ResetCounts();
    dialogs.answer = 0;
    data.EditDataSettings();
    // The counts cannot fall below 0, so a sum of 0 means that none of the three calls was made.
    EXPECT_EQ(0, preview.invalidated + preview.shown + property.shown);
    EXPECT_TRUE(view.loads.empty());

    dialogs.answer = 1;
    data.EditDataSettings();
    EXPECT_EQ(0, list.fills);
    // The data is the same after new settings, so the preview is told to redraw and is not handed
    // the data again by ShowCurrentData.
    EXPECT_EQ(1, preview.invalidated);
    EXPECT_EQ(1, property.shown);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}}), view.loads);
    EXPECT_FALSE(data.Holding());
}

// While held, each refresh is noted with its latest value and made once at the last release; a
// list emptied or data closed meanwhile cancels what would show them again.
TEST_F(FrameDataMediatorTest, HeldRefreshesAreMadeOnceAtTheLastRelease) {
    OpenProjectFolder();
    ResetCounts();
    DataCatalog* catalog = project.GetDataCatalog();
    data.Hold();
    // Held twice, so the first Release below must make nothing and the second makes the refreshes.
    data.Hold();
    data.ShowDataList(catalog);
    data.ShowDataList(catalog);
    data.NotifyActiveView(1, 1, 1);
    // The single load expected below is {1, 1}, the values of the type 1 request; the 0 sent here
    // with type 4 does not replace its rebuildColumns.
    data.NotifyActiveView(4, 0, 1);
    data.Release();
    EXPECT_EQ(0, list.fills);
    EXPECT_TRUE(view.loads.empty());
    data.Release();
    data.Release(); // one too many changes nothing
    EXPECT_EQ(1, list.fills);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), view.loads);

    ResetCounts();
    data.Hold();
    // The requests come first and the clears after them, so at the release nothing is left to
    // fill, select, show or load.
    data.ShowDataList(catalog);
    data.RefreshDataPanes(0);
    data.ClearDataList();
    data.ClearDataProperties();
    data.SelectData(-1);
    data.Release();
    EXPECT_EQ(0, list.fills);
    EXPECT_TRUE(list.entriesSelected.empty());
    EXPECT_EQ(0, preview.shownWithData);
    EXPECT_EQ(0, property.shownWithData);
    EXPECT_TRUE(view.loads.empty());
}

// Without a project, panes or view every operation is skipped, and the selection query is empty.
TEST(FrameDataMediatorAlone, DoesNothingWithoutProjectPanesOrView) {
    // The two callbacks are themselves null here, which is more than a callback that answers null:
    // the mediator has to test them before it calls them.
    FrameDataMediator data(nullptr, nullptr);
    EXPECT_TRUE(data.SelectedDataPaths().empty());
    EXPECT_EQ(0, data.OpenData("/nowhere/A.dzy"));
    EXPECT_EQ(0, data.HaveSameResolution());
    EXPECT_EQ(0, data.NotifyActiveView(1, 0, 0));
    data.RefreshDataPanes(0);
    data.EditDataSettings();
    data.ShowProjectFolder("/nowhere");
    // With no project to change, the answer is an empty text.
    EXPECT_EQ("", data.ChangeSyncFrequency(4, 1, 60.0));
}

} // namespace
