/*
 * Checks through FuzzRoundTrip that loaded mura settings store, reload and store again
 * identically.
 */
#include "app/core/MuraSettingsRecord.h"

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzRoundTrip<zy::MuraSettingsRecord>(
        data, size, [](zy::MuraSettingsRecord& r, zy::Archive& ar) { zy::SerializeMuraSetting(r, ar); });
}
