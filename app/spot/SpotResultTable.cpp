/*
 * Turns spot colour values, per-spot settings and statistics into the text cells of a table, and
 * carries edited settings back into the settings lists. The lists given to SetItems decide the
 * value columns and the statistic rows, so ColumnTitles and BuildRows must run on the same lists
 * for titles and cells to line up. CopyText works on finished rows, and ApplySettings changes only
 * the lists passed to it.
 */
#include "app/spot/SpotResultTable.h"

#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/ValueFormat.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace zy {

namespace {

constexpr const char* kNoValue = "----";
// Must match the place of g.ratio in the numbers array of BuildRows.
constexpr int kRatioStatistic = 4;

// FormatStatistic shows a ratio for these six quantities only and puts kNoValue for the rest.
bool HasRatio(int value) {
    return value == SpotColorValues::X || value == SpotColorValues::Y || value == SpotColorValues::Z ||
           value == SpotColorValues::Lv || value == SpotColorValues::Tcp || value == SpotColorValues::TcpJis;
}

// The item lists hold plain int16 numbers, so an index is checked here before it reaches
// valueNames or a value array.
bool IsValueIndex(int index) {
    return index >= 0 && index < SpotColorValues::Count;
}

} // namespace

SpotResultTable::SpotResultTable(Texts texts, const DataOutputSettings& output)
    : m_texts(std::move(texts)), m_output(output) {}

void SpotResultTable::SetItems(std::vector<std::int16_t> valueItems,
                               std::vector<std::int16_t> statisticItems) {
    m_valueItems = std::move(valueItems);
    m_statisticItems = std::move(statisticItems);
}

std::vector<std::string> SpotResultTable::ColumnTitles() const {
    std::vector<std::string> titles{m_texts.numberTitle};
    // An index out of range keeps its column under an empty title, which matches the empty cells
    // BuildRows leaves for it.
    for (std::int16_t index : m_valueItems)
        titles.push_back(IsValueIndex(index) ? m_texts.valueNames[std::size_t(index)] : std::string());
    titles.push_back(m_texts.invalidPixelTitle);
    titles.push_back(m_texts.userCalibrationTitle);
    return titles;
}

std::string SpotResultTable::InvalidPixelText(const tagSpotAdvanceSettingSpot_define* setting) const {
    // The plane is checked before it indexes kPlaneValue; a missing record, a switch at 0 and a
    // plane outside 0 to 2 all read as off.
    if (setting == nullptr || setting->invalidPixelOn == 0 || setting->invalidPixelPlane < 0 ||
        setting->invalidPixelPlane > 2)
        return m_texts.off;
    // plane 0 is Y, 1 X, 2 Z
    static constexpr int kPlaneValue[3] = {SpotColorValues::Y, SpotColorValues::X, SpotColorValues::Z};
    const std::string& name = m_texts.valueNames[std::size_t(kPlaneValue[setting->invalidPixelPlane])];
    char buffer[64];
    // Plane 1 with a threshold of 12.5 gives the name of X followed by " : 12.50%".
    std::snprintf(buffer, sizeof buffer, " : %.2f%%", double(setting->thresholdPercent));
    return name + buffer;
}

std::string SpotResultTable::FormatStatistic(int statistic, int value, double number) const {
    const float narrowed = static_cast<float>(number);
    if (statistic != kRatioStatistic) return FormatQuantityValue(unsigned(value), narrowed, m_output);
    if (!HasRatio(value)) return kNoValue;
    // Ratios ignore the configured decimals. The change is made on a copy because m_output also
    // formats the ordinary values.
    DataOutputSettings twoDecimals = m_output;
    twoDecimals.decimals.fill(2);
    return FormatQuantityValue(unsigned(value), narrowed, twoDecimals);
}

std::vector<SpotResultTable::Row>
SpotResultTable::BuildRows(const std::vector<SpotColorValues>& values,
                           const std::vector<const tagSpotAdvanceSettingSpot_define*>& settings,
                           StatisticsCalculation statistics) const {
    // Besides the value items there is the number in front and the exclusion and calibration cells
    // at the end. With 4 items that makes 7 columns: values in 1 to 4, the last two in 5 and 6.
    const std::size_t columns = m_valueItems.size() + 3;
    std::vector<Row> rows;
    rows.reserve(values.size() + m_statisticItems.size());
    for (std::size_t s = 0; s < values.size(); ++s) {
        Row row(columns);
        row[0] = std::to_string(s + 1);
        for (std::size_t c = 0; c < m_valueItems.size(); ++c) {
            const int index = m_valueItems[c];
            if (IsValueIndex(index))
                row[c + 1] = FormatQuantityValue(unsigned(index), values[s][index], m_output);
        }
        // The settings list may be shorter than the values; spots beyond it show both settings as
        // off.
        const tagSpotAdvanceSettingSpot_define* setting = s < settings.size() ? settings[s] : nullptr;
        row[columns - 2] = InvalidPixelText(setting);
        row[columns - 1] = setting != nullptr && setting->userCalibrationOn != 0 ? m_texts.on : m_texts.off;
        rows.push_back(std::move(row));
    }
    SpotStatistics result{};
    // The order of the tests matters: the calculation is never called without spots or through a
    // null pointer. A null return counts as failure, and result is then not read.
    const bool computed = !values.empty() && statistics != nullptr &&
                          statistics(int(values.size()), values.data(), &result) != nullptr;
    for (std::int16_t statistic : m_statisticItems) {
        Row row(columns);
        // A statistic without a name still yields a row, with an empty first cell and kNoValue
        // under the valid value columns, so the rows stay in step with m_statisticItems.
        const bool known = statistic >= 0 && statistic < int(m_texts.statisticNames.size());
        if (known) row[0] = m_texts.statisticNames[std::size_t(statistic)];
        for (std::size_t c = 0; c < m_valueItems.size(); ++c) {
            const int index = m_valueItems[c];
            if (!IsValueIndex(index)) continue;
            if (!computed || !known) {
                row[c + 1] = kNoValue;
                continue;
            }
            const SpotStatisticsGroup& g = result.group[index];
            // The statistic index picks from this array directly, so its order must follow that of
            // statisticNames.
            const double numbers[5] = {g.maximum, g.minimum, g.average, g.deviation, g.ratio};
            row[c + 1] = FormatStatistic(statistic, index, numbers[statistic]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool SpotResultTable::CanEditSelection(const std::vector<int>& selectedRows, int spotCount) {
    // all_of is true for an empty list, so an empty selection has to be refused separately.
    if (selectedRows.empty()) return false;
    return std::all_of(selectedRows.begin(), selectedRows.end(),
                       [spotCount](int row) { return row >= 0 && row < spotCount; });
}

std::string SpotResultTable::CopyText(const std::vector<Row>& rows, std::vector<int> selectedRows) {
    // Sorting gives table order whatever the order of selection, and unique only drops equal
    // neighbours: {3, 1, 3} copies row 1, then row 3 once.
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    std::string text;
    for (int r : selectedRows) {
        if (r < 0 || std::size_t(r) >= rows.size()) continue;
        const Row& row = rows[std::size_t(r)];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            text += row[c];
        }
        text += "\r\n";
    }
    return text;
}

int SpotResultTable::ApplySettings(std::vector<tagSpotAdvanceSettingEval_define>& lists, int range,
                                   const std::vector<int>& selectedRows,
                                   const SpotAdvancedSettingsRecord& edited) {
    std::vector<int> ranges;
    // With applyToAllRanges set, the range argument is not looked at. Otherwise a range outside
    // the lists leaves ranges empty and nothing changes.
    if (edited.applyToAllRanges != 0) {
        for (int i = 0; i < int(lists.size()); ++i)
            ranges.push_back(i);
    } else if (range >= 0 && range < int(lists.size())) {
        ranges.push_back(range);
    }
    // Counts written records, not spots: 2 spots in 3 addressed ranges give 6.
    int changed = 0;
    for (int spot : selectedRows) {
        // A position that some addressed range lacks is skipped in all of them.
        const bool everywhere = !ranges.empty() && std::all_of(ranges.begin(), ranges.end(), [&](int r) {
            return GetSpotAdvanceSetting(lists, r, spot) != nullptr;
        });
        if (!everywhere) continue;
        for (int r : ranges) {
            edited.ApplyTo(*GetSpotAdvanceSetting(lists, r, spot));
            ++changed;
        }
    }
    return changed;
}

} // namespace zy
