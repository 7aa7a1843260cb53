/*
 * Edits a table of spot settings stored as a list of ranges, each with its own vector of spot
 * records. Range operations add or remove a whole vector; spot operations repeat the same change
 * in each range, so that one spot index keeps its meaning across them. Positions are checked
 * before anything is changed, so a refused call leaves the table as it was.
 */
#include "app/core/SpotAdvanceSettingLists.h"

#include <algorithm>
#include <cstddef>

namespace zy {

namespace {

// Sorted and without repeats, so that removing from the last keeps the earlier positions valid.
std::vector<int> Descending(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    // The repeats must go: {1, 3, 1} becomes {3, 1}, while a second 1 would erase the entry that
    // had moved into that place.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::reverse(positions.begin(), positions.end());
    return positions;
}

void EnsureFirstList(SpotSettingsLists& lists) {
    if (lists.empty()) lists.emplace_back();
}

} // namespace

// The returned pointer leads into the vector itself, so adding or removing ranges or spots can
// invalidate it. A range or spot index outside the table gives null.
tagSpotAdvanceSettingSpot_define* GetSpotAdvanceSetting(SpotSettingsLists& lists, int range, int spot) {
    if (range < 0 || std::size_t(range) >= lists.size()) return nullptr;
    std::vector<tagSpotAdvanceSettingSpot_define>& spots = lists[std::size_t(range)].spots;
    if (spot < 0 || std::size_t(spot) >= spots.size()) return nullptr;
    return &spots[std::size_t(spot)];
}

// On an empty table a default first range is created before the new one, so one call leaves two
// ranges.
int AppendSpotAdvanceSettingList(SpotSettingsLists& lists, tagSpotAdvanceSettingEval_define perRange) {
    EnsureFirstList(lists);
    lists.push_back(std::move(perRange));
    return kSpotSettingsOk;
}

int InsertSpotAdvanceSettingList(tagSpotAdvanceSettingEval_define source, SpotSettingsLists& lists,
                                 int position) {
    if (position < 0 || std::size_t(position) > lists.size()) return kSpotSettingsRefused;
    // Read before the insertion, since inserting at 0 would make the new range the front. The new
    // range is cut or padded with default records to this count; in an empty table it loses its
    // spots.
    const std::size_t n = lists.empty() ? 0 : lists.front().spots.size();
    source.spots.resize(n);
    lists.insert(lists.begin() + position, std::move(source));
    return kSpotSettingsOk;
}

int RemoveSpotAdvanceSettingLists(SpotSettingsLists& lists, const std::vector<int>& positions) {
    const std::vector<int> order = Descending(positions);
    for (int p : order)
        if (p < 0 || std::size_t(p) >= lists.size()) return kSpotSettingsRefused;
    for (int p : order)
        lists.erase(lists.begin() + p);
    return kSpotSettingsOk;
}

int AppendSpotAdvanceSetting(SpotSettingsLists& lists, const tagSpotAdvanceSettingSpot_define* record) {
    EnsureFirstList(lists);
    // Copied first because record may point into one of these vectors, which push_back can
    // reallocate.
    const tagSpotAdvanceSettingSpot_define added =
        record != nullptr ? *record : tagSpotAdvanceSettingSpot_define{};
    for (tagSpotAdvanceSettingEval_define& range : lists)
        range.spots.push_back(added);
    return kSpotSettingsOk;
}

int InsertSpotAdvanceSettings(SpotSettingsLists& lists, int spot,
                              const std::vector<tagSpotAdvanceSettingSpot_define>& records) {
    if (spot < 0) return kSpotSettingsRefused;
    EnsureFirstList(lists);
    for (std::size_t r = 0; r < lists.size(); ++r) {
        std::vector<tagSpotAdvanceSettingSpot_define>& spots = lists[r].spots;
        // Clamped per range: spot 9 goes to the end, index 4, of a range with four spots. Ranges
        // without a matching record get a default one.
        const std::size_t at = std::min(std::size_t(spot), spots.size());
        spots.insert(spots.begin() + std::ptrdiff_t(at),
                     r < records.size() ? records[r] : tagSpotAdvanceSettingSpot_define{});
    }
    return kSpotSettingsOk;
}

int RemoveSpotAdvanceSettings(SpotSettingsLists& lists, const std::vector<int>& spots) {
    const std::vector<int> order = Descending(spots);
    for (const tagSpotAdvanceSettingEval_define& range : lists)
        for (int s : order)
            if (s < 0 || std::size_t(s) >= range.spots.size()) return kSpotSettingsRefused;
    for (tagSpotAdvanceSettingEval_define& range : lists)
        for (int s : order)
            range.spots.erase(range.spots.begin() + s);
    return kSpotSettingsOk;
}

int ResetSpotAdvanceSettings(SpotSettingsLists& lists, int rangeCount, int spotCount) {
    if (rangeCount < 0 || spotCount < 0) return kSpotSettingsRefused;
    // Clearing first makes resize build fresh ranges instead of keeping old records.
    ClearSpotAdvanceSettings(lists);
    lists.resize(std::size_t(rangeCount));
    for (tagSpotAdvanceSettingEval_define& range : lists)
        range.spots.resize(std::size_t(spotCount));
    return kSpotSettingsOk;
}

void ClearSpotAdvanceSettings(SpotSettingsLists& lists) {
    lists.clear();
}

} // namespace zy
