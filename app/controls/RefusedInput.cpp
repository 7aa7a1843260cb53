#include "app/controls/RefusedInput.h"

#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"

#include <wx/combo.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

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

namespace {

wxWeakRef<wxWindow>& HeldOutside() {
    static wxWeakRef<wxWindow> held;
    return held;
}

void ReleaseHeld(wxEvent& event) {
    event.Skip();
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window == HeldOutside().get()) {
        HeldOutside() = nullptr;
        window->Unbind(wxEVT_KILL_FOCUS, &ReleaseHeld);
        window->Unbind(wxEVT_KEY_DOWN, &ReleaseHeld);
    }
}

} // namespace

bool RefusedInputHeld(const wxWindow* window) {
    return window != nullptr && window == HeldOutside().get();
}

void FocusRefusedInput(wxWindow* control) {
    if (control == nullptr || !control->IsEnabled()) return;
    FocusAndSelect(control);
    // The code that refused may go on to move the keyboard, and the toolkit hands it back to the
    // window's last control once the box is gone: the dialog keeps it in the field until it is there.
    for (wxWindow* w = control; w != nullptr; w = w->GetParent())
        if (auto* dialog = dynamic_cast<ZyDialog*>(w)) {
            dialog->HoldKeyboardIn(control);
            return;
        }
    // Outside a dialog: until the user types in it or moves the keyboard on.
    wxTextCtrl* text = RefusedInputText(control);
    wxWindow* held = text != nullptr ? text : control;
    if (wxWindow* before = HeldOutside().get(); before != nullptr && before != held) {
        before->Unbind(wxEVT_KILL_FOCUS, &ReleaseHeld);
        before->Unbind(wxEVT_KEY_DOWN, &ReleaseHeld);
    }
    if (HeldOutside().get() != held) {
        held->Bind(wxEVT_KILL_FOCUS, &ReleaseHeld);
        held->Bind(wxEVT_KEY_DOWN, &ReleaseHeld);
    }
    HeldOutside() = held;
}

} // namespace zy
