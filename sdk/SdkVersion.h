#pragma once

#include <string_view>

namespace zy {

// The SDK's version number as callers compare it: the product version text with every "." removed,
// read as a decimal number ("1.2.1.0003" -> 1210003).
class SdkVersion {
public:
    // The leading digits after the dots are removed; 0 when there are none, INT_MAX when they do not fit.
    static int NumberFromText(std::string_view productVersion);
};

} // namespace zy
