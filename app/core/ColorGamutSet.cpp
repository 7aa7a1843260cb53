#include "app/core/ColorGamutSet.h"

#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

#include <algorithm>

namespace zy {

namespace {

// The fewest bytes one point and one gamut can take (8-bit empty texts), for checking counts
// from the file against what is left before anything is allocated.
constexpr std::size_t kPointBytes = 8;
constexpr std::size_t kMinGamutBytes = 1 + 2 + (4 + 1 + 2 + 24 * 8);

// A count of 0 or less is written as held (it reads nothing back); a count above its list's
// length is written as the length.
std::int16_t WrittenCount(std::int16_t count, std::size_t listLength) {
    if (count <= 0) return count;
    return static_cast<std::int16_t>(std::min<std::size_t>(static_cast<std::size_t>(count), listLength));
}

void RequireBytes(const Archive& ar, std::size_t count, std::size_t each) {
    if (count > ar.Remaining() / each)
        throw ArchiveException(ArchiveException::Cause::EndOfFile,
                               "colour gamut list: count beyond the end of file");
}

} // namespace

void SerializeColorGamutList(Archive& ar, ColorGamutSet* set) {
    if (set == nullptr) return;
    if (ar.IsStoring()) {
        ar.WriteInt32(set->version);
        ar.WriteString(set->name);
        const std::int16_t g = WrittenCount(set->gamutCount, set->gamuts.size());
        ar.WriteInt16(g);
        for (std::int16_t i = 0; i < g; ++i) {
            tagColorGamut& gamut = set->gamuts[static_cast<std::size_t>(i)];
            ar.WriteString(gamut.name);
            const std::int16_t p = WrittenCount(gamut.pointCount, gamut.points.size());
            ar.WriteInt16(p);
            for (std::int16_t k = 0; k < p; ++k) {
                ar.WriteFloat(gamut.points[static_cast<std::size_t>(k)].x);
                ar.WriteFloat(gamut.points[static_cast<std::size_t>(k)].y);
            }
            SerializeUserCalibData(&gamut.calibration, ar);
        }
        return;
    }

    ColorGamutSet read;
    read.version = ar.ReadInt32();
    read.name = ar.ReadString();
    read.gamutCount = ar.ReadInt16();
    if (read.gamutCount > 0) {
        RequireBytes(ar, static_cast<std::size_t>(read.gamutCount), kMinGamutBytes);
        read.gamuts.reserve(static_cast<std::size_t>(read.gamutCount));
    }
    for (std::int16_t i = 0; i < read.gamutCount; ++i) {
        tagColorGamut gamut;
        gamut.name = ar.ReadString();
        gamut.pointCount = ar.ReadInt16();
        if (gamut.pointCount > 0) {
            RequireBytes(ar, static_cast<std::size_t>(gamut.pointCount), kPointBytes);
            gamut.points.resize(static_cast<std::size_t>(gamut.pointCount));
            for (tagPoint& point : gamut.points) {
                point.x = ar.ReadFloat();
                point.y = ar.ReadFloat();
            }
        }
        SerializeUserCalibData(&gamut.calibration, ar);
        read.gamuts.push_back(std::move(gamut));
    }
    *set = std::move(read);
}

} // namespace zy
