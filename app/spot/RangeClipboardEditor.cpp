/*
 * Copies selected ranges with their settings lists into a block and pastes such a block as one
 * displaced group. Copy zeroes the two running offsets, and Paste raises them by 40 each time, so
 * repeated pastes step right and down until an axis wraps. Paste keeps the condition at one
 * settings list per range and one record per spot in each list.
 */
#include "app/spot/RangeClipboardEditor.h"

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotAdvanceSettingLists.h"

#include <algorithm>
#include <cstdlib>

namespace zy {

namespace {

// The first list stands for all of them; with no lists the count is 0.
std::size_t RecordsPerRange(const EvaluationCondition& condition) {
    return condition.advancedSettings.empty() ? 0 : condition.advancedSettings.front().spots.size();
}

// Wraps one axis of the group's union (left edge, extent) that would leave the image past its far
// edge: it starts again the overflow in from the near edge, and the offset restarts there.
void WrapAxis(int& low, int extent, int imageSize, int& offset) {
    // With imageSize 980, extent 100 and low 940, high is 1040 and min(60, 880) places the group
    // at 60. The second term keeps the far edge inside: an extent of 980 leaves no slack and gives
    // 0.
    const int high = low + extent;
    if (high <= imageSize) return;
    const int e = std::abs(std::min(high - imageSize, imageSize - extent));
    low = e;
    offset = e;
}

} // namespace

EvalRangeClipboardBlock RangeClipboardEditor::Copy(const EvaluationCondition& condition,
                                                   const std::vector<int>& selected) {
    std::vector<int> indexes = selected;
    // Sorting and dropping duplicates puts the block in range order, whatever the order of
    // selection, and takes each range once.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    const std::size_t n = RecordsPerRange(condition);
    EvalRangeClipboardBlock block;
    for (int i : indexes) {
        if (i < 0 || std::size_t(i) >= condition.rangeDef.ranges.size()) continue;
        block.ranges.push_back(condition.rangeDef.ranges[std::size_t(i)]);
        tagSpotAdvanceSettingEval_define list;
        if (std::size_t(i) < condition.advancedSettings.size())
            list = condition.advancedSettings[std::size_t(i)];
        // Pads or cuts to n, so that every list in the block has the same number of records, even
        // for a range that had no list.
        list.spots.resize(n);
        block.settings.push_back(std::move(list));
    }
    m_offsetX = 0;
    m_offsetY = 0;
    return block;
}

int RangeClipboardEditor::Paste(EvaluationCondition& condition, const EvalRangeClipboardBlock& block,
                                int imageSize) {
    std::vector<tagEvalRangeRect>& ranges = condition.rangeDef.ranges;
    // room is negative when there are already more ranges than the layout allows, hence the max
    // with 0 below. A block larger than room is pasted only up to its first k ranges.
    const int room = MaxRangeCountForLayout(condition.spotLayout) - static_cast<int>(ranges.size());
    const int k = std::min(static_cast<int>(block.ranges.size()), std::max(0, room));
    if (k == 0) return 0;

    // The union of the pasted ranges, right and bottom exclusive.
    PixelRect u = EvalRangeToRect(&block.ranges[0]);
    for (int i = 1; i < k; ++i) {
        const PixelRect r = EvalRangeToRect(&block.ranges[std::size_t(i)]);
        u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
             std::max(u.bottom, r.bottom)};
    }
    const int width = u.right - u.left;
    const int height = u.bottom - u.top;
    // A group copied from larger data cannot be placed inside this image.
    if (width > imageSize || height > imageSize) return 0;
    // The offsets grow only after the refusals above, so a paste that places nothing does not use
    // up a step.
    m_offsetX += 40;
    m_offsetY += 40;
    int left = u.left;
    int top = u.top;
    // A group that spans the whole image on either axis has no space to step into and is not
    // displaced here.
    if (width != imageSize && height != imageSize) {
        left += m_offsetX;
        top += m_offsetY;
    }
    WrapAxis(left, width, imageSize, m_offsetX);
    WrapAxis(top, height, imageSize, m_offsetY);
    // One shift for the whole group keeps the distances between its ranges.
    const int dx = left - u.left;
    const int dy = top - u.top;

    // Settings first, so that the lists stay one per range.
    const std::size_t n = RecordsPerRange(condition);
    // This also cuts lists beyond the range count; otherwise the lists appended below would not
    // stand at the indexes of the pasted ranges.
    condition.advancedSettings.resize(
        ranges.size(), tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(n)});
    for (int i = 0; i < k; ++i) {
        tagSpotAdvanceSettingEval_define list;
        if (std::size_t(i) < block.settings.size()) list = block.settings[std::size_t(i)];
        list.spots.resize(n);
        AppendSpotAdvanceSettingList(condition.advancedSettings, std::move(list));
    }
    for (int i = 0; i < k; ++i) {
        PixelRect r = EvalRangeToRect(&block.ranges[std::size_t(i)]);
        tagEvalRangeRect moved{};
        RectToEvalRange(&moved, r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
        ranges.push_back(moved);
    }
    condition.rangeDef.rangeCount = static_cast<std::int16_t>(ranges.size());
    return k;
}

} // namespace zy
