#pragma once

#include "app/core/DataCatalog.h"
#include "app/frame/DataListOperations.h"
#include "app/frame/DataWndBase.h"

#include <functional>
#include <string>
#include <vector>

class wxDataViewListCtrl;
class wxDataViewEvent;
class wxTextCtrl;

namespace zy {

class CZyButton;
class UserMessages;

// The docking pane of the project's data files: the folder, one row per data file (title, date and
// time, data name; title and name edited in place), sorting by a heading click, opening the chosen
// data, deleting to the trash and reading the folder again.
class DataListWnd : public DataWndBase, public DataListOperations {
public:
    enum Command { DataSettings = 32768, Evaluation = 32769, Delete = 32770, Refresh = 32771 };
    // Window ids stay below the toolkit's limit: the commands shifted down.
    static constexpr int ButtonId(int command) { return command - 30000; }
    static constexpr int kFolderId = 20481;
    static constexpr int kListId = 20482;

    DataListWnd(wxWindow* parent, int paneId, std::function<std::string(int)> text, UserMessages* messages);

    // DataListOperations.
    void SetListSettings(DisplayMarks* marks) override;
    void ShowFolder(const std::string& folder) override;
    void ClearList() override;
    void FillFromCatalog(DataCatalog* catalog) override;
    void SelectRow(int row) override;
    std::vector<std::string> GetSelectedPaths() const override;
    void RescanFolder() override;

    void OpenSelectedData();
    void SortByColumn(int column);
    void DeleteSelected();
    // The in-place edits: column 0 renames the file, column 2 sets the data name.
    void EditTitle(int row, const std::string& title);
    void EditDataName(int row, const std::string& name);
    void ClearCurrentData() override { ClearList(); }

    wxDataViewListCtrl* List() const { return m_list; }
    std::vector<std::string> RowTexts(int column) const;
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

private:
    std::string RowPath(int row) const;
    std::vector<int> SelectedRows() const;
    void SortRows();
    void ShowRows(const std::vector<DataCatalogEntry>& rows, const std::string& selectPath);
    void SelectOnly(int row);
    void Remember(const std::string& path);
    void RebuildCatalog(const std::vector<std::string>& paths);
    void AdjustLayout();
    void OnSelection(wxDataViewEvent& event);
    void OnEditDone(wxDataViewEvent& event);
    void OnHeaderClick(wxDataViewEvent& event);
    bool Confirm(int titleId, int textId);
    void Warn(int textId);
    std::string Text(int id) const;

    std::function<std::string(int)> m_text;
    UserMessages* m_messages;
    wxTextCtrl* m_folderField = nullptr;
    wxDataViewListCtrl* m_list = nullptr;
    std::vector<CZyButton*> m_buttons;
    std::string m_folder;
    std::vector<DataCatalogEntry> m_rows;
    DisplayMarks* m_marks = nullptr;
    int m_sortColumn = -1;
    bool m_ascending = true;
    bool m_filling = false;
};

} // namespace zy
