#pragma once

#include "app/core/EvalRangeDef.h"
#include "app/core/SpotLayoutDef.h"
#include "app/core/tagSpotAdvanceSettingEval_define.h"

#include <cstdint>
#include <vector>

namespace zy {

class Archive;

// Where and how a data is evaluated: the ranges, the spot layout repeated in every range, and the
// per-spot settings of every range. Kept in the project settings, in every data file and in ".evl"
// files.
struct EvaluationCondition {
    static constexpr std::int32_t kCurrentVersion = 1000001;

    std::int32_t formatVersion = kCurrentVersion; // after reading, the version found
    EvalRangeDef rangeDef;
    SpotLayoutDef spotLayout;
    // One list per range in range order, each with one record per spot of the layout.
    std::vector<tagSpotAdvanceSettingEval_define> advancedSettings;
};

// Deletes every range, explicit spot and per-range settings list; scalar fields stay.
void ClearEvaluationCondition(EvaluationCondition& condition);
// The defaults of a new condition; the version is not changed.
void ResetEvaluationCondition(EvaluationCondition& condition);

// Writes or reads one condition by the archive's direction (an ".evl" file is this and nothing
// else). Any failure raises a FileException. A failed read leaves the record at its defaults; a
// failed write leaves it as it was and writes nothing. Returns 0.
//
// The writer always produces a stream its reader takes back: element counts never exceed the
// lists, and exactly n settings records go out for each range (n = rows x columns for a grid, else
// the spot count), missing ones as defaults. A record that the reader would refuse is refused here.
int SerializeEvaluationCondition(Archive& archive, EvaluationCondition& condition);

// Whether the writer takes the record: the values its reader accepts, and a settings padding of
// reasonable size (an older file may carry a grid far larger than the settings stored with it).
bool IsEvaluationConditionStorable(const EvaluationCondition& condition);

} // namespace zy
