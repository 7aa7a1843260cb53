#include "app/core/SystemError.h"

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

} // namespace zy
