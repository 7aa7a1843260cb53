#pragma once

#include <cstddef>
#include <cstdint>

// How the SDK library finds its evaluation areas (24 bytes, little-endian). The first 16 bytes are
// handed to the evaluation-range library as four 32-bit words.
struct SdkAreaCondition {
    std::int16_t areaType;   // 0 areas added by the caller, 1 found automatically
    std::int16_t searchLeft; // search rectangle, inclusive, 0..979
    std::int16_t searchTop;
    std::int16_t searchRight;
    std::int16_t searchBottom;
    std::int16_t areaRows;    // 1..12
    std::int16_t areaColumns; // 1..12
    std::int16_t reserved;
    double percent; // threshold in percent of the maximum luminance
};
static_assert(sizeof(SdkAreaCondition) == 24);
static_assert(offsetof(SdkAreaCondition, areaType) == 0);
static_assert(offsetof(SdkAreaCondition, searchLeft) == 2);
static_assert(offsetof(SdkAreaCondition, searchTop) == 4);
static_assert(offsetof(SdkAreaCondition, searchRight) == 6);
static_assert(offsetof(SdkAreaCondition, searchBottom) == 8);
static_assert(offsetof(SdkAreaCondition, areaRows) == 10);
static_assert(offsetof(SdkAreaCondition, areaColumns) == 12);
static_assert(offsetof(SdkAreaCondition, reserved) == 14);
static_assert(offsetof(SdkAreaCondition, percent) == 16);
