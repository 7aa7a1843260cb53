/*
 * Small startup helpers: a project extension test, a version title, and the hand-over of a path to
 * a C callback through a fixed buffer.
 */
#include "app/core/StartupChecks.h"

#include <cstring>

namespace zy {

namespace {
constexpr int ErrInvalidArgument = -1600;
constexpr std::size_t SdkPathBuffer = 260;
} // namespace

bool HasProjectFileExtension(std::string_view path) {
    return path.size() >= 4 && path.substr(path.size() - 4) == ".pzy";
}

int CallSdkWithPath(const std::string& path, int (*sdkCall)(const char*)) {
    // At most 259 bytes pass, so the zeroed buffer keeps a terminator; an embedded zero would cut
    // the path short.
    if (path.empty() || path.size() >= SdkPathBuffer || path.find('\0') != std::string::npos)
        return ErrInvalidArgument;
    char buffer[SdkPathBuffer] = {};
    std::memcpy(buffer, path.data(), path.size());
    return sdkCall(buffer);
}

std::string MakeVersionTitle(std::string_view productVersion) {
    return "ZY-Q41w Ver." + std::string(productVersion);
}

} // namespace zy
