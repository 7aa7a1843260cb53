#pragma once

#include "shared/SpotColorValues.h"

#include <cstddef>
#include <cstdint>

// One spot of an SDK evaluation area (892 bytes): written by the evaluation-range library, kept by
// the SDK library, read by both.
struct SdkSpotRecord {
    enum : std::int32_t { Rectangle = 0, Ellipse = 1 }; // any other shape is a polygon
    static constexpr int MaxPoints = 100;

    std::int32_t shape;
    std::int32_t pointCount;    // 2 for rectangle and ellipse
    float points[MaxPoints][2]; // x, y relative to the area's top-left corner; rectangle and
                                // ellipse: point 0 left, top and point 1 right, bottom (inclusive)
    std::int16_t reserved0;     // 0
    std::uint8_t reserved1[2];
    float reserved2[3];     // 0.0
    std::int32_t reserved3; // 65536
    float reserved4;        // 5.0
    SpotColorValues values;
};
static_assert(sizeof(SdkSpotRecord) == 892);
static_assert(offsetof(SdkSpotRecord, shape) == 0);
static_assert(offsetof(SdkSpotRecord, pointCount) == 4);
static_assert(offsetof(SdkSpotRecord, points) == 8);
static_assert(offsetof(SdkSpotRecord, reserved0) == 808);
static_assert(offsetof(SdkSpotRecord, reserved1) == 810);
static_assert(offsetof(SdkSpotRecord, reserved2) == 812);
static_assert(offsetof(SdkSpotRecord, reserved3) == 824);
static_assert(offsetof(SdkSpotRecord, reserved4) == 828);
static_assert(offsetof(SdkSpotRecord, values) == 832);
