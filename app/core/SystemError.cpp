#include "app/core/SystemError.h"

#include "app/core/FileRefusal.h"
#include "app/core/UserMessages.h"

#include <system_error>

namespace zy {

std::string SystemErrorText(int error) {
    if (error == 0) return {};
    return std::generic_category().message(error);
}

void ShowLastSystemError(UserMessages& messages, int error) {
    const std::string text = SystemErrorText(error);
    if (!text.empty()) messages.Show(0, text, MessageIcon::Error);
}

void ShowFileWriteFailure(UserMessages& messages, const std::string& path, const std::error_code& error) {
    const std::string text =
        FileWriteFailureMessage(path, error, [&messages](int id) { return messages.Text(id); });
    messages.Show(kTextFileNotWritten, text, MessageIcon::Error);
}

} // namespace zy
