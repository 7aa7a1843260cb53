#include "ModalScript.h"

#include "GuiTest.h"

int ModalScript::Enter(wxDialog* dialog) {
    if (steps_.empty()) {
        ++unexpected_;
        return wxID_CANCEL; // not shown at all
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // runs from the modal loop, once the dialog is shown
    dialog->CallAfter([dialog, step] {
        guitest::ShowAndPaint(dialog);
        step(*dialog);
    });
    return wxID_NONE;
}
