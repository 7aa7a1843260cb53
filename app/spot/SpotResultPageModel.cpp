/*
 * Evaluates the image's spots under the condition, keeps the results and turns one range at a time
 * into table rows. ReevaluateIfNeeded fills the stored results that Rows reads, and the evaluation
 * flag tells it when they are out of date. ApplySettings writes edited settings into the
 * condition, raises that flag and refreshes the results in the same call.
 */
#include "app/spot/SpotResultPageModel.h"

#include "app/core/ColorImage.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "shared/PixelSentinels.h"

#include <algorithm>

namespace zy {

SpotResultPageModel::SpotResultPageModel(EvaluationCondition& condition, ColorImage& image,
                                         int& spotsNeedEvaluation, SpotResultTable& table)
    : m_condition(condition), m_image(image), m_spotsNeedEvaluation(spotsNeedEvaluation), m_table(table) {}

bool SpotResultPageModel::ReevaluateIfNeeded() {
    // the first look needs results even when nothing changed
    if (m_spotsNeedEvaluation == 0 && m_evaluated) return false;
    // Counts only the evaluations the flag asked for; a first look with a clear flag still
    // evaluates but leaves the counter alone.
    if (m_spotsNeedEvaluation != 0) ++m_flaggedEvaluations;
    m_spotsNeedEvaluation = 0;
    m_evaluated = true;
    m_image.EvaluateSpots(&m_condition.spotLayout, &m_condition.rangeDef, &m_condition.advancedSettings,
                          1.0f);
    m_results = m_image.GetSpotResults();
    return true;
}

int SpotResultPageModel::SpotCount(int range) const {
    // An unknown range has zero spots, so Rows builds no spot rows for it instead of indexing past
    // the ranges.
    if (range < 0 || range >= RangeCount()) return 0;
    SpotLayoutInstance instance(&m_condition.spotLayout, m_condition.rangeDef.ranges[std::size_t(range)]);
    return instance.GetSpotCount();
}

std::vector<SpotResultTable::Row>
SpotResultPageModel::Rows(int range, SpotResultTable::StatisticsCalculation statistics) const {
    // The number of rows comes from the layout, not from the stored results. A spot without a
    // stored result still gets a row, filled with ErrorValue, so row s keeps standing for spot s.
    const int n = SpotCount(range);
    std::vector<SpotColorValues> values(static_cast<std::size_t>(n));
    std::vector<const tagSpotAdvanceSettingSpot_define*> settings(std::size_t(n), nullptr);
    const RangeSpotResults* stored =
        range >= 0 && std::size_t(range) < m_results.size() ? &m_results[std::size_t(range)] : nullptr;
    for (int s = 0; s < n; ++s) {
        SpotColorValues& v = values[std::size_t(s)];
        if (stored != nullptr && std::size_t(s) < stored->spots.size())
            v = stored->spots[std::size_t(s)].values;
        else
            std::fill(std::begin(v.value), std::end(v.value), ErrorValue);
        settings[std::size_t(s)] = GetSpotAdvanceSetting(m_condition.advancedSettings, range, s);
    }
    return m_table.BuildRows(values, settings, statistics);
}

SpotAdvancedSettingsRecord
SpotResultPageModel::SettingsOfFirstSelected(int range, const std::vector<int>& selectedRows) {
    if (selectedRows.empty()) return {};
    // The lowest row leads whatever the order of the selection: {5, 2, 7} reads spot 2.
    const int first = *std::min_element(selectedRows.begin(), selectedRows.end());
    const tagSpotAdvanceSettingSpot_define* record =
        GetSpotAdvanceSetting(m_condition.advancedSettings, range, first);
    return record != nullptr ? SpotAdvancedSettingsRecord::FromSpot(*record) : SpotAdvancedSettingsRecord{};
}

int SpotResultPageModel::ApplySettings(int range, const std::vector<int>& selectedRows,
                                       const SpotAdvancedSettingsRecord& edited) {
    if (!CanEditSelection(range, selectedRows)) return 0;
    const int changed =
        SpotResultTable::ApplySettings(m_condition.advancedSettings, range, selectedRows, edited);
    // Without the flag the call below would return early once a first evaluation has been made.
    m_spotsNeedEvaluation = 1;
    ReevaluateIfNeeded();
    return changed;
}

} // namespace zy
