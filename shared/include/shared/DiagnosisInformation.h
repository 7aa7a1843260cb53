#pragma once

#include <cstddef>
#include <cstdint>

// UTC date of the last write of the user defect map (4 bytes).
struct DiagnosisInformation {
    std::int16_t year;
    std::uint8_t month;
    std::uint8_t day;
};
static_assert(sizeof(DiagnosisInformation) == 4);
static_assert(offsetof(DiagnosisInformation, month) == 2);
static_assert(offsetof(DiagnosisInformation, day) == 3);
