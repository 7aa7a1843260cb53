#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>

#include <memory>

namespace zy {

// The wait cursor while a command runs, until the window it prepares is up: on from the command's
// start; off while a dialog it opens runs its loop (a box or a file dialog as it opens) and on again
// when that dialog closes with the command still at work (a dark-count progress before the window it
// prepares); off once a window it shows without a loop of its own is up; off when the command
// returns. The user sees that the key was taken however long the preparation takes, and never a wait
// cursor over a window that waits for input.
class CommandWaitCursor : public wxEventFilter, public wxModalDialogHook {
public:
    CommandWaitCursor();
    ~CommandWaitCursor() override;
    CommandWaitCursor(const CommandWaitCursor&) = delete;
    CommandWaitCursor& operator=(const CommandWaitCursor&) = delete;

    bool IsOn() const { return m_on; }
    int FilterEvent(wxEvent& event) override;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    void Begin();
    void End();
    // After the events queued now (the window's first show and layout), when `modal` still holds:
    // a dialog of the command is open (true), none is (false).
    void EndSoon(bool modal);

    bool m_on = false;
    int m_openDialogs = 0;
    std::shared_ptr<CommandWaitCursor*> m_self;
};

} // namespace zy
