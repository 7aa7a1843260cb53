#pragma once

#include <cstddef>
#include <cstdint>

// A rectangle of int32 pixel coordinates. Whether right and bottom are inclusive is said by each
// function that takes or returns one.
struct PixelRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
static_assert(sizeof(PixelRect) == 16);
static_assert(offsetof(PixelRect, left) == 0);
static_assert(offsetof(PixelRect, top) == 4);
static_assert(offsetof(PixelRect, right) == 8);
static_assert(offsetof(PixelRect, bottom) == 12);
