#pragma once

#include "app/core/tagSpotAdvanceSettingEval_define.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zy {

// What the range page puts on the clipboard: ranges, each with its per-spot settings records. Bytes,
// little-endian and without padding: int32 a, a ranges of four int16, int32 a x n, then n records per
// range in range order (212 + 2 L bytes each).
struct EvalRangeClipboardBlock {
    static constexpr const char* kFormatName = "ZY-41QW_EVAL_FORMAT";

    std::vector<tagEvalRangeRect> ranges;
    // One list per range, every list with the same number of records.
    std::vector<tagSpotAdvanceSettingEval_define> settings;

    std::vector<std::byte> ToBytes() const;

    // The block written by ToBytes, or nothing: any other program may place bytes under the format's
    // name, so every count and length is checked against the bytes before anything is allocated, and
    // a block that is short, long, inconsistent or carries values the condition cannot hold (a range
    // outside the image, a setting outside its range) is refused whole.
    static std::optional<EvalRangeClipboardBlock> FromBytes(std::span<const std::byte> bytes);
};

} // namespace zy
