#pragma once

#include "shared/InstrumentProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zy {

// The instrument's information text ("gci"): model variant and six dated entries at fixed positions.
class InformationText {
public:
    // Fills serial number, model variant and the six dates; the firmware version and the lens
    // status bytes are left alone. Positions beyond the end of the text are unreadable.
    static void Parse(std::string_view text, std::int32_t serialNumber, InstrumentProperty& property);
    // The text for a reader: the model, then the instrument's date and the lens dates apart
    // ("model; instrument date D; lens dates D1, D2, ..."). Entries beyond the text are left out.
    static std::string Describe(std::string_view text);
    // Year 2000..2100, month 1..12, day 1..31.
    static bool IsValidInstrumentDate(const InstrumentDate& date);
};

} // namespace zy
