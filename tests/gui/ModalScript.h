#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>

// Scripts the modal dialogs a test opens, in order: each step runs inside the dialog's modal loop
// once the dialog is on the screen, and must end it (EndModal, or input that closes it). A dialog
// with no step left is closed with wxID_CANCEL and counted as unexpected. Message boxes are no steps:
// guitest::MessageBoxCatcher reads them.
class ModalScript : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog&)>;

    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    int Unexpected() const { return m_unexpected; }
    bool Done() const { return m_steps.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> m_steps;
    int m_unexpected = 0;
};

namespace guitest {

// A dialog's button pressed as its click sends it: the dialog's own handler (and its checks) runs.
inline void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

} // namespace guitest
