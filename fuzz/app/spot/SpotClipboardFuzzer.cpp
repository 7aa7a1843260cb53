/*
 * Offers arbitrary bytes as a spot clipboard block, and checks an accepted block's bytes and the
 * layout after each paste.
 */
#include "app/spot/SpotClipboardBlock.h"
#include "app/spot/SpotClipboardEditor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto block = zy::SpotClipboardBlock::FromBytes(bytes);
    if (!block) return 0;
    // A block taken must be the bytes its writer gives, and paste into a condition without harm.
    const std::vector<std::byte> again = block->ToBytes();
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) __builtin_trap();
    zy::EvaluationCondition condition;
    zy::SpotClipboardEditor editor;
    // The second round pastes into a condition that the first has already changed.
    for (int round = 0; round < 2; ++round) {
        editor.Paste(condition, *block);
        const auto& spots = condition.spotLayout.spots;
        // At most 2500 spots, with the separate count equal to the list's size; below, each
        // advanced settings list must have one entry per spot.
        if (spots.size() > 2500 || condition.spotLayout.spotCount != static_cast<int>(spots.size()))
            __builtin_trap();
        for (const auto& list : condition.advancedSettings)
            if (list.spots.size() != spots.size()) __builtin_trap();
    }
    return 0;
}
