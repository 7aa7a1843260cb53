/*
 * Turns wxWidgets assertion failures into one line each on stderr, once Install has put the
 * handler in place.
 */
#include "app/core/AssertionLog.h"

#include <wx/string.h>

#include <cstdio>

namespace zy {

namespace {

void LogAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
    const std::string text = AssertionLog::Format(file.utf8_string(), line, function.utf8_string(),
                                                  condition.utf8_string(), message.utf8_string());
    std::fprintf(stderr, "%s\n", text.c_str());
    // Flushed at once, so the line is out even if the process ends right after the assertion.
    std::fflush(stderr);
}

} // namespace

std::string AssertionLog::Format(const std::string& file, int line, const std::string& function,
                                 const std::string& condition, const std::string& message) {
    // An empty function name shows as "?", for example: assertion "n > 0" failed in ? (a.cpp:12).
    std::string text = "ZY-Q41w: assertion \"" + condition + "\" failed in " +
                       (function.empty() ? std::string("?") : function) + " (" + file + ":" +
                       std::to_string(line) + ")";
    if (!message.empty()) text += ": " + message;
    return text;
}

wxAssertHandler_t AssertionLog::Install() {
    // wxSetAssertHandler returns the handler it replaces, so the caller can put that one back.
    return wxSetAssertHandler(&LogAssertion);
}

} // namespace zy
