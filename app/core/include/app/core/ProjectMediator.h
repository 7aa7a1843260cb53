#pragma once

#include <cstdint>
#include <string>

namespace zy {

class DataCatalog;
class DataManager;
struct CurrentData;

// The project as the data manager, the document, the imports and the main frame see it.
// Main thread only.
class ProjectMediator {
public:
    virtual ~ProjectMediator() = default;

    // Makes the data manager's current data file the shown data: status, progress, panes, views.
    virtual void UpdateCurrentData() = 0;
    virtual void ShowDataList(DataCatalog* catalog) = 0;
    // Points the linked document at the data and updates its views.
    virtual void UpdateAllViews(CurrentData* data) = 0;
    virtual int NotifyActiveView(int type) = 0;
    // Resets the project settings, empties the data panes and drops the current data.
    virtual void CloseCurrentData() = 0;
    virtual void SetProgress(int progress) = 0;
    virtual void SetStatusText(std::string text) = 0;
    // Serial number of the connected instrument (0 when none), its model code and version.
    virtual void GetInstrumentState(std::int32_t& serial, std::int32_t& model, std::int32_t& version) = 0;
    // 0 when the project has no settings record.
    virtual std::int16_t GetRecordOption() = 0;
    virtual std::int16_t GetUserCalibrationType() = 0;
    virtual void GetTitles(std::string& name, std::string& folder) = 0;
    // Stores the folder and has the main window list its data files.
    virtual void SetProjectFolder(std::string folder) = 0;
    // Lens and focus index as the connect dialog left them.
    virtual void GetLensSelection(std::int16_t& lens, std::int16_t& focus) = 0;
    virtual DataCatalog* GetDataCatalog() = 0;
    virtual void GetProjectFolder(std::string& folder) = 0;
    virtual DataManager* GetDataManager() = 0;
};

} // namespace zy
