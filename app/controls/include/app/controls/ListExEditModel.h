#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class wxWindow;

namespace zy {

// The editing protocol of the editable grid list (CListCtrlEx), apart from its window: editor parts
// per column, row or list, begin and end callbacks, the open edit, Tab navigation, colours and
// header sorting. Rows are known by an identity that moves with them, so an edit, a re-sort or a
// removal never mixes up two rows; row records live in a table of the model keyed by that identity.
// Everything it needs of the window comes in through Host.
class ListExEditModel {
public:
    using RowId = std::uint64_t;
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF; // colours are 0x00BBGGRR

    // What a begin or end callback gets. `editor` is the editor field of the part in use: the callback
    // may put another window there. flag: 1 for a begin, the commit value (1 or 0) for an end.
    struct CellEditArgs {
        wxWindow** editor;
        int row;
        int column;
        wxString* text;
        int userValue;
        int flag;
    };
    // Begin: the result is ignored. End: non-zero stores the text, -1 also re-sorts, 0 keeps the cell.
    using CellEditCallback = std::function<int(CellEditArgs&)>;
    using CellCompareCallback = std::function<int(int userValue1, int userValue2, int parameter)>;

    struct EditorPart {
        CellEditCallback begin;
        CellEditCallback end;
        wxWindow* editor = nullptr;
        bool readOnly = false;
        bool IsEditable() const { return static_cast<bool>(begin) || editor != nullptr; }
    };

    enum SortFlags { SortAscending = 1, SortDescending = 2, SortToggles = 4 };

    struct CellColors {
        std::uint32_t background = kNoColor;
        std::uint32_t text = kNoColor;
    };

    class Host {
    public:
        virtual ~Host() = default;
        virtual int RowCount() const = 0;
        virtual int ColumnCount() const = 0;
        virtual wxString CellText(int row, int column) const = 0;
        virtual void SetCellText(int row, int column, const wxString& text) = 0;
        // Row i takes the row that was at order[i].
        virtual void ReorderRows(const std::vector<int>& order) = 0;
        // Scrolls the cell into view; the editor's rectangle over it.
        virtual wxRect PrepareCell(int row, int column) = 0;
        virtual void ClearSelection() = 0;
        // Moves the editor into the list over `rect`, shows and focuses it, and enters it for the
        // edit-ending rules.
        virtual void ShowEditor(wxWindow* editor, const wxRect& rect) = 0;
        // Hides the editor (it stays in the list) and removes it from the edit-ending rules.
        virtual void HideEditor(wxWindow* editor) = 0;
        virtual wxString EditorText(wxWindow* editor) const = 0;
        virtual void SetEditorText(wxWindow* editor, const wxString& text) = 0;
        virtual void RedrawRow(int row) = 0;
        // direction: 1 ascending arrow, -1 descending, 0 none.
        virtual void SetSortArrow(int column, int direction) = 0;
        // LISTEX_CELL_EDITED to the parent.
        virtual void NotifyCellEdited() = 0;
        // Asked when Tab leaves the last row while append on Tab is set; true when a row was added.
        virtual bool AppendRowForTab() { return false; }
    };

    explicit ListExEditModel(Host& host) : m_host(host) {}

    // Rows moved under the model by the window: keep their identities in step.
    void RowsInserted(int row, int count);
    void RowsRemoved(int row, int count);
    void AllRowsRemoved();
    RowId IdOfRow(int row) const;
    int RowOfId(RowId id) const; // -1 when the row is gone

    // Row records.
    void SetItemUserValue(int row, int value);
    bool HasRowRecord(int row) const;
    int UserValue(int row) const; // 0 without a record
    void SetRowEditor(int row, CellEditCallback begin, CellEditCallback end, wxWindow* editor);
    void SetRowReadOnly(int row, bool readOnly);
    void SetRowColors(int row, std::uint32_t background, std::uint32_t text);

    // Column records.
    void SetColumnEditor(int column, CellEditCallback begin, CellEditCallback end, wxWindow* editor);
    void SetColumnReadOnly(int column, bool readOnly);
    void SetColumnColors(int column, std::uint32_t background, std::uint32_t text);
    void SetColumnSort(int column, int flags, int sortType, CellCompareCallback compare = {});
    int ColumnSortFlags(int column) const;

    void SetListEditor(CellEditCallback begin, CellEditCallback end, wxWindow* editor);
    void SetDefaultColors(std::uint32_t background, std::uint32_t text);
    void SetAppendOnTab(bool append) { m_appendOnTab = append; }

    // Whether BeginCellEdit would find an editor part for the cell (no callback asked).
    bool CellEditable(int row, int column) const;
    // 1 when an editor was shown. Ends (and notifies) any open edit first.
    int BeginCellEdit(int row, int column);
    void EndCellEdit(int commit);
    // The editor window was destroyed: the edit is dropped without storing or notifying.
    void DropEdit();
    bool EditOpen() const { return m_open.has_value(); }
    wxWindow* OpenEditor() const;
    int EditRow() const; // the row of the open or last edit as it is now, -1 when gone
    int EditColumn() const { return m_editColumn; }

    // Tab or Shift+Tab: true when it was used up (an editor opened, or the list added no row),
    // false when the focus should leave the list.
    bool TabKey(bool backward);
    int TabRow() const { return m_tabRow; }
    int TabColumn() const { return m_tabColumn; }

    int SortByColumn(int column, bool toggle);
    int SortColumn() const { return m_sortColumn; }
    // -1, 0 or +1 as row a sorts before, with or after row b under the current sort column.
    int CompareRows(int rowA, int rowB) const;

    CellColors ColorsOf(int row, int column) const;

private:
    struct RowRecord {
        EditorPart part;
        CellColors colors;
        int userValue = 0;
    };
    struct ColumnRecord {
        EditorPart part;
        int column = 0;
        CellColors colors;
        int sortFlags = 0;
        int sortType = 0;
        CellCompareCallback compare;
    };
    enum class PartSource { List, Column, Row };
    struct OpenEdit {
        PartSource source;
        RowId row;
        int column;
        wxWindow* editor;
    };

    ColumnRecord* FindColumn(int column);
    const ColumnRecord* FindColumn(int column) const;
    ColumnRecord& ColumnRecordFor(int column);
    RowRecord* FindRow(int row);
    const RowRecord* FindRow(int row) const;
    RowRecord& RowRecordFor(int row);
    EditorPart* PartOf(const OpenEdit& edit);

    Host& m_host;
    std::vector<RowId> m_rows;
    RowId m_nextId = 1;
    std::map<RowId, RowRecord> m_rowRecords;
    std::vector<std::unique_ptr<ColumnRecord>> m_columns;
    EditorPart m_listPart;
    std::optional<OpenEdit> m_open;
    RowId m_editRowId = 0;
    int m_editColumn = -1;
    int m_tabRow = -1;
    int m_tabColumn = -1;
    int m_sortColumn = -1;
    CellCompareCallback m_listCompare;
    bool m_appendOnTab = false;
    CellColors m_defaults;
};

} // namespace zy
