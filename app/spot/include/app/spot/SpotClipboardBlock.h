#pragma once

#include "app/core/tagSpotAdvanceSettingSpot_define.h"
#include "shared/tagSpotData_define.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zy {

// What the spot page puts on the clipboard: explicit spots, each with its settings record of the first
// range. Bytes, little-endian and without padding: int32 k, then per spot int16 shape, int16 flag,
// int16 vertex count n, n float32 pairs, and its settings record (218 + 8 n + 2 L bytes a spot).
struct SpotClipboardBlock {
    static constexpr const char* kFormatName = "ZY-41QW_SPOT_FORMAT";

    struct Entry {
        tagSpotData_define spot;
        tagSpotAdvanceSettingSpot_define settings;
    };
    std::vector<Entry> spots;

    std::vector<std::byte> ToBytes() const;

    // The block written by ToBytes, or nothing: every count and length is checked against the bytes
    // before anything is allocated, and a block that is short, long, or holds a spot without geometry
    // (unknown shape, wrong vertex count, a vertex not a finite number inside a range) or a setting
    // outside its range is refused whole.
    static std::optional<SpotClipboardBlock> FromBytes(std::span<const std::byte> bytes);
};

} // namespace zy
