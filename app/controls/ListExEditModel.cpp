/*
 * Keeps the editing, sorting and colour settings of a list and runs its cell edits, reaching the
 * list through m_host. Each position in m_rows holds an id, and row records hang on that id, so
 * they follow their row through inserts, removals and sorts; row changes must be reported here in
 * step. BeginCellEdit closes an open edit, picks the editor of the row, column or list and shows
 * it; EndCellEdit hides it and stores the text. TabKey walks the cells through BeginCellEdit.
 * Callbacks may change rows, so an open edit remembers an id, not a position.
 */
#include "app/controls/ListExEditModel.h"

#include "app/controls/ListTextCompare.h"

#include <algorithm>

namespace zy {

void ListExEditModel::RowsInserted(int row, int count) {
    if (count <= 0) return;
    // A position outside the list is moved to its nearest end: row 10 in a list of 3 inserts at 3.
    row = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    std::vector<RowId> ids(count);
    // The counter just counts up, and clearing the list does not reset it, so an edit open on a
    // removed row is not taken for one on a new row.
    for (RowId& id : ids)
        id = m_nextId++;
    m_rows.insert(m_rows.begin() + row, ids.begin(), ids.end());
}

void ListExEditModel::RowsRemoved(int row, int count) {
    const int size = static_cast<int>(m_rows.size());
    if (row < 0 || row >= size || count <= 0) return;
    const int end = std::min(size, row + count);
    // The records go first, while m_rows still tells their ids.
    for (int i = row; i < end; ++i)
        m_rowRecords.erase(m_rows[i]);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + end);
}

void ListExEditModel::AllRowsRemoved() {
    m_rows.clear();
    m_rowRecords.clear();
}

ListExEditModel::RowId ListExEditModel::IdOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
    return m_rows[row];
}

int ListExEditModel::RowOfId(RowId id) const {
    if (id == 0) return -1;
    const auto it = std::find(m_rows.begin(), m_rows.end(), id);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

ListExEditModel::RowRecord* ListExEditModel::FindRow(int row) {
    const auto it = m_rowRecords.find(IdOfRow(row));
    return it == m_rowRecords.end() ? nullptr : &it->second;
}

const ListExEditModel::RowRecord* ListExEditModel::FindRow(int row) const {
    return const_cast<ListExEditModel*>(this)->FindRow(row);
}

// Creates the record when it is missing. Callers rule out id 0 first: a record stored under it
// would be found for each row outside the list.
ListExEditModel::RowRecord& ListExEditModel::RowRecordFor(int row) {
    return m_rowRecords[IdOfRow(row)];
}

void ListExEditModel::SetItemUserValue(int row, int value) {
    if (IdOfRow(row) == 0) return;
    RowRecordFor(row).userValue = value;
}

bool ListExEditModel::HasRowRecord(int row) const {
    return FindRow(row) != nullptr;
}

int ListExEditModel::UserValue(int row) const {
    const RowRecord* record = FindRow(row);
    return record ? record->userValue : 0;
}

void ListExEditModel::SetRowEditor(int row, CellEditCallback begin, CellEditCallback end, wxWindow* editor) {
    if (IdOfRow(row) == 0) return;
    EditorPart& part = RowRecordFor(row).part;
    part.begin = std::move(begin);
    part.end = std::move(end);
    part.editor = editor;
}

void ListExEditModel::SetRowReadOnly(int row, bool readOnly) {
    if (IdOfRow(row) != 0) RowRecordFor(row).part.readOnly = readOnly;
}

void ListExEditModel::SetRowColors(int row, std::uint32_t background, std::uint32_t text) {
    if (IdOfRow(row) != 0) RowRecordFor(row).colors = {background, text};
}

ListExEditModel::ColumnRecord* ListExEditModel::FindColumn(int column) {
    for (auto& record : m_columns)
        if (record->column == column) return record.get();
    return nullptr;
}

const ListExEditModel::ColumnRecord* ListExEditModel::FindColumn(int column) const {
    return const_cast<ListExEditModel*>(this)->FindColumn(column);
}

// Records are held by pointer, so the reference returned stays valid when m_columns grows.
ListExEditModel::ColumnRecord& ListExEditModel::ColumnRecordFor(int column) {
    if (ColumnRecord* record = FindColumn(column)) return *record;
    m_columns.push_back(std::make_unique<ColumnRecord>());
    m_columns.back()->column = column;
    return *m_columns.back();
}

void ListExEditModel::SetColumnEditor(int column, CellEditCallback begin, CellEditCallback end,
                                      wxWindow* editor) {
    EditorPart& part = ColumnRecordFor(column).part;
    part.begin = std::move(begin);
    part.end = std::move(end);
    part.editor = editor;
}

void ListExEditModel::SetColumnReadOnly(int column, bool readOnly) {
    ColumnRecordFor(column).part.readOnly = readOnly;
}

void ListExEditModel::SetColumnColors(int column, std::uint32_t background, std::uint32_t text) {
    ColumnRecordFor(column).colors = {background, text};
}

void ListExEditModel::SetColumnSort(int column, int flags, int sortType, CellCompareCallback compare) {
    ColumnRecord& record = ColumnRecordFor(column);
    record.sortFlags = flags;
    record.sortType = sortType;
    record.compare = std::move(compare);
}

int ListExEditModel::ColumnSortFlags(int column) const {
    const ColumnRecord* record = FindColumn(column);
    return record ? record->sortFlags : 0;
}

void ListExEditModel::SetListEditor(CellEditCallback begin, CellEditCallback end, wxWindow* editor) {
    m_listPart.begin = std::move(begin);
    m_listPart.end = std::move(end);
    m_listPart.editor = editor;
}

void ListExEditModel::SetDefaultColors(std::uint32_t background, std::uint32_t text) {
    m_defaults = {background, text};
}

// Looks the part up from the ids in the edit, as a pointer kept over a callback would dangle once
// the row is removed. Null means that the row or column record is gone; the list's own part is
// there in any case.
ListExEditModel::EditorPart* ListExEditModel::PartOf(const OpenEdit& edit) {
    switch (edit.source) {
    case PartSource::Column: {
        ColumnRecord* record = FindColumn(edit.column);
        return record ? &record->part : nullptr;
    }
    case PartSource::Row: {
        const auto it = m_rowRecords.find(edit.row);
        return it == m_rowRecords.end() ? nullptr : &it->second.part;
    }
    case PartSource::List:
        break;
    }
    return &m_listPart;
}

wxWindow* ListExEditModel::OpenEditor() const {
    return m_open ? m_open->editor : nullptr;
}

int ListExEditModel::EditRow() const {
    return RowOfId(m_editRowId);
}

// Read-only on either the row or the column refuses the cell, whoever offers an editor. Otherwise
// one editable part among row, column and list is enough. This changes nothing, while
// BeginCellEdit makes the same checks after closing the old edit.
bool ListExEditModel::CellEditable(int row, int column) const {
    if (row < 0 || row >= m_host.RowCount() || column < 0 || column >= m_host.ColumnCount()) return false;
    const ColumnRecord* columnRecord = FindColumn(column);
    const RowRecord* rowRecord = FindRow(row);
    if ((columnRecord && columnRecord->part.readOnly) || (rowRecord && rowRecord->part.readOnly))
        return false;
    if (rowRecord && rowRecord->part.IsEditable()) return true;
    if (columnRecord && columnRecord->part.IsEditable()) return true;
    return m_listPart.IsEditable();
}

// Returns 1 when an editor is up, otherwise 0. The edit that was open is ended first in either
// case, so asking for a cell that is refused still closes the old one.
int ListExEditModel::BeginCellEdit(int row, int column) {
    const RowId id = IdOfRow(row);
    EndCellEdit(1);
    // the end callback may have re-sorted: follow the row
    if (id != 0) row = RowOfId(id);
    if (row < 0 || row >= m_host.RowCount() || column < 0 || column >= m_host.ColumnCount()) return 0;
    const ColumnRecord* columnRecord = FindColumn(column);
    const RowRecord* rowRecord = FindRow(row);
    if ((columnRecord && columnRecord->part.readOnly) || (rowRecord && rowRecord->part.readOnly)) return 0;

    const wxRect rect = m_host.PrepareCell(row, column);
    OpenEdit edit{PartSource::List, id, column, nullptr};
    if (columnRecord && columnRecord->part.IsEditable()) edit.source = PartSource::Column;
    if (rowRecord && rowRecord->part.IsEditable()) edit.source = PartSource::Row; // the row overrides
    EditorPart* part = PartOf(edit);
    if (!part || !part->IsEditable()) return 0;

    // Set before the callback runs and kept if it gives no editor, so TabKey goes on from this
    // cell.
    m_editRowId = id;
    m_editColumn = column;
    m_tabRow = row;
    m_tabColumn = column;
    wxString text = m_host.CellText(row, column);
    if (part->begin) {
        // The callback gets the addresses of the part's editor and of the text, so it can put in
        // an editor for this cell.
        CellEditArgs args{&part->editor, row, column, &text, UserValue(row), 1};
        part->begin(args);
        // The callback may have removed the row and its record, so the old pointer is not used
        // again.
        part = PartOf(edit);
    }
    if (!part || !part->editor) return 0;

    m_host.ClearSelection();
    // With a begin callback, filling the editor is left to the callback.
    if (!part->begin) m_host.SetEditorText(part->editor, text);
    edit.editor = part->editor;
    // Recorded before ShowEditor, so that a call back into the model from there finds the edit
    // open.
    m_open = edit;
    m_host.ShowEditor(part->editor, rect);
    return 1;
}

// A commit of 0 drops the text, other values store it, and -1 also re-sorts by the edited column.
// The end callback's return value replaces the one passed in, so it can refuse a commit or turn a
// cancel into one. The host is notified even when no edit was open.
void ListExEditModel::EndCellEdit(int commit) {
    if (m_open) {
        const OpenEdit edit = *m_open;
        // Closed before the editor is hidden: if hiding it leads to another EndCellEdit, that one
        // finds nothing open and the text is not stored twice.
        m_open.reset();
        m_host.HideEditor(edit.editor);
        const int row = RowOfId(edit.row);
        wxString text;
        int userValue = 0;
        if (row >= 0) {
            text = m_host.CellText(row, edit.column);
            userValue = UserValue(row);
        } else {
            // An end callback of the column or the list still runs for a row that is gone, with
            // row -1, commit 0 and an empty text.
            commit = 0;
        }
        EditorPart* part = PartOf(edit);
        if (part && part->end) {
            CellEditArgs args{&part->editor, row, edit.column, &text, userValue, commit};
            commit = part->end(args);
        } else {
            text = m_host.EditorText(edit.editor);
        }
        // a row that went while the editor was open takes nothing, and no other row does
        if (row >= 0) {
            if (commit != 0) m_host.SetCellText(row, edit.column, text);
            m_host.RedrawRow(row);
            // Comes last, since sorting moves the rows and the number in row may then name another
            // one.
            if (commit == -1) SortByColumn(edit.column, false);
        }
    }
    m_host.NotifyCellEdited();
}

// Forgets the edit without hiding the editor, calling the end callback or storing the text.
void ListExEditModel::DropEdit() {
    m_open.reset();
}

// Returns true when an editor was opened, or when the edit was closed and the host then refused a
// new row; otherwise false. The search starts from m_tabRow and m_tabColumn, the cell last tried,
// or from an end of the list if that cell does not exist.
bool ListExEditModel::TabKey(bool backward) {
    const int step = backward ? -1 : 1;
    int rows = m_host.RowCount();
    const int columns = m_host.ColumnCount();
    if (!backward && rows == 0) {
        if (!m_host.AppendRowForTab()) return false;
        rows = m_host.RowCount();
        m_tabColumn = 0;
    }
    if (rows <= 0 || columns <= 0) return false;
    // every cell once, and once more past the end
    for (long guard = static_cast<long>(rows) * columns + 2; guard > 0; --guard) {
        const bool valid = m_tabRow >= 0 && m_tabRow < rows && m_tabColumn >= 0 && m_tabColumn < columns;
        if (!valid) {
            m_tabRow = backward ? rows - 1 : 0;
            m_tabColumn = backward ? columns - 1 : 0;
        } else {
            m_tabColumn += step;
            // With 3 columns, forward from (0, 2) goes to (1, 0), and backward from (1, 0) to (0,
            // 2).
            if (m_tabColumn < 0 || m_tabColumn >= columns) {
                m_tabRow += step;
                m_tabColumn = backward ? columns - 1 : 0;
            }
        }
        if (m_appendOnTab && m_tabRow >= rows) {
            // Stores the last cell's text before the host adds a row.
            EndCellEdit(1);
            if (!m_host.AppendRowForTab()) return true;
            rows = m_host.RowCount();
            m_tabColumn = 0;
        }
        if (m_tabRow < 0 || m_tabRow >= rows || m_tabColumn < 0 || m_tabColumn >= columns) return false;
        if (BeginCellEdit(m_tabRow, m_tabColumn)) return true;
        // Callbacks run by BeginCellEdit may have added or removed rows.
        rows = m_host.RowCount();
    }
    return false;
}

int ListExEditModel::SortByColumn(int column, bool toggle) {
    ColumnRecord* record = FindColumn(column);
    // A column without a record, or with its three low flag bits clear, does not sort: order and
    // arrow stay as they are.
    if (!record || (record->sortFlags & 7) == 0) return 0;
    if (record->sortFlags & SortToggles) {
        // A toggling column without a direction is given descending first, so the first toggle
        // turns it to ascending and the next one back to descending.
        if ((record->sortFlags & (SortAscending | SortDescending)) == 0) record->sortFlags |= SortDescending;
        if (toggle) record->sortFlags ^= SortAscending | SortDescending;
    }
    if (m_sortColumn >= 0) m_host.SetSortArrow(m_sortColumn, 0);
    m_sortColumn = column;
    if (!m_listCompare && record->compare) m_listCompare = record->compare;

    // Bounded by both counts, as the order indexes the host's rows and m_rows alike; ids beyond it
    // keep their places.
    const int rows = std::min(m_host.RowCount(), static_cast<int>(m_rows.size()));
    const std::vector<int> order =
        ListTextCompare::StableOrder(rows, [this](int a, int b) { return CompareRows(a, b) < 0; });
    std::vector<RowId> ids(m_rows);
    // order[i] names the old row that comes to place i: ids 5, 6, 7 with the order 2, 0, 1 become
    // 7, 5, 6.
    for (int i = 0; i < rows; ++i)
        ids[i] = m_rows[order[i]];
    // Changed only now that the order is complete, because CompareRows reads user values through
    // m_rows and texts from the host. Both must then move alike, or records would belong to the
    // wrong rows.
    m_rows.swap(ids);
    m_host.ReorderRows(order);
    m_host.SetSortArrow(column, (record->sortFlags & SortAscending) ? 1 : -1);
    return 1;
}

int ListExEditModel::CompareRows(int rowA, int rowB) const {
    const ColumnRecord* record = FindColumn(m_sortColumn);
    int direction = 0;
    if (record && m_sortColumn < m_host.ColumnCount() && (record->sortFlags & 7) != 0)
        direction = (record->sortFlags & SortAscending) ? 1 : -1;
    if (m_listCompare) {
        const int result = m_listCompare(UserValue(rowA), UserValue(rowB), m_sortColumn);
        // Cut down to its sign first, so that a very large result cannot overflow when it is
        // negated.
        return (result > 0 ? 1 : (result < 0 ? -1 : 0)) * direction;
    }
    if (direction == 0) return 0;
    const int rows = m_host.RowCount();
    if (rowA < 0 || rowB < 0 || rowA >= rows || rowB >= rows) return 0;
    return ListTextCompare::Compare(record->sortType, m_host.CellText(rowA, m_sortColumn),
                                    m_host.CellText(rowB, m_sortColumn)) *
           direction;
}

// A row with a colour of its own wins over the column as a whole: if it sets just the text colour,
// the background comes from the defaults, not from the column.
ListExEditModel::CellColors ListExEditModel::ColorsOf(int row, int column) const {
    const auto isSet = [](const CellColors& c) { return c.background != kNoColor || c.text != kNoColor; };
    const auto over = [this](const CellColors& c) {
        return CellColors{c.background != kNoColor ? c.background : m_defaults.background,
                          c.text != kNoColor ? c.text : m_defaults.text};
    };
    if (const RowRecord* record = FindRow(row); record && isSet(record->colors)) return over(record->colors);
    if (const ColumnRecord* record = FindColumn(column); record && isSet(record->colors))
        return over(record->colors);
    return m_defaults;
}

} // namespace zy
