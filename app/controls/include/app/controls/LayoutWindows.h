#pragma once

#include <wx/gdicmn.h>

namespace zy {

// What the dialog layout manager needs of windows: the owner's client rectangle and its controls'
// rectangles in the owner's client coordinates. The program uses WxLayoutWindows; tests use
// rectangles alone.
class LayoutWindows {
public:
    using Handle = const void*;

    virtual ~LayoutWindows() = default;
    virtual bool OwnerAlive() const = 0;
    virtual wxRect ClientRect() const = 0;
    // False for a null handle and for a window that no longer exists.
    virtual bool Alive(Handle window) const = 0;
    virtual wxRect RectOf(Handle window) const = 0;
    virtual void Place(Handle window, const wxRect& rect) = 0;
};

} // namespace zy
