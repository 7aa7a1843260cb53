#pragma once

#include "app/core/FileRefusal.h"

#include <functional>
#include <string>
#include <vector>

namespace zy {

class ActiveDataView;
class CZy2DProject;
class DataCatalog;
class DataListOperations;
class DataPaneOperations;
struct CurrentData;

// The data half of the main window's mediator: the data model's operations of the project and what
// they refresh in the data list, the preview, the property pane and the active data view. The
// frame forwards its mediator operations here and keeps the status bar and the commands. Every step
// that needs the project, a pane or the view is skipped while it is missing.
//
// Between Hold and Release the list, preview, property and view refreshes are only noted and then
// made once, with the latest values: a new measurement asks for each of them two or three times.
class FrameDataMediator {
public:
    struct Panes {
        DataListOperations* list = nullptr;
        DataPaneOperations* preview = nullptr;
        DataPaneOperations* property = nullptr;
    };
    // activeView: the view of the active document window, or null; markModified: marks that
    // window's document modified.
    FrameDataMediator(std::function<ActiveDataView*()> activeView, std::function<void()> markModified);

    void SetProject(CZy2DProject* project) { m_project = project; }
    void SetPanes(const Panes& panes) { m_panes = panes; }

    // The data files selected in the data list (none without the list).
    std::vector<std::string> SelectedDataPaths() const;

    void ShowDataList(DataCatalog* catalog);
    int NotifyActiveView(int type, int a, int b);
    int OpenData(const std::string& path);
    void SelectData(int index);
    int LoadDataFile(const std::string& path);
    // row: the catalog index of the data to show.
    void RefreshDataPanes(int row);
    FileRefusal AddDataFile(const std::string& path);
    void RefreshDataList();
    void RemoveDataEntry(const std::string& path);
    void RenameDataEntry(const std::string& oldPath, const std::string& newPath);
    bool SetDataName(const std::string& path, const std::string& name);
    void RescanDataFolder();
    void ClearDataCatalog();
    void ShowDataPreview(CurrentData* data);
    void EditEvaluationCondition();
    void EditDataSettings();
    int HaveSameResolution();
    void ShowProjectFolder(const std::string& folder);
    void ClearDataList();
    void InvalidatePreview();
    void RefreshObservationPanel();
    void ShowDataProperties(CurrentData* data);
    void ClearDataProperties();
    std::string ChangeSyncFrequency(int listKind, int exposureRow, double frequency);

    // Holds may nest; the last Release makes the refreshes asked for meanwhile.
    void Hold() { ++m_holds; }
    void Release();
    bool Holding() const { return m_holds > 0; }

private:
    // What was asked for while held.
    struct Pending {
        bool list = false;
        DataCatalog* catalog = nullptr;
        bool select = false;
        std::string selectPath;
        bool preview = false;
        CurrentData* previewData = nullptr;
        bool properties = false;
        CurrentData* propertyData = nullptr;
        bool opened = false; // the view was given data: flags, toolbar and a reload
        bool reload = false; // a reload alone
        int reloadType = 1;
        int rebuildColumns = 0;
        int keepSpotResults = 0;
    };

    ActiveDataView* ActiveView() const;
    CurrentData* ProjectCurrentData() const;
    // The panel has data again: its flags, the toolbar and a reload of the view.
    void DataOpenedInView();

    std::function<ActiveDataView*()> m_activeView;
    std::function<void()> m_markModified;
    CZy2DProject* m_project = nullptr;
    Panes m_panes;
    int m_holds = 0;
    Pending m_pending;
};

} // namespace zy
