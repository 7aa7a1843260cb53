#pragma once

#include <string>

namespace zy {

// Numbers the user types and reads use the decimal character of the user's locale; files and the
// program's own texts never do. The process locale is never switched: the user's locale is read
// through its own locale object.
class UserDecimal {
public:
    // The first character of the user's decimal separator (LC_NUMERIC of the environment), '.' when
    // the locale gives none.
    static wchar_t Separator();
    // The same for a named locale ("de_DE.UTF-8"); '.' when it does not exist.
    static wchar_t SeparatorOf(const char* localeName);

    // A printf format of one floating-point value ("%.2f"), applied as in the C locale, then shown
    // with `separator`. A format that is not exactly one floating-point conversion gives "%g".
    static std::string Format(const std::string& format, double value, wchar_t separator);
    // A whole text read as a number written with `separator`; false (value untouched) when it is not a
    // complete number ("", "-", "." and "1.2.3" are not).
    static bool Parse(const std::string& text, wchar_t separator, double& value);

    static bool IsFloatFormat(const std::string& format);
};

} // namespace zy
