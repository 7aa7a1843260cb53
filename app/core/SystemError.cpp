#include "app/core/SystemError.h"

#include "platform/MessageBox.h"

#include <system_error>

namespace zy {

void ShowLastSystemError(int error) {
    if (error == 0) return;
    const std::string text = std::generic_category().message(error);
    if (!text.empty()) zy::platform::ShowMessageBox(text);
}

} // namespace zy
