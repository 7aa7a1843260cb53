// The checks the program runs on every text a language library hands it.

#include "app/res/Utf8.h"
#include "extlibs/res/PrintfConversions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zy::IsValidUtf8(text);
    zy::res::PrintfConversions(text);
    return 0;
}
