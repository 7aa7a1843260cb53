#pragma once

#include "app/core/DataOutputSettings.h"
#include "app/core/tagSpotAdvanceSettingEval_define.h"
#include "app/spot/SpotAdvancedSettingsRecord.h"
#include "shared/SpotColorValues.h"
#include "shared/SpotStatistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The list of the spot result page for one range: the columns (number, the chosen colour values,
// the invalid-pixel and the user-calibration settings), one row per spot and one per chosen
// statistic, as texts. The statistics come from the evaluation-range library's entry point.
class SpotResultTable {
public:
    using Row = std::vector<std::string>;
    using StatisticsCalculation = SpotStatistics* (*)(int count, const SpotColorValues* spots,
                                                      SpotStatistics* out);

    struct Texts {
        std::array<std::string, SpotColorValues::Count> valueNames;
        std::array<std::string, 5> statisticNames;
        std::string numberTitle;          // 542
        std::string invalidPixelTitle;    // 82
        std::string userCalibrationTitle; // 61343
        std::string on;                   // 111
        std::string off;                  // 112
    };

    SpotResultTable(Texts texts, const DataOutputSettings& output);

    void SetItems(std::vector<std::int16_t> valueItems, std::vector<std::int16_t> statisticItems);
    const std::vector<std::int16_t>& ValueItems() const { return m_valueItems; }
    const std::vector<std::int16_t>& StatisticItems() const { return m_statisticItems; }

    std::vector<std::string> ColumnTitles() const;
    const std::array<std::string, 5>& StatisticNames() const { return m_texts.statisticNames; }
    int FirstSettingColumn() const { return int(m_valueItems.size()) + 1; }
    int LastColumn() const { return int(m_valueItems.size()) + 2; }

    // Spot rows for the n results (settings[s] may be null: no setting shown), then the statistic
    // rows. A missing statistics entry point or a range without spots shows "----".
    std::vector<Row> BuildRows(const std::vector<SpotColorValues>& values,
                               const std::vector<const tagSpotAdvanceSettingSpot_define*>& settings,
                               StatisticsCalculation statistics) const;

    // The invalid-pixel cell: "<plane name> : <threshold>%" while the exclusion is on, else "off".
    std::string InvalidPixelText(const tagSpotAdvanceSettingSpot_define* setting) const;

    // Whether the selected rows can take per-spot settings: some selected, all spot rows.
    static bool CanEditSelection(const std::vector<int>& selectedRows, int spotCount);
    // The selected rows, cells joined by tabs, each row ending CR LF; rows in ascending order.
    static std::string CopyText(const std::vector<Row>& rows, std::vector<int> selectedRows);

    // Writes edited settings into the records of the selected spot positions, of one range or of
    // every range. Switching the exclusion off keeps a record's plane and threshold; switching the
    // calibration off keeps its values. Positions missing from any addressed range are left out;
    // the number of records changed.
    static int ApplySettings(std::vector<tagSpotAdvanceSettingEval_define>& lists, int range,
                             const std::vector<int>& selectedRows, const SpotAdvancedSettingsRecord& edited);

private:
    std::string FormatStatistic(int statistic, int value, double number) const;

    Texts m_texts;
    const DataOutputSettings& m_output;
    std::vector<std::int16_t> m_valueItems{3, 4, 5};
    std::vector<std::int16_t> m_statisticItems{0, 1, 2, 3, 4};
};

} // namespace zy
