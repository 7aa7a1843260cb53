#pragma once

#include "app/controls/TextSource.h"
#include "app/res/LanguageLibrary.h"

namespace zy {

// The windows' texts from a loaded language resource library.
class LanguageTexts : public TextSource {
public:
    explicit LanguageTexts(const LanguageLibrary& library) : m_library(library) {}
    std::optional<std::string> String(unsigned id) const override;
    UiLanguage Language() const override;

    static UiLanguage LanguageOf(std::uint16_t languageCode);

private:
    const LanguageLibrary& m_library;
};

} // namespace zy
