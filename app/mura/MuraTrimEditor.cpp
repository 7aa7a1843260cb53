/*
 * Edits the trim rectangle with the mouse and the arrow keys, in image pixels. HitTest names the
 * part under the pointer, Press stores that code with the starting point and rectangle, and Drag
 * works out each new trim from them. Both ways of editing restore the minimum span and then push
 * the trim back into the image, so the image size must be set first.
 */
#include "app/mura/MuraTrimEditor.h"

#include "app/core/Geometry.h"

#include <algorithm>
#include <utility>

namespace zy {
namespace {

// Half-open: left and top inside, right and bottom outside.
bool In(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

// Codes 0 to 3 are the corners (top left, top right, bottom left, bottom right), 4 to 7 the
// middles of the left, right, top and bottom edges. The grips reach 5 pixels to either side of an
// edge: for a trim of 100 to 200 both ways, the left one covers x 95 to 104 and y 145 to 154.
int MuraTrimEditor::HitTest(const MuraTrimRect& m, int x, int y) {
    const int ol = m.left - 5, ot = m.top - 5, orr = m.right + 5, ob = m.bottom + 5;
    const int il = m.left + 5, it = m.top + 5, ir = m.right - 5, ib = m.bottom - 5;
    const int mx = (ol + orr) / 2, my = (ot + ob) / 2;
    if (!In(x, y, ol, ot, orr, ob)) return kNone;
    if (In(x, y, il, it, ir, ib)) return kMove;
    if (In(x, y, ol, ot, il, it)) return 0;
    if (In(x, y, ir, ib, orr, ob)) return 3;
    if (In(x, y, ir, ot, orr, it)) return 1;
    if (In(x, y, ol, ib, il, ob)) return 2;
    if (In(x, y, ol, my - 5, il, my + 5)) return 4;
    if (In(x, y, ir, my - 5, orr, my + 5)) return 5;
    if (In(x, y, mx - 5, ot, mx + 5, it)) return 6;
    if (In(x, y, mx - 5, ib, mx + 5, ob)) return 7;
    // What is left is the border between the grips, which moves the trim like its inside.
    return kMove;
}

void MuraTrimEditor::SetImageSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void MuraTrimEditor::Press(int hitCode, int imageX, int imageY) {
    m_hitCode = hitCode;
    if (hitCode == kNone) {
        m_trimActive = false;
        return;
    }
    m_pressX = imageX;
    m_pressY = imageY;
    // Drags are measured from this copy, not from the last trim, so corrections made on the way do
    // not add up and moving the pointer back restores the trim.
    m_pressRect = m_trim;
    m_dragging = true;
    m_trimActive = true;
}

MuraTrimRect MuraTrimEditor::Dragged(int imageX, int imageY) const {
    const int dx = imageX - m_pressX, dy = imageY - m_pressY;
    MuraTrimRect r = m_pressRect;
    // any other code is the inside: the whole trim moves
    if (!DragHandleEdges(m_hitCode, dx, dy, r.left, r.top, r.right, r.bottom))
        return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // A handle pulled past the opposite edge turns the rectangle over; swapping keeps left and top
    // the lower values.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, m_width - 1);
    r.bottom = std::min(r.bottom, m_height - 1);
    return r;
}

// Moves the rectangle without resizing it: with a last pixel of 979, -3 to 50 becomes 0 to 53, and
// 900 to 990 becomes 889 to 979. It must not be larger than the image, or the other side ends up
// outside.
MuraTrimRect MuraTrimEditor::ShiftedInside(MuraTrimRect r) const {
    auto shift = [](int& low, int& high, int last) {
        if (low < 0) {
            high -= low;
            low = 0;
        } else if (high > last) {
            low -= high - last;
            high = last;
        }
    };
    shift(r.left, r.right, m_width - 1);
    shift(r.top, r.bottom, m_height - 1);
    return r;
}

bool MuraTrimEditor::Drag(int imageX, int imageY) {
    if (!m_dragging) return false;
    MuraTrimRect r = Dragged(imageX, imageY);
    // Too small a result is rebuilt from the current trim's top, so the trim stays near where it
    // was.
    if (r.bottom - r.top < kMinimumSpan) {
        r.top = m_trim.top;
        r.bottom = r.top + kMinimumSpan;
    }
    if (r.right - r.left < kMinimumSpan) {
        r.left = m_trim.left;
        r.right = r.left + kMinimumSpan;
    }
    m_trim = ShiftedInside(r);
    return true;
}

bool MuraTrimEditor::ArrowKey(int dx, int dy, bool buttonDown) {
    if (buttonDown || !m_trimActive) return false;
    const MuraTrimRect stored = m_trim;
    MuraTrimRect r{stored.left + dx, stored.top + dy, stored.right + dx, stored.bottom + dy};
    // A move keeps the span, so this applies only when the stored trim was already below the
    // minimum.
    if (r.bottom - r.top < kMinimumSpan) {
        if (r.bottom < m_height - 1)
            r.bottom = stored.top + kMinimumSpan;
        else
            r.top = stored.bottom - kMinimumSpan;
    }
    if (r.right - r.left < kMinimumSpan) {
        if (r.right < m_width - 1)
            r.right = stored.left + kMinimumSpan;
        else
            r.left = stored.right - kMinimumSpan;
    }
    m_trim = ShiftedInside(r);
    return true;
}

} // namespace zy
