/*
 * Offers arbitrary bytes as an evaluation range clipboard block, and checks an accepted block's
 * bytes and the condition it is pasted into.
 */
#include "app/spot/EvalRangeClipboardBlock.h"
#include "app/spot/RangeClipboardEditor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto block = zy::EvalRangeClipboardBlock::FromBytes(bytes);
    if (!block) return 0;
    // A block taken must be the bytes its writer gives, and paste into a condition without harm.
    const std::vector<std::byte> again = block->ToBytes();
    // The sizes are compared first, so std::equal cannot run past the input.
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) __builtin_trap();
    zy::EvaluationCondition condition;
    zy::RangeClipboardEditor editor;
    // Both passes share one condition, so the second paste meets what the first left. The limit
    // below is 980 for either image size.
    for (int imageSize : {980, 196}) {
        const int pasted = editor.Paste(condition, *block, imageSize);
        if (pasted < 0 ||
            (pasted > 0 && condition.rangeDef.ranges.size() != condition.advancedSettings.size()))
            __builtin_trap();
        for (const tagEvalRangeRect& r : condition.rangeDef.ranges)
            if (r.left < 0 || r.top < 0 || r.right >= 980 || r.bottom >= 980) __builtin_trap();
    }
    return 0;
}
