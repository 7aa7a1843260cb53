#pragma once

#include "app/controls/ListKeySelection.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/core/FileRefusal.h"
#include "app/core/UserMessages.h"
#include "app/frame/DataListOperations.h"
#include "app/frame/window/DataWndBase.h"
#include "app/res/MenuDescription.h"
#include "extlibs/res/ResourceIds.h"

#include <wx/bitmap.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

class wxGridEvent;
class wxListEvent;
class wxMenu;
class wxTextCtrl;

namespace zy {

class ColorImage;
class CZyButton;
class DataFile;
class DataListCtrl;

// The docking pane of the project's data files: the folder, one row per data file (title, date and
// time, data name; title and name edited in place), sorting by a heading click, columns moved by
// dragging their headings, opening the chosen data, deleting to the trash, reading the folder again
// and the value exports of its context menu.
class DataListWnd : public DataWndBase, public DataListOperations {
public:
    enum Command { DataSettings = 32768, Evaluation = 32769, Delete = 32770, Refresh = 32771 };
    // The context menu's commands.
    enum MenuCommand {
        MenuEvaluation = 32827,
        MenuDataSettings = 32851,
        MenuDelete = 32833,
        CopyImage = 32842,
        CopyRanges = 32841,
        CopySpots = 32840,
        SaveImage = 32846,
        SaveRanges = 32847,
        SaveSpots = 32848,
    };
    static constexpr int kContextMenuId = res::IDR_POPUP_DATALIST;
    // Window ids stay below the toolkit's limit: the commands shifted down.
    static constexpr int ButtonId(int command) { return command - 30000; }
    static constexpr int kFolderId = 20481;
    static constexpr int kListId = 20482;

    // What the value exports read: the image on display, the current data and the project's settings.
    struct ExportServices {
        ColorImage* image = nullptr;
        std::function<DataFile*()> currentData;
        std::function<DataOutputSettings()> outputSettings;
        std::function<DisplayItemLists()> itemLists;
        std::function<std::optional<std::string>(unsigned id)> exportText;
        // The folder a file export dialog opens in.
        std::function<std::string()> exportFolder;
        // The file chooser; tests replace it. Empty path: cancelled.
        std::function<std::filesystem::path(const wxString& extension, const wxString& filter,
                                            const wxString& folder)>
            chooseFile;
        std::function<std::optional<MenuDescription>(int menuId)> menu;
    };

    DataListWnd(wxWindow* parent, int paneId, std::function<std::string(int)> text, UserMessages& messages);

    void SetExportServices(ExportServices services) { m_export = std::move(services); }

    // DataListOperations.
    void SetListSettings(DisplayMarks* marks) override;
    void ShowFolder(const std::string& folder) override;
    void ClearList() override;
    void FillFromCatalog(DataCatalog* catalog) override;
    void SelectEntry(const std::string& path) override;
    // SelectEntry of the row's file.
    void SelectRow(int row);
    std::vector<std::string> GetSelectedPaths() const override;
    // How often the rows were shown anew (each time the whole list flickers).
    int RowFills() const { return m_rowFills; }
    void RescanFolder() override;
    // The Refresh button: the folder read again and the data opened again, the row selected before
    // when its file is still there, else the first.
    void RefreshFolder();

    void OpenSelectedData();
    void SortByColumn(int column);
    void DeleteSelected();
    // The in-place edits: column 0 renames the file, column 2 sets the data name.
    void EditTitle(int row, const std::string& title);
    void EditDataName(int row, const std::string& name);
    void ClearCurrentData() override { ClearList(); }
    // After a heading was dragged: the order shown is stored in the project.
    void StoreColumnOrder();
    // The column shown at each position.
    std::vector<int> ColumnOrder() const;
    // Up (-1) or Down (+1): the neighbour row alone is selected and opened.
    void MoveSelection(int step);

    // The context menu (menu 247) with its enabling, as it would open now; null without the menu.
    wxMenu* BuildContextMenu();
    // A context-menu command.
    void RunMenuCommand(int command);
    // A value export to the clipboard (no file) or to the file; 0 or the export's error code.
    int ExportValues(int command, const std::filesystem::path* file, std::error_code* writeError = nullptr);

    DataListCtrl* List() const { return m_list; }
    std::vector<std::string> RowTexts(int column) const;
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

private:
    std::string RowPath(int row) const;
    std::vector<int> SelectedRows() const;
    void SortRows();
    // The rows in the list's sort order, the file keep selected.
    void ShowSorted(const std::vector<DataCatalogEntry>& rows, const std::string& keep);
    void ShowRows(const std::vector<DataCatalogEntry>& rows, const std::string& selectPath);
    void SelectOnly(int row);
    // A selection made by keys, then its first row's data opened.
    void SelectKeyRows(const ListKeySelection::Rows& rows);
    void RemoveRow(int row);
    void Remember(const std::string& path);
    void RebuildCatalog(const std::vector<std::string>& paths);
    void ApplyColumnOrder(const std::vector<int>& order);
    void AdjustLayout();
    void OnClickItem(wxCommandEvent& event);
    void OnClickEmpty(wxCommandEvent& event);
    void OnEditDone(wxListEvent& event);
    void OnHeaderClick(wxGridEvent& event);
    void OnHeaderRelease(wxMouseEvent& event);
    void OnListKey(wxKeyEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void ClearSelectionAndData();
    void EditSelected(int command);
    bool Confirm(int titleId, int textId, MessageButtons buttons = MessageButtons::OkCancel);
    void Warn(int textId, MessageIcon icon);
    // The text, the file's path and why it was refused.
    void WarnRefused(int textId, const std::string& path, const FileRefusal& why);
    std::string Text(int id) const;

    std::function<std::string(int)> m_text;
    UserMessages& m_messages;
    // The refused data files already told of (path and identity).
    std::set<std::string> m_toldRefusals;
    wxTextCtrl* m_folderField = nullptr;
    DataListCtrl* m_list = nullptr;
    std::vector<CZyButton*> m_buttons;
    wxBitmap m_menuBitmaps[3];
    ExportServices m_export;
    std::string m_folder;
    std::vector<DataCatalogEntry> m_rows;
    int m_rowFills = 0;
    DisplayMarks* m_marks = nullptr;
    int m_sortColumn = -1;
    bool m_ascending = true;
    int m_pressedColumn = -1;         // heading pressed, sorted at its release unless it was dragged
    bool m_rightPressRefused = false; // the last right press told a refusal: no menu at its release
    bool m_columnMoved = false;
    // While a project's folder is first shown: the data it opens is remembered without marking the
    // project modified (an opened project is as it was saved).
    bool m_showingFolder = false;
};

} // namespace zy
