// Any bytes as a reply buffer and as an information text.
#include "instrument_control/ExchangeReply.h"
#include "instrument_control/InformationText.h"
#include "instrument_control/InstrumentCommands.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // The size goes along because the fuzzer's bytes need not end in a zero.
    const zy::ExchangeReply reply = zy::ExchangeReply::Parse(text, size);
    (void)zy::InstrumentCommands::ParseVersion(reply.fields[1]);
    InstrumentProperty property{};
    // Takes the same bytes whole, whatever the reply parser made of them.
    zy::InformationText::Parse(std::string_view(text, size), 1, property);
    return 0;
}
