#pragma once

#include <cstddef>
#include <cstdint>

// One evaluation range in image pixels; right and bottom are the last pixel covered (inclusive).
// The same 8 bytes travel between the program, the SDK library and the evaluation-range library.
struct tagEvalRangeRect {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};
static_assert(sizeof(tagEvalRangeRect) == 8);
static_assert(offsetof(tagEvalRangeRect, left) == 0);
static_assert(offsetof(tagEvalRangeRect, top) == 2);
static_assert(offsetof(tagEvalRangeRect, right) == 4);
static_assert(offsetof(tagEvalRangeRect, bottom) == 6);
