#pragma once

class wxWindow;

namespace zy {

// After a refused value, once its message box has closed: the control that holds the value takes
// the focus with its whole text selected, so that what the user types next replaces it. An edit box,
// a text control or a combo's text field; any other control only takes the focus. A disabled
// control is left alone.
void FocusRefusedInput(wxWindow* control);

} // namespace zy
