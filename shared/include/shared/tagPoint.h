#pragma once

#include <cstddef>

// A vertex of a spot shape or a mark, in float pixels.
struct tagPoint {
    float x;
    float y;
};
static_assert(sizeof(tagPoint) == 8);
static_assert(offsetof(tagPoint, x) == 0);
static_assert(offsetof(tagPoint, y) == 4);
