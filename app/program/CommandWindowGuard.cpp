/*
 * Wraps a command's handler so that an exception thrown in it ends in a log line and an error box
 * instead of reaching the caller. The wrapper notes the top-level windows before the call. If the
 * handler throws, those that appeared since are closed before the failure is reported.
 */
#include "app/program/CommandWindowGuard.h"

#include "app/core/UserMessages.h"

#include <wx/dialog.h>
#include <wx/window.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace zy {

namespace {

std::vector<wxWindow*> TopLevelWindowsNow() {
    return std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
}

} // namespace

CommandWindowGuard::CommandWindowGuard(UserMessages* messages, std::function<void(const std::string&)> log)
    : m_messages(messages), m_log(std::move(log)) {}

CommandTable::Handler CommandWindowGuard::Guard(int command, CommandTable::Handler handler) const {
    // An empty handler stays empty: wrapped, it would look callable and throw once run.
    if (!handler) return handler;
    // Copied out of the members so that the returned handler does not depend on this guard's
    // lifetime; the object behind the messages pointer must still outlive it.
    UserMessages* messages = m_messages;
    std::function<void(const std::string&)> log = m_log;
    return [command, handler = std::move(handler), messages, log] {
        const std::vector<wxWindow*> before = TopLevelWindowsNow();
        std::string reason;
        try {
            handler();
            return;
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "unknown exception";
        }
        // What the command had opened and the unwinding left behind: a window half built is no use.
        for (wxWindow* window : TopLevelWindowsNow()) {
            if (std::find(before.begin(), before.end(), window) != before.end() || window->IsBeingDeleted())
                continue;
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
            // Destroy may delete a top-level window only later, at idle time, so it is hidden at
            // once.
            window->Hide();
            window->Destroy();
        }
        if (log) log("command " + std::to_string(command) + ": its window could not be opened: " + reason);
        if (messages) messages->Show(0, kCreateFailedText, MessageIcon::Error);
    };
}

} // namespace zy
