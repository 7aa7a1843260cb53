/*
 * Formats and parses doubles with the decimal separator of the user's locale, without changing the
 * process-wide locale. Numbers pass through a form with a plain point: Format prints in the C
 * locale and then puts the separator in, while Parse turns the separator back into a point before
 * reading. Both take the separator as an argument, so they also work with one that Separator did
 * not supply.
 */
#include "app/controls/UserDecimal.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <wx/string.h>

namespace zy {

namespace {

// A missing, empty or undecodable radix string falls back to a point, so callers get a usable
// separator.
wchar_t FirstCharacter(const char* utf8) {
    if (!utf8 || !*utf8) return L'.';
    const wxString text = wxString::FromUTF8(utf8);
    if (text.empty()) return L'.';
    return static_cast<wchar_t>(text[0].GetValue());
}

std::string Utf8Of(wchar_t c) {
    return wxString(c).utf8_string();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement containing the searched text is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

wchar_t UserDecimal::SeparatorOf(const char* localeName) {
    locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return L'.';
    // The returned string belongs to the locale object, so its character is taken before
    // freelocale.
    const wchar_t c = FirstCharacter(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return c;
}

wchar_t UserDecimal::Separator() {
    // Looked up once, on the first call; a later change of the environment's locale is not
    // noticed.
    static const wchar_t separator = SeparatorOf("");
    return separator;
}

bool UserDecimal::IsFloatFormat(const std::string& format) {
    // Text around one "%[flags][width][.precision]conversion", and no other conversion.
    const std::size_t at = format.find('%');
    if (at == std::string::npos) return false;
    std::size_t i = at + 1;
    while (i < format.size() && std::strchr("-+ #0", format[i]))
        ++i;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
        ++i;
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
    }
    // A "%%" before the number ends here, since its second percent sign is no conversion; after
    // the number it is allowed, as in "%.1f%%".
    if (i >= format.size() || !std::strchr("fFeEgG", format[i])) return false;
    for (std::size_t j = i + 1; j < format.size(); ++j)
        if (format[j] == '%') {
            if (j + 1 < format.size() && format[j + 1] == '%') {
                ++j;
                continue;
            }
            return false;
        }
    for (std::size_t j = 0; j < at; ++j)
        if (format[j] == '%') return false;
    return true;
}

std::string UserDecimal::Format(const std::string& format, double value, wchar_t separator) {
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const std::string& used = IsFloatFormat(format) ? format : std::string("%g");
    // uselocale switches the calling thread only, and the previous locale is put back right after
    // printing.
    const locale_t previous = uselocale(cLocale);
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, used.c_str(), value);
    uselocale(previous);
    // snprintf returns the length it wanted, so a longer text is cut to the 511 characters that
    // fit.
    std::string text =
        n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
    if (separator != L'.') ReplaceAll(text, ".", Utf8Of(separator));
    return text;
}

bool UserDecimal::Parse(const std::string& text, wchar_t separator, double& value) {
    std::string plain = text;
    const std::string sep = Utf8Of(separator);
    if (separator != L'.') {
        // With a comma as separator "1,5" is read as 1.5, but "1.5" is refused rather than guessed
        // at.
        if (plain.find('.') != std::string::npos) return false;
        ReplaceAll(plain, sep, ".");
    }
    if (plain.empty()) return false;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    double parsed = 0;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::fixed);
    // The whole text must be consumed: trailing characters, an exponent or a leading space refuse
    // it, and value stays untouched.
    if (result.ec != std::errc() || result.ptr != last) return false;
    value = parsed;
    return true;
}

} // namespace zy
