/*
 * Moves evaluation ranges or spots between a condition and the clipboard as blocks of bytes. The
 * kind given at construction fixes the clipboard format and which branch the methods take. Paste
 * asks CanPaste first and returns 0 when that refuses, when no bytes arrive or when they do not
 * parse as a block.
 */
#include "app/spot/window/ConditionClipboard.h"

#include "app/core/EvaluationConditionLists.h"

namespace zy {

ConditionClipboard::ConditionClipboard(Kind kind)
    : m_kind(kind), m_clipboard(kind == Kind::Ranges ? EvalRangeClipboardBlock::kFormatName
                                                     : SpotClipboardBlock::kFormatName) {}

bool ConditionClipboard::Copy(const EvaluationCondition& condition, const std::vector<int>& selected) {
    if (m_kind == Kind::Ranges) {
        const EvalRangeClipboardBlock block = m_ranges.Copy(condition, selected);
        // An empty block is not put on the clipboard, so copying without a usable selection keeps
        // the earlier content.
        return !block.ranges.empty() && m_clipboard.Put(block.ToBytes());
    }
    if (condition.spotLayout.layoutKind != 0) return false;
    const SpotClipboardBlock block = m_spots.Copy(condition, selected);
    return !block.spots.empty() && m_clipboard.Put(block.ToBytes());
}

int ConditionClipboard::Paste(EvaluationCondition& condition, int imageSize) {
    if (!CanPaste(condition)) return 0;
    const auto bytes = m_clipboard.Take();
    if (!bytes) return 0;
    if (m_kind == Kind::Ranges) {
        const auto block = EvalRangeClipboardBlock::FromBytes(*bytes);
        return block ? m_ranges.Paste(condition, *block, imageSize) : 0;
    }
    const auto block = SpotClipboardBlock::FromBytes(*bytes);
    return block ? m_spots.Paste(condition, *block) : 0;
}

bool ConditionClipboard::CanPaste(const EvaluationCondition& condition) {
    const int count = m_kind == Kind::Ranges ? static_cast<int>(condition.rangeDef.ranges.size())
                                             : static_cast<int>(condition.spotLayout.spots.size());
    // Each kind is limited by the other: ranges by the spot layout, spots by the number of ranges.
    // A count equal to the limit already refuses the paste.
    const int limit = m_kind == Kind::Ranges
                          ? MaxRangeCountForLayout(condition.spotLayout)
                          : MaxSpotCountForRangeCount(static_cast<int>(condition.rangeDef.ranges.size()));
    if (m_kind == Kind::Spots && condition.spotLayout.layoutKind != 0) return false;
    return count < limit && m_clipboard.Holds();
}

} // namespace zy
