/*
 * Generates random user-input steps for a window area and describes each one in words. Next draws
 * a kind of action by weight, then fills in the key, modifiers or points that this kind needs,
 * with PointIn supplying positions. Describe turns a finished step back into text through the name
 * helpers, so a key or modifier added to the tables above Next must also be known to those
 * helpers. Randomness comes from Pick, whose result for n has to lie in 0 to n-1 because it
 * indexes the tables directly.
 */
#include "MonkeyInput.h"

#include <wx/defs.h>

#include <array>

namespace {

// The keys a user reaches for; letters and digits are added by Next.
constexpr std::array<int, 19> kNamedKeys = {WXK_TAB,   WXK_TAB,    WXK_LEFT,   WXK_RIGHT,  WXK_UP,
                                            WXK_DOWN,  WXK_RETURN, WXK_ESCAPE, WXK_DELETE, WXK_BACK,
                                            WXK_SPACE, WXK_HOME,   WXK_END,    WXK_PAGEUP, WXK_PAGEDOWN,
                                            int('.'),  int('-'),   WXK_F2,     WXK_F4};
// These are key codes for pressing a modifier by itself, whereas kModifierSets holds wxMOD_ flags
// that accompany another key.
constexpr std::array<int, 3> kModifierKeys = {WXK_SHIFT, WXK_CONTROL, WXK_ALT};
// Plain keys most often; Shift, Ctrl and Alt alone and combined.
constexpr std::array kModifierSets = {0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      int(wxMOD_SHIFT),
                                      int(wxMOD_SHIFT),
                                      int(wxMOD_SHIFT),
                                      int(wxMOD_CONTROL),
                                      int(wxMOD_CONTROL),
                                      int(wxMOD_ALT),
                                      int(wxMOD_CONTROL | wxMOD_SHIFT),
                                      int(wxMOD_ALT | wxMOD_SHIFT),
                                      int(wxMOD_CONTROL | wxMOD_ALT)};

std::string KeyName(int key) {
    switch (key) {
    case WXK_TAB:
        return "Tab";
    case WXK_LEFT:
        return "Left";
    case WXK_RIGHT:
        return "Right";
    case WXK_UP:
        return "Up";
    case WXK_DOWN:
        return "Down";
    case WXK_RETURN:
        return "Return";
    case WXK_ESCAPE:
        return "Escape";
    case WXK_DELETE:
        return "Delete";
    case WXK_BACK:
        return "Backspace";
    case WXK_SPACE:
        return "Space";
    case WXK_HOME:
        return "Home";
    case WXK_END:
        return "End";
    case WXK_PAGEUP:
        return "PageUp";
    case WXK_PAGEDOWN:
        return "PageDown";
    case WXK_F2:
        return "F2";
    case WXK_F4:
        return "F4";
    case WXK_SHIFT:
        return "Shift";
    case WXK_CONTROL:
        return "Ctrl";
    case WXK_ALT:
        return "Alt";
    // Digits, letters, '.' and '-' are their own character codes. A special key code above the
    // char range would be cut down to an unrelated character here, so such keys need their own
    // case.
    default:
        return std::string(1, char(key));
    }
}

// Joins the set flags in a fixed order, each with a trailing plus, so Ctrl and Shift with 'A' read
// "Ctrl+Shift+A"; 0 gives an empty prefix.
std::string ModifierNames(int modifiers) {
    std::string names;
    if (modifiers & wxMOD_CONTROL) names += "Ctrl+";
    if (modifiers & wxMOD_ALT) names += "Alt+";
    if (modifiers & wxMOD_SHIFT) names += "Shift+";
    return names;
}

std::string PointText(const wxPoint& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

} // namespace

std::string MonkeyStep::Describe() const {
    switch (kind) {
    case Kind::Key:
        return "key " + ModifierNames(modifiers) + KeyName(key);
    case Kind::Modifier:
        return "key " + KeyName(key) + " alone";
    case Kind::Click:
        return ModifierNames(modifiers) + "click at " + PointText(at);
    case Kind::DoubleClick:
        return "double click at " + PointText(at);
    case Kind::RightClick:
        return "right click at " + PointText(at);
    case Kind::Drag:
        return ModifierNames(modifiers) + "drag " + PointText(at) + " to " + PointText(to);
    }
    return "?";
}

wxPoint MonkeyInput::PointIn(const wxSize& area) {
    // Leaves a 2-pixel margin on each side: a width of 100 gives w = 96 and x from 2 to 97. The
    // floor of 1 keeps Pick's range non-empty, so a side of 5 or less always yields 2.
    const int w = std::max(area.x - 4, 1), h = std::max(area.y - 4, 1);
    return wxPoint(2 + Pick(w), 2 + Pick(h));
}

MonkeyStep MonkeyInput::Next(const wxSize& area) {
    MonkeyStep step;
    // The thresholds are cumulative, giving 60% keys, 6% lone modifiers, 16% clicks, 5% double
    // clicks, 6% right clicks and 7% drags. Changing one threshold also resizes the next branch.
    const int roll = Pick(100);
    if (roll < 60) {
        step.kind = MonkeyStep::Kind::Key;
        const int kind = Pick(3);
        // Named keys, digits and capital letters each get a third of the key steps; Tab fills two
        // of the 19 named slots, which doubles its share.
        step.key = kind == 0   ? kNamedKeys[Pick(int(kNamedKeys.size()))]
                   : kind == 1 ? '0' + Pick(10)
                               : 'A' + Pick(26);
        step.modifiers = kModifierSets[Pick(int(kModifierSets.size()))];
    } else if (roll < 66) {
        step.kind = MonkeyStep::Kind::Modifier;
        step.key = kModifierKeys[Pick(int(kModifierKeys.size()))];
    } else if (roll < 82) {
        step.kind = MonkeyStep::Kind::Click;
        step.at = PointIn(area);
        // One click in five carries a modifier, split evenly between Shift and Ctrl; the second
        // draw happens only in that case.
        step.modifiers = Pick(5) == 0 ? (Pick(2) == 0 ? int(wxMOD_SHIFT) : int(wxMOD_CONTROL)) : 0;
    } else if (roll < 87) {
        step.kind = MonkeyStep::Kind::DoubleClick;
        step.at = PointIn(area);
    } else if (roll < 93) {
        step.kind = MonkeyStep::Kind::RightClick;
        step.at = PointIn(area);
    } else {
        step.kind = MonkeyStep::Kind::Drag;
        step.at = PointIn(area);
        // The end is drawn independently of the start, so a drag can be very short or even end
        // where it began.
        step.to = PointIn(area);
        step.modifiers = Pick(6) == 0 ? int(wxMOD_SHIFT) : 0;
    }
    return step;
}
