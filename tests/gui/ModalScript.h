#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>

// Scripts the modal dialogs a test opens, in order: each step runs inside the dialog's modal loop
// once the dialog is on the screen, and must end it (EndModal, or input that closes it). A dialog
// with no step left is closed with wxID_CANCEL and counted as unexpected.
class ModalScript : public wxModalDialogHook {
public:
    using Step = std::function<void(wxDialog&)>;

    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    void Then(Step step) { steps_.push_back(std::move(step)); }
    int Unexpected() const { return unexpected_; }
    bool Done() const { return steps_.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Step> steps_;
    int unexpected_ = 0;
};
