#pragma once

#include "shared/PixelRect.h"

#include <cfloat>
#include <cstdint>

namespace zy {

// Count, extremes with their first positions, mean and sample standard deviation of a float plane
// inside an inclusive rectangle. Pixels whose flag has any of the bits 0x47 or whose value is
// -FLT_MAX are left out; -FLT_MAX marks a value without result.
class CColorStatistics {
public:
    virtual ~CColorStatistics() = default;

    // 1 when a pixel was counted; 0 when none was, or (changing nothing) on a null plane or flags,
    // a non-positive size, or a negative left or top.
    int Calculate(const PixelRect* rect, const float* plane, const std::uint16_t* flags, int width,
                  int height);

    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    float m_mean = 0.0f;
    float m_standardDeviation = 0.0f;
    int m_count = 0;
    int m_maximumColumn = 0;
    int m_maximumRow = 0;
    int m_minimumColumn = 0;
    int m_minimumRow = 0;
};

} // namespace zy
