/*
 * Converts evaluation ranges and their spot settings to a byte block and back. The block holds the
 * range count, four 16-bit edges per range, the total record count and then the records range by
 * range. FromBytes checks both counts against the bytes left before it allocates, and answers none
 * for a block that does not fit this layout exactly.
 */
#include "app/spot/EvalRangeClipboardBlock.h"

#include "app/spot/SpotSettingsRecordBytes.h"
#include "shared/ImageGeometry.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveException.h"

namespace zy {

namespace {

bool IsRangeInImage(const tagEvalRangeRect& r) {
    // Right and bottom are inclusive pixel positions here, and the same limit serves both axes.
    constexpr int last = XyzWidth - 1;
    return 0 <= r.left && r.left <= r.right && r.right <= last && 0 <= r.top && r.top <= r.bottom &&
           r.bottom <= last;
}

} // namespace

std::vector<std::byte> EvalRangeClipboardBlock::ToBytes() const {
    // The first settings list sets the number of records for every range; longer lists are cut and
    // shorter ones filled with defaults.
    const std::size_t perRange = settings.empty() ? 0 : settings.front().spots.size();
    Archive out = Archive::ForStoring();
    out.WriteInt32(static_cast<std::int32_t>(ranges.size()));
    for (const tagEvalRangeRect& r : ranges) {
        out.WriteInt16(r.left);
        out.WriteInt16(r.top);
        out.WriteInt16(r.right);
        out.WriteInt16(r.bottom);
    }
    out.WriteInt32(static_cast<std::int32_t>(ranges.size() * perRange));
    // Exactly n records for every range, so that the block always reads back.
    const tagSpotAdvanceSettingSpot_define defaults;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        for (std::size_t s = 0; s < perRange; ++s) {
            const bool present = i < settings.size() && s < settings[i].spots.size();
            WriteSpotSettingsRecord(out, present ? settings[i].spots[s] : defaults);
        }
    }
    return out.ReleaseBytes();
}

std::optional<EvalRangeClipboardBlock> EvalRangeClipboardBlock::FromBytes(std::span<const std::byte> bytes) {
    try {
        Archive in = Archive::ForLoading(bytes);
        const std::int32_t count = in.ReadInt32();
        // Four 16-bit edges take 8 bytes, so a larger count cannot be met by the data and must not
        // reach the resize.
        if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / 8) return std::nullopt;
        EvalRangeClipboardBlock block;
        block.ranges.resize(static_cast<std::size_t>(count));
        for (tagEvalRangeRect& r : block.ranges) {
            r.left = in.ReadInt16();
            r.top = in.ReadInt16();
            r.right = in.ReadInt16();
            r.bottom = in.ReadInt16();
            if (!IsRangeInImage(r)) return std::nullopt;
        }
        const std::int32_t records = in.ReadInt32();
        // The records have to divide evenly among the ranges: 3 ranges with 6 records give 2 each,
        // while 7 records are refused.
        if (records < 0 || (count == 0 && records != 0) || (count != 0 && records % count != 0))
            return std::nullopt;
        // Each record needs at least its fixed bytes, which limits the allocation below.
        if (static_cast<std::size_t>(records) > in.Remaining() / kSpotSettingsRecordFixedBytes)
            return std::nullopt;
        const std::size_t perRange = count == 0 ? 0 : static_cast<std::size_t>(records / count);
        block.settings.resize(static_cast<std::size_t>(count));
        for (tagSpotAdvanceSettingEval_define& list : block.settings) {
            list.spots.resize(perRange);
            for (tagSpotAdvanceSettingSpot_define& record : list.spots)
                if (!ReadSpotSettingsRecord(in, record)) return std::nullopt;
        }
        // Left-over bytes mean that the block has another layout.
        if (in.Remaining() != 0) return std::nullopt;
        return block;
    } catch (const ArchiveException&) {
        return std::nullopt;
    }
}

} // namespace zy
