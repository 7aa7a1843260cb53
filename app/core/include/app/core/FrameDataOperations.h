#pragma once

#include "app/core/FileRefusal.h"

#include <cstdint>
#include <string>

namespace zy {

class CZy2DProject;

// The data-model halves of the main window's data operations (FrameMediator::OpenData and its
// neighbours); the frame adds the view and pane parts around them.
class FrameDataOperations {
public:
    explicit FrameDataOperations(CZy2DProject& project) : m_project(project) {}

    // DataManager::OpenData: 1 loaded, 0 failed, -1 not listed or already current.
    int OpenData(const std::string& path);
    // DataManager::SelectData: 0 when nothing changed.
    int SelectData(int index);
    // Loads the file into the current data file; 0 when none is open or the file does not load.
    int LoadDataFile(const std::string& path);
    FileRefusal AddDataFile(const std::string& path);
    // The project shows its catalog again.
    void RefreshDataList();
    void RemoveDataEntry(const std::string& path);
    void RenameDataEntry(const std::string& oldPath, const std::string& newPath);
    bool SetDataName(const std::string& path, const std::string& name);
    // Empties the catalog before a rescan; the current entry becomes current again when re-added.
    void ClearDataCatalog();

private:
    CZy2DProject& m_project;
};

} // namespace zy
