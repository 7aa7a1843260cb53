#include "file_import/MctFileReader.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <cstddef>
#include <cstdint>
#include <span>

// ".mct" files come from disk: read to the end of section F or stopped, never past the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zy::Archive ar = zy::Archive::ForLoading(std::span(reinterpret_cast<const std::byte*>(data), size));
    try {
        volatile std::int32_t sink = zy::fileimport::MctFileReader::Read(ar).settingPlane;
        (void)sink;
    } catch (const zy::ArchiveException&) {
    }
    return 0;
}
