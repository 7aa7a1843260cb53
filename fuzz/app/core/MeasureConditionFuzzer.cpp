/*
 * Puts the measurement condition's serializer, which takes the record by pointer, through
 * FuzzRoundTrip.
 */
#include "app/core/MeasureCondition.h"

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRoundTrip<zy::MeasureCondition>(
        data, size, [](zy::MeasureCondition& c, zy::Archive& ar) { zy::SerializeMeasureCondition(&c, ar); });
}
