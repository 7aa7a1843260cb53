/*
 * Drives the user calibration data's serializer with arbitrary bytes through the shared round-trip
 * check.
 */
#include "app/core/UserCalibData.h"

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRoundTrip<zy::UserCalibData>(
        data, size, [](zy::UserCalibData& d, zy::Archive& ar) { zy::SerializeUserCalibData(&d, ar); });
}
