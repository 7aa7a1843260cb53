#include "app/controls/FocusCommit.h"

#include <wx/window.h>

#include <map>
#include <utility>

namespace zy {

namespace {

std::map<const wxWindow*, FocusCommit::Commit>& Edits() {
    static std::map<const wxWindow*, FocusCommit::Commit> edits;
    return edits;
}

bool g_committing = false;

void Run(const wxWindow* edit, FocusCommit::Cause cause) {
    if (g_committing) return;
    const auto it = Edits().find(edit);
    if (it == Edits().end()) return;
    // a copy: the commit may destroy windows, and with them entries of the registry
    const FocusCommit::Commit commit = it->second;
    struct Running {
        Running() { g_committing = true; }
        ~Running() { g_committing = false; }
    } running;
    commit(cause);
}

} // namespace

void FocusCommit::Attach(wxWindow* edit, Commit commit) {
    Edits()[edit] = std::move(commit);
    edit->Bind(wxEVT_KILL_FOCUS, [edit](wxFocusEvent& event) {
        event.Skip();
        Run(edit, Cause::FocusLeft);
    });
    edit->Bind(wxEVT_DESTROY, [edit](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == edit) Edits().erase(edit);
    });
}

bool FocusCommit::CommitFocused() {
    const wxWindow* focus = wxWindow::FindFocus();
    if (g_committing || focus == nullptr || Edits().count(focus) == 0) return false;
    Run(focus, Cause::Command);
    return true;
}

bool FocusCommit::IsAttached(const wxWindow* edit) {
    return Edits().count(edit) != 0;
}

} // namespace zy
