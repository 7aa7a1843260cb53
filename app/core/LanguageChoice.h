#pragma once

#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zy {

// Language codes of the three language libraries and the index the dialogs read.
inline constexpr int LanguageJapanese = 1041;
inline constexpr int LanguageEnglish = 1033;
inline constexpr int LanguageChinese = 2052;

// "res%04x" with the code, as a shared library file name: 1041 -> "libres0411.so".
std::string LanguageLibraryFileName(int code);

// The language library chosen at start-up, held while the program runs.
struct LanguageChoice {
    int languageIndex = 1; // 0 Japanese, 1 English, 2 Chinese
    int code = 0;          // the code whose library was asked for
    std::string fileName;  // the library held; empty when none loaded
    platform::DynamicLibrary library;
};

// Chooses and loads the language library from the stored "Language" value (low 16 bits are the
// code): 1033 English, 2052 Chinese; anything else probes Japanese, then Chinese. When the chosen
// library does not load, English is tried. Libraries are only looked for in `folder`.
LanguageChoice ChooseLanguageLibrary(long storedLanguage, const std::filesystem::path& folder);

} // namespace zy
