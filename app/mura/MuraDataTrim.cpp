/*
 * Proposes a data file's trim from its first evaluation range, or the full 0 to 979 square without
 * one.
 */
#include "app/mura/MuraDataTrim.h"

#include "app/core/DataFile.h"
#include "app/mura/MuraTrimProposal.h"

namespace zy {

MuraTrimRect ProposeMuraTrimForData(DataFile& data, const MuraRangeReextraction& reextract) {
    EvalRangeDef& def = data.evaluationCondition.rangeDef;
    // def refers into data, so ranges changed by the callback are seen below.
    if (def.rangeMode == 1 && reextract) reextract(data);
    if (def.ranges.empty()) return {0, 0, 979, 979};
    return ProposeMuraTrim(def.ranges.front(), def.rangeMode, data.dataSettings.dataSize);
}

} // namespace zy
