#pragma once

#include "app/core/UserMessages.h"

#include <functional>

namespace zy {

class LanguageLibrary;

// The program's message boxes. Unattended, a box prints its string id and text on standard error and
// takes its default answer.
class AppMessages : public UserMessages {
public:
    AppMessages(const LanguageLibrary& texts, bool unattended) : m_texts(texts), m_unattended(unattended) {}

    std::optional<std::string> Text(int stringId) override;
    MessageAnswer Show(int stringId, const std::string& text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;
    bool Unattended() const { return m_unattended; }

private:
    const LanguageLibrary& m_texts;
    bool m_unattended;
};

} // namespace zy
