/*
 * Converts between text written with '.' and text written with the user's decimal character.
 * Reading swaps that character for '.' before a strict parse; printing formats first and swaps
 * afterwards.
 */
#include "app/views/PageNumberText.h"

#include <charconv>
#include <cstdio>

namespace zy::page_text {

std::optional<double> Number(const std::string& text, char decimal) {
    std::string plain = text;
    for (char& c : plain) {
        if (c == decimal)
            c = '.';
        else if (c == '.' && decimal != '.')
            return std::nullopt;
    }
    if (plain.empty() || plain.front() == '+') return std::nullopt;
    double value = 0.0;
    const char* end = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), end, value, std::chars_format::fixed);
    // Leftover characters refuse the whole text: with ',' as decimal, "1,5" gives 1.5 but "1,5x"
    // gives nullopt.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool AllDigits(const std::string& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<long> Digits(const std::string& text) {
    // Nine digits at most keep std::stol in range even where long has 32 bits.
    if (text.empty() || text.size() > 9 || !AllDigits(text)) return std::nullopt;
    return std::stol(text);
}

std::string WithDecimal(std::string text, char decimal) {
    for (char& c : text)
        if (c == '.') c = decimal;
    return text;
}

std::string Print(const char* format, double value, char decimal) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length it wanted, so 64 or more means the text was cut.
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) return "----";
    return WithDecimal(buffer, decimal);
}

} // namespace zy::page_text
