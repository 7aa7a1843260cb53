#include "instrument_control/measurement/DataFile.h"

#include "shared/archive/Archive.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Saved measurement files come from disk: every prefix and mutation must be read or refused
// without reading past the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy::Archive archive = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
    zy::control::DataFile file;
    if (file.ReadPlanes(&archive) == 1) {
        volatile float sink = 0.0f;
        for (const auto& plane : {file.Plane(0), file.Plane(1), file.Plane(2)})
            if (!plane.empty()) sink = sink + plane.back();
    }
    return 0;
}
