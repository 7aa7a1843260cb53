#include "app/controls/RefusedInput.h"

#include "app/controls/ZyEditBox.h"

#include <wx/combo.h>
#include <wx/textctrl.h>

namespace zy {

void FocusRefusedInput(wxWindow* control) {
    if (control == nullptr || !control->IsEnabled()) return;
    wxTextCtrl* text = nullptr;
    if (auto* box = dynamic_cast<ZyEditBox*>(control))
        text = box->TextCtrl();
    else if (auto* combo = dynamic_cast<wxComboCtrl*>(control))
        text = combo->GetTextCtrl();
    else
        text = dynamic_cast<wxTextCtrl*>(control);
    if (text == nullptr) {
        control->SetFocus();
        return;
    }
    text->SetFocus();
    // after the focus: the toolkit's own focus handling may place the caret; nothing may move the
    // insertion point after this (it would drop the selection)
    text->SelectAll();
}

} // namespace zy
