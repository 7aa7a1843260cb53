#pragma once

#include "shared/InstrumentCondition.h"

#include <atomic>
#include <cstdint>

namespace zy {

// The library's current measurement condition with what goes with it: whether the dark-count table
// must be rebuilt, and the model variant of the connected instrument.
struct StoredCondition {
    StoredCondition() { SetDefaults(); }

    // The default condition; the reserved word keeps its value.
    void SetDefaults();

    InstrumentCondition condition{};
    std::atomic<std::uint8_t> refreshDarkCount{1};
    std::uint16_t modelVariant = 0;
};

} // namespace zy
