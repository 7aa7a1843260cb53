#pragma once

#include <optional>
#include <string>

namespace zy {

enum class MessageIcon { None, Information, Warning, Error };
// OkCancelDefaultCancel: OK and Cancel with Cancel the default (Return keeps what a destructive
// action would take away).
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, OkCancelDefaultCancel };
// Answers of a message box, as the program's callers compare them.
enum class MessageAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Texts of the language library and the message boxes the program shows. The program shows real
// boxes; unattended runs and tests answer with the default.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    // The text of a string id of the language library; none when the library lacks it.
    virtual std::optional<std::string> Text(int stringId) = 0;
    // stringId is the id the text came from (0 for a text of the program's own).
    virtual MessageAnswer Show(int stringId, const std::string& text, MessageIcon icon,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

} // namespace zy
