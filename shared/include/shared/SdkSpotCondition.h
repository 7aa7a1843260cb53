#pragma once

#include <cstddef>
#include <cstdint>

// The grid of spots the SDK library lays out in every evaluation area (36 bytes).
struct SdkSpotCondition {
    std::int16_t rows;    // spot rows per area
    std::int16_t columns; // spot columns per area
    std::int16_t shape;   // 0 circle, 1 rectangle
    std::int16_t reserved;
    float size;              // circle diameter, or rectangle height, in pixels
    float width;             // rectangle width in pixels
    std::int16_t marginMode; // 0 margins in pixels, 1 margins divide the area size
    std::int16_t centring;   // 1: margins are reduced by half the spot size
    float marginLeft;
    float marginTop;
    float marginRight;
    float marginBottom;
};
static_assert(sizeof(SdkSpotCondition) == 36);
static_assert(offsetof(SdkSpotCondition, rows) == 0);
static_assert(offsetof(SdkSpotCondition, columns) == 2);
static_assert(offsetof(SdkSpotCondition, shape) == 4);
static_assert(offsetof(SdkSpotCondition, reserved) == 6);
static_assert(offsetof(SdkSpotCondition, size) == 8);
static_assert(offsetof(SdkSpotCondition, width) == 12);
static_assert(offsetof(SdkSpotCondition, marginMode) == 16);
static_assert(offsetof(SdkSpotCondition, centring) == 18);
static_assert(offsetof(SdkSpotCondition, marginLeft) == 20);
static_assert(offsetof(SdkSpotCondition, marginTop) == 24);
static_assert(offsetof(SdkSpotCondition, marginRight) == 28);
static_assert(offsetof(SdkSpotCondition, marginBottom) == 32);
