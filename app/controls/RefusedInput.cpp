#include "app/controls/RefusedInput.h"

#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"

#include <wx/combo.h>
#include <wx/textctrl.h>

namespace zy {

wxTextCtrl* RefusedInputText(wxWindow* control) {
    if (auto* box = dynamic_cast<ZyEditBox*>(control)) return box->TextCtrl();
    if (auto* combo = dynamic_cast<wxComboCtrl*>(control)) return combo->GetTextCtrl();
    return dynamic_cast<wxTextCtrl*>(control);
}

void FocusAndSelect(wxWindow* control) {
    if (control == nullptr || !control->IsEnabled()) return;
    wxTextCtrl* text = RefusedInputText(control);
    if (text == nullptr) {
        control->SetFocus();
        return;
    }
    text->SetFocus();
    // after the focus: the toolkit's own focus handling may place the caret; nothing may move the
    // insertion point after this (it would drop the selection)
    text->SelectAll();
}

void FocusRefusedInput(wxWindow* control) {
    if (control == nullptr || !control->IsEnabled()) return;
    FocusAndSelect(control);
    // The code that refused may go on to move the keyboard, and the toolkit hands it back to the
    // window's last control once the box is gone: the dialog keeps it in the field until it is there.
    for (wxWindow* w = control; w != nullptr; w = w->GetParent())
        if (auto* dialog = dynamic_cast<ZyDialog*>(w)) {
            dialog->HoldKeyboardIn(control);
            break;
        }
}

} // namespace zy
