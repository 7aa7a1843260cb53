/*
 * Converts numbers between text and double with the user's decimal sign, while the conversion
 * itself runs in a private "C" locale.
 */
#include "app/measure/LocaleNumber.h"

#include <langinfo.h>

#include <cstdio>
#include <cstdlib>

namespace zy {

LocaleNumber::LocaleNumber(const char* localeName) {
    m_c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    locale_t user = newlocale(LC_NUMERIC_MASK, localeName ? localeName : "", locale_t(0));
    if (user != locale_t(0)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        // A radix longer than one byte is not taken, because m_sign holds a single char.
        if (radix && radix[0] && !radix[1]) m_sign = radix[0];
        freelocale(user);
    }
}

LocaleNumber::~LocaleNumber() {
    if (m_c != locale_t(0)) freelocale(m_c);
}

double LocaleNumber::Parse(const std::string& text) const {
    std::string c = text;
    if (m_sign != '.')
        for (char& ch : c) {
            // With ',' as sign, "1,5" gives 1.5 and "1.5" gives 1.
            if (ch == '.')
                ch = '\x01'; // not a decimal sign here: the number ends
            else if (ch == m_sign)
                ch = '.';
        }
    const double value = strtod_l(c.c_str(), nullptr, m_c);
    return value;
}

std::string LocaleNumber::Format4(double value) const {
    char buffer[64];
    // uselocale switches the calling thread only, and the previous locale must be put back.
    locale_t previous = uselocale(m_c);
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    uselocale(previous);
    std::string out = buffer;
    for (char& ch : out)
        if (ch == '.') ch = m_sign;
    return out;
}

} // namespace zy
