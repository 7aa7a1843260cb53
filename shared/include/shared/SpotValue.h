#pragma once

#include <cstddef>
#include <cstdint>

// One spot's values as the SDK library hands them out (16 bytes): the caller sets the type, the
// library fills the three results.
struct SpotValue {
    std::int16_t type; // 0 X,Y,Z  1 Lv,x,y  2 Y,u',v'  3 Y,T,duv  4 Y,T,duv (JIS)  5 Y,wavelength,purity
    std::uint8_t reserved[2];
    float value[3];
};
static_assert(sizeof(SpotValue) == 16);
static_assert(offsetof(SpotValue, type) == 0);
static_assert(offsetof(SpotValue, value) == 4);
