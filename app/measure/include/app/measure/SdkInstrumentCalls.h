#pragma once

#include "shared/InstrumentProperty.h"

namespace zy {

// The SDK exports the instrument object calls; the program binds the linked library, tests a script.
struct SdkInstrumentCalls {
    int (*updateInstrumentList)() = nullptr;
    int (*getInstrumentCount)() = nullptr;
    int (*getInstrumentProperty)(int index, InstrumentProperty* out) = nullptr;
};

} // namespace zy
