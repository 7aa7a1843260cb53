#pragma once

class wxTextCtrl;
class wxWindow;

namespace zy {

// After a refused value, once its message box has closed: the control that holds the value takes
// the focus with its whole text selected, so that what the user types next replaces it. An edit box,
// a text control or a combo's text field; any other control only takes the focus. A disabled
// control is left alone. Inside a dialog the field keeps the keyboard until it has it
// (ZyDialog::HoldKeyboardIn), whatever the code after the refusal focuses.
void FocusRefusedInput(wxWindow* control);

// Whether window is a refused field outside a dialog that keeps the keyboard until the user types in
// it or moves the keyboard on: a picture that takes the keys when the pointer enters it leaves them
// there (the pointer rests on it when the box goes).
bool RefusedInputHeld(const wxWindow* window);

// The same focus and selection, once, without the dialog's hold.
void FocusAndSelect(wxWindow* control);

// The text field of an edit box, a combo or a text control; null for any other control.
wxTextCtrl* RefusedInputText(wxWindow* control);

} // namespace zy
