#pragma once

#include <cerrno>
#include <string>

namespace zy {

class UserMessages;

// The system's text for an error code, in the language of the program's messages; empty for 0.
std::string SystemErrorText(int error);
// Shows the system's text for an error code (by default the last one) with the error icon; nothing
// for 0. Windows show it through their messages; the file layer, which has no window, through the
// platform's box, which the program shows over the window in front.
void ShowLastSystemError(UserMessages& messages, int error = errno);
void ShowLastSystemError(int error = errno);

} // namespace zy
