#pragma once

#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class wxDialog;
class wxWindow;

namespace zy {

// The dialogs whose modal loops run, in the order they were entered. The toolkit ends a modal loop
// by stopping the innermost running loop, whichever dialog asked: a dialog ended from under another
// would stop that one's loop instead, and its own would run on with nothing shown. This lets a
// dialog wait until its loop is the innermost one again.
class ModalLoopStack : public wxModalDialogHook {
public:
    static ModalLoopStack& Instance();

    // The innermost dialog running a loop above dialog's own; none when dialog's is the innermost
    // (or runs no loop).
    wxDialog* Above(const wxDialog& dialog) const;
    // Runs action in dialog's own loop once no loop runs above it any longer; dropped with the dialog.
    void WhenOnTop(wxDialog& dialog, std::function<void()> action);
    // Queues action behind the end of the innermost dialog loop running now (one still opening among
    // them), after that dialog's ShowModal has returned; queued at once when none runs. What a dialog
    // asks to open next thus never comes up inside the loop of the dialog that asked.
    void AfterLoop(std::function<void()> action);
    // Runs action now when no modal loop runs, a message box's included; else once every loop
    // running then has ended. A window opened by a command posted before a box came up must not
    // open over that box, inside its loop.
    void WhenNoLoop(std::function<void()> action);
    // Whether a loop entered after dialog's own still runs: a dialog or a message box over it.
    bool Covered(const wxDialog& dialog) const;
    // The window a dialog opened now belongs to: the innermost dialog whose loop runs (other than
    // opening, the dialog itself on its way up), which blocks every window under it, unless asked lies
    // inside it; else asked. A window manager keeps a dialog above its owner and centres it there.
    wxWindow* OwnerFor(wxWindow* asked, const wxDialog* opening = nullptr) const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    ModalLoopStack();
    // Makes the window now on top active once the dialogs ending in a row are gone: a window manager
    // may hand the keyboard to one of them on its way out, and nothing would have it.
    void ReturnKeyboard(wxWindow* under);
    // The window the keyboard goes back to: the innermost dialog still on the screen whose loop runs,
    // else the nearest shown window up from under.
    wxWindow* KeyboardTarget() const;
    // The keyboard checked again a moment later, until the target has it (a bounded number of times).
    void CheckKeyboardLater();
    void CheckKeyboard();
    std::vector<wxWeakRef<wxDialog>> m_running;
    struct Waiting {
        wxWeakRef<wxDialog> dialog;
        std::function<void()> action;
    };
    std::vector<Waiting> m_waiting;
    std::vector<Waiting> m_afterLoop;
    // every running loop, message boxes' included, in the order entered
    std::vector<wxWeakRef<wxDialog>> m_entered;
    wxWeakRef<wxWindow> m_keyboardUnder;
    bool m_keyboardReturning = false;
    wxWeakRef<wxWindow> m_keyboardGivenTo; // the window ReturnKeyboard last made active
    std::unique_ptr<wxTimer> m_keyboardTimer;
    int m_keyboardChecks = 0;
};

} // namespace zy
