#pragma once

#include <string>
#include <string_view>

namespace zy {

class InstrumentController;

// Named instrument commands for the console ("gvn", "sss 40", "temperature", ...). Each runs one of
// the library's own senders, only while an instrument is open and no engine is busy; there is no
// way to send a line the library would not send itself.
class ConsoleCommands {
public:
    // The result code; text receives what the command read, or why it was refused.
    static int Run(InstrumentController& controller, std::string_view command, std::string& text);
    // One line per command with its arguments.
    static std::string Help();
};

} // namespace zy
