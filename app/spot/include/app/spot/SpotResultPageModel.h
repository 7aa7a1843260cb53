#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/SpotAdvancedSettingsRecord.h"
#include "app/spot/SpotResultTable.h"

#include <vector>

namespace zy {

class ColorImage;
struct RangeSpotResults;

// The spot result page without its window: evaluates the spots of the working condition on the
// colour image only when the owner's flag asks for it, and turns the stored results of one range
// into the list's rows. Switching ranges or columns only reads the stored results.
class SpotResultPageModel {
public:
    // All borrowed; the condition is the owner's working copy in the image's pixels.
    SpotResultPageModel(EvaluationCondition& condition, ColorImage& image, int& spotsNeedEvaluation,
                        SpotResultTable& table);

    // Evaluates every spot of every range when the flag is set, or when nothing was evaluated yet, and
    // clears the flag; true when it ran.
    bool ReevaluateIfNeeded();
    // How often an evaluation ran because the flag asked for it.
    int FlaggedEvaluations() const { return m_flaggedEvaluations; }
    // The results of the last evaluation, by range.
    const std::vector<RangeSpotResults>& Results() const { return m_results; }

    int RangeCount() const { return int(m_condition.rangeDef.ranges.size()); }
    // The spots the layout gives in the range (0 for a range that does not exist).
    int SpotCount(int range) const;
    // The range's spot rows and statistic rows. A spot without a stored result shows "----".
    std::vector<SpotResultTable::Row> Rows(int range,
                                           SpotResultTable::StatisticsCalculation statistics) const;

    bool CanEditSelection(int range, const std::vector<int>& selectedRows) const {
        return SpotResultTable::CanEditSelection(selectedRows, SpotCount(range));
    }
    // What the settings dialog opens with: the record of the first selected spot of the range.
    SpotAdvancedSettingsRecord SettingsOfFirstSelected(int range, const std::vector<int>& selectedRows);
    // OK of the settings dialog: the records change, the spots are evaluated again.
    int ApplySettings(int range, const std::vector<int>& selectedRows,
                      const SpotAdvancedSettingsRecord& edited);

private:
    EvaluationCondition& m_condition;
    ColorImage& m_image;
    int& m_spotsNeedEvaluation;
    SpotResultTable& m_table;
    std::vector<RangeSpotResults> m_results;
    bool m_evaluated = false;
    int m_flaggedEvaluations = 0;
};

} // namespace zy
