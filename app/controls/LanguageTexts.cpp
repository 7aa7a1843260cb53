/*
 * Looks up interface texts by number in a string library and maps the library's language code to a
 * UiLanguage, with English for codes not listed.
 */
#include "app/controls/LanguageTexts.h"

namespace zy {

std::optional<std::string> LanguageTexts::String(unsigned id) const {
    return m_library.String(static_cast<std::int32_t>(id));
}

UiLanguage LanguageTexts::Language() const {
    return LanguageOf(m_library.LanguageCode());
}

UiLanguage LanguageTexts::LanguageOf(std::uint16_t languageCode) {
    switch (languageCode) {
    case 0x0411:
        return UiLanguage::Japanese;
    case 0x0804:
        return UiLanguage::Chinese;
    default:
        return UiLanguage::English;
    }
}

} // namespace zy
