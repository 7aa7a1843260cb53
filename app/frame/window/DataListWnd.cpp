#include "app/frame/window/DataListWnd.h"

#include "app/controls/CZyButton.h"
#include "app/controls/FocusCommit.h"
#include "app/controls/MenuItemPicture.h"
#include "app/controls/PngResource.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ValueExportTarget.h"
#include "app/core/ColorImage.h"
#include "app/core/DataFile.h"
#include "app/core/DataFileListing.h"
#include "app/core/DisplayMarks.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FileRefusal.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/FrameMediator.h"
#include "app/core/InstrumentError.h"
#include "app/core/MenuItemIds.h"
#include "app/core/RecycleBin.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"
#include "app/core/ValueFormat.h"
#include "app/frame/DataListRules.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/views/DataTextExport.h"
#include "app/views/DataViewOperations.h"
#include "app/views/TextExportJob.h"
#include "app/views/ViewDisplaySettings.h"
#include "extlibs/res/ResourceIds.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/listbase.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace zy {

namespace {

wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str(), text.size());
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

DataListWnd::DataListWnd(wxWindow* parent, int paneId, std::function<std::string(int)> text,
                         UserMessages& messages)
    : DataWndBase(parent, DataList, paneId), m_text(std::move(text)), m_messages(messages) {
    struct ButtonRow {
        int command;
        unsigned normal, pressed, hover, disabled;
        int tip;
    } rows[] = {{DataSettings, 3057, 3059, 3058, 3056, res::IDS_TIP_DATA_SETTINGS},
                {Evaluation, 3077, 3079, 3078, 3076, res::IDS_TIP_EVALUATION},
                {Delete, 3061, 3063, 3062, 3060, res::IDS_TIP_DELETE_DATA},
                {Refresh, 3133, 3135, 3134, 3132, res::IDS_TIP_REFRESH}};
    for (const ButtonRow& row : rows) {
        auto* button = new CZyButton(this, ButtonId(row.command), wxDefaultPosition, wxSize(48, 32));
        button->LoadImages(row.normal, row.pressed, row.hover, row.disabled, false);
        button->ScalePictures(TextDpi(this));
        button->SetToolTip(FromUtf8(Text(row.tip)));
        m_buttons.push_back(button);
    }
    m_folderField = new wxTextCtrl(this, kFolderId, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_folderField->SetMaxLength(260);
    m_folderField->Disable();
    m_list = new DataListCtrl(this, kListId);
    const int headings[] = {res::IDS_LIST_TITLE, res::IDS_PROP_DATE_TIME, res::IDS_LIST_DATA_NAME};
    // 100 pixels at 96 dpi, growing with the text (the toolkit's DIP stays 1 when only the fonts scale).
    const int columnWidth = 100 * TextDpi(this) / 96;
    for (int column = 0; column < 3; ++column)
        m_list->InsertColumn(column, FromUtf8(Text(headings[column])), columnWidth, wxALIGN_LEFT);
    // Only the title and the data name open the editor (OnEditDone applies them).
    m_list->TakeEdits();
    m_list->LockColumn(m_list->GetColumnCaption(1));
    m_list->SubclassHeader();
    m_list->EnableDragColMove(true);
    m_list->EnableGridLines(true);
    m_list->SetGridLineColour(wxColour(0xCC, 0xCC, 0xCC));
    m_list->Bind(EVT_LIST_CLICK_ITEM, &DataListWnd::OnClickItem, this);
    m_list->Bind(EVT_LIST_CLICK_EMPTY, &DataListWnd::OnClickEmpty, this);
    m_list->Bind(wxEVT_LIST_END_LABEL_EDIT, &DataListWnd::OnEditDone, this);
    m_list->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &DataListWnd::OnHeaderClick, this);
    // The drop proceeds; the order it leaves is stored once the grid has moved the column.
    m_list->Bind(wxEVT_GRID_COL_MOVE, [this](wxGridEvent& event) {
        m_columnMoved = true;
        CallAfter([this] { StoreColumnOrder(); });
        event.Skip();
    });
    m_list->GetGridColLabelWindow()->Bind(wxEVT_LEFT_UP, &DataListWnd::OnHeaderRelease, this);
    // On the grid: its cell area hands it the keys it gets, and the grid itself may hold the focus.
    m_list->Bind(wxEVT_KEY_DOWN, &DataListWnd::OnListKey, this);
    m_list->GetGridWindow()->Bind(wxEVT_RIGHT_DOWN, &DataListWnd::OnRightDown, this);
    m_list->GetGridWindow()->Bind(wxEVT_RIGHT_UP, &DataListWnd::OnRightUp, this);
    // A menu asked for from the keyboard or over the headings opens nothing.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});

    const unsigned menuIds[3] = {3318, 3316, 3317};
    for (int i = 0; i < 3; ++i) {
        wxImage image;
        LoadPngResource(image, menuIds[i], false);
        if (image.IsOk()) m_menuBitmaps[i] = wxBitmap(image);
    }

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, ButtonId(Delete));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RefreshFolder(); }, ButtonId(Refresh));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelected(DataSettings); }, ButtonId(DataSettings));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EditSelected(Evaluation); }, ButtonId(Evaluation));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const bool selected = m_list->GetSelectedCount() > 0;
        switch (event.GetId() + 30000) {
        case DataSettings:
        case Evaluation:
            event.Enable(selected && m_frame != nullptr && m_frame->HaveSameResolution() != 0);
            break;
        case Delete:
            event.Enable(selected);
            break;
        case Refresh:
            event.Enable(!m_folderField->GetValue().empty());
            break;
        default:
            event.Skip();
            break;
        }
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        AdjustLayout();
        event.Skip();
    });
    AdjustLayout();
}

std::string DataListWnd::Text(int id) const {
    return m_text ? m_text(id) : std::string();
}

void DataListWnd::AdjustLayout() {
    const wxSize client = GetClientSize();
    // The row is drawn for 96 dpi and grows with the texts (the toolkit's DIP stays 1 when only the
    // fonts scale), as the pictures do.
    const int dpi = TextDpi(this);
    const auto scaled = [dpi](int pixels) { return pixels * dpi / 96; };
    const int xs[] = {0, 48, 96, 149};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetSize(scaled(xs[i]), scaled(3), scaled(48), scaled(32));
    const int fieldHeight = m_folderField->GetBestSize().y;
    m_folderField->SetSize(0, scaled(38), client.x, fieldHeight);
    const int top = scaled(38) + fieldHeight + scaled(3);
    m_list->SetSize(0, top, client.x, std::max(client.y - top, 0));
}

std::string DataListWnd::RowPath(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return DataRowPath(m_folder, GetFileTitleNoExt(m_rows[static_cast<std::size_t>(row)].path));
}

std::vector<int> DataListWnd::SelectedRows() const {
    return m_list->GetSelectedItems();
}

std::vector<std::string> DataListWnd::GetSelectedPaths() const {
    std::vector<std::string> paths;
    for (int row : SelectedRows())
        paths.push_back(RowPath(row));
    return paths;
}

std::vector<std::string> DataListWnd::RowTexts(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        texts.push_back(m_list->GetItemText(row, column).utf8_string());
    return texts;
}

void DataListWnd::ShowRows(const std::vector<DataCatalogEntry>& rows, const std::string& selectPath) {
    m_rows = rows;
    ++m_rowFills;
    m_list->BeginBatch();
    m_list->DeleteAllItems();
    for (const DataCatalogEntry& entry : m_rows) {
        const int row = m_list->InsertItem(m_list->GetItemCount(), FromUtf8(GetFileTitleNoExt(entry.path)));
        m_list->SetItemText(row, 1, FromUtf8(entry.dateTime));
        m_list->SetItemText(row, 2, FromUtf8(ArchiveTextCodec::ToUtf8(entry.dataName)));
    }
    // a date and time, a long title or name, never cut: the list scrolls sideways instead
    m_list->WidenColumnsToCells();
    m_list->EndBatch();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!selectPath.empty() && m_rows[i].path == selectPath) {
            m_list->SelectItem(static_cast<int>(i));
            m_list->SetGridCursor(static_cast<int>(i), 0);
        }
}

void DataListWnd::SelectOnly(int row) {
    m_list->ClearSelection();
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_list->SetGridCursor(row, m_list->GetColAt(0));
        m_list->SelectItem(row);
        m_list->SetAnchorRow(row);
        m_list->MakeCellVisible(row, m_list->GetGridCursorCol());
    }
}

void DataListWnd::SelectKeyRows(const ListKeySelection::Rows& rows) {
    if (rows.first < 0) return;
    // the column stays: the list scrolls along its rows only
    const int column = std::max(m_list->GetGridCursorCol(), 0);
    m_list->SetGridCursor(rows.current, column);
    m_list->ClearSelection();
    for (int row = rows.first; row <= rows.last; ++row)
        m_list->SelectItem(row);
    m_list->MakeCellVisible(rows.current, column);
    OpenSelectedData();
}

void DataListWnd::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    m_list->DeleteItem(row);
    m_rows.erase(m_rows.begin() + row);
}

std::vector<int> DataListWnd::ColumnOrder() const {
    std::vector<int> order;
    for (int position = 0; position < m_list->GetNumberCols(); ++position)
        order.push_back(m_list->GetColAt(position));
    return order;
}

void DataListWnd::ApplyColumnOrder(const std::vector<int>& order) {
    wxArrayInt columns;
    for (int column : order)
        columns.push_back(column);
    m_list->SetColumnsOrder(columns);
}

void DataListWnd::StoreColumnOrder() {
    if (m_marks == nullptr) return;
    const std::vector<int> order = ColumnOrder();
    m_marks->itemList.assign(order.begin(), order.end());
    m_marks->itemCount = static_cast<std::int16_t>(order.size());
    m_marks->leadingWord1 = 1;
    if (m_frame != nullptr) m_frame->SetModified();
}

void DataListWnd::SetListSettings(DisplayMarks* marks) {
    m_marks = marks;
    if (marks != nullptr) {
        ApplyColumnOrder(StoredColumnOrder(marks->leadingWord1, marks->itemCount, marks->itemList,
                                           m_list->GetNumberCols()));
    } else {
        ApplyColumnOrder(StoredColumnOrder(0, 0, {}, m_list->GetNumberCols()));
    }
    m_list->SetSortMark(-1, true);
    if (marks != nullptr && marks->leadingWord2 == 1) {
        m_sortColumn = marks->leadingWord3;
        m_ascending = marks->leadingWord4 == 0;
        m_list->SetSortMark(m_sortColumn, m_ascending);
        SortRows();
    } else {
        m_sortColumn = 0;
    }
}

void DataListWnd::ShowSorted(const std::vector<DataCatalogEntry>& rows, const std::string& keep) {
    const int column = m_sortColumn == 0 || m_sortColumn == 1 ? m_sortColumn : 2;
    const std::vector<std::size_t> order = SortDataRows(rows, column, m_ascending);
    std::vector<DataCatalogEntry> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order)
        sorted.push_back(rows[i]);
    ShowRows(sorted, keep);
}

void DataListWnd::SortRows() {
    const std::vector<int> selected = SelectedRows();
    const std::string keep =
        selected.empty() ? std::string() : m_rows[static_cast<std::size_t>(selected.front())].path;
    ShowSorted(m_rows, keep);
}

void DataListWnd::FillFromCatalog(DataCatalog* catalog) {
    // Filled in the list's order at once: no second fill to sort it.
    const std::vector<int> selected = SelectedRows();
    const std::string keep =
        selected.empty() ? std::string() : m_rows[static_cast<std::size_t>(selected.front())].path;
    ShowSorted(catalog != nullptr ? catalog->Entries() : std::vector<DataCatalogEntry>{}, keep);
}

void DataListWnd::RebuildCatalog(const std::vector<std::string>& paths) {
    if (m_frame == nullptr) return;
    m_frame->ClearDataCatalog();
    std::vector<RefusedFile> refused;
    for (const std::string& path : paths)
        if (FileRefusal why = m_frame->AddDataFile(path)) {
            // Each refused file is told once while it stays as it is, not at every rescan.
            struct stat st {};
            std::string key = path;
            if (::lstat(path.c_str(), &st) == 0)
                key += '\n' + std::to_string(st.st_ino) + '\n' + std::to_string(st.st_size) + '\n' +
                       std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
            if (m_toldRefusals.insert(key).second) refused.push_back({path, why});
        }
    m_frame->RefreshDataList(); // comes back as FillFromCatalog
    if (!refused.empty()) {
        const std::string text = RefusedDataFilesMessage(
            refused, [this](int id) -> std::optional<std::string> { return Text(id); });
        m_messages.Show(kTextDataFilesNotListed, text, MessageIcon::Warning);
    }
}

void DataListWnd::ShowFolder(const std::string& folder) {
    // No project, no folder: nothing is listed, and Refresh has nothing to list again.
    if (folder.empty()) {
        ClearList();
        return;
    }
    m_folderField->Enable();
    m_folderField->ChangeValue(FromUtf8(folder));
    // The project folder's own name is at the end of the path: that end shows.
    m_folderField->SetInsertionPointEnd();
    m_folderField->SetToolTip(FromUtf8(folder));
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    wxBusyCursor wait;
    m_folder = folder;
    std::vector<std::string> paths;
    ListDataFilesInOrder(folder, paths);
    RebuildCatalog(paths);
    if (m_rows.empty()) {
        if (m_frame != nullptr) m_frame->SelectData(-1);
        return;
    }
    int row = 0;
    if (m_marks != nullptr && !m_marks->dataSetText.empty()) {
        const std::string remembered = GetFileTitleNoExt(ArchiveTextCodec::ToUtf8(m_marks->dataSetText));
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (SameNameIgnoringCase(GetFileTitleNoExt(m_rows[i].path), remembered)) {
                row = static_cast<int>(i);
                break;
            }
    }
    SelectOnly(row);
    m_showingFolder = true;
    OpenSelectedData();
    m_showingFolder = false;
}

void DataListWnd::ClearList() {
    m_list->SetSortMark(-1, true);
    m_folderField->ChangeValue({});
    m_folderField->Disable();
    m_list->DeleteAllItems();
    m_rows.clear();
    m_folder.clear();
    ApplyColumnOrder(StoredColumnOrder(0, 0, {}, m_list->GetNumberCols()));
}

void DataListWnd::Remember(const std::string& path) {
    if (m_marks == nullptr) return;
    const std::u16string name = ArchiveTextCodec::FromUtf8(path.empty() ? std::string() : StripFolder(path));
    if (SameNameIgnoringCase(ArchiveTextCodec::ToUtf8(name), ArchiveTextCodec::ToUtf8(m_marks->dataSetText)))
        return;
    m_marks->dataSetText = name;
    if (m_frame != nullptr && !m_showingFolder) m_frame->SetModified();
}

void DataListWnd::OpenSelectedData() {
    if (m_frame == nullptr) return;
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        m_frame->SelectData(-1);
        Remember({});
        return;
    }
    const int row = selected.front();
    const std::string path = RowPath(row);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        RemoveRow(row);
        m_frame->SelectData(-1);
        Remember({});
        WarnRefused(res::IDS_DATA_NOT_OPENED, path, FileRefusal::Because(FileRefusal::Reason::Missing));
        return;
    }
    int result = 0;
    {
        wxBusyCursor wait;
        result = m_frame->OpenData(path);
    }
    // 0: the file did not load. -1 is data already shown (or no longer listed): nothing to undo.
    if (result == 0) {
        RemoveRow(row);
        m_frame->SelectData(-1);
        WarnRefused(res::IDS_DATA_NOT_OPENED, path, ProbeFileRefusal(path, kDataFileMaxBytes));
        // Not remembered: the project would choose it, and refuse it, at every later opening. What
        // was remembered stays, and the project unchanged, unless it was this file.
        if (m_marks != nullptr &&
            SameNameIgnoringCase(StripFolder(path), ArchiveTextCodec::ToUtf8(m_marks->dataSetText)))
            Remember({});
        return;
    }
    Remember(path);
}

void DataListWnd::ClearSelectionAndData() {
    if (m_frame == nullptr) return;
    m_frame->SelectData(-1);
    Remember({});
    m_list->ClearSelection();
}

void DataListWnd::SelectEntry(const std::string& path) {
    int row = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!path.empty() && m_rows[i].path == path) row = static_cast<int>(i);
    SelectOnly(row);
    if (row >= 0) Remember(RowPath(row));
}

void DataListWnd::SelectRow(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        SelectEntry(m_rows[static_cast<std::size_t>(row)].path);
}

void DataListWnd::MoveSelection(int step) {
    const int count = static_cast<int>(m_rows.size());
    if (count == 0) return;
    const std::vector<int> selected = SelectedRows();
    const int cursor = m_list->GetGridCursorRow();
    const int from = cursor >= 0 && cursor < count ? cursor : selected.empty() ? -1 : selected.front();
    const int to = from < 0 ? 0 : std::clamp(from + step, 0, count - 1);
    if (to == from && selected.size() == 1 && selected.front() == from) return;
    SelectOnly(to);
    OpenSelectedData();
}

void DataListWnd::SortByColumn(int column) {
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    m_list->SetSortMark(column, m_ascending);
    if (m_marks != nullptr) {
        m_marks->leadingWord2 = 1;
        m_marks->leadingWord3 = static_cast<std::int16_t>(column);
        m_marks->leadingWord4 = m_ascending ? 0 : 1;
    }
    SortRows();
    if (m_frame != nullptr && !SelectedRows().empty()) {
        // The first selected row whose file still exists stays open; rows whose file has gone go.
        bool opened = false;
        for (std::vector<int> selected = SelectedRows(); !selected.empty() && !opened;
             selected = SelectedRows()) {
            const int row = selected.front();
            std::error_code error;
            if (!std::filesystem::exists(RowPath(row), error)) {
                RemoveRow(row);
                continue;
            }
            m_frame->OpenData(RowPath(row));
            m_list->MakeCellVisible(row, m_list->GetGridCursorCol());
            opened = true;
        }
        if (!opened) m_frame->SelectData(-1);
    }
    if (m_frame != nullptr) m_frame->SetModified();
}

void DataListWnd::RescanFolder() {
    // A folder that has gone (a drive taken away, a folder renamed outside) leaves the rows as they
    // are: an empty list would lose the way back to the data once the folder returns.
    std::error_code error;
    if (m_folder.empty() || !std::filesystem::is_directory(m_folder, error)) return;
    const std::vector<int> selected = SelectedRows();
    const std::string keep = selected.empty() ? std::string() : RowPath(selected.front());
    if (m_frame != nullptr) m_frame->SetStatus(Text(res::IDS_STATUS_REFRESHING), 20);
    std::vector<std::string> paths;
    ListDataFilesInOrder(m_folder, paths);
    if (m_frame != nullptr) m_frame->SetStatus(Text(res::IDS_STATUS_REFRESHING), 60);
    RebuildCatalog(paths);
    int row = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (RowPath(static_cast<int>(i)) == keep) row = static_cast<int>(i);
    SelectOnly(row);
    if (m_frame != nullptr) {
        m_frame->SetStatus(Text(res::IDS_STATUS_REFRESHING), 100);
        m_frame->SetStatus(Text(res::IDS_STATUS_READY), 120);
    }
}

void DataListWnd::RefreshFolder() {
    if (m_frame == nullptr) return;
    const std::string status = Text(res::IDS_STATUS_REFRESHING);
    {
        wxBusyCursor wait;
        std::error_code error;
        if (!m_folder.empty() && std::filesystem::is_directory(m_folder, error)) {
            m_frame->SetStatus(status, 20);
            const std::vector<int> selected = SelectedRows();
            const std::string title =
                selected.empty() ? std::string()
                                 : GetFileTitleNoExt(m_rows[static_cast<std::size_t>(selected.front())].path);
            m_frame->SetStatus(status, 40);
            std::vector<std::string> paths;
            ListDataFilesInOrder(m_folder, paths);
            RebuildCatalog(paths);
            m_frame->SetStatus(status, 60);
            // The data is opened again: the file may have changed, or the selected one be gone.
            const int row = RefreshedRow(RowTexts(0), title);
            m_frame->SetStatus(status, 80);
            m_frame->SelectData(-1);
            m_list->ClearSelection();
            if (row >= 0) {
                SelectOnly(row);
                OpenSelectedData();
            } else {
                Remember({});
            }
            m_frame->SetStatus(status, 100);
        } else {
            SelectOnly(0);
            m_list->SetFocus();
        }
    }
    m_frame->SetStatus(Text(res::IDS_STATUS_READY), 120);
}

void DataListWnd::DeleteSelected() {
    std::vector<int> selected = SelectedRows();
    if (selected.empty() || m_frame == nullptr) return;
    if (!Confirm(res::IDS_DELETE_CONFIRM_TITLE, res::IDS_DELETE_CONFIRM,
                 MessageButtons::OkCancelDefaultCancel))
        return;
    // The row opened next: the one above the first deleted row, else the first row after it that
    // stays. Known by its path, as the rows are filled again.
    std::string next;
    const int first = selected.front();
    if (first > 0) {
        next = RowPath(first - 1);
    } else {
        for (int row = first + 1; row < static_cast<int>(m_rows.size()) && next.empty(); ++row)
            if (std::find(selected.begin(), selected.end(), row) == selected.end()) next = RowPath(row);
    }
    // From the last to the first, so that the row numbers stay valid. A file the system keeps
    // keeps its row; one already gone loses it.
    std::vector<std::pair<std::string, std::error_code>> kept;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const std::string path = RowPath(*it);
        std::error_code why;
        std::error_code probe;
        if (MoveToRecycleBin(path, &why) ||
            !std::filesystem::exists(std::filesystem::symlink_status(path, probe)))
            m_frame->RemoveDataEntry(path);
        else
            kept.insert(kept.begin(), {path, why});
    }
    const auto tellKept = [&] {
        std::string text;
        for (const auto& [path, why] : kept) {
            if (!text.empty()) text += "\n";
            text += FileRefusalMessage(res::IDS_DATA_NOT_DELETED, path, {FileRefusal::Reason::System, why},
                                       [this](int id) -> std::optional<std::string> { return Text(id); });
        }
        m_messages.Show(res::IDS_DATA_NOT_DELETED, text, MessageIcon::Error);
    };
    // Nothing went: the list, its selection and the data shown stay as they were.
    if (kept.size() == selected.size()) {
        tellKept();
        return;
    }
    const std::string shown = RowPath(first);
    m_frame->RefreshDataList();
    if (!kept.empty()) {
        // The rows kept stay selected; the data shown stays unless its file went.
        m_list->ClearSelection();
        for (const auto& entry : kept)
            for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
                if (RowPath(row) == entry.first) m_list->SelectItem(row);
        const bool shownKept =
            std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == shown; });
        if (!shownKept) OpenSelectedData();
        tellKept();
        return;
    }
    int open = -1;
    for (int row = 0; row < static_cast<int>(m_rows.size()) && open < 0; ++row)
        if (RowPath(row) == next) open = row;
    if (open < 0 && !m_rows.empty()) open = std::min(first, static_cast<int>(m_rows.size()) - 1);
    if (open < 0) {
        m_frame->SelectData(-1);
        Remember({});
        return;
    }
    SelectOnly(open);
    OpenSelectedData();
}

void DataListWnd::EditSelected(int command) {
    if (m_frame == nullptr) return;
    const std::vector<int> selected = SelectedRows();
    if (selected.empty()) {
        m_frame->SelectData(-1);
        return;
    }
    std::error_code error;
    if (const std::string path = RowPath(selected.front()); !std::filesystem::exists(path, error)) {
        RemoveRow(selected.front());
        m_frame->SelectData(-1);
        WarnRefused(res::IDS_DATA_NOT_OPENED, path, FileRefusal::Because(FileRefusal::Reason::Missing));
        return;
    }
    if (command == DataSettings)
        m_frame->EditDataSettings();
    else
        m_frame->EditEvaluationCondition();
}

void DataListWnd::EditTitle(int row, const std::string& title) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_frame == nullptr || title.empty()) return;
    const std::string oldTitle = GetFileTitleNoExt(m_rows[static_cast<std::size_t>(row)].path);
    if (title == oldTitle) {
        SortRows();
        return;
    }
    // a title no file can have is refused before anything is asked: one ending in a backslash with
    // the rename's own refusal, any other with the rule it breaks (a device name with its own)
    if (const int code = ValidateFileName(title + ".dzy"); code != 0) {
        m_list->SetItemText(row, 0, FromUtf8(oldTitle));
        Warn(!title.empty() && title.back() == '\\' ? res::IDS_RENAME_FAILED
             : IsDeviceNameCode(code)               ? res::IDS_DEVICE_FILE_NAME
                                                    : res::IDS_RENAME_BAD_NAME,
             MessageIcon::Error);
        return;
    }
    if (!Confirm(res::IDS_RENAME_CONFIRM_TITLE, res::IDS_RENAME_CONFIRM)) {
        m_list->SetItemText(row, 0, FromUtf8(oldTitle));
        return;
    }
    const std::string oldPath = RowPath(row);
    std::error_code error;
    const RenameResult result = RenameDataFile(m_folder, oldTitle, title, &error);
    if (result != RenameResult::Renamed) {
        m_list->SetItemText(row, 0, FromUtf8(oldTitle));
        // The cause that was met, and no other.
        if (result == RenameResult::TargetExists) {
            WarnRefused(res::IDS_DATA_FILE_EXISTS, DataRowPath(m_folder, title), {});
        } else if (result == RenameResult::InvalidName) {
            Warn(res::IDS_RENAME_BAD_NAME, MessageIcon::Error);
        } else {
            const std::string text =
                FileRefusalMessage(res::IDS_RENAME_FAILED, oldPath, {FileRefusal::Reason::System, error},
                                   [this](int id) -> std::optional<std::string> { return Text(id); });
            m_messages.Show(res::IDS_RENAME_FAILED, text, MessageIcon::Error);
        }
        return;
    }
    const std::string newPath = DataRowPath(m_folder, title);
    m_frame->RenameDataEntry(oldPath, newPath);
    m_rows[static_cast<std::size_t>(row)].path = newPath;
    m_list->SetItemText(row, 0, FromUtf8(title));
    if (!SelectedRows().empty() && RowPath(SelectedRows().front()) == newPath) Remember(newPath);
    SortRows();
}

void DataListWnd::EditDataName(int row, const std::string& name) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_frame == nullptr) return;
    // The list shows the name once the file has taken it: while a refusal's box is up it shows the
    // old one (and a refusal may have filled the list again).
    const std::string path = RowPath(row);
    if (!m_frame->SetDataName(path, name)) return;
    if (row >= static_cast<int>(m_rows.size()) || RowPath(row) != path) return;
    m_rows[static_cast<std::size_t>(row)].dataName = ArchiveTextCodec::FromUtf8(name);
    m_list->SetItemText(row, 2, FromUtf8(name));
    SortRows();
}

void DataListWnd::OnClickItem(wxCommandEvent&) {
    OpenSelectedData();
}

void DataListWnd::OnClickEmpty(wxCommandEvent&) {
    ClearSelectionAndData();
}

void DataListWnd::OnEditDone(wxListEvent& event) {
    if (event.IsEditCancelled() || m_rows.empty()) return;
    const int row = static_cast<int>(event.GetIndex());
    const int column = event.GetColumn();
    const std::string text = event.GetLabel().utf8_string();
    // Runs after the editor has closed, as the rename may ask and show messages.
    if (column == 0) CallAfter([this, row, text] { EditTitle(row, text); });
    if (column == 2) CallAfter([this, row, text] { EditDataName(row, text); });
}

void DataListWnd::OnHeaderClick(wxGridEvent& event) {
    // Skipped: the grid starts a heading drag, which moves the column only when the mouse moves; the
    // sort waits for the release.
    event.Skip();
    m_pressedColumn = event.GetCol();
    m_columnMoved = false;
}

void DataListWnd::OnHeaderRelease(wxMouseEvent& event) {
    event.Skip();
    const int column = m_pressedColumn;
    m_pressedColumn = -1;
    if (column < 0 || m_columnMoved) return;
    int x = 0;
    m_list->CalcUnscrolledPosition(event.GetX(), 0, &x, nullptr);
    if (m_list->XToCol(x) == column) SortByColumn(column);
}

void DataListWnd::OnListKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int count = static_cast<int>(m_rows.size());
    const int rowHeight = std::max(1, m_list->GetDefaultRowSize());
    const int page = std::max(1, m_list->GetGridWindow()->GetClientSize().y / rowHeight - 1);
    int step = 0;
    switch (key) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        step = -1;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        step = 1;
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        step = -page;
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        step = page;
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        step = -count;
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        step = count;
        break;
    default:
        break;
    }
    // The selected row is the data the view shows: every key that moves the grid's cursor moves
    // the selection and opens its data, or the list and the view would disagree.
    if (step != 0 && !event.AltDown()) {
        if (!event.ShiftDown()) {
            MoveSelection(step);
            return;
        }
        // Shift widens the selection from the anchor as a desktop list does (the grid's own
        // Shift+Home/End went along the columns); the first selected row is then opened.
        SelectKeyRows(ListKeySelection::Extend(m_list->GetGridCursorRow(), m_list->AnchorRow(), step, count));
        return;
    }
    if (key == 'A' && event.GetModifiers() == wxMOD_CONTROL) {
        SelectKeyRows(ListKeySelection::SelectAll(m_list->GetGridCursorRow(), count));
        return;
    }
    // Return would move the grid's cursor down and Escape clear the selection, the view keeping the
    // data: in the list neither has anything to do.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) return;
    // The grid would move its cursor or change the selected rows on Space, or start typing into a
    // row (letters, Delete, Backspace), without the shown data following: the list has no such
    // keys. Renaming is a click on the selected row, deleting the pane's button or menu.
    const bool typing = !event.ControlDown() && !event.AltDown() && key >= WXK_SPACE && key < WXK_DELETE;
    if (typing || key == WXK_DELETE || key == WXK_BACK || key == WXK_NUMPAD_DELETE || key == WXK_NUMPAD_SPACE)
        return;
    event.Skip();
}

void DataListWnd::OnRightDown(wxMouseEvent& event) {
    // As a left press: a refusal of the edit the keyboard was in is told first, and neither this
    // press nor its release chooses a row or opens the menu.
    m_rightPressRefused = FocusCommit::TellRefusal();
    if (m_rightPressRefused) return;
    // As a list does: the right button selects the row under it unless that row is already selected,
    // and below the rows it leaves none, so the menu is for the row the user pointed at.
    event.Skip();
    const int row =
        m_list->HitTestCell(event.GetPosition() + m_list->GetGridWindow()->GetPosition(), nullptr);
    if (row < 0) {
        m_list->ClearSelection();
        return;
    }
    const std::vector<int> selected = SelectedRows();
    if (std::find(selected.begin(), selected.end(), row) == selected.end()) SelectOnly(row);
}

void DataListWnd::OnRightUp(wxMouseEvent& event) {
    if (std::exchange(m_rightPressRefused, false)) return;
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    if (!menu) return;
    const wxPoint point = ScreenToClient(m_list->GetGridWindow()->ClientToScreen(event.GetPosition()));
    const int command = GetPopupMenuSelectionFromUser(*menu, point);
    if (command != wxID_NONE) RunMenuCommand(CommandFromMenuItem(command));
}

namespace {

void AppendMenuNodes(wxMenu& menu, const std::vector<MenuNode>& nodes,
                     const std::function<wxBitmap(int command)>& bitmapOf) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::Separator) {
            menu.AppendSeparator();
        } else if (node.kind == MenuNode::Kind::Popup) {
            auto* sub = new wxMenu;
            AppendMenuNodes(*sub, node.children, bitmapOf);
            menu.AppendSubMenu(sub, FromUtf8(node.text));
        } else {
            auto* item = new wxMenuItem(&menu, MenuItemId(node.command), FromUtf8(node.text));
            AppendWithPicture(menu, item, bitmapOf(node.command));
        }
    }
}

} // namespace

wxMenu* DataListWnd::BuildContextMenu() {
    if (!m_export.menu) return nullptr;
    const std::optional<MenuDescription> description = m_export.menu(kContextMenuId);
    if (!description || description->empty() || description->front().kind != MenuNode::Kind::Popup)
        return nullptr;
    auto* menu = new wxMenu;
    const int withBitmaps[3] = {MenuEvaluation, MenuDataSettings, MenuDelete};
    AppendMenuNodes(*menu, description->front().children, [&](int command) {
        for (int i = 0; i < 3; ++i)
            if (command == withBitmaps[i]) return m_menuBitmaps[i];
        return wxBitmap();
    });
    const bool selected = !SelectedRows().empty();
    const bool sameResolution = selected && m_frame != nullptr && m_frame->HaveSameResolution() != 0;
    for (int command : {MenuEvaluation, MenuDataSettings, MenuDelete, CopyImage, CopyRanges, CopySpots,
                        SaveImage, SaveRanges, SaveSpots}) {
        if (menu->FindItem(MenuItemId(command)) == nullptr) continue;
        const bool edit = command == MenuEvaluation || command == MenuDataSettings;
        menu->Enable(MenuItemId(command), selected && (!edit || sameResolution));
    }
    // The exports read the data of the row the menu is for.
    if (selected)
        OpenSelectedData();
    else
        ClearSelectionAndData();
    return menu;
}

void DataListWnd::RunMenuCommand(int command) {
    switch (command) {
    case MenuEvaluation:
        if (m_frame != nullptr) m_frame->EditEvaluationCondition();
        return;
    case MenuDataSettings:
        if (m_frame != nullptr) m_frame->EditDataSettings();
        return;
    case MenuDelete:
        DeleteSelected();
        return;
    case CopyImage:
    case CopyRanges:
    case CopySpots:
        ExportValues(command, nullptr);
        return;
    case SaveImage:
    case SaveRanges:
    case SaveSpots:
        break;
    default:
        return;
    }
    const std::filesystem::path file = ValueExportTarget::ChooseFile(
        this, Text(res::IDS_EXPORT_SAVE_TITLE), Text(res::IDS_EXPORT_EXTENSION), Text(res::IDS_EXPORT_FILTER),
        m_export.exportFolder, m_export.chooseFile);
    if (file.empty()) return;
    std::error_code writeError;
    const int code = ExportValues(command, &file, &writeError);
    if (code == 45)
        ShowFileWriteFailure(m_messages, file.string(), writeError);
    else if (code != 0)
        ShowInternalError(m_messages, code);
    wxWindow::Refresh(false);
}

int DataListWnd::ExportValues(int command, const std::filesystem::path* file, std::error_code* writeError) {
    const int selection = command == CopyImage || command == SaveImage     ? 0
                          : command == CopyRanges || command == SaveRanges ? 1
                                                                           : 5;
    ColorImage* image = m_export.image;
    DataFile* data = m_export.currentData ? m_export.currentData() : nullptr;
    // Without current data (opening it failed) there is nothing to export.
    if (image == nullptr || image->Width() <= 0 || data == nullptr) return 4;
    ViewDisplaySettings settings;
    settings.spots = BuildSpotEntries(data->evaluationCondition, image->Width());
    TextExportJob job;
    const ColorImageExport adapter(*image);
    if (const int code = FillExportJob(job, selection, settings, *image, adapter, {}); code != 0) return code;
    const DataOutputSettings output =
        m_export.outputSettings ? m_export.outputSettings() : DataOutputSettings{};
    const DisplayItemLists lists = m_export.itemLists ? m_export.itemLists() : DisplayItemLists{};
    wxBusyCursor wait;
    return ExportJobText(job, *image, output, lists, m_export.exportText,
                         file == nullptr ? ValueExportTarget::PutOnClipboard : ClipboardWriter{}, file,
                         file != nullptr && IsCsvFileName(*file), writeError);
}

bool DataListWnd::Confirm(int titleId, int textId, MessageButtons buttons) {
    (void)titleId;
    return m_messages.Show(textId, Text(textId), MessageIcon::Warning, buttons) == MessageAnswer::Ok;
}

void DataListWnd::Warn(int textId, MessageIcon icon) {
    m_messages.Show(textId, Text(textId), icon);
}

void DataListWnd::WarnRefused(int textId, const std::string& path, const FileRefusal& why) {
    const std::string text = FileRefusalMessage(
        textId, path, why, [this](int id) -> std::optional<std::string> { return Text(id); });
    m_messages.Show(textId, text, MessageIcon::Warning);
}

} // namespace zy
