#pragma once

#include "app/core/EvaluationCondition.h"
#include "shared/tagEvalRangeRect.h"
#include "shared/tagSpotData_define.h"

#include <cstdint>
#include <vector>

namespace zy {

// Each edge becomes trunc(value x scale + 0.5); unless limit is -1, right and bottom at or above
// the limit become limit - 1. Nothing for null.
void ScaleEvalRangeRect(std::int32_t limit, tagEvalRangeRect* rect, float scale);

// The source's shape, flag and vertices times the scale in place of the destination's; 1, or 0
// for a null argument.
int CopySpotDataScaled(tagSpotData_define* destination, const tagSpotData_define* source, float scale);

// A deep copy (the destination's lists are replaced); the destination keeps its version word and
// each copied spot's vertex count is the number of its vertices.
void CopyEvaluationCondition(EvaluationCondition& destination, const EvaluationCondition& source);

// Empties the range list; nothing for null.
void FreeEvalRangeRectList(std::vector<tagEvalRangeRect>* ranges);

// The source condition at another resolution into an empty destination (the conversion between a
// data's stored and shown sizes, both ways): version 1000000; ranges scaled and clamped by
// ScaleEvalRangeRect unless the condition is automatic (its ranges are found again where used);
// the search area rounded and clamped to 0..limit; spot sizes truncated; margins scaled only when
// they are pixels; explicit spots scaled; per-spot settings copied.
void ScaleEvaluationCondition(EvaluationCondition& destination, const EvaluationCondition& source,
                              float scale, std::int32_t limit);

// trunc(value x scale + 0.5) in single precision, the rounding of every coordinate scaling.
std::int16_t ScaleCoordinate(float value, float scale);

} // namespace zy
