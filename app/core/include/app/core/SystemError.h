#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace zy {

class UserMessages;

// The system's text for an error code, in the language of the program's messages; empty for 0.
std::string SystemErrorText(int error);
// The same for an error code of the system; another category's own text.
std::string SystemErrorText(const std::error_code& error);
// Shows the system's text for an error code (by default the last one) with the error icon through
// the program's messages; nothing for 0. The file layer reports the number to whoever shows it.
void ShowLastSystemError(UserMessages& messages, int error = errno);
// Shows that a file could not be written: the file and the system's reason, with the error icon.
void ShowFileWriteFailure(UserMessages& messages, const std::string& path, const std::error_code& error);
// The same for a folder that could not be made or written into.
void ShowFolderWriteFailure(UserMessages& messages, const std::string& path, const std::error_code& error);

} // namespace zy
