/*
 * Adapts a saved dock layout string to another screen resolution and reads single numbers out of
 * it. Rescale cuts the text at its separators, multiplies the entries that hold sizes and copies
 * the rest unchanged. ForResolution picks the ratio, either from the stored DPI or from the saved
 * height of a pane whose true height is known.
 */
#include "app/frame/DockLayoutScale.h"

#include "app/core/DpiScale.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace zy {

namespace {

constexpr std::array<std::string_view, 8> kSizeKeys{"bestw", "besth", "minw",   "minh",
                                                    "maxw",  "maxh",  "floatw", "floath"};

bool IsSizeKey(std::string_view key) {
    // Matched by its beginning, since the key goes on with text that differs between docks.
    if (key.rfind("dock_size(", 0) == 0) return true;
    for (std::string_view size : kSizeKeys)
        if (key == size) return true;
    return false;
}

// "key=value" with a size key and a positive whole number scaled; anything else as it was.
std::string ScaledEntry(std::string_view entry, int from, int to) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos || !IsSizeKey(entry.substr(0, equals))) return std::string(entry);
    const std::string value(entry.substr(equals + 1));
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // Text after the digits, zero, negative numbers and values above 100000 leave the entry as it
    // was, so a value of -1 is never scaled.
    if (value.empty() || *end != '\0' || number <= 0 || number > 100000) return std::string(entry);
    // Adding half the divisor rounds to the nearest whole: 27 from 96 to 120 DPI is (3240 + 48) /
    // 96 = 34, where plain division gives 33.
    const long long scaled = (static_cast<long long>(number) * to + from / 2) / from;
    return std::string(entry.substr(0, equals + 1)) + std::to_string(scaled);
}

} // namespace

std::string DockLayoutScale::Rescale(const std::string& layout, int from, int to) {
    if (from <= 0 || to <= 0 || from == to) return layout;
    std::string out;
    std::size_t start = 0;
    while (start <= layout.size()) {
        // entries end at ';' inside a pane and at '|' between panes and docks
        const std::size_t end = layout.find_first_of(";|", start);
        const std::size_t stop = end == std::string::npos ? layout.size() : end;
        out += ScaledEntry(std::string_view(layout).substr(start, stop - start), from, to);
        if (end == std::string::npos) break;
        out += layout[end];
        start = end + 1;
    }
    return out;
}

int DockLayoutScale::PaneValue(const std::string& layout, const std::string& pane, const std::string& key) {
    const std::string name = "name=" + pane + ";";
    std::size_t at = layout.find(name);
    // A hit counts only at the start of a pane description, so the same text inside another entry
    // is passed over.
    while (at != std::string::npos && at != 0 && layout[at - 1] != '|')
        at = layout.find(name, at + 1);
    if (at == std::string::npos) return -1;
    const std::size_t end = layout.find('|', at);
    const std::string part = layout.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The leading ';' makes the whole key match and not the tail of a longer one. A missing pane
    // or key gives -1.
    const std::string wanted = ";" + key + "=";
    const std::size_t found = part.find(wanted);
    if (found == std::string::npos) return -1;
    return std::atoi(part.c_str() + found + wanted.size());
}

std::string DockLayoutScale::ForResolution(const std::string& layout, int storedDpi, int dpi,
                                           const std::string& fixedPane, int fixedHeight96) {
    if (storedDpi > 0) return Rescale(layout, storedDpi, dpi);
    // Without a stored DPI, the saved height of the fixed pane serves as the old scale: 40 saved
    // against 60 wanted enlarges every size by half.
    const int stored = PaneValue(layout, fixedPane, "besth");
    if (stored <= 0) return layout;
    return Rescale(layout, stored, ScaleByDpi(fixedHeight96, dpi));
}

} // namespace zy
