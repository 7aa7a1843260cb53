#pragma once

#include "app/core/tagSpotAdvanceSettingEval_define.h"

#include <vector>

namespace zy {

// The operations that keep an evaluation condition's per-spot settings in step with its ranges and
// spots: one per-range list per range, each with one record per spot. Spot s of range r is position s
// of list r. Operations given a position that does not exist refuse the whole call with
// kSpotSettingsRefused and change nothing.
using SpotSettingsLists = std::vector<tagSpotAdvanceSettingEval_define>;

inline constexpr int kSpotSettingsOk = 0;
inline constexpr int kSpotSettingsRefused = 7;

// The record of spot s in range r; null when either position does not exist.
tagSpotAdvanceSettingSpot_define* GetSpotAdvanceSetting(SpotSettingsLists& lists, int range, int spot);

// Appends a range's list; an empty outer list first gets the (empty) list of the range that exists.
int AppendSpotAdvanceSettingList(SpotSettingsLists& lists, tagSpotAdvanceSettingEval_define perRange);

// Inserts a range's list at a position (the end when it equals the number of lists). The new list has
// as many records as the first list: the source's first ones, then defaults.
int InsertSpotAdvanceSettingList(tagSpotAdvanceSettingEval_define source, SpotSettingsLists& lists,
                                 int position);

// Deletes the lists at the positions (any order; a position named twice is removed once).
int RemoveSpotAdvanceSettingLists(SpotSettingsLists& lists, const std::vector<int>& positions);

// Adds a spot at the end of every range: the record (a default one for null) to every list.
int AppendSpotAdvanceSetting(SpotSettingsLists& lists, const tagSpotAdvanceSettingSpot_define* record);

// Inserts a spot at a position of every range (the end when the position lies beyond a list): range r
// takes records[r], or a default record when there is none for it.
int InsertSpotAdvanceSettings(SpotSettingsLists& lists, int spot,
                              const std::vector<tagSpotAdvanceSettingSpot_define>& records);

// Deletes the records at the spot positions (any order; named twice, removed once) in every range.
int RemoveSpotAdvanceSettings(SpotSettingsLists& lists, const std::vector<int>& spots);

// rangeCount lists of spotCount default records each.
int ResetSpotAdvanceSettings(SpotSettingsLists& lists, int rangeCount, int spotCount);

// No lists at all.
void ClearSpotAdvanceSettings(SpotSettingsLists& lists);

} // namespace zy
