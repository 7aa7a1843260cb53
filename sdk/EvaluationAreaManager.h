#pragma once

#include "sdk/EvalRangeLibraryBinding.h"
#include "shared/SdkAreaCondition.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SdkSpotRow.h"
#include "shared/SpotValue.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zy {

// The SDK's evaluation areas (rectangles in the binned image), the grid of spots laid out in each, and
// the spots' colour values. Layout, automatic search and spot values are the evaluation-range
// library's work; this class keeps the lists and the conditions and checks what callers hand in.
class EvaluationAreaManager {
public:
    static constexpr int MaxAreas = 144;

    // Starts with the default conditions and one area over the whole 980 x 980 image; loading the
    // evaluation-range library is the last step.
    explicit EvaluationAreaManager(
        const std::string& evalRangeLibrary = EvalRangeLibraryBinding::DefaultName);
    ~EvaluationAreaManager();
    EvaluationAreaManager(const EvaluationAreaManager&) = delete;
    EvaluationAreaManager& operator=(const EvaluationAreaManager&) = delete;

    static SdkAreaCondition DefaultAreaCondition();
    static SdkSpotCondition DefaultSpotCondition();

    // XYZ data of the spot calculation: the caller acquires, bins and masks into it.
    float* WorkBuffer() { return m_work.data(); }

    // One area 0, 0, N-1, N-1, marked as the default; spot rows cleared.
    void ResetEvaluationAreas(int N);
    // Area and spot conditions back to their defaults (the area's reserved word stays).
    void ResetConditions();

    int SetAreaCondition(const SdkAreaCondition& condition, int N);
    const SdkAreaCondition& AreaCondition() const { return m_areaCondition; }
    int AddArea(const tagEvalRangeRect& rect);
    int AreaCount() const { return int(m_areas.size()); }
    int GetArea(int index, tagEvalRangeRect& out) const;
    bool IsDefaultArea() const { return m_defaultArea; }

    int SetSpotCondition(const SdkSpotCondition& condition);
    const SdkSpotCondition& SpotCondition() const { return m_spotCondition; }

    // Finds the areas (area type 1), lays the spots out and computes their values on the work buffer,
    // which holds binned images of side N.
    int CalculateSpots(int N);
    std::size_t SpotRowCount() const { return m_rows.size(); }

    int GetSpotValue(int row, int column, SpotValue& io) const;
    int GetSpotArea(int row, int column, std::int16_t out[4]) const;

private:
    int FindAreas(int N);
    int LayOutSpots(int N);
    // The checks shared by the two readers; fills spot on success.
    int FindSpot(int row, int column, const SdkSpotRecord*& spot) const;

    std::vector<float> m_work;
    std::vector<tagEvalRangeRect> m_areas;
    bool m_defaultArea = true;
    SdkAreaCondition m_areaCondition{};
    SdkSpotCondition m_spotCondition{};
    std::vector<SdkSpotRow> m_rows;
    EvalRangeLibraryBinding m_evalRange;
};

} // namespace zy
