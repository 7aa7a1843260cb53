#pragma once

namespace zy {

// The dialog keyboard work that skinned push buttons do themselves (they take every key): what a key
// down or key up asks for. Pure, so that the rules are tested without a window.
class ButtonKeys {
public:
    enum class Action {
        Default,         // the button's own handling (Space presses and clicks)
        Consume,         // nothing happens
        NextControl,     // focus to the next control of the dialog
        PreviousControl, // focus to the previous control
        Click,           // the button's command, as a click
        Cancel,          // the dialog's cancel command
    };

    // wx key codes; parentIsDialog: the button's parent is a dialog; inDialog: the button is in a
    // dialog, on it or on one of its pages.
    Action KeyDown(int key, bool parentIsDialog, bool inDialog);
    Action KeyUp(int key, bool shift, bool parentIsDialog);

    int LastKeyDown() const { return m_lastKeyDown; }

private:
    int m_lastKeyDown = -1;
};

} // namespace zy
