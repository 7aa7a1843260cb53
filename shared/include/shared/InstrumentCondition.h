#pragma once

#include <cstddef>
#include <cstdint>

// The measurement condition exchanged with the instrument libraries (40 bytes, little-endian).
#pragma pack(push, 4)
struct InstrumentCondition {
    std::uint16_t lens;         // 0..4
    std::int16_t focusIndex;    // per lens
    std::int16_t exposureMode;  // 0 fixed row, 1 automatic, 2 multi-exposure
    std::int16_t syncMode;      // 0 free-running, 1 synchronised
    double syncFrequency;       // Hz, 4..2000 when synchronised
    std::int16_t exposureRow;   // index into the exposure table
    std::uint16_t accumulation; // 1..256
    std::int16_t areaLeft;      // measuring area, 0..979
    std::int16_t areaTop;
    std::int16_t areaRight;
    std::int16_t areaBottom;
    std::int16_t singleFilter;    // 1: one colour frame and its dark frame only
    std::int16_t filterPair;      // 0 {2,4}, 1 {0,1}, 2 {3,4}
    std::int16_t smearMode;       // 0 none, 1 mean of the smear rows, 2 polynomial fit
    std::int16_t userCalibration; // 0, 1
    std::int16_t rotation;        // 0..3
    std::int16_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(InstrumentCondition) == 40);
static_assert(offsetof(InstrumentCondition, lens) == 0);
static_assert(offsetof(InstrumentCondition, focusIndex) == 2);
static_assert(offsetof(InstrumentCondition, exposureMode) == 4);
static_assert(offsetof(InstrumentCondition, syncMode) == 6);
static_assert(offsetof(InstrumentCondition, syncFrequency) == 8);
static_assert(offsetof(InstrumentCondition, exposureRow) == 16);
static_assert(offsetof(InstrumentCondition, accumulation) == 18);
static_assert(offsetof(InstrumentCondition, areaLeft) == 20);
static_assert(offsetof(InstrumentCondition, areaTop) == 22);
static_assert(offsetof(InstrumentCondition, areaRight) == 24);
static_assert(offsetof(InstrumentCondition, areaBottom) == 26);
static_assert(offsetof(InstrumentCondition, singleFilter) == 28);
static_assert(offsetof(InstrumentCondition, filterPair) == 30);
static_assert(offsetof(InstrumentCondition, smearMode) == 32);
static_assert(offsetof(InstrumentCondition, userCalibration) == 34);
static_assert(offsetof(InstrumentCondition, rotation) == 36);
static_assert(offsetof(InstrumentCondition, reserved) == 38);
