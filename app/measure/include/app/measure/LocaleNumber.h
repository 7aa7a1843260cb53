#pragma once

#include <locale.h>

#include <string>

namespace zy {

// Decimal numbers as the user writes them: the decimal sign of a locale (the user's by default),
// never the process locale, which stays "C".
class LocaleNumber {
public:
    // localeName "" is the user's locale from the environment; an unknown name falls back to "C".
    explicit LocaleNumber(const char* localeName = "");
    ~LocaleNumber();
    LocaleNumber(const LocaleNumber&) = delete;
    LocaleNumber& operator=(const LocaleNumber&) = delete;

    char DecimalSign() const { return m_sign; }
    // The leading number of the text, 0 when there is none (as the C library's conversion reads it
    // under that locale: a '.' ends the number when the sign is ',').
    double Parse(const std::string& text) const;
    // "%.4f" with the locale's decimal sign.
    std::string Format4(double value) const;

private:
    locale_t m_c = locale_t(0);
    char m_sign = '.';
};

} // namespace zy
