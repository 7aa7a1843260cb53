/*
 * Runs the commit callback registered for an edit window when it loses the focus or when a command
 * asks for it. Both ways lead through Run, which lets no commit start inside another. A commit
 * reports bad input through Refuse: during a command it is told at once, after a focus loss it
 * waits for the event loop or for TellRefusal, whichever comes first.
 */
#include "app/controls/FocusCommit.h"

#include <wx/weakref.h>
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
// set while a commit's refusal is told for a command
bool g_refusedNow = false;

struct Waiting {
    wxWeakRef<wxWindow> owner;
    std::function<void()> tell;
    unsigned serial = 0;
};

Waiting& WaitingRefusal() {
    static Waiting waiting;
    return waiting;
}

// The waiting refusal goes with its owner (it refers to the owner's fields).
void OwnerDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    Waiting& waiting = WaitingRefusal();
    // Destroy events of child windows also arrive here, so the sender is compared with the owner.
    if (event.GetEventObject() == waiting.owner.get() || waiting.owner.get() == nullptr) {
        waiting.tell = nullptr;
        waiting.owner = nullptr;
    }
}

// Tells the waiting refusal once; true when there was one whose owner still lives.
bool TellWaiting() {
    Waiting& waiting = WaitingRefusal();
    if (!waiting.tell) return false;
    // Emptied before the call, so the refusal is told once even if telling it leads back here.
    const std::function<void()> tell = std::move(waiting.tell);
    waiting.tell = nullptr;
    const bool alive = waiting.owner.get() != nullptr;
    waiting.owner = nullptr;
    if (alive) tell();
    return alive;
}

void Run(const wxWindow* edit, FocusCommit::Cause cause) {
    if (g_committing) return;
    const auto it = Edits().find(edit);
    if (it == Edits().end()) return;
    // a copy: the commit may destroy windows, and with them entries of the registry
    const FocusCommit::Commit commit = it->second;
    // The destructor clears the flag even if the commit throws; left set, it would block later
    // commits.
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

void FocusCommit::Refuse(wxWindow* owner, Cause cause, std::function<void()> tell) {
    if (cause == Cause::Command) {
        g_refusedNow = true;
        tell();
        return;
    }
    Waiting& waiting = WaitingRefusal();
    waiting.owner = owner;
    waiting.tell = std::move(tell);
    const unsigned serial = ++waiting.serial;
    // Unbinding first keeps a single handler per owner, however often it refuses.
    owner->Unbind(wxEVT_DESTROY, &OwnerDestroyed);
    owner->Bind(wxEVT_DESTROY, &OwnerDestroyed);
    owner->CallAfter([serial] {
        // A newer refusal has raised the serial, so an older callback leaves it to its own.
        if (WaitingRefusal().serial == serial) TellWaiting();
    });
}

bool FocusCommit::TellRefusal() {
    // A refusal still waiting from a focus loss is told first, and no new commit runs then.
    if (TellWaiting()) return true;
    g_refusedNow = false;
    CommitFocused();
    const bool refused = g_refusedNow;
    g_refusedNow = false;
    return refused;
}

} // namespace zy
