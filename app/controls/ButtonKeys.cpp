/*
 * Turns a button's key presses into actions. KeyDown remembers the key, and KeyUp acts on Tab or
 * Enter only if the same key went down here last, so a press begun in another control does not
 * click this one.
 */
#include "app/controls/ButtonKeys.h"

#include <wx/defs.h>

namespace zy {

namespace {
bool IsEnter(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}
} // namespace

ButtonKeys::Action ButtonKeys::KeyDown(int key, bool parentIsDialog, bool inDialog) {
    m_lastKeyDown = key;
    if (key == WXK_TAB || IsEnter(key)) return Action::Consume;
    if (key == WXK_ESCAPE) return parentIsDialog ? Action::Cancel : Action::Default;
    // Also on a dialog's page: left to the toolkit, an arrow moved the focus out of every control.
    if (key == WXK_LEFT || key == WXK_UP) return inDialog ? Action::PreviousControl : Action::Default;
    if (key == WXK_RIGHT || key == WXK_DOWN) return inDialog ? Action::NextControl : Action::Default;
    return Action::Default;
}

ButtonKeys::Action ButtonKeys::KeyUp(int key, bool shift, bool parentIsDialog) {
    const bool matches = key == m_lastKeyDown;
    // Forgotten at once, so a second release without a new press is consumed.
    m_lastKeyDown = -1;
    if (!matches) return Action::Consume;
    if (key == WXK_TAB) {
        if (!parentIsDialog) return Action::Consume;
        return shift ? Action::PreviousControl : Action::NextControl;
    }
    if (IsEnter(key)) return Action::Click;
    return Action::Default;
}

} // namespace zy
