#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/EvalRangeClipboardBlock.h"

#include <vector>

namespace zy {

// The range page's copy and paste: which ranges and records go into a block, where a pasted group
// lands, and the offset that moves every further paste of the same block 40 pixels on.
class RangeClipboardEditor {
public:
    // The selected ranges (indexes in range order; unknown ones skipped) with the first n records of
    // each, n being the first per-range list's length. The next paste moves by (40, 40) again.
    EvalRangeClipboardBlock Copy(const EvaluationCondition& condition, const std::vector<int>& selected);

    // Appends the block's first ranges, as many as the layout's range limit leaves room for, with
    // their settings lists, to a condition edited at image size n. Each list gets as many records as
    // the condition's lists hold (the block's own first, then defaults), so the condition stays
    // consistent whatever layout the block was copied under. Returns the number of ranges pasted
    // (they are the last ones); 0 changes nothing, as does a group wider or higher than the image.
    int Paste(EvaluationCondition& condition, const EvalRangeClipboardBlock& block, int imageSize);

    int OffsetX() const { return m_offsetX; }
    int OffsetY() const { return m_offsetY; }

private:
    int m_offsetX = 0;
    int m_offsetY = 0;
};

} // namespace zy
