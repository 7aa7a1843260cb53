#pragma once

namespace zy {

// The cursors of the program's cursor set (app/res/cursors.csv) that an edited shape's handles show.
enum HandleCursorId : int {
    kCursorSizeWestEast = 362,
    kCursorSizeNorthSouth = 363,
    kCursorSizeFalling = 364, // top left to bottom right
    kCursorSizeRising = 368,  // bottom left to top right
    kCursorArrow = 369,
    kCursorEndHeld = 887,
    kCursorMove = 888,
    kCursorMoveHeld = 889,
};

// The handles of a shape's frame as the shape editors number them: corners 0 top left, 1 top right,
// 2 bottom left, 3 bottom right; edges 4 left, 5 right, 6 top, 7 bottom; 8 inside (moves the shape).
// Any other number is no handle.
inline constexpr int kHandleInside = 8;

// What a held corner or edge shows: its resize arrows still, or the held end's cursor.
enum class HeldHandleCursor { Resize, EndHeld };

// The cursor over a handle, or while the button holds it (held); the arrow over no handle.
int HandleCursor(int handle, bool held, HeldHandleCursor heldEnd);

} // namespace zy
