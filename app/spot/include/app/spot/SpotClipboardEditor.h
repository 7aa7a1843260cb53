#pragma once

#include "app/core/EvaluationCondition.h"
#include "app/spot/SpotClipboardBlock.h"

#include <vector>

namespace zy {

// The most explicit spots a condition with this many ranges may hold.
int MaxSpotCountForRangeCount(int rangeCount);

// The spot page's copy and paste of explicit spots: what goes into a block, where pasted spots land
// in the first range, and the offset that moves every further paste of the same block 40 pixels on.
class SpotClipboardEditor {
public:
    // The selected explicit spots in selection order (unknown indexes skipped), each with its
    // settings record of the first range. The next paste moves by (40, 40) again.
    SpotClipboardBlock Copy(const EvaluationCondition& condition, const std::vector<int>& selected);

    // Appends the block's first spots, as many as the range count still allows, to the explicit
    // spots, and each one's settings record to every range. Returns the number pasted (they are the
    // last ones); 0 changes nothing. Only for an explicit layout with at least one range.
    int Paste(EvaluationCondition& condition, const SpotClipboardBlock& block);

    int OffsetX() const { return m_offsetX; }
    int OffsetY() const { return m_offsetY; }

private:
    int m_offsetX = 0;
    int m_offsetY = 0;
};

} // namespace zy
