/*
 * Turns copied spots into bytes and back: a 32-bit count, then for each spot three 16-bit words,
 * the vertices as pairs of floats, and the settings record. ToBytes and FromBytes have to keep the
 * same field order. Reading is all or nothing, so a value out of bounds, input that ends early or
 * bytes left over give nullopt instead of a partial block.
 */
#include "app/spot/SpotClipboardBlock.h"

#include "app/spot/SpotSettingsRecordBytes.h"
#include "shared/ImageGeometry.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

namespace zy {

namespace {

// Smallest spot record: three words, no vertices, the settings record without a name.
constexpr std::size_t kSpotFixedBytes = 6 + kSpotSettingsRecordFixedBytes;

// Vertices are relative to a range of at most 980 pixels; anything far outside cannot be a spot
// (and would overflow the whole-pixel moves of a paste).
bool IsCoordinate(float v) {
    // NaN makes the comparison false and is refused as well.
    return -float(XyzWidth) <= v && v <= 2.0f * float(XyzWidth);
}

bool HasGeometry(const tagSpotData_define& spot) {
    // An ellipse or rectangle has exactly two points, a polygon at least three. Negative counts
    // fail here too, so FromBytes can turn the count into a size_t without wrapping.
    switch (spot.shape) {
    case tagSpotData_define::Ellipse:
    case tagSpotData_define::Rectangle:
        return spot.vertexCount == 2;
    case tagSpotData_define::Polygon:
        return spot.vertexCount >= 3;
    default:
        return false;
    }
}

} // namespace

std::vector<std::byte> SpotClipboardBlock::ToBytes() const {
    Archive out = Archive::ForStoring();
    out.WriteInt32(static_cast<std::int32_t>(spots.size()));
    for (const Entry& e : spots) {
        out.WriteInt16(e.spot.shape);
        out.WriteInt16(e.spot.spotFlag);
        // The list, not the count word, says how many vertices follow.
        out.WriteInt16(static_cast<std::int16_t>(e.spot.vertices.size()));
        for (const tagPoint& p : e.spot.vertices) {
            out.WriteFloat(p.x);
            out.WriteFloat(p.y);
        }
        WriteSpotSettingsRecord(out, e.settings);
    }
    return out.ReleaseBytes();
}

std::optional<SpotClipboardBlock> SpotClipboardBlock::FromBytes(std::span<const std::byte> bytes) {
    try {
        Archive in = Archive::ForLoading(bytes);
        const std::int32_t count = in.ReadInt32();
        // Dividing the remaining bytes avoids an overflow in a product, and the limit keeps resize
        // from allocating more spots than the input could hold.
        if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / kSpotFixedBytes)
            return std::nullopt;
        SpotClipboardBlock block;
        block.spots.resize(static_cast<std::size_t>(count));
        for (Entry& e : block.spots) {
            // Checked again for each spot, since the vertices of earlier ones use up bytes that
            // the first check had counted for later records. After the three words at least
            // kSpotSettingsRecordFixedBytes remain, so the subtraction below cannot go under zero.
            if (in.Remaining() < kSpotFixedBytes) return std::nullopt;
            e.spot.shape = in.ReadInt16();
            e.spot.spotFlag = in.ReadInt16();
            e.spot.vertexCount = in.ReadInt16();
            if (!HasGeometry(e.spot)) return std::nullopt;
            const std::size_t n = static_cast<std::size_t>(e.spot.vertexCount);
            // A vertex takes 8 bytes, two floats of 4.
            if (n > (in.Remaining() - kSpotSettingsRecordFixedBytes) / 8) return std::nullopt;
            e.spot.vertices.resize(n);
            for (tagPoint& p : e.spot.vertices) {
                p.x = in.ReadFloat();
                p.y = in.ReadFloat();
                if (!IsCoordinate(p.x) || !IsCoordinate(p.y)) return std::nullopt;
            }
            if (!ReadSpotSettingsRecord(in, e.settings)) return std::nullopt;
        }
        if (in.Remaining() != 0) return std::nullopt;
        return block;
    } catch (const ArchiveException&) {
        return std::nullopt;
    }
}

} // namespace zy
