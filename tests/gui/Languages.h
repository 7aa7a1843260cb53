#pragma once

// For window tests that run in each of the program's languages; the test links the language and
// controls libraries.
#include "app/controls/LanguageTexts.h"
#include "app/res/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace guitest {

// body(texts, suffix) in English, Japanese and Chinese in turn, each with its language library's
// texts; suffix is "en", "ja" or "zh", for picture names and failure messages.
template <typename Body> void ForEachLanguage(Body body) {
    for (const auto& [code, suffix] :
         {std::pair<int, const char*>{0x0409, "en"}, {0x0411, "ja"}, {0x0804, "zh"}}) {
        zy::LanguageLibrary library;
        ASSERT_TRUE(library.Load(zy::LanguageLibrary::FileName(std::uint16_t(code)))) << library.Error();
        zy::LanguageTexts texts(library);
        body(texts, suffix);
    }
}

} // namespace guitest
