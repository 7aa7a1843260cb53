#include "app/FrameworkLanguage.h"

#include <wx/intl.h>
#include <wx/translation.h>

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
}

} // namespace zy
