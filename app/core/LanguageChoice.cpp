#include "app/core/LanguageChoice.h"

#include <cstdio>

namespace zy {

std::string LanguageLibraryFileName(int code) {
    char name[32];
    std::snprintf(name, sizeof name, "libres%04x.so", static_cast<unsigned>(code) & 0xFFFFu);
    return name;
}

namespace {

// Only the given folder: a library planted elsewhere on a search path must not supply our texts.
bool Loads(const std::filesystem::path& folder, int code, platform::DynamicLibrary& library) {
    return library.LoadPath(folder / LanguageLibraryFileName(code));
}

} // namespace

LanguageChoice ChooseLanguageLibrary(long storedLanguage, const std::filesystem::path& folder) {
    LanguageChoice choice;
    int code = static_cast<int>(storedLanguage & 0xFFFF);
    choice.languageIndex = code == LanguageEnglish ? 1 : code == LanguageChinese ? 2 : 0;
    if (choice.languageIndex == 0) {
        platform::DynamicLibrary probe;
        if (Loads(folder, LanguageJapanese, probe)) {
            code = LanguageJapanese;
        } else if (Loads(folder, LanguageChinese, probe)) {
            code = LanguageChinese;
            choice.languageIndex = 2;
        }
    }
    choice.code = code;
    if (Loads(folder, code, choice.library)) {
        choice.fileName = LanguageLibraryFileName(code);
        return choice;
    }
    choice.languageIndex = 1;
    if (Loads(folder, LanguageEnglish, choice.library))
        choice.fileName = LanguageLibraryFileName(LanguageEnglish);
    return choice;
}

} // namespace zy
