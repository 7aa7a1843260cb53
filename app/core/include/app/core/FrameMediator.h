#pragma once

#include "app/core/CommandSink.h"
#include "app/core/FileRefusal.h"

#include <string>

namespace zy {

class DataCatalog;
struct CurrentData;

// How the project, the data panes and the observation panel reach the main window without knowing
// it. The main frame implements it; operations that need a pane or the active view do nothing
// when it is missing. Main thread only.
class FrameMediator : public CommandSink {
public:
    virtual ~FrameMediator() = default;

    // Refills the data list pane from the catalog, one row per entry.
    virtual void ShowDataList(DataCatalog* catalog) = 0;
    // Types 1, 2 and 4 reload the active view's data (a: rebuild the columns, b: keep the spot
    // results); 8 repaints its panel; other types do nothing.
    virtual int NotifyActiveView(int type, int a, int b) = 0;
    // DataManager::OpenData, then on 1 enables the observation tools and reloads the view.
    virtual int OpenData(std::string path) = 0;
    // DataManager::SelectData; -1 disables the observation tools.
    virtual void SelectData(int index) = 0;
    // DataFile::Load into the project's current data file; its result.
    virtual int LoadDataFile(std::string path) = 0;
    // Selects the row of catalog entry `row` in the data list, resets the preview, shows the
    // properties, reloads the view.
    virtual void RefreshDataPanes(int row) = 0;
    // DataManager::AddDataFile; why a file was refused (no reason when it was listed or left out on
    // purpose).
    virtual FileRefusal AddDataFile(std::string path) = 0;
    // Has the project show its catalog again (ProjectMediator::ShowDataList).
    virtual void RefreshDataList() = 0;
    virtual void RemoveDataEntry(std::string path) = 0;
    // CZy2DProject::RenameDataEntry, then repaints the active view's panel.
    virtual void RenameDataEntry(std::string oldPath, std::string newPath) = 0;
    // false: the name was refused (told) and the old one stays.
    virtual bool SetDataName(std::string path, std::string name) = 0;
    virtual void RescanDataFolder() = 0;
    // Erases every catalog entry; the current index stays as it is.
    virtual void ClearDataCatalog() = 0;
    virtual void ShowDataPreview(CurrentData* data) = 0;
    virtual void EditEvaluationCondition() = 0;
    virtual void EditDataSettings() = 0;
    // 0 without a selection or when the selected data differ in resolution.
    virtual int HaveSameResolution() = 0;
    virtual void ShowProjectFolder(std::string folder) = 0;
    virtual void ClearDataList() = 0;
    virtual void InvalidatePreview() = 0;
    virtual void RefreshObservationPanel() = 0;
    virtual void ShowDataProperties(CurrentData* data) = 0;
    virtual void ClearDataProperties() = 0;
    // Status pane text and progress: 0 hides the bar, 1..100 show it, 120 returns it to 0.
    virtual void SetStatus(std::string text, int progress) = 0;
    // Marks the active child's document modified.
    virtual void SetModified() = 0;
    // Copies the project's instrument-connected flag into the command pane.
    virtual void UpdateCommandState() = 0;
    // The shutter text of the exposure row in list kind 4 (free-running) or 5 (synchronised).
    virtual std::string ChangeSyncFrequency(int listKind, int exposureRow, double frequency) = 0;
    // Between the two the list, preview, property and view refreshes asked for are made once, at
    // the end (pairs may nest). A window without such refreshes leaves them as they are.
    virtual void HoldDataRefresh() {}
    virtual void ReleaseDataRefresh() {}

    // Commands to the main window: CommandSink::SendCommand and PostCommand.
};

// Holds the frame's data refreshes for the life of the object; a null frame holds nothing.
class DataRefreshHold {
public:
    explicit DataRefreshHold(FrameMediator* frame) : m_frame(frame) {
        if (m_frame != nullptr) m_frame->HoldDataRefresh();
    }
    ~DataRefreshHold() {
        if (m_frame != nullptr) m_frame->ReleaseDataRefresh();
    }
    DataRefreshHold(const DataRefreshHold&) = delete;
    DataRefreshHold& operator=(const DataRefreshHold&) = delete;

private:
    FrameMediator* m_frame;
};

} // namespace zy
