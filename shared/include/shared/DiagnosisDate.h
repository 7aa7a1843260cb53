#pragma once

#include <cstddef>
#include <cstdint>

// Local date of the last write of the user defect map; all zero when there is none (12 bytes).
struct DiagnosisDate {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};
static_assert(sizeof(DiagnosisDate) == 12);
static_assert(offsetof(DiagnosisDate, month) == 4);
static_assert(offsetof(DiagnosisDate, day) == 8);
