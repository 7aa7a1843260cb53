#pragma once

#include <string_view>

namespace zy {

// True when the text is well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or
// values past U+10FFFF.
bool IsValidUtf8(std::string_view text);

} // namespace zy
