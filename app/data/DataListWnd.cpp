/*
 * Lists the data files of one folder in three sortable columns and opens the first selected one
 * through m_frame. m_rows runs parallel to the lines of m_list, so a change to one needs the same
 * change to the other. ShowFolder and RescanFolder read the folder and pass its files to the
 * frame's catalog, which refills the rows; sorting and selecting come after that. While m_filling
 * is set, selection events open nothing. Sort order and the name of the current file are kept in
 * m_marks, and the frame is marked modified when the user changes them.
 */
#include "app/data/DataListWnd.h"

#include "app/controls/CZyButton.h"
#include "app/core/DataFileListing.h"
#include "app/core/DisplayMarks.h"
#include "app/core/FileNameHelpers.h"
#include "app/core/FrameMediator.h"
#include "app/core/RecycleBin.h"
#include "app/core/UserMessages.h"
#include "app/data/model/DataListRules.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/dataview.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zy {

namespace {

// wxString::FromUTF8 yields an empty string for malformed UTF-8, so such text shows as blank.
wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str(), text.size());
}

// The length test comes first because std::equal would otherwise read past the end of a shorter b.
// The casts are needed since std::tolower is undefined for negative char values, which UTF-8 bytes
// can be. Bytes are compared one by one, so multi-byte letters that differ in case do not match.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

DataListWnd::DataListWnd(wxWindow* parent, int paneId, std::function<std::string(int)> text,
                         UserMessages* messages)
    : DataWndBase(parent, DataList, paneId), m_text(std::move(text)), m_messages(messages) {
    // The order of the rows is also the left-to-right order of the buttons, as AdjustLayout places
    // them by index.
    struct ButtonRow {
        int command;
        unsigned normal, pressed, hover, disabled;
        int tip;
    } rows[] = {{DataSettings, 3057, 3059, 3058, 3056, 35},
                {Evaluation, 3077, 3079, 3078, 3076, 36},
                {Delete, 3061, 3063, 3062, 3060, 968},
                {Refresh, 3133, 3135, 3134, 3132, 403}};
    for (const ButtonRow& row : rows) {
        auto* button = new CZyButton(this, ButtonId(row.command), wxDefaultPosition, wxSize(48, 32));
        button->LoadImages(row.normal, row.pressed, row.hover, row.disabled, false);
        button->SetToolTip(FromUtf8(Text(row.tip)));
        m_buttons.push_back(button);
    }
    m_folderField = new wxTextCtrl(this, kFolderId, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_folderField->SetMaxLength(260);
    m_folderField->Disable();
    m_list = new wxDataViewListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                                    wxDV_MULTIPLE | wxDV_ROW_LINES | wxDV_HORIZ_RULES | wxDV_VERT_RULES);
    // The columns are file title, date and time, and data name. The middle one is inert, matching
    // OnEditDone, which handles only columns 0 and 2.
    const int headings[] = {267, 269, 258};
    for (int column = 0; column < 3; ++column)
        m_list->AppendTextColumn(FromUtf8(Text(headings[column])),
                                 column == 1 ? wxDATAVIEW_CELL_INERT : wxDATAVIEW_CELL_EDITABLE, FromDIP(100),
                                 wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE | wxDATAVIEW_COL_REORDERABLE);
    m_list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DataListWnd::OnSelection, this);
    m_list->Bind(wxEVT_DATAVIEW_ITEM_EDITING_DONE, &DataListWnd::OnEditDone, this);
    m_list->Bind(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, &DataListWnd::OnHeaderClick, this);
    // This empty handler does not skip the event, so the context menu request ends here.
    m_list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [](wxDataViewEvent&) {});

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, ButtonId(Delete));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RescanFolder(); }, ButtonId(Refresh));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_frame != nullptr) m_frame->EditDataSettings();
        },
        ButtonId(DataSettings));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_frame != nullptr) m_frame->EditEvaluationCondition();
        },
        ButtonId(Evaluation));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const bool selected = m_list->GetSelectedItemsCount() > 0;
        // The case labels are command values, so the button id is shifted by 30000 before the
        // comparison. Ids that match none are skipped for other handlers.
        switch (event.GetId() + 30000) {
        case DataSettings:
        case Evaluation:
            // The order of the tests matters: the frame is asked about the resolution only when
            // something is selected and the frame exists.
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
    // One offset for each button created in the constructor; a further button needs a further
    // entry, or the loop reads past the array.
    const int xs[] = {0, 48, 96, 149};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetSize(FromDIP(xs[i]), FromDIP(3), FromDIP(48), FromDIP(32));
    const int fieldHeight = m_folderField->GetBestSize().y;
    m_folderField->SetSize(0, FromDIP(38), client.x, fieldHeight);
    // The list takes the space below the field. At 100 % scaling a field 23 high gives 38 + 23 + 3
    // = 64, and a window lower than that gets a list of height 0, not a negative one.
    const int top = FromDIP(38) + fieldHeight + FromDIP(3);
    m_list->SetSize(0, top, client.x, std::max(client.y - top, 0));
}

// Builds the path from m_folder and the row's title instead of returning the stored path. A row
// outside m_rows gives an empty string, which callers use as "no file".
std::string DataListWnd::RowPath(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return {};
    return DataRowPath(m_folder, GetFileTitleNoExt(m_rows[static_cast<std::size_t>(row)].path));
}

std::vector<int> DataListWnd::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < static_cast<int>(m_list->GetItemCount()); ++row)
        if (m_list->IsRowSelected(row)) rows.push_back(row);
    return rows;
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
        texts.push_back(
            m_list->GetTextValue(static_cast<unsigned>(row), static_cast<unsigned>(column)).utf8_string());
    return texts;
}

void DataListWnd::ShowRows(const std::vector<DataCatalogEntry>& rows, const std::string& selectPath) {
    // Clearing and reselecting may send selection events; with m_filling set, OnSelection ignores
    // them and no file is opened halfway through the refill.
    m_filling = true;
    m_rows = rows;
    m_list->DeleteAllItems();
    for (const DataCatalogEntry& entry : m_rows) {
        wxVector<wxVariant> values;
        values.push_back(FromUtf8(GetFileTitleNoExt(entry.path)));
        values.push_back(FromUtf8(entry.dateTime));
        values.push_back(FromUtf8(ArchiveTextCodec::ToUtf8(entry.dataName)));
        m_list->AppendItem(values);
    }
    // Compares with the stored path, so selectPath has to come from an entry of m_rows. An empty
    // one leaves nothing selected.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (!selectPath.empty() && m_rows[i].path == selectPath) m_list->SelectRow(static_cast<unsigned>(i));
    m_filling = false;
}

// Leaves one row selected and in view, or none when row is out of range, as with -1. It opens
// nothing; a caller that wants the data shown calls OpenSelectedData afterwards.
void DataListWnd::SelectOnly(int row) {
    m_filling = true;
    m_list->UnselectAll();
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_list->SelectRow(static_cast<unsigned>(row));
        m_list->EnsureVisible(m_list->RowToItem(row));
    }
    m_filling = false;
}

void DataListWnd::SetListSettings(DisplayMarks* marks) {
    m_marks = marks;
    // The stored order counts only when leadingWord2 is 1, and leadingWord4 is 0 for ascending.
    // Otherwise sorting falls back to column 0 and the direction stays as it was.
    if (marks != nullptr && marks->leadingWord2 == 1) {
        m_sortColumn = marks->leadingWord3;
        m_ascending = marks->leadingWord4 == 0;
    } else {
        m_sortColumn = 0;
    }
    SortRows();
}

// Reorders m_rows and refills the list. The first selected file is remembered by path, since its
// row number changes; further selected rows lose their selection.
void DataListWnd::SortRows() {
    const std::vector<int> selected = SelectedRows();
    const std::string keep =
        selected.empty() ? std::string() : m_rows[static_cast<std::size_t>(selected.front())].path;
    // Any column other than 0 or 1 sorts as 2, so an odd stored value such as 5 still gives a
    // defined order.
    const int column = m_sortColumn == 0 || m_sortColumn == 1 ? m_sortColumn : 2;
    const std::vector<std::size_t> order = SortDataRows(m_rows, column, m_ascending);
    std::vector<DataCatalogEntry> sorted;
    // Each element of order is an old row number: {2, 0, 1} puts the former row 2 on top.
    for (std::size_t i : order)
        sorted.push_back(m_rows[i]);
    ShowRows(sorted, keep);
}

void DataListWnd::FillFromCatalog(DataCatalog* catalog) {
    // A null catalog empties the list. No selection is carried over, so callers restore it
    // themselves.
    ShowRows(catalog != nullptr ? catalog->Entries() : std::vector<DataCatalogEntry>{}, {});
}

void DataListWnd::RebuildCatalog(const std::vector<std::string>& paths) {
    if (m_frame == nullptr) return;
    m_frame->ClearDataCatalog();
    // With no files the frame is not asked to refresh, so the list has to be emptied here.
    if (paths.empty()) {
        ShowRows({}, {});
        return;
    }
    for (const std::string& path : paths)
        m_frame->AddDataFile(path);
    m_frame->RefreshDataList(); // comes back as FillFromCatalog
}

void DataListWnd::ShowFolder(const std::string& folder) {
    m_folderField->Enable();
    m_folderField->ChangeValue(FromUtf8(folder));
    m_folderField->SetToolTip(FromUtf8(folder));
    std::error_code error;
    // For a path that is not a directory only the field changes; m_folder and the rows keep their
    // former content. The overload with an error code does not throw.
    if (!std::filesystem::is_directory(folder, error)) return;
    wxBusyCursor wait;
    m_folder = folder;
    std::vector<std::string> paths;
    ListDataFiles(folder, paths);
    RebuildCatalog(paths);
    if (m_rows.empty()) {
        if (m_frame != nullptr) m_frame->SelectData(-1);
        return;
    }
    SortRows();
    // Row 0 of the sorted list is the fallback when no file bears the remembered name. The search
    // runs to the end, so the last of several matches wins.
    int row = 0;
    if (m_marks != nullptr && !m_marks->dataSetText.empty()) {
        const std::string remembered = GetFileTitleNoExt(ArchiveTextCodec::ToUtf8(m_marks->dataSetText));
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (SameNameIgnoringCase(GetFileTitleNoExt(m_rows[i].path), remembered))
                row = static_cast<int>(i);
    }
    SelectOnly(row);
    // SelectOnly holds back the selection event, so the data has to be opened explicitly.
    OpenSelectedData();
}

// Empties the window without touching m_marks, so the remembered file name survives for the next
// ShowFolder.
void DataListWnd::ClearList() {
    m_filling = true;
    m_folderField->ChangeValue({});
    m_folderField->Disable();
    m_list->DeleteAllItems();
    m_rows.clear();
    m_folder.clear();
    m_filling = false;
}

void DataListWnd::Remember(const std::string& path) {
    if (m_marks == nullptr) return;
    // Only the name without its folder is kept, and an empty path clears it.
    const std::u16string name = ArchiveTextCodec::FromUtf8(path.empty() ? std::string() : StripFolder(path));
    // An equal name returns early, so reopening the same file does not mark the document modified.
    // A change in letter case alone counts as equal.
    if (SameNameIgnoringCase(ArchiveTextCodec::ToUtf8(name), ArchiveTextCodec::ToUtf8(m_marks->dataSetText)))
        return;
    m_marks->dataSetText = name;
    if (m_frame != nullptr) m_frame->SetModified();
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
    // The file may have vanished since the folder was read. Its line and its m_rows entry are then
    // removed at the same index, which keeps both in step.
    if (!std::filesystem::exists(path, error)) {
        m_list->DeleteItem(static_cast<unsigned>(row));
        m_rows.erase(m_rows.begin() + row);
        m_frame->SelectData(-1);
        Remember({});
        Warn(145);
        return;
    }
    int result = 0;
    {
        wxBusyCursor wait;
        result = m_frame->OpenData(path);
    }
    // 0: the file did not load. -1 is data already shown (or no longer listed): nothing to undo.
    if (result == 0) {
        m_list->DeleteItem(static_cast<unsigned>(row));
        m_rows.erase(m_rows.begin() + row);
        m_frame->SelectData(-1);
        Warn(145);
    }
    Remember(path);
}

// Selects a row and remembers its file without opening it. The path is read before SortRows,
// because afterwards the same number may stand for another file; the selection itself moves along
// with the sort.
void DataListWnd::SelectRow(int row) {
    SelectOnly(row);
    const std::string path = RowPath(row);
    SortRows();
    if (!path.empty()) Remember(path);
    const std::vector<int> selected = SelectedRows();
    if (!selected.empty()) m_list->EnsureVisible(m_list->RowToItem(selected.front()));
}

void DataListWnd::SortByColumn(int column) {
    // A second click on the same column reverses the order, while another column starts ascending.
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = true;
    }
    if (m_marks != nullptr) {
        // Written in the form SetListSettings reads: 1 marks the order as set, and the direction
        // is stored inverted, 0 for ascending.
        m_marks->leadingWord2 = 1;
        m_marks->leadingWord3 = static_cast<std::int16_t>(column);
        m_marks->leadingWord4 = m_ascending ? 0 : 1;
    }
    SortRows();
    if (m_frame != nullptr) m_frame->SetModified();
}

void DataListWnd::RescanFolder() {
    if (m_folder.empty()) return;
    const std::vector<int> selected = SelectedRows();
    // Kept as a path because files added or removed meanwhile shift the row numbers.
    const std::string keep = selected.empty() ? std::string() : RowPath(selected.front());
    if (m_frame != nullptr) m_frame->SetStatus(Text(61339), 20);
    std::vector<std::string> paths;
    ListDataFiles(m_folder, paths);
    if (m_frame != nullptr) m_frame->SetStatus(Text(61339), 60);
    RebuildCatalog(paths);
    SortRows();
    // Stays -1 when the kept file is gone, and SelectOnly then clears the selection. Unlike
    // ShowFolder, a rescan opens nothing.
    int row = -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (RowPath(static_cast<int>(i)) == keep) row = static_cast<int>(i);
    SelectOnly(row);
    if (m_frame != nullptr) {
        m_frame->SetStatus(Text(61339), 100);
        m_frame->SetStatus(Text(61220), 120);
    }
}

void DataListWnd::DeleteSelected() {
    std::vector<int> selected = SelectedRows();
    if (selected.empty() || m_frame == nullptr) return;
    if (!Confirm(142, 143)) return;
    const int neighbour = selected.front();
    // From the last to the first, so that the row numbers stay valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const std::string path = RowPath(*it);
        // The catalog entry goes only if the file really went to the recycle bin, so a file that
        // could not be moved stays listed.
        if (MoveToRecycleBin(path)) m_frame->RemoveDataEntry(path);
    }
    // Has to come before SortRows, since m_rows still holds the deleted files until the refresh
    // refills it.
    m_frame->RefreshDataList();
    SortRows();
    if (m_rows.empty()) {
        m_frame->SelectData(-1);
        return;
    }
    // Picks the row that moved up into the first deleted place, or the last one. Deleting rows 3
    // and 4 of 5 leaves 3 rows, so min(3, 2) selects row 2.
    SelectOnly(std::min(neighbour, static_cast<int>(m_rows.size()) - 1));
    OpenSelectedData();
}

// The cell may already show the typed title, so a refusal or a failed rename puts the old one
// back. The file is renamed first, and the catalog, m_rows and the list follow only once that has
// worked.
void DataListWnd::EditTitle(int row, const std::string& title) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_frame == nullptr) return;
    const std::string oldTitle = GetFileTitleNoExt(m_rows[static_cast<std::size_t>(row)].path);
    if (title == oldTitle) {
        SortRows();
        return;
    }
    if (!Confirm(149, 150)) {
        m_list->SetTextValue(FromUtf8(oldTitle), static_cast<unsigned>(row), 0);
        return;
    }
    // Read before m_rows changes, because RowPath would afterwards give the new path.
    const std::string oldPath = RowPath(row);
    const RenameResult result = RenameDataFile(m_folder, oldTitle, title);
    if (result != RenameResult::Renamed) {
        m_list->SetTextValue(FromUtf8(oldTitle), static_cast<unsigned>(row), 0);
        Warn(151);
        return;
    }
    const std::string newPath = DataRowPath(m_folder, title);
    m_frame->RenameDataEntry(oldPath, newPath);
    m_rows[static_cast<std::size_t>(row)].path = newPath;
    m_list->SetTextValue(FromUtf8(title), static_cast<unsigned>(row), 0);
    // Works only after the new path is in m_rows. The remembered name follows the rename only if
    // this row is the first selected one.
    if (!SelectedRows().empty() && RowPath(SelectedRows().front()) == newPath) Remember(newPath);
    SortRows();
}

void DataListWnd::EditDataName(int row, const std::string& name) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_frame == nullptr) return;
    // The row holds UTF-16 text while the frame receives the UTF-8 original. No question is asked,
    // as the file keeps its name.
    m_rows[static_cast<std::size_t>(row)].dataName = ArchiveTextCodec::FromUtf8(name);
    m_frame->SetDataName(RowPath(row), name);
    SortRows();
}

void DataListWnd::OnSelection(wxDataViewEvent&) {
    if (!m_filling) OpenSelectedData();
}

void DataListWnd::OnEditDone(wxDataViewEvent& event) {
    if (event.IsEditCancelled() || m_rows.empty()) return;
    // Row and text are taken now and captured by value, since the event no longer exists when the
    // deferred call runs.
    const int row = m_list->ItemToRow(event.GetItem());
    // Columns can be dragged into another order, so the model column is used: the data name is 2
    // wherever it stands. Without a column, -1 matches neither edit.
    const int column = event.GetDataViewColumn() != nullptr
                           ? static_cast<int>(event.GetDataViewColumn()->GetModelColumn())
                           : -1;
    const std::string text = event.GetValue().GetString().utf8_string();
    // Runs after the editor has closed, as the rename may ask and show messages.
    if (column == 0) CallAfter([this, row, text] { EditTitle(row, text); });
    if (column == 2) CallAfter([this, row, text] { EditDataName(row, text); });
}

void DataListWnd::OnHeaderClick(wxDataViewEvent& event) {
    wxDataViewColumn* column = event.GetDataViewColumn();
    if (column != nullptr) SortByColumn(static_cast<int>(column->GetModelColumn()));
}

bool DataListWnd::Confirm(int titleId, int textId) {
    // Without a message service nobody can be asked, and the action counts as confirmed.
    if (m_messages == nullptr) return true;
    (void)titleId;
    return m_messages->Show(textId, Text(textId), MessageIcon::Warning, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

void DataListWnd::Warn(int textId) {
    if (m_messages != nullptr) m_messages->Show(textId, Text(textId), MessageIcon::Warning);
}

} // namespace zy
