/*
 * Passes requests about data files on to the project, its data manager or its data catalog, and
 * hands back what they answer. Manager and catalog are used without a null test, so the project
 * must have both before a call reaches them.
 */
#include "app/core/FrameDataOperations.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataManager.h"
#include "shared/archive/ArchiveTextCodec.h"

namespace zy {

int FrameDataOperations::OpenData(const std::string& path) {
    return m_project.GetDataManager()->OpenData(path);
}

int FrameDataOperations::SelectData(int index) {
    return m_project.GetDataManager()->SelectData(index);
}

int FrameDataOperations::LoadDataFile(const std::string& path) {
    DataFile* data = m_project.GetDataManager()->GetCurrentDataFile();
    // Without a current data file there is nothing to load into, and 0 is returned.
    return data != nullptr ? data->Load(path) : 0;
}

FileRefusal FrameDataOperations::AddDataFile(const std::string& path) {
    FileRefusal why;
    m_project.GetDataManager()->AddDataFile(path, &why);
    return why;
}

void FrameDataOperations::RefreshDataList() {
    m_project.ShowDataList(m_project.GetDataCatalog());
}

void FrameDataOperations::RemoveDataEntry(const std::string& path) {
    m_project.GetDataCatalog()->RemoveEntry(path);
}

void FrameDataOperations::RenameDataEntry(const std::string& oldPath, const std::string& newPath) {
    m_project.RenameDataEntry(oldPath, newPath);
}

bool FrameDataOperations::SetDataName(const std::string& path, const std::string& name) {
    // The name arrives as UTF-8 and the manager takes it as UTF-16.
    return m_project.GetDataManager()->SetDataName(path, ArchiveTextCodec::FromUtf8(name));
}

void FrameDataOperations::ClearDataCatalog() {
    m_project.GetDataCatalog()->Clear();
}

} // namespace zy
