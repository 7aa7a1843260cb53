/*
 * Chooses the cursor for a drag handle: corners and edges get the size cursor of their direction,
 * unless the handle is held and `heldEnd` asks for the held-end cursor.
 */
#include "app/core/HandleCursor.h"

namespace zy {

int HandleCursor(int handle, bool held, HeldHandleCursor heldEnd) {
    if (handle == kHandleInside) return held ? kCursorMoveHeld : kCursorMove;
    if (handle < 0 || handle > 7) return kCursorArrow;
    if (held && heldEnd == HeldHandleCursor::EndHeld) return kCursorEndHeld;
    switch (handle) {
    case 0:
    case 3:
        return kCursorSizeFalling;
    case 1:
    case 2:
        return kCursorSizeRising;
    case 4:
    case 5:
        return kCursorSizeWestEast;
    default:
        return kCursorSizeNorthSouth;
    }
}

} // namespace zy
