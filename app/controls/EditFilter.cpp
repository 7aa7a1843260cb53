#include "app/controls/EditFilter.h"

#include <cwchar>

namespace zy {

namespace {
// Inside a character class only these are special; anything else (a letter too) stays literal, so
// that a separator never turns into a class escape such as \d or \s.
std::wstring ClassMember(wchar_t c) {
    if (c == L'\\' || c == L']' || c == L'[' || c == L'^' || c == L'-') return std::wstring(L"\\") + c;
    return std::wstring(1, c);
}
} // namespace

std::wstring EditFilter::BuildPattern(const Settings& settings, wchar_t separator) {
    if (settings.mode == -1) return L".*";
    if (separator == 0) separator = L'.';
    std::wstring pattern = settings.signAllowed ? L"[\\-]{0,1}[0-9]*" : L"[0-9]*";
    if (!settings.decimalAllowed) return pattern;
    pattern += L"[" + ClassMember(separator) + L"]{0,1}";
    if (settings.decimals < 0) return pattern + L"[0-9]*";
    return pattern + L"[0-9]{0," + std::to_wstring(settings.decimals) + L"}";
}

EditFilter::EditFilter() : EditFilter(Settings{}, L'.') {}

EditFilter::EditFilter(const Settings& settings, wchar_t separator)
    : m_free(settings.mode == -1), m_pattern(BuildPattern(settings, separator)),
      m_regex(m_pattern, std::regex::ECMAScript) {}

bool EditFilter::Accepts(const std::wstring& text) const {
    if (m_free) return true;
    return std::regex_match(text, m_regex);
}

} // namespace zy
