#pragma once

#include "app/core/tagSpotAdvanceSettingSpot_define.h"

#include <vector>

// The per-spot settings of one evaluation range, one record per spot of the layout, in spot order.
struct tagSpotAdvanceSettingEval_define {
    std::vector<tagSpotAdvanceSettingSpot_define> spots; // owned
};
