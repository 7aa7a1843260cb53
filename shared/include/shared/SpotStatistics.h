#pragma once

#include "shared/SpotColorValues.h"

#include <cstddef>

// Statistics of one colour quantity over a set of spots; ErrorValue marks a statistic without value.
struct SpotStatisticsGroup {
    double maximum;
    double minimum;
    double average;
    double deviation; // sample standard deviation
    double ratio;     // minimum / maximum in percent
};
static_assert(sizeof(SpotStatisticsGroup) == 40);
static_assert(offsetof(SpotStatisticsGroup, maximum) == 0);
static_assert(offsetof(SpotStatisticsGroup, minimum) == 8);
static_assert(offsetof(SpotStatisticsGroup, average) == 16);
static_assert(offsetof(SpotStatisticsGroup, deviation) == 24);
static_assert(offsetof(SpotStatisticsGroup, ratio) == 32);

// One group per quantity, in the order of SpotColorValues (600 bytes across the library boundary).
struct SpotStatistics {
    SpotStatisticsGroup group[SpotColorValues::Count];
};
static_assert(sizeof(SpotStatistics) == 600);
static_assert(offsetof(SpotStatistics, group) == 0);
