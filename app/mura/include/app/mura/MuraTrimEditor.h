#pragma once

#include "app/mura/MuraTrimRect.h"

namespace zy {

// Editing of the trim rectangle on the mura window's data view, without the window: the view maps
// positions and hands in hit codes and image pixels; every true result means the trim changed and
// the window is to be told.
class MuraTrimEditor {
public:
    static constexpr int kNone = -1;
    static constexpr int kMove = 8;
    static constexpr int kMinimumSpan = 99;

    // Part of the trim under a pointer: -1 none, 0 top-left, 1 top-right, 2 bottom-left,
    // 3 bottom-right, 4 left, 5 right, 6 top, 7 bottom, 8 move. `mapped` is the trim rectangle
    // (left, top, right, bottom as stored) in window pixels, the pointer in the same pixels.
    static int HitTest(const MuraTrimRect& mapped, int x, int y);

    void SetImageSize(int width, int height);
    void SetTrimRect(const MuraTrimRect& rect) { m_trim = rect; }
    const MuraTrimRect& TrimRect() const { return m_trim; }

    // A press with the hit code at the pointer: beside the rectangle deselects it, on it starts a drag.
    void Press(int hitCode, int imageX, int imageY);
    // Pointer moves while the button is down; the hit code of a hover is the caller's to keep.
    bool Drag(int imageX, int imageY);
    void Release() { m_dragging = false; }
    // One image pixel per arrow key, only while the rectangle is selected and no button is down.
    bool ArrowKey(int dx, int dy, bool buttonDown);

    void SetHitCode(int code) { m_hitCode = code; }
    int HitCode() const { return m_hitCode; }
    bool TrimActive() const { return m_trimActive; }
    bool Dragging() const { return m_dragging; }

private:
    MuraTrimRect Dragged(int imageX, int imageY) const;
    MuraTrimRect ShiftedInside(MuraTrimRect r) const;

    int m_width = 980;
    int m_height = 980;
    MuraTrimRect m_trim;
    int m_hitCode = kNone;
    int m_pressX = 0;
    int m_pressY = 0;
    MuraTrimRect m_pressRect;
    bool m_dragging = false;
    bool m_trimActive = false;
};

} // namespace zy
