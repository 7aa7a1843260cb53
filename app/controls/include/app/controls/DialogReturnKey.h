#pragma once

namespace zy {

// Where Return goes in a skinned dialog: to the focused control when that control uses Return
// itself, otherwise to the dialog's default button, as the dialog manager of the templates does.
// Pure, so that the rule is tested without a window.
class DialogReturnKey {
public:
    // What the focused control (and the controls it is part of) does with Return.
    struct Focus {
        bool button = false;       // a push button: Return presses that button
        bool multiLine = false;    // a multi-line edit: Return starts a new line
        bool wantsEnter = false;   // an edit or grid that acts on Return itself
        bool dropDownOpen = false; // a combo box with its list open: Return picks the item
        bool cellEditing = false;  // a list with an in-place editor open: Return ends the edit
    };
    enum class Target {
        Control,       // the focused control's own handling
        DefaultButton, // the default button, as if clicked
        Nothing,       // swallowed: the default button cannot be pressed now
    };

    static bool IsReturn(int key);
    // ctrlOrAlt: a modifier is held, which leaves Return to the control.
    static Target Route(const Focus& focus, bool ctrlOrAlt, bool defaultUsable);
};

} // namespace zy
