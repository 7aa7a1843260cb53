/*
 * Works out the width of a list's first column and what keys do in display mode. Resize carries
 * state between calls: it remembers the column's width while the list is too narrow for it and
 * gives it back later. The key functions keep nothing.
 */
#include "app/controls/FrozenColumnRules.h"

#include <wx/defs.h>

namespace zy {

// A column wider than the client area is cut to one pixel less than it: 300 in 200 gives 199. An
// area one pixel wide gives 1, and one without width leaves the request as it is.
int FrozenColumnRules::LimitFirstColumn(int requested, int clientWidth) {
    if (clientWidth <= 0 || requested <= clientWidth) return requested;
    return clientWidth <= 1 ? clientWidth : clientWidth - 1;
}

int FrozenColumnRules::Resize(int firstWidth, int listWidth) {
    if (listWidth < firstWidth) {
        // Saved once per narrow spell, as later calls may bring a width that was already cut down.
        if (!m_widthSaved) {
            m_widthSaved = true;
            m_savedWidth = firstWidth;
        }
        return firstWidth;
    }
    if (!m_widthSaved) return firstWidth;
    // With 100 saved, a list of 90 gives 90 and the saved width is kept; a list of 120 gives 100
    // back and forgets it.
    if (m_savedWidth < listWidth) {
        m_widthSaved = false;
        return m_savedWidth;
    }
    return listWidth;
}

FrozenColumnRules::DisplayKey FrozenColumnRules::DisplayModeKey(int keyCode, int rowCount) {
    using Action = DisplayKey::Action;
    const DisplayKey key = KeyAction(keyCode, rowCount);
    // a list of one row has nothing to scroll
    if (key.action == Action::Scroll && rowCount < 2) return {Action::Ignore, 0};
    return key;
}

FrozenColumnRules::DisplayKey FrozenColumnRules::KeyAction(int keyCode, int rowCount) {
    using Action = DisplayKey::Action;
    switch (keyCode) {
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return {Action::Scroll, -kPageRows};
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return {Action::Scroll, kPageRows};
    case WXK_END:
    case WXK_NUMPAD_END:
        // A step of the whole row count is long enough from wherever the list stands.
        return {Action::Scroll, rowCount};
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return {Action::Scroll, -rowCount};
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return {Action::Scroll, -1};
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return {Action::Scroll, 1};
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
        return {Action::Default, 0};
    default:
        return {Action::Ignore, 0};
    }
}

bool FrozenColumnRules::NeutralisedInDisplayMode(int keyCode) {
    return (keyCode >= '0' && keyCode <= '9') || (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) ||
           keyCode == WXK_SPACE || keyCode == WXK_NUMPAD_SPACE;
}

} // namespace zy
