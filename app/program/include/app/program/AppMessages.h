#pragma once

#include "app/core/UserMessages.h"
#include "app/program/ModalWindowTracker.h"

#include <string>

class wxWindow;

namespace zy {

class LanguageLibrary;

// The program's message boxes, each owned by the modal dialog that raised it (the main window when
// none is open), so that the dialog is still in front when the box closes. Printing (unattended and
// picture runs), a box prints its string id and text on standard error and takes its default
// answer.
class AppMessages : public UserMessages {
public:
    AppMessages(const LanguageLibrary& texts, bool printMessages)
        : m_texts(texts), m_printMessages(printMessages) {}

    std::optional<std::string> Text(int stringId) override;
    MessageAnswer Show(int stringId, const std::string& text, MessageIcon icon,
                       MessageButtons buttons = MessageButtons::Ok) override;
    // A box of a library without a window of its own (the platform's message box), with the
    // library's caption when it gives one.
    void ShowLibraryBox(const std::string& text, const std::string& caption, MessageIcon icon);
    bool Unattended() const { return m_printMessages; }
    // The window a box shown now belongs to.
    wxWindow* Owner() const;

private:
    MessageAnswer ShowBox(int stringId, const std::string& text, const std::string& caption, MessageIcon icon,
                          MessageButtons buttons);

    const LanguageLibrary& m_texts;
    bool m_printMessages;
    ModalWindowTracker m_modal;
};

} // namespace zy
