/*
 * Keeps an editable copy of the point marks or two-point lines behind a list page and writes it
 * back into the settings record. Fill loads the copy, the edit, delete and recolour methods change
 * it and report changes through ReportChange, and Collect replaces the record's entries with it. A
 * refused cell edit hands its code to Validate through m_validationResult, but only when the edit
 * was ended for a validation. The kind given at construction decides whether an entry has two or
 * four coordinates.
 */
#include "app/views/MarkListPageModel.h"

#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zy {

MarkListPageModel::MarkListPageModel(GraphPage kind) : m_kind(kind) {}

void MarkListPageModel::Fill(const ViewDisplaySettings& r) {
    m_entries.clear();
    if (m_kind == GraphPage::Marks) {
        // The stored count is clamped to the array's size before it is used as an index, so a
        // negative count loads nothing.
        const int count = std::clamp<int>(r.markCount, 0, kMaxPointMarks);
        for (int i = 0; i < count; ++i) {
            const PointMark& m = r.marks[static_cast<std::size_t>(i)];
            m_entries.push_back({{m.imageX, m.imageY}, m.color});
        }
    } else {
        const int count = std::clamp<int>(r.lineCount, 0, kMaxTwoPointLines);
        for (int i = 0; i < count; ++i) {
            const TwoPointLine& l = r.lines[static_cast<std::size_t>(i)];
            m_entries.push_back({{l.imageX1, l.imageY1, l.imageX2, l.imageY2}, l.color});
        }
    }
}

// The first text is the row number counted from 1, so a mark at 12, 40 in row 0 gives "1", "12",
// "40". A row outside the list gives no texts.
std::vector<std::string> MarkListPageModel::RowTexts(int row) const {
    if (row < 0 || row >= static_cast<int>(m_entries.size())) return {};
    std::vector<std::string> texts{std::to_string(row + 1)};
    for (int value : m_entries[static_cast<std::size_t>(row)].coordinates)
        texts.push_back(std::to_string(value));
    return texts;
}

MarkListPageModel::CellEditResult MarkListPageModel::CellEdited(int row, int column, const std::string& text,
                                                                int imageWidth) {
    CellEditResult result;
    if (!IsCoordinateColumn(column) || row < 0 || row >= static_cast<int>(m_entries.size())) return result;
    result.handled = true;
    // Column 0 shows the row number, so column 1 is coordinate 0.
    int& coordinate =
        m_entries[static_cast<std::size_t>(row)].coordinates[static_cast<std::size_t>(column - 1)];
    const std::string old = std::to_string(coordinate);
    // A refused edit puts the old number back in the cell; only the accepting branch replaces this
    // text.
    result.cellText = old;
    int code = 0;
    // Empty text and characters other than digits and minus, as in "12a", are refused here and get
    // their own message instead of the range message.
    const bool charactersOk = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-';
    });
    long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    const int limit = imageWidth - 1;
    if (!charactersOk) {
        result.messageId = res::IDS_LIMIT_EMPTY;
        code = RefusedEditCode();
    } else if (parsed.ec != std::errc() || value > limit || value < 0) {
        // "-" alone and "5-" read as no number or as 5 with a rest; both are outside the range
        result.messageId = res::IDS_GRAPH_VALUE_RANGE;
        result.limitText = std::to_string(limit);
        code = RefusedEditCode();
    } else if (parsed.ptr != text.data() + text.size()) {
        // "12-3" parses as 12 and stops at the minus, so the end of the text is not reached.
        result.messageId = res::IDS_GRAPH_VALUE_RANGE;
        result.limitText = std::to_string(limit);
        code = RefusedEditCode();
    } else {
        result.accepted = true;
        result.cellText = text;
        // Compared before the coordinate is overwritten, so typing "007" over 7 is accepted
        // without reporting a change.
        if (value != coordinate) ReportChange();
        coordinate = static_cast<int>(value);
    }
    m_editInProgress = false;
    // The flag serves one edit: it is cleared here, and Validate later picks up the code, which is
    // 0 after an accepted edit.
    if (m_finishingForValidation) {
        m_finishingForValidation = false;
        m_validationResult = code;
    }
    return result;
}

// Reading the result also clears it, so a refusal is returned once and the next call gives 0.
int MarkListPageModel::Validate(int& field) {
    field = 0;
    const int code = m_validationResult;
    m_validationResult = 0;
    return code;
}

void MarkListPageModel::FixUp(int, int) {
    // the window focuses its list
}

// Builds a new list of the rows to keep, so the selected indices refer to the old positions
// throughout. Selecting 0 and 2 of four rows keeps 1 and 3, and duplicates or rows outside the
// list have no effect.
void MarkListPageModel::DeleteSelected(const std::vector<int>& selectedRows) {
    std::vector<Entry> kept;
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (std::find(selectedRows.begin(), selectedRows.end(), i) == selectedRows.end())
            kept.push_back(m_entries[static_cast<std::size_t>(i)]);
    m_entries.swap(kept);
    ReportChange();
}

void MarkListPageModel::DeleteAll() {
    m_entries.clear();
    ReportChange();
}

bool MarkListPageModel::Recolor(const std::vector<int>& selectedRows, std::uint32_t color) {
    bool changed = false;
    for (int row : selectedRows) {
        if (row < 0 || row >= static_cast<int>(m_entries.size())) continue;
        Entry& e = m_entries[static_cast<std::size_t>(row)];
        // Must be tested before the colour is written, or no difference would be found.
        changed = changed || e.color != color;
        e.color = color;
    }
    if (changed) ReportChange();
    return changed;
}

bool MarkListPageModel::DeleteEnabled(const std::vector<int>& selectedRows) const {
    return std::any_of(selectedRows.begin(), selectedRows.end(),
                       [this](int row) { return row >= 0 && row < static_cast<int>(m_entries.size()); });
}

int MarkListPageModel::Collect(ViewDisplaySettings& record, DisplaySettingsRef* holder) {
    if (holder == nullptr) return 7;
    // checked before the record is touched: no shown data must not cost the user every entry
    if (!m_entries.empty() && holder->fullSize <= 0) return kListNotStored;
    const bool marks = m_kind == GraphPage::Marks;
    // Only the array of this page's kind is emptied, so the other kind stays as it was in the
    // record.
    if (marks) {
        record.markCount = 0;
        record.marks.fill({});
    } else {
        record.lineCount = 0;
        record.lines.fill({});
    }
    // Converts image coordinates to full-size ones: with fullSize 1000 and dataSize 500 the ratio
    // is 2, and 30 becomes trunc(60.5) = 60. Adding a half before truncating rounds to the nearest
    // number.
    const float ratio = holder->dataSize > 0
                            ? static_cast<float>(holder->fullSize) / static_cast<float>(holder->dataSize)
                            : 1.0f;
    const auto full = [ratio](int image) {
        return static_cast<std::int16_t>(std::trunc(static_cast<float>(image) * ratio + 0.5f));
    };
    for (const Entry& e : m_entries) {
        const auto& c = e.coordinates;
        if (marks) {
            // Entries written before the array ran full stay in the record.
            if (record.markCount >= kMaxPointMarks) return FullRecordCode();
            PointMark& m = record.marks[static_cast<std::size_t>(record.markCount)];
            m.imageX = static_cast<std::int16_t>(c[0]);
            m.imageY = static_cast<std::int16_t>(c[1]);
            m.fullX = full(c[0]);
            m.fullY = full(c[1]);
            m.color = e.color;
            m.selected = 0;
            ++record.markCount;
        } else {
            if (record.lineCount >= kMaxTwoPointLines) return FullRecordCode();
            TwoPointLine& l = record.lines[static_cast<std::size_t>(record.lineCount)];
            l.imageX1 = static_cast<std::int16_t>(c[0]);
            l.imageY1 = static_cast<std::int16_t>(c[1]);
            l.imageX2 = static_cast<std::int16_t>(c[2]);
            l.imageY2 = static_cast<std::int16_t>(c[3]);
            l.fullX1 = full(c[0]);
            l.fullY1 = full(c[1]);
            l.fullX2 = full(c[2]);
            l.fullY2 = full(c[3]);
            l.color = e.color;
            l.selected = 0;
            ++record.lineCount;
        }
        // Stores after each entry; the first nonzero code ends the loop and is returned, with the
        // entries so far already in the record.
        if (const int stored = StoreDisplaySettings(*holder); stored != 0) return stored;
    }
    return 0;
}

} // namespace zy
