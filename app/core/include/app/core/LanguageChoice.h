#pragma once

#include <functional>
#include <string>

namespace zy {

// Language codes of the three language libraries.
inline constexpr int LanguageJapanese = 1041;
inline constexpr int LanguageEnglish = 1033;
inline constexpr int LanguageChinese = 2052;

// "res%04x" with the code, as a shared library file name: 1041 -> "libres0411.so".
std::string LanguageLibraryFileName(int code);

struct LanguageChoice {
    int languageIndex = 1; // 0 Japanese, 1 English, 2 Chinese
    int code = 0;          // the code whose library was asked for first
    int loadedCode = -1;   // the code of the library now held; -1 when none loaded
};

// Loads the library of a code; with keep false it is freed again at once (a probe).
using LanguageLoader = std::function<bool(int code, bool keep)>;

// Chooses and loads the language library from the stored "Language" value (its low 16 bits are the
// code): 1033 English, 2052 Chinese; anything else probes Japanese, then Chinese. When the chosen
// library does not load, English is tried.
LanguageChoice ChooseLanguage(long storedLanguage, const LanguageLoader& load);

} // namespace zy
