#pragma once

#include <functional>

class wxWindow;

namespace zy {

// Edits that take their text when the keyboard leaves them. The commit runs at once when the focus
// goes, never later, and CommitFocused runs it for the edit that still holds the keyboard before a
// command reads the page, rewrites the edit, saves or closes: a menu command, an accelerator or a
// dialog's default button moves no focus, and a deferred commit would come after them.
class FocusCommit {
public:
    // Why a commit runs: the focus left (a message box must then wait until the focus change has
    // settled), or a command is about to act while the edit still has the keyboard.
    enum class Cause { FocusLeft, Command };
    using Commit = std::function<void(Cause)>;

    // Binds the edit's loss of focus to commit; the edit leaves the registry when it is destroyed.
    static void Attach(wxWindow* edit, Commit commit);
    // Commits the attached edit that holds the keyboard; true when one ran. Nothing while a commit
    // is running (a refusal's own rewrite of the edit).
    static bool CommitFocused();
    // Whether the window is an attached edit.
    static bool IsAttached(const wxWindow* edit);

    // A commit's refusal: told at once for a command; for a focus that left, once the focus change
    // has settled (a box inside it would run under the click that moved the keyboard), unless a
    // command asks for it first (TellRefusal). Held no longer than owner lives.
    static void Refuse(wxWindow* owner, Cause cause, std::function<void()> tell);
    // Before a command runs: commits the edit that holds the keyboard, and tells a refusal still
    // waiting from an edit the keyboard left. True when a refusal was told: the command must not run,
    // the field it belongs to has the keyboard.
    static bool TellRefusal();
};

} // namespace zy
