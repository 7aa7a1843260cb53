#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/core/SpotLayoutDef.h"
#include "app/core/tagSpotAdvanceSettingEval_define.h"
#include "shared/PixelRect.h"
#include "shared/tagEvalRangeRect.h"

#include <vector>

namespace zy {

// Copies and conversions of the lists inside an evaluation condition. Each list owns its records, so
// a copy never shares anything with its source.

// Replaces the destination's ranges with copies of the source's; nothing when either is null.
void CopyEvalRangeRectList(const std::vector<tagEvalRangeRect>* source,
                           std::vector<tagEvalRangeRect>* destination);

// Empties a spot list; 1, or 0 for null.
int FreeSpotList(std::vector<tagSpotData_define>* spots);

// Replaces the destination's per-range settings lists with copies of the source's; 1, or 0 when
// either is null.
int CopySpotAdvanceSettings(const std::vector<tagSpotAdvanceSettingEval_define>* source,
                            std::vector<tagSpotAdvanceSettingEval_define>* destination);

// Empties the per-range settings lists; 1, or 0 for null.
int FreeSpotAdvanceSettings(std::vector<tagSpotAdvanceSettingEval_define>* settings);

// The range as a rectangle with right and bottom exclusive; all zero for null.
PixelRect EvalRangeToRect(const tagEvalRangeRect* range);
// Stores a rectangle with right and bottom exclusive as an inclusive range; nothing for null.
void RectToEvalRange(tagEvalRangeRect* range, int left, int top, int right, int bottom);

// The most ranges the layout allows: 144 up to 25 spots, 100 up to 100, 25 up to 400, else 4. A grid
// counts rows x columns, explicit spots their number.
int MaxRangeCountForLayout(const SpotLayoutDef& layout);

// Restores the invariants every caller relies on after the lists were changed: rangeCount is the
// number of ranges, each spot's vertexCount its number of vertices, and settings lists (when there
// are any) one per range with one record per spot of the layout, missing ones as defaults.
void MakeEvaluationConditionConsistent(EvaluationCondition& condition);

} // namespace zy
