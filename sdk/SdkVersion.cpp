/*
 * Turns dotted version text into one integer, skipping dots, stopping at other characters and
 * capping the result at INT_MAX.
 */
#include "sdk/SdkVersion.h"

#include <climits>

namespace zy {

int SdkVersion::NumberFromText(std::string_view productVersion) {
    long long number = 0;
    for (char c : productVersion) {
        if (c == '.') continue;
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        if (number > INT_MAX) return INT_MAX;
    }
    return int(number);
}

} // namespace zy
