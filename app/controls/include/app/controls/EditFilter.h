#pragma once

#include <regex>
#include <string>

namespace zy {

// What an edit box accepts: the whole text must match a pattern built from the box's settings (free
// text, or a number with an optional leading minus, at most one decimal separator and at most n
// decimals). Pure, so that the table is tested without a window.
class EditFilter {
public:
    struct Settings {
        int mode = -1;               // -1: free text; anything else: the number filter of the flags
        bool decimalAllowed = false; // one decimal separator
        bool signAllowed = false;    // one leading minus sign
        int decimals = -1;           // -1: any number of decimals, else at most that many
    };

    // separator: the user's decimal character ('.' when the locale gives none).
    EditFilter(); // free text
    EditFilter(const Settings& settings, wchar_t separator);

    bool Accepts(const std::wstring& text) const;
    const std::wstring& Pattern() const { return m_pattern; }

    static std::wstring BuildPattern(const Settings& settings, wchar_t separator);

private:
    bool m_free;
    std::wstring m_pattern;
    std::wregex m_regex;
};

} // namespace zy
