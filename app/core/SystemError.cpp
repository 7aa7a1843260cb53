#include "app/core/SystemError.h"

#include "app/core/FileRefusal.h"
#include "app/core/UserMessages.h"

#include <clocale>
#include <cstring>
#include <locale.h>
#include <system_error>

namespace zy {

std::string SystemErrorText(int error) {
    if (error == 0) return {};
    // In the program's message language and always in UTF-8, as every text it shows: under a user's
    // plain "C" character set the translated text would come as question marks. The process's own
    // locale stays as it is (the toolkit converts the system's texts by it).
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    locale_t both = utf8 != locale_t(0) && messages != nullptr ? ::newlocale(LC_MESSAGES_MASK, messages, utf8)
                                                               : locale_t(0);
    if (both == locale_t(0)) {
        if (utf8 != locale_t(0)) ::freelocale(utf8);
        return std::generic_category().message(error);
    }
    std::string text = ::strerror_l(error, both);
    ::freelocale(both);
    return text;
}

std::string SystemErrorText(const std::error_code& error) {
    if (!error) return {};
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return SystemErrorText(error.value());
    return error.message();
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

void ShowFolderWriteFailure(UserMessages& messages, const std::string& path, const std::error_code& error) {
    const std::string text =
        FileRefusalMessage(res::IDS_FOLDER_NOT_WRITTEN, path, {FileRefusal::Reason::System, error},
                           [&messages](int id) { return messages.Text(id); });
    messages.Show(res::IDS_FOLDER_NOT_WRITTEN, text, MessageIcon::Error);
}

} // namespace zy
