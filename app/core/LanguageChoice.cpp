/*
 * Settles the language code and the dialog index, then asks `load` for the library, passing false
 * while probing and true for the chosen one. `load` must be callable, as it is not tested.
 */
#include "app/core/LanguageChoice.h"

#include <cstdio>

namespace zy {

std::string LanguageLibraryFileName(int code) {
    char name[32];
    std::snprintf(name, sizeof name, "libres%04x.so", static_cast<unsigned>(code) & 0xFFFFu);
    return name;
}

LanguageChoice ChooseLanguage(long storedLanguage, const LanguageLoader& load) {
    LanguageChoice choice;
    int code = static_cast<int>(storedLanguage & 0xFFFF);
    choice.languageIndex = code == LanguageEnglish ? 1 : code == LanguageChinese ? 2 : 0;
    if (choice.languageIndex == 0) {
        if (load(LanguageJapanese, false)) {
            code = LanguageJapanese;
        } else if (load(LanguageChinese, false)) {
            code = LanguageChinese;
            choice.languageIndex = 2;
        }
    }
    choice.code = code;
    if (load(code, true)) {
        choice.loadedCode = code;
        return choice;
    }
    // The index turns to English even when that library does not load either; loadedCode then
    // keeps its default.
    choice.languageIndex = 1;
    if (load(LanguageEnglish, true)) choice.loadedCode = LanguageEnglish;
    return choice;
}

} // namespace zy
