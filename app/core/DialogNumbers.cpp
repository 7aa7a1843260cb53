/*
 * Formats numbers for display: doubles without trailing zeros and version integers as three dotted
 * parts. Trimming asks the C library which decimal separator is in force, because snprintf follows
 * the current locale.
 */
#include "app/core/DialogNumbers.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zy {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call consumes its argument list, so it gets a copy and args stays usable for
    // the second call.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One byte more than the length, for the terminator that vsnprintf writes; it is not
        // copied into text.
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

} // namespace

char GetDecimalSeparator() {
    char text[32];
    std::snprintf(text, sizeof text, "%g", 52.34);
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == ',') return ',';
    return '.';
}

std::string FormatDoubleTrimmed(const char* format, double value) {
    std::string text;
    {
        // The caller's format is a fixed text of the program, never data.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int length = std::snprintf(nullptr, 0, format, value);
        if (length > 0) {
            std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
            std::snprintf(buffer.data(), buffer.size(), format, value);
            text.assign(buffer.data(), static_cast<std::size_t>(length));
        }
#pragma GCC diagnostic pop
    }
    const char separator = GetDecimalSeparator();
    // Only a fraction loses its zeros: "100" must stay "100".
    if (text.find(separator) == std::string::npos) return text;
    // Example: "%.3f" with 2.5 gives "2.500" and ends as "2.5"; with 3.0 the zeros go first and
    // then the bare separator, leaving "3".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == separator) text.pop_back();
    return text;
}

int FormatVersionNumber(int version, std::string& text) {
    // Example: 1100000 gives "1", ".10" and ".0000", so the text is "1.10.0000".
    text = Format("%d", version / 1000000) + Format(".%02d", (version % 1000000) / 10000) +
           Format(".%04d", version % 10000);
    return 1;
}

} // namespace zy
