#pragma once

#include "app/controls/RangeSliderModel.h"

#include <wx/control.h>
#include <wx/image.h>

#include <vector>

namespace zy {

class CZyCKBox;

// Sent (processed at once) to the notify window when a thumb drag ends; the owner then reads low and
// high. Its id is the slider's, its int 255.
wxDECLARE_EVENT(EVT_ZY_SLIDER_DRAG_END, wxCommandEvent);

// The vertical two-thumb slider beside the pseudo-colour scale: a background colour, a track picture
// tiled downwards, ticks with values, and two thumbs (lower limit, upper limit) blended over it. It
// writes the formatted values into two buddy windows and clears a linked automatic check box when the
// user grabs its thumb.
class CZyXSlider : public wxControl {
public:
    static constexpr unsigned kLowerThumb = 3248;
    static constexpr unsigned kUpperThumb = 3246;

    CZyXSlider() = default;
    CZyXSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The track picture, then the two thumbs. 1 when all three loaded, 0 at the first missing one.
    int LoadImages(unsigned trackId);

    void SetFormat(const std::string& format) {
        m_format = format;
        Refresh();
    }
    void SetLow(float value);
    void SetHigh(float value);
    void SetRange(float newMin, float newMax);
    void SetScaleTicks(const float* values, int count);
    void SetHeight(int height);
    float GetLow() const { return m_model.Low(); }
    float GetHigh() const { return m_model.High(); }
    float GetMin() const { return m_model.Min(); }
    float GetMax() const { return m_model.Max(); }

    void SetBuddies(wxWindow* lower, wxWindow* upper) {
        m_lowerBuddy = lower;
        m_upperBuddy = upper;
    }
    void SetCheckBoxes(CZyCKBox* lower, CZyCKBox* upper) {
        m_lowerCheck = lower;
        m_upperCheck = upper;
    }
    void SetNotifyWindow(wxWindow* window) { m_notify = window; }
    bool LowerAutomatic() const { return m_lowerAutomatic; }
    bool UpperAutomatic() const { return m_upperAutomatic; }
    void SetAutomatic(bool lower, bool upper) {
        m_lowerAutomatic = lower;
        m_upperAutomatic = upper;
    }

    const RangeSliderModel& Model() const { return m_model; }
    // Tab reaches it; a focus mark shows while it has the keyboard.
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void EnsureGeometry();
    void DrawThumb(wxDC& dc, const wxImage& background, const wxImage& thumb,
                   const RangeSliderModel::Thumb& at);
    void SetBuddyText(wxWindow* buddy, float value);

    RangeSliderModel m_model;
    std::string m_format = "%.2f";
    std::vector<float> m_ticks;
    wxImage m_track, m_lowerThumb, m_upperThumb;
    wxWindow* m_lowerBuddy = nullptr;
    wxWindow* m_upperBuddy = nullptr;
    CZyCKBox* m_lowerCheck = nullptr;
    CZyCKBox* m_upperCheck = nullptr;
    wxWindow* m_notify = nullptr;
    bool m_lowerAutomatic = false;
    bool m_upperAutomatic = false;
};

} // namespace zy
