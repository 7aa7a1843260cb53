#pragma once

#include "app/frame/CommandTable.h"

#include <functional>
#include <string>

namespace zy {

class UserMessages;

// Runs the handlers of the program's commands. When a command's window cannot be built or opened
// (its building throws), the windows the command had opened are destroyed and the user is told,
// instead of the command doing nothing or the exception ending the program with unsaved work.
class CommandWindowGuard {
public:
    static constexpr const char* kCreateFailedText = "Dialog box could not be created!";

    // messages may be null (nothing is shown); log takes the command and the reason.
    CommandWindowGuard(UserMessages* messages, std::function<void(const std::string&)> log);

    // The handler run under the guard.
    CommandTable::Handler Guard(int command, CommandTable::Handler handler) const;

private:
    UserMessages* m_messages;
    std::function<void(const std::string&)> m_log;
};

} // namespace zy
