#pragma once

#include <string>

namespace zy {

// Number texts of the dialogs, in the run-time locale's decimal separator.

// ',' when the run-time locale formats 52.34 with a comma, else '.'.
char GetDecimalSeparator();

// printf-formats one double, then removes trailing zeros of the fraction and a trailing decimal
// separator: "%.4f" of 2.5 gives "2.5", of 3.0 gives "3". A text without a separator keeps its zeros.
std::string FormatDoubleTrimmed(const char* format, double value);

// "%d.%02d.%04d" of version / 1000000, (version % 1000000) / 10000, version % 10000
// (1210003 gives "1.21.0003"); 1.
int FormatVersionNumber(int version, std::string& text);

} // namespace zy
