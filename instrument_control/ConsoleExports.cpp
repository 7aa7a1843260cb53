// The console's entry into the library; built into the shared library beside the exports.
#include "instrument_control/ConsoleCommands.h"
#include "instrument_control/ExportBoundary.h"
#include "instrument_control/Zy2DControlApp.h"
#include "instrument_control/Zy2DControlExports.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <string>

// A null out is accepted when size is 0: the command still runs, and only its result code comes
// back.
int Zy2DConsole_Send(const char* command, char* out, int size) {
    if (command == nullptr || (out == nullptr && size > 0)) return zy::ERR_INVALID_ARGUMENT;
    std::string text;
    const int result = zy::Guarded(zy::RESULT_FAILED, [&] {
        return zy::ConsoleCommands::Run(zy::TheApp().Controller(), command, text);
    });
    if (size > 0) {
        // One byte stays reserved for the terminator, so longer text is cut: with size 8, a
        // 20-character text gives 7 characters and the NUL.
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
    }
    return result;
}
