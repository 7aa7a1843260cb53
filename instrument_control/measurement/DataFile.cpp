/*
 * Reads the three planes of a saved measurement file into a caller's buffer. ReadDataFile opens
 * the file and lets ReadPlanes parse it into a temporary object, so the destination is written
 * only after the whole head has proved good.
 */
#include "instrument_control/measurement/DataFile.h"

#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveFile.h"

#include <bit>
#include <cstring>

namespace zy::control {

static_assert(std::endian::native == std::endian::little, "planes are copied as stored");

int DataFile::ReadPlanes(Archive* archive) {
    if (!archive) return 0;
    if (!archive->IsLoading()) return 1;
    try {
        archive->ReadInt32();  // version: any
        archive->ReadInt16();  // data kind
        archive->ReadString(); // data name
        for (int i = 0; i < 6; ++i)
            archive->ReadInt16(); // date and time
        const int side = archive->ReadInt16();
        if (side < 1 || side > kMaxSide) return -1;
        const std::size_t count = std::size_t(side) * side;
        // Checked before the first resize, so a short file leaves the planes as they were. For N =
        // 980 the planes take 3 * 960,400 * 4 = 11,524,800 bytes.
        if (archive->Remaining() < 3 * count * sizeof(float)) return -1;
        const std::byte* values = archive->Bytes().data() + archive->Position();
        for (int p = 0; p < 3; ++p) {
            m_planes[p].resize(count);
            std::memcpy(m_planes[p].data(), values + p * count * sizeof(float), count * sizeof(float));
        }
        m_valueCount = static_cast<std::int32_t>(count);
        return 1;
    } catch (const ArchiveException&) {
        return -1;
    }
}

int DataFile::ReadDataFile(const std::string& path, float* destination) {
    if (path.empty()) return 0;
    Archive archive = Archive::ForStoring();
    std::error_code ec;
    if (!ArchiveFile::Open(path, kMaxFileBytes, archive, ec)) return 0;
    DataFile file;
    // ReadPlanes also answers 1 for a storing archive without reading anything; the zero value
    // count catches that case.
    if (file.ReadPlanes(&archive) != 1 || file.m_valueCount == 0) return 0;
    // A smaller plane is packed at the start of its slot: N = 490 fills the first 240,100 values.
    for (int p = 0; p < 3; ++p)
        std::memcpy(destination + p * kPlaneValues, file.m_planes[p].data(),
                    file.m_planes[p].size() * sizeof(float));
    return 1;
}

} // namespace zy::control
