/*
 * Runs the colour gamut list's loading and storing through FuzzRoundTrip's read, write and reread
 * check.
 */
#include "app/core/ColorGamutSet.h"

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRoundTrip<zy::ColorGamutSet>(
        data, size, [](zy::ColorGamutSet& s, zy::Archive& ar) { zy::SerializeColorGamutList(ar, &s); });
}
