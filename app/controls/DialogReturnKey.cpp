#include "app/controls/DialogReturnKey.h"

#include <wx/defs.h>

namespace zy {

bool DialogReturnKey::IsReturn(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

DialogReturnKey::Target DialogReturnKey::Route(const Focus& focus, bool ctrlOrAlt, bool defaultUsable) {
    if (ctrlOrAlt || focus.button || focus.multiLine || focus.wantsEnter || focus.dropDownOpen ||
        focus.cellEditing)
        return Target::Control;
    // A disabled default button swallows Return: a list must not move its selection instead.
    return defaultUsable ? Target::DefaultButton : Target::Nothing;
}

} // namespace zy
