#pragma once

#include <string>
#include <string_view>

namespace zy {

// A project file named on the command line or dropped: the last four characters are exactly ".pzy".
bool HasProjectFileExtension(std::string_view path);

// Hands a path to an SDK export that takes a 260-byte buffer: an empty path or one that does not fit
// is refused with -1600 without calling it; otherwise the export's result.
int CallSdkWithPath(const std::string& path, int (*sdkCall)(const char*));

// "ZY-Q41w Ver." followed by the product version, e.g. "1.11.0000".
std::string MakeVersionTitle(std::string_view productVersion);

} // namespace zy
