/*
 * Passes changes of the current data between the project, the list, preview and property panes,
 * and the active view. Changes to the project's data mostly run through short-lived
 * FrameDataOperations objects, and their results decide what is shown again. While a hold is open,
 * most refresh requests are only noted in m_pending; the last Release carries them out once, in a
 * fixed order. The project, the panes and the view may each be absent, and the calls then do
 * nothing or return an empty result.
 */
#include "app/frame/FrameDataMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataManager.h"
#include "app/core/FrameDataOperations.h"
#include "app/core/ObservationOperations.h"
#include "app/core/ProjectSettings.h"
#include "app/frame/ActiveDataView.h"
#include "app/frame/DataListOperations.h"
#include "app/frame/DataPaneOperations.h"

#include <algorithm>
#include <utility>

namespace zy {

namespace {

// Opens a hold for the length of a scope, so an early return or an exception closes it too.
// Copying is barred because each copy would release a hold it never took.
class FrameDataHoldScope {
public:
    explicit FrameDataHoldScope(FrameDataMediator& mediator) : m_mediator(mediator) { m_mediator.Hold(); }
    ~FrameDataHoldScope() { m_mediator.Release(); }
    FrameDataHoldScope(const FrameDataHoldScope&) = delete;
    FrameDataHoldScope& operator=(const FrameDataHoldScope&) = delete;

private:
    FrameDataMediator& m_mediator;
};

} // namespace

FrameDataMediator::FrameDataMediator(std::function<ActiveDataView*()> activeView,
                                     std::function<void()> markModified)
    : m_activeView(std::move(activeView)), m_markModified(std::move(markModified)) {}

// Asked anew at each use rather than stored, since the active view can change between calls.
// Callers must expect null.
ActiveDataView* FrameDataMediator::ActiveView() const {
    return m_activeView ? m_activeView() : nullptr;
}

CurrentData* FrameDataMediator::ProjectCurrentData() const {
    return m_project != nullptr ? m_project->GetDataManager()->GetCurrentData() : nullptr;
}

std::vector<std::string> FrameDataMediator::SelectedDataPaths() const {
    return m_panes.list != nullptr ? m_panes.list->GetSelectedPaths() : std::vector<std::string>{};
}

void FrameDataMediator::Release() {
    // A Release without a Hold is ignored, and with nested holds only the outermost one goes on to
    // the refresh.
    if (m_holds == 0 || --m_holds > 0) return;
    // The notes are taken out before a pane is called. The hold count is already 0, so requests
    // the panes make in turn run at once and cannot mix with the ones being worked off.
    const Pending p = std::exchange(m_pending, Pending{});
    // The list is filled before the selection is set, so the selection applies to the new entries.
    if (p.list && m_panes.list != nullptr) m_panes.list->FillFromCatalog(p.catalog);
    if (p.select && m_panes.list != nullptr) m_panes.list->SelectEntry(p.selectPath);
    if (p.preview && m_panes.preview != nullptr) m_panes.preview->ShowCurrentData(p.previewData);
    if (p.properties && m_panes.property != nullptr) m_panes.property->ShowCurrentData(p.propertyData);
    if (p.opened)
        if (ActiveDataView* view = ActiveView(); view != nullptr) {
            view->SetPanelDataOpened(true);
            view->RefreshToolbar(true, 1);
        }
    // However many reloads were noted, the view gets one. Noted types 2 and 4 arrive as 1, which
    // changes nothing because NotifyActiveView treats the three alike.
    if (p.opened || p.reload) NotifyActiveView(1, p.rebuildColumns, p.keepSpotResults);
}

void FrameDataMediator::ShowDataList(DataCatalog* catalog) {
    if (Holding()) {
        // A later request replaces an earlier one. The catalog is kept as a bare pointer and must
        // still exist at the last Release.
        m_pending.list = true;
        m_pending.catalog = catalog;
        return;
    }
    if (m_panes.list != nullptr) m_panes.list->FillFromCatalog(catalog);
}

// Types 1, 2 and 4 reload the data, with a asking for rebuilt columns and b for kept spot results;
// type 8 repaints and is never held back. The result is that of the load, or 0 when the request
// was only noted or the view has no data.
int FrameDataMediator::NotifyActiveView(int type, int a, int b) {
    const bool reload = type == 1 || type == 2 || type == 4;
    if (reload && Holding()) {
        // Every reload asked for, in one: the columns rebuilt if any asked, spot results kept if all did.
        const bool first = !m_pending.reload && !m_pending.opened;
        m_pending.reload = true;
        m_pending.rebuildColumns = first ? a : (m_pending.rebuildColumns | a);
        m_pending.keepSpotResults = first ? b : (m_pending.keepSpotResults & b);
        return 0;
    }
    ActiveDataView* view = ActiveView();
    if (view == nullptr || !view->PanelHasData()) return 0;
    if (reload) return view->LoadCurrentData(a, b);
    if (type == 8) view->OnObservationCommand(OBS_REPAINT_PANEL, 0);
    return 0;
}

// Marks the view as holding data, refreshes its toolbar and then reloads it. Under a hold, Release
// does these steps in the same order.
void FrameDataMediator::DataOpenedInView() {
    if (Holding()) {
        const bool first = !m_pending.reload && !m_pending.opened;
        m_pending.opened = true;
        // Only a first note sets this, so a column rebuild asked for earlier in the hold is not
        // lost.
        if (first) m_pending.rebuildColumns = 0;
        m_pending.keepSpotResults = 0; // a view given new data keeps no spot results
        return;
    }
    if (ActiveDataView* view = ActiveView(); view != nullptr) {
        view->SetPanelDataOpened(true);
        view->RefreshToolbar(true, 1);
    }
    NotifyActiveView(1, 0, 0);
}

int FrameDataMediator::OpenData(const std::string& path) {
    if (m_project == nullptr) return 0;
    const int result = FrameDataOperations(*m_project).OpenData(path);
    // Only result 1 brings the view up to date; other results go to the caller with the view
    // untouched.
    if (result == 1) DataOpenedInView();
    return result;
}

void FrameDataMediator::SelectData(int index) {
    if (m_project == nullptr) return;
    // 0 from the operation ends the call before the view is touched. After that, a negative index
    // means that no data is selected any more.
    if (FrameDataOperations(*m_project).SelectData(index) == 0) return;
    if (index >= 0) {
        DataOpenedInView();
        return;
    }
    // The view has no data now: a reload noted before would show what is gone.
    m_pending.opened = m_pending.reload = false;
    if (ActiveDataView* view = ActiveView(); view != nullptr) {
        view->SetPanelDataOpened(false);
        view->RefreshToolbar(false, 1);
        view->OnObservationCommand(OBS_ENABLE_TOOLBAR, 0);
        view->OnObservationCommand(OBS_SHOW_PANEL_PARTS, kShowWindowShow);
    }
}

int FrameDataMediator::LoadDataFile(const std::string& path) {
    return m_project != nullptr ? FrameDataOperations(*m_project).LoadDataFile(path) : 0;
}

void FrameDataMediator::RefreshDataPanes(int row) {
    std::string path;
    if (m_project != nullptr) {
        const auto& entries = m_project->GetDataCatalog()->Entries();
        // The row is turned into a path at once, so a held selection does not depend on row
        // numbers that may shift before the release. A row outside the catalog gives an empty
        // path.
        if (row >= 0 && static_cast<std::size_t>(row) < entries.size())
            path = entries[static_cast<std::size_t>(row)].path;
    }
    if (Holding()) {
        m_pending.select = true;
        m_pending.selectPath = path;
    } else if (m_panes.list != nullptr) {
        m_panes.list->SelectEntry(path);
    }
    // These calls check the hold themselves, so the same lines serve both the immediate and the
    // noted case.
    ShowDataPreview(ProjectCurrentData());
    ShowDataProperties(ProjectCurrentData());
    DataOpenedInView();
}

FileRefusal FrameDataMediator::AddDataFile(const std::string& path) {
    return m_project != nullptr ? FrameDataOperations(*m_project).AddDataFile(path) : FileRefusal{};
}

void FrameDataMediator::RefreshDataList() {
    if (m_project != nullptr) FrameDataOperations(*m_project).RefreshDataList();
}

void FrameDataMediator::RemoveDataEntry(const std::string& path) {
    if (m_project != nullptr) FrameDataOperations(*m_project).RemoveDataEntry(path);
}

void FrameDataMediator::RenameDataEntry(const std::string& oldPath, const std::string& newPath) {
    if (m_project != nullptr) FrameDataOperations(*m_project).RenameDataEntry(oldPath, newPath);
    // Type 8 repaints the panel without loading the data again, as only the path has changed.
    NotifyActiveView(8, 0, 0);
}

bool FrameDataMediator::SetDataName(const std::string& path, const std::string& name) {
    return m_project != nullptr && FrameDataOperations(*m_project).SetDataName(path, name);
}

void FrameDataMediator::RescanDataFolder() {
    if (m_panes.list != nullptr) m_panes.list->RescanFolder();
}

void FrameDataMediator::ClearDataCatalog() {
    if (m_project != nullptr) FrameDataOperations(*m_project).ClearDataCatalog();
}

void FrameDataMediator::ShowDataPreview(CurrentData* data) {
    if (Holding()) {
        m_pending.preview = true;
        // The last data asked for wins, and null is noted like any other value. The pointer must
        // stay valid until the release.
        m_pending.previewData = data;
        return;
    }
    if (m_panes.preview != nullptr) m_panes.preview->ShowCurrentData(data);
}

void FrameDataMediator::EditEvaluationCondition() {
    if (m_project == nullptr) return;
    // The re-evaluation shows the current data again too: the panes refresh once.
    FrameDataHoldScope hold(*this);
    // The result is a set of bits: 4 for changed display lists, 2 for spot results that are still
    // current, and 0 when there is nothing to refresh.
    const int result = m_project->EditEvaluationCondition(SelectedDataPaths());
    if (result == 0) return;
    // A condition its data file could not take (told already) changed nothing of the project,
    // unless the display items chosen in the dialog did.
    const std::vector<std::string>& failed = m_project->GetDataManager()->ReevaluationFailures();
    const std::string current = m_project->GetDataCatalog() != nullptr
                                    ? m_project->GetDataCatalog()->GetCurrentPath()
                                    : std::string();
    const bool currentKept = std::find(failed.begin(), failed.end(), current) != failed.end();
    // Result 1 with the current file among the failures does not mark the project as modified;
    // result 5 with the same failure does, because bit 4 is set.
    if (m_markModified && ((result & 4) != 0 || !currentKept)) m_markModified();
    // This acts at once even under the hold, while the reload below waits for the end of the
    // scope.
    InvalidatePreview();
    // rebuild the columns when the chosen lists changed; keep the spot results when they are current
    NotifyActiveView(1, (result & 4) != 0 ? 1 : 0, (result & 2) != 0 ? 1 : 0);
}

void FrameDataMediator::EditDataSettings() {
    if (m_project == nullptr) return;
    FrameDataHoldScope hold(*this);
    std::vector<int> sizes;
    // The project names the files it could not re-evaluate.
    const int result = m_project->EditDataSettings(SelectedDataPaths(), sizes);
    if (result == 0) return;
    InvalidatePreview();
    // Both types lead to the same full reload, with columns and spot results not carried over.
    NotifyActiveView(result == 2 ? 2 : 1, 0, 0);
    ShowDataProperties(ProjectCurrentData());
}

// Returns 0 as well when there is no list, project or selection, and then leaves the view alone.
// Only an answer of 0 or less from the project itself updates the toolbar.
int FrameDataMediator::HaveSameResolution() {
    if (m_panes.list == nullptr || m_project == nullptr) return 0;
    const std::vector<std::string> paths = m_panes.list->GetSelectedPaths();
    if (paths.empty()) return 0;
    const int same = m_project->HaveSameResolution(paths);
    if (same <= 0)
        if (ActiveDataView* view = ActiveView(); view != nullptr) {
            view->SetPanelDataOpened(true);
            view->RefreshToolbar(true, 0);
        }
    return same;
}

void FrameDataMediator::ShowProjectFolder(const std::string& folder) {
    ProjectSettings* settings = m_project != nullptr ? m_project->GetSettings() : nullptr;
    if (m_panes.list != nullptr) {
        // The panes receive pointers into the project's settings, not copies. Without a project
        // they get null, so this must run again whenever the project changes, before the old
        // settings are gone. The list has its settings before it shows the folder.
        m_panes.list->SetListSettings(settings != nullptr ? &settings->display : nullptr);
        m_panes.list->ShowFolder(folder);
    }
    ActiveDataView* view = ActiveView();
    if (view != nullptr && view->PanelHasData()) view->ApplyStoredViewMode();
    if (m_panes.preview != nullptr)
        m_panes.preview->SetOverlaySwitches(settings != nullptr ? &settings->display.leadingWord5 : nullptr,
                                            settings != nullptr ? &settings->display.leadingWord6 : nullptr);
}

void FrameDataMediator::ClearDataList() {
    // A noted fill or selection is dropped too; otherwise the next Release would bring back the
    // entries cleared here.
    m_pending.list = m_pending.select = false;
    if (m_panes.list != nullptr) m_panes.list->ClearList();
}

void FrameDataMediator::InvalidatePreview() {
    if (m_panes.preview != nullptr) m_panes.preview->InvalidateDisplay();
}

void FrameDataMediator::RefreshObservationPanel() {
    if (ActiveDataView* view = ActiveView(); view != nullptr) view->ScrollToSharedRect();
}

void FrameDataMediator::ShowDataProperties(CurrentData* data) {
    if (Holding()) {
        m_pending.properties = true;
        m_pending.propertyData = data;
        return;
    }
    if (m_panes.property != nullptr) m_panes.property->ShowCurrentData(data);
}

void FrameDataMediator::ClearDataProperties() {
    // Drops the noted request, which would otherwise fill the pane again on release.
    m_pending.properties = false;
    if (m_panes.property != nullptr) m_panes.property->ClearCurrentData();
}

std::string FrameDataMediator::ChangeSyncFrequency(int listKind, int exposureRow, double frequency) {
    if (m_project == nullptr) return {};
    // The row is narrowed to 16 bits, so it must lie between -32768 and 32767.
    return m_project->ChangeSyncFrequency(listKind, static_cast<std::int16_t>(exposureRow), frequency);
}

} // namespace zy
