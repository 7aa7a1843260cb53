#pragma once

#include <cstddef>
#include <cstdint>

// One date of the instrument's information text; all 0xFF when the date cannot be read.
#pragma pack(push, 1)
struct InstrumentDate {
    std::int16_t year;
    std::uint8_t month;
    std::uint8_t day;
    std::uint8_t hour;
    std::uint8_t minute;
};
#pragma pack(pop)
static_assert(sizeof(InstrumentDate) == 6);

// The description of one connected instrument (56 bytes, little-endian).
#pragma pack(push, 2)
struct InstrumentProperty {
    std::int32_t serialNumber;    // -1 in a slot that was not enumerated
    std::int32_t firmwareVersion; // from "GVN", 1.21.0003 -> 1210003
    std::uint8_t lensStatus[5];   // 0 usable, 1 missing or out of date, 2 lens not calibrated
    std::uint8_t zero[3];
    std::int32_t modelVariant; // 1 unless the information text contains "1735"
    InstrumentDate dates[6];   // instrument date, lens 0, lens 1, lenses 2-4, two more
};
#pragma pack(pop)
static_assert(sizeof(InstrumentProperty) == 56);
static_assert(offsetof(InstrumentProperty, serialNumber) == 0);
static_assert(offsetof(InstrumentProperty, firmwareVersion) == 4);
static_assert(offsetof(InstrumentProperty, lensStatus) == 8);
static_assert(offsetof(InstrumentProperty, zero) == 13);
static_assert(offsetof(InstrumentProperty, modelVariant) == 16);
static_assert(offsetof(InstrumentProperty, dates) == 20);
