#pragma once

#include "gui/GuiTest.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <functional>

namespace guitest {

// Runs one step inside the first file or folder chooser's modal loop, once the loop runs. A chooser
// enters the modal hooks twice (its own ShowModal, then the dialog's), so a ModalScript would cancel
// it unseen. On a display without a window manager the chooser is raised and painted before the step;
// a test of what a window manager does with it takes it as it comes.
class ChooserStep : public wxModalDialogHook {
public:
    enum class Show { RaisedAndPainted, AsItComes };

    explicit ChooserStep(std::function<void(wxDialog&)> step, Show show = Show::RaisedAndPainted)
        : m_step(std::move(step)), m_show(show) {
        Register();
    }
    ~ChooserStep() override { Unregister(); }
    ChooserStep(const ChooserStep&) = delete;
    ChooserStep& operator=(const ChooserStep&) = delete;

    // How often a chooser entered the hooks: 0 when none came.
    int Entered() const { return m_entered; }

protected:
    int Enter(wxDialog* dialog) override {
        const bool chooser =
            dynamic_cast<wxFileDialog*>(dialog) != nullptr || dynamic_cast<wxDirDialog*>(dialog) != nullptr;
        if (!chooser || m_entered++ != 0) return wxID_NONE;
        dialog->CallAfter([this, dialog] {
            if (m_show == Show::RaisedAndPainted) ShowAndPaint(dialog);
            m_step(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> m_step;
    Show m_show;
    int m_entered = 0;
};

} // namespace guitest
