#include "app/program/FrameworkLanguage.h"

#include <wx/intl.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>

namespace zy {

void FrameworkLanguage::Use(int languageIndex) {
    const wxLanguage language = languageIndex == 0   ? wxLANGUAGE_JAPANESE
                                : languageIndex == 2 ? wxLANGUAGE_CHINESE_SIMPLIFIED
                                                     : wxLANGUAGE_ENGLISH_US;
    auto* translations = new wxTranslations;
    translations->SetLanguage(language);
    // English needs no catalogue; a missing one (wx3.2-i18n not installed) leaves wx's English.
    if (language != wxLANGUAGE_ENGLISH_US) translations->AddStdCatalog();
    wxTranslations::Set(translations);
    UseForToolkit(languageIndex);
}

void FrameworkLanguage::UseForToolkit(int languageIndex) {
    const char* locale = languageIndex == 0 ? "ja_JP.UTF-8" : languageIndex == 2 ? "zh_CN.UTF-8" : "C.UTF-8";
    const char* catalogue = languageIndex == 0 ? "ja" : languageIndex == 2 ? "zh_CN" : "en";
    // gettext ignores LANGUAGE under the plain "C" message locale, which a bare system has.
    if (std::setlocale(LC_MESSAGES, locale) == nullptr) std::setlocale(LC_MESSAGES, "C.UTF-8");
    ::setenv("LANGUAGE", catalogue, 1);
}

} // namespace zy
