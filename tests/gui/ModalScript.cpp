#include "gui/ModalScript.h"

#include "gui/GuiTest.h"

#include <wx/msgdlg.h>

int ModalScript::Enter(wxDialog* dialog) {
    // message boxes are read by guitest::MessageBoxCatcher
    if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) return wxID_NONE;
    if (m_steps.empty()) {
        ++m_unexpected;
        return wxID_CANCEL; // not shown at all
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // runs from the modal loop, once the dialog is shown
    dialog->CallAfter([dialog, step] {
        guitest::ShowAndPaint(dialog);
        step(*dialog);
    });
    return wxID_NONE;
}
