#pragma once

#include <wx/debug.h>

#include <string>

namespace zy {

// The toolkit's failed assertions in the running program: one line on standard error with the place
// (file, line, function, condition, message) instead of the toolkit's box, whose Stop button ends the
// program and loses unsaved work and the settings.
class AssertionLog {
public:
    static std::string Format(const std::string& file, int line, const std::string& function,
                              const std::string& condition, const std::string& message);
    // Makes every later assertion a line on standard error; answers the handler it replaces.
    static wxAssertHandler_t Install();
};

} // namespace zy
