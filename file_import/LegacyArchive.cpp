/*
 * Moves past unused archive data and checks counts from the file against the bytes left, throwing
 * ArchiveException before an impossible read starts.
 */
#include "file_import/LegacyArchive.h"

#include "shared/archive/ArchiveException.h"

#include <array>
#include <span>

namespace zy::fileimport {

void LegacyArchive::Skip(Archive& ar, std::size_t bytes) {
    if (ar.Remaining() < bytes)
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "unexpected end of file");
    // Data goes through a fixed buffer: 1030 bytes are read as 256 floats, then 1 float, then 2
    // single bytes.
    std::array<float, 256> sink;
    while (bytes >= sizeof(float)) {
        const std::size_t n = std::min(sink.size(), bytes / sizeof(float));
        ar.ReadFloats(std::span(sink.data(), n));
        bytes -= n * sizeof(float);
    }
    while (bytes-- > 0)
        ar.ReadInt8();
}

void LegacyArchive::SkipStrings(Archive& ar, int count) {
    for (int i = 0; i < count; ++i)
        ar.ReadString();
}

void LegacyArchive::RequireItems(Archive& ar, std::int64_t count, std::size_t minBytes) {
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause;
    // `minBytes` must not be 0.
    if (count < 0 || static_cast<std::uint64_t>(count) > ar.Remaining() / minBytes)
        throw ArchiveException(ArchiveException::Cause::EndOfFile, "count larger than the file");
}

} // namespace zy::fileimport
