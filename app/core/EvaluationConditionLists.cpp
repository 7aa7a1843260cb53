/*
 * Copies, clears and converts the lists of an evaluation condition and brings counts into line
 * with them. Null pointers are accepted throughout; the functions that return int answer 0 for
 * them and 1 otherwise. The lists are taken as the truth for range and vertex counts, while the
 * settings lists are fitted to the layout.
 */
#include "app/core/EvaluationConditionLists.h"

#include <algorithm>

namespace zy {

void CopyEvalRangeRectList(const std::vector<tagEvalRangeRect>* source,
                           std::vector<tagEvalRangeRect>* destination) {
    if (source == nullptr || destination == nullptr || source == destination) return;
    *destination = *source;
}

int FreeSpotList(std::vector<tagSpotData_define>* spots) {
    if (spots == nullptr) return 0;
    spots->clear();
    return 1;
}

int CopySpotAdvanceSettings(const std::vector<tagSpotAdvanceSettingEval_define>* source,
                            std::vector<tagSpotAdvanceSettingEval_define>* destination) {
    if (source == nullptr || destination == nullptr) return 0;
    // The calibration record travels whole, its version word included.
    if (source != destination) *destination = *source;
    return 1;
}

int FreeSpotAdvanceSettings(std::vector<tagSpotAdvanceSettingEval_define>* settings) {
    if (settings == nullptr) return 0;
    settings->clear();
    return 1;
}

// A range includes its right and bottom pixel, a PixelRect ends one past them: 0 to 9 becomes 0 to
// 10. RectToEvalRange takes the one off again.
PixelRect EvalRangeToRect(const tagEvalRangeRect* range) {
    if (range == nullptr) return PixelRect{0, 0, 0, 0};
    return PixelRect{range->left, range->top, range->right + 1, range->bottom + 1};
}

void RectToEvalRange(tagEvalRangeRect* range, int left, int top, int right, int bottom) {
    if (range == nullptr) return;
    range->left = static_cast<std::int16_t>(left);
    range->top = static_cast<std::int16_t>(top);
    range->right = static_cast<std::int16_t>(right - 1);
    range->bottom = static_cast<std::int16_t>(bottom - 1);
}

// Larger layouts get fewer ranges. 25 spots in 144 ranges make 3600 settings records; 100 spots in
// 100 ranges and 400 in 25 make 10000 each.
int MaxRangeCountForLayout(const SpotLayoutDef& layout) {
    const long long spots = layout.layoutKind == 1 ? static_cast<long long>(layout.rows) * layout.columns
                                                   : static_cast<long long>(layout.spots.size());
    if (spots <= 25) return 144;
    if (spots <= 100) return 100;
    if (spots <= 400) return 25;
    return 4;
}

void MakeEvaluationConditionConsistent(EvaluationCondition& condition) {
    condition.rangeDef.rangeCount = static_cast<std::int16_t>(condition.rangeDef.ranges.size());
    SpotLayoutDef& layout = condition.spotLayout;
    for (tagSpotData_define& spot : layout.spots)
        spot.vertexCount = static_cast<std::int16_t>(spot.vertices.size());
    // An empty settings list stays empty instead of being filled with defaults.
    if (condition.advancedSettings.empty()) return;
    const long long perRange = layout.layoutKind == 1 ? static_cast<long long>(layout.rows) * layout.columns
                                                      : static_cast<long long>(layout.spots.size());
    // One list per range, each cut or extended with default settings to the spot count of the
    // layout.
    condition.advancedSettings.resize(condition.rangeDef.ranges.size());
    for (tagSpotAdvanceSettingEval_define& range : condition.advancedSettings)
        range.spots.resize(static_cast<std::size_t>(std::max(0LL, perRange)));
}

} // namespace zy
