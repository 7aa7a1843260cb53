#pragma once

#include "app/views/GraphSettingsPage.h"
#include "app/views/ViewDisplaySettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The rules of the marks page and of the two-point lines page: the working list of entries, cell
// edits of their coordinates, Delete, Colour and Delete all, and Collect into the record. Both pages
// are this one class; the kind decides the entry type, the columns and the codes.
class MarkListPageModel : public GraphSettingsPage {
public:
    // One entry of the working list: the coordinates in shown-data pixels (x, y; or x1, y1, x2, y2)
    // and the colour.
    struct Entry {
        std::vector<int> coordinates;
        std::uint32_t color = 0;
    };

    // What a finished cell edit did.
    struct CellEditResult {
        bool handled = false;  // a coordinate column
        bool accepted = false; // the cell takes the new text and the entry the value
        int messageId = 0;     // 358 (not a number) or 531 (outside 0..limit); 0 none
        std::string limitText; // the upper bound shown with 531
        std::string cellText;  // what the cell shows afterwards
    };

    explicit MarkListPageModel(GraphPage kind); // Marks or TwoPointLines

    GraphPage Kind() const override { return m_kind; }
    void Fill(const ViewDisplaySettings& record) override;
    // The result of a cell edit that was finished for this validation (19 marks / 20 lines when it
    // was refused), else 0. The page focuses its list on a failure; there is no message here.
    int Validate(int& field) override;
    void FixUp(int field, int code) override;
    // 7 without a holder; 4 (and the record untouched) when entries are to be converted but no data
    // is shown; 21 / 22 when the record is full; else the first failure of the store, or 0.
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) override;

    int CoordinateCount() const { return m_kind == GraphPage::Marks ? 2 : 4; }
    int ColorColumn() const { return CoordinateCount() + 1; }
    bool IsCoordinateColumn(int column) const { return column >= 1 && column <= CoordinateCount(); }
    int RefusedEditCode() const { return m_kind == GraphPage::Marks ? 19 : 20; }
    int FullRecordCode() const { return m_kind == GraphPage::Marks ? 21 : 22; }

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The texts of a row: its number, then the coordinates; the colour column has none.
    std::vector<std::string> RowTexts(int row) const;

    // A cell edit began on a coordinate cell.
    void CellEditStarted() { m_editInProgress = true; }
    bool EditInProgress() const { return m_editInProgress; }
    // The next finished edit is finished by the dialog's validation.
    void FinishingForValidation() { m_finishingForValidation = true; }
    // The typed text of a cell. imageWidth: the width of the shown image (coordinates 0..width-1).
    CellEditResult CellEdited(int row, int column, const std::string& text, int imageWidth);

    // Keeps the entries whose rows are not selected.
    void DeleteSelected(const std::vector<int>& selectedRows);
    void DeleteAll();
    // Every selected row's entry takes the colour; true when one of them changed.
    bool Recolor(const std::vector<int>& selectedRows, std::uint32_t color);

    // Delete and Colour need a selected row among the entries; Delete all needs a row.
    bool DeleteEnabled(const std::vector<int>& selectedRows) const;
    bool DeleteAllEnabled() const { return !m_entries.empty(); }

private:
    GraphPage m_kind;
    std::vector<Entry> m_entries;
    bool m_editInProgress = false;
    bool m_finishingForValidation = false;
    int m_validationResult = 0;
};

} // namespace zy
