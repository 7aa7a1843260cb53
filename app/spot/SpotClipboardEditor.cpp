/*
 * Copies spots with their settings into a block and pastes them as one group, displaced by offsets
 * that Copy zeroes and Paste raises by 40. Spot positions are relative to a range, and the first
 * range gives the size the group is wrapped into. On copying, the settings come from the first
 * range's list; on pasting, they are handed to the lists of all ranges.
 */
#include "app/spot/SpotClipboardEditor.h"

#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotShapes.h"

#include <algorithm>

namespace zy {

namespace {

// Brings the union back inside the range along one axis, as the spot page always has: first to the
// overflow in from the near edge, then, when that is still too far, flush with the far edge.
void WrapAxis(int& low, int& high, int originalLow, int rangeSize, int& offset) {
    // With rangeSize 200, a group copied from 100 to 200 arrives here at 140 to 240. newLow is 40,
    // the group lands at 40 to 140, and the offset becomes 40 - 100 = -60. The next paste adds 40
    // to that and starts at 80.
    if (high <= rangeSize) return;
    const int newLow = high - rangeSize;
    high += newLow - low;
    low = newLow;
    offset = newLow - originalLow;
    // Only the place is corrected here; the offset keeps the value of the first step.
    if (high > rangeSize) {
        low -= high - rangeSize;
        high = rangeSize;
    }
}

} // namespace

// The bounds are inclusive: 4 ranges still allow 2500 spots, 5 only 400. MaxSpotCountForRanges
// holds the same table, so a change has to be made in both.
int MaxSpotCountForRangeCount(int rangeCount) {
    if (rangeCount <= 4) return 2500;
    if (rangeCount <= 25) return 400;
    if (rangeCount <= 100) return 100;
    if (rangeCount <= 144) return 25;
    return 2500;
}

SpotClipboardBlock SpotClipboardEditor::Copy(const EvaluationCondition& condition,
                                             const std::vector<int>& selected) {
    const std::vector<tagSpotData_define>& spots = condition.spotLayout.spots;
    SpotClipboardBlock block;
    // Entries follow the order of the selection, and an index given twice is copied twice.
    for (int i : selected) {
        if (i < 0 || std::size_t(i) >= spots.size()) continue;
        SpotClipboardBlock::Entry entry{spots[std::size_t(i)], {}};
        if (!condition.advancedSettings.empty() &&
            std::size_t(i) < condition.advancedSettings.front().spots.size())
            entry.settings = condition.advancedSettings.front().spots[std::size_t(i)];
        block.spots.push_back(std::move(entry));
    }
    m_offsetX = 0;
    m_offsetY = 0;
    return block;
}

int SpotClipboardEditor::Paste(EvaluationCondition& condition, const SpotClipboardBlock& block) {
    SpotLayoutDef& layout = condition.spotLayout;
    const std::vector<tagEvalRangeRect>& ranges = condition.rangeDef.ranges;
    // The check for empty ranges also protects ranges[0] below.
    if (layout.layoutKind != 0 || ranges.empty()) return 0;
    const int room =
        MaxSpotCountForRangeCount(static_cast<int>(ranges.size())) - static_cast<int>(layout.spots.size());
    const int k = std::min(static_cast<int>(block.spots.size()), std::max(0, room));
    if (k == 0) return 0;

    PixelRect u = GetSpotBounds(&block.spots[0].spot, 1.0f);
    for (int i = 1; i < k; ++i) {
        const PixelRect b = GetSpotBounds(&block.spots[std::size_t(i)].spot, 1.0f);
        u = {std::min(u.left, b.left), std::min(u.top, b.top), std::max(u.right, b.right),
             std::max(u.bottom, b.bottom)};
    }
    // The ends of a range are inclusive, hence the + 1: 0 to 99 is 100 wide.
    const int rangeWidth = ranges[0].right - ranges[0].left + 1;
    const int rangeHeight = ranges[0].bottom - ranges[0].top + 1;
    m_offsetX += 40;
    m_offsetY += 40;
    PixelRect moved = u;
    // A group as wide or as high as the range has no space to step into and is not displaced here.
    if (u.right - u.left != rangeWidth && u.bottom - u.top != rangeHeight)
        moved = {u.left + m_offsetX, u.top + m_offsetY, u.right + m_offsetX, u.bottom + m_offsetY};
    WrapAxis(moved.left, moved.right, u.left, rangeWidth, m_offsetX);
    WrapAxis(moved.top, moved.bottom, u.top, rangeHeight, m_offsetY);
    const int dx = moved.left - u.left;
    const int dy = moved.top - u.top;

    // Every range gets a list first, so that the records stay one per spot in each.
    const std::size_t before = layout.spots.size();
    condition.advancedSettings.resize(
        ranges.size(),
        tagSpotAdvanceSettingEval_define{std::vector<tagSpotAdvanceSettingSpot_define>(before)});
    // The resize above fills only new lists. Existing ones may hold another number of records and
    // are brought to one per spot, so that each appended record gets the index of its spot.
    for (tagSpotAdvanceSettingEval_define& list : condition.advancedSettings)
        list.spots.resize(before);
    for (int i = 0; i < k; ++i) {
        tagSpotData_define spot = block.spots[std::size_t(i)].spot;
        OffsetSpot(&spot, dx, dy);
        // The count word is taken from the list, so the two agree even if the block's word
        // differed.
        spot.vertexCount = static_cast<std::int16_t>(spot.vertices.size());
        layout.spots.push_back(std::move(spot));
        AppendSpotAdvanceSetting(condition.advancedSettings, &block.spots[std::size_t(i)].settings);
    }
    layout.spotCount = static_cast<std::int16_t>(layout.spots.size());
    return k;
}

} // namespace zy
