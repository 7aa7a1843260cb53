#pragma once

#include "app/controls/SpinLook.h"

#include <wx/control.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <array>

namespace zy {

// The skinned spin buttons: a press in the upper half steps up, in the lower half down (repeating
// while held), reported as wxEVT_SPIN_UP / wxEVT_SPIN_DOWN and wxEVT_SPIN with the new value; the
// picture follows the state and the half under the mouse. With wrapping on, a step past one end of the
// range lands on the other; the owner steps it from its buddy's arrow keys with StepOnce.
class CZySPControl : public wxControl {
public:
    CZySPControl() = default;
    CZySPControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    int LoadImages();
    void SetRange(int min, int max);
    void SetValue(int value);
    int GetValue() const { return m_value; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    bool Wraps() const { return m_wrap; }
    // One step up or down, notified as a press on that half would be.
    void StepOnce(bool up);
    // The value after one step from `value` in [min, max].
    static int NextValue(int value, bool up, int min, int max, bool wrap);

    int CurrentSlot() const;
    bool AcceptsFocus() const override { return false; }

private:
    void Step();
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnDown(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRepeat(wxTimerEvent& event);

    std::array<wxImage, 6> m_pictures;
    std::array<bool, 6> m_loaded{};
    bool m_hover = false;
    bool m_upper = false;
    bool m_pressed = false;
    bool m_wrap = false;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    wxTimer m_repeat;
};

} // namespace zy
