#include "MonkeyInput.h"

#include "gui/GuiTest.h"

#include <wx/uiaction.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>

namespace {

// The keys a user reaches for; letters and digits are added by Next.
constexpr std::array<int, 19> kNamedKeys = {WXK_TAB,   WXK_TAB,    WXK_LEFT,   WXK_RIGHT,  WXK_UP,
                                            WXK_DOWN,  WXK_RETURN, WXK_ESCAPE, WXK_DELETE, WXK_BACK,
                                            WXK_SPACE, WXK_HOME,   WXK_END,    WXK_PAGEUP, WXK_PAGEDOWN,
                                            int('.'),  int('-'),   WXK_F2,     WXK_F4};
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
    default:
        return std::string(1, char(key));
    }
}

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

void Settle() {
    guitest::Pump(8);
}

// The simulator may run the toolkit's loop as it starts, and an input may close the window: it is
// looked at again before each use. false: the window is gone.
bool MoveTo(const wxWeakRef<wxWindow>& target, const wxPoint& client) {
    wxUIActionSimulator sim;
    if (target.get() == nullptr) return false;
    sim.MouseMove(target->ClientToScreen(client));
    Settle();
    return target.get() != nullptr;
}

void PressModifiers(int modifiers, bool down) {
    wxUIActionSimulator sim;
    for (const auto& [flag, key] :
         {std::pair{int(wxMOD_CONTROL), int(WXK_CONTROL)}, std::pair{int(wxMOD_ALT), int(WXK_ALT)},
          std::pair{int(wxMOD_SHIFT), int(WXK_SHIFT)}})
        if (modifiers & flag) down ? sim.KeyDown(key) : sim.KeyUp(key);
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
    const int w = std::max(area.x - 4, 1), h = std::max(area.y - 4, 1);
    return wxPoint(2 + Pick(w), 2 + Pick(h));
}

MonkeyStep MonkeyInput::Next(const wxSize& area) {
    MonkeyStep step;
    const int roll = Pick(100);
    if (roll < 60) {
        step.kind = MonkeyStep::Kind::Key;
        const int kind = Pick(3);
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
        step.to = PointIn(area);
        step.modifiers = Pick(6) == 0 ? int(wxMOD_SHIFT) : 0;
    }
    return step;
}

void MonkeyInput::Perform(const MonkeyStep& step, wxWindow* window) {
    const wxWeakRef<wxWindow> target(window);
    wxUIActionSimulator sim;
    if (target.get() == nullptr) return;
    switch (step.kind) {
    case MonkeyStep::Kind::Key:
    case MonkeyStep::Kind::Modifier: {
        // without a window manager the keys go to the window under the pointer
        const wxRect screen(target->ClientToScreen(wxPoint(0, 0)), target->GetClientSize());
        if (!screen.Contains(wxGetMousePosition()) &&
            !MoveTo(target, wxPoint(screen.width / 2, screen.height / 2)))
            return;
        // released at once: a key held while its command runs a loop of its own would repeat
        sim.KeyDown(step.key, step.modifiers);
        sim.KeyUp(step.key, step.modifiers);
        break;
    }
    case MonkeyStep::Kind::Click:
        if (!MoveTo(target, step.at)) return;
        PressModifiers(step.modifiers, true);
        sim.MouseDown();
        Settle();
        sim.MouseUp();
        PressModifiers(step.modifiers, false);
        break;
    case MonkeyStep::Kind::DoubleClick:
        if (!MoveTo(target, step.at)) return;
        sim.MouseDblClick();
        break;
    case MonkeyStep::Kind::RightClick:
        if (!MoveTo(target, step.at)) return;
        sim.MouseDown(wxMOUSE_BTN_RIGHT);
        Settle();
        sim.MouseUp(wxMOUSE_BTN_RIGHT);
        break;
    case MonkeyStep::Kind::Drag: {
        if (!MoveTo(target, step.at)) return;
        PressModifiers(step.modifiers, true);
        sim.MouseDown();
        Settle();
        // a window gone under the drag still gets its button released
        if (MoveTo(target, (step.at + step.to) / 2)) MoveTo(target, step.to);
        sim.MouseUp();
        PressModifiers(step.modifiers, false);
        break;
    }
    }
    Settle();
}
