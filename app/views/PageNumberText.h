#pragma once

#include <optional>
#include <string>

namespace zy::page_text {

// Numbers as the settings pages show and read them: written with the user's decimal character.
// A text counts only when it is wholly a number ("", "-", "." and "1x" are not).
std::optional<double> Number(const std::string& text, char decimal);
// The integer value of a text of digits; nullopt for an empty text or anything else.
std::optional<long> Digits(const std::string& text);
bool AllDigits(const std::string& text);
// One value printed with a printf format of one floating-point conversion, then shown with decimal.
std::string Print(const char* format, double value, char decimal);
// A text of the program ('.' decimal) shown with the user's decimal character.
std::string WithDecimal(std::string text, char decimal);

} // namespace zy::page_text
