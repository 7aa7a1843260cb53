#pragma once

#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <vector>

class wxWindow;

namespace zy {

// The modal dialogs open now, innermost last, as the toolkit enters and leaves their loops. A
// message box belongs to the innermost one: owned by the main window instead, the box raises the
// main window over the still-modal dialog, which then stays hidden behind it.
class ModalWindowTracker : public wxModalDialogHook {
public:
    ModalWindowTracker();
    ~ModalWindowTracker() override;
    ModalWindowTracker(const ModalWindowTracker&) = delete;
    ModalWindowTracker& operator=(const ModalWindowTracker&) = delete;

    // The innermost modal dialog on the screen; none when no dialog is modal.
    wxWindow* Innermost() const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<wxWeakRef<wxDialog>> m_open;
};

} // namespace zy
