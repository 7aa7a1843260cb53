#pragma once

#include "app/controls/ValueSliderModel.h"

#include <wx/control.h>
#include <wx/image.h>

namespace zy {

// Sent to the notify window (a wxCommandEvent with the slider's id) when a click on the track, a
// drag of the thumb or a key that moved it ends; the owner reads the thumb back (ReadBack) and writes
// the position.
wxDECLARE_EVENT(EVT_ZY_VALUE_SLIDER_RELEASED, wxCommandEvent);

// The single-thumb value slider of the measurement pages: a skinned track between 20-pixel margins,
// a scale of ticks and labels from the owner's table, the thumb blended over the background by its
// alpha (washed out when disabled) and a focus frame. The rules are ValueSliderModel.
class CZyYSlider : public wxControl {
public:
    CZyYSlider() = default;
    CZyYSlider(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Track picture id, then the thumb 3243. 1 when both loaded.
    int LoadImages(unsigned trackId);
    void SetRange(int minimum, int maximum);
    void SetPos(int value);
    int GetPos() const { return m_model.m_position; }
    int ReadBack() const { return m_model.ReadBack(); }
    void SetLabels(std::vector<ValueSliderModel::Label> labels) { m_model.m_labels = std::move(labels); }
    void SetSnap(bool snap) { m_model.m_snap = snap; }
    void SetBackgroundColorRef(const wxColour& colour) { m_background = colour; }
    void SetNotifyWindow(wxEvtHandler* window) { m_notify = window; }
    ValueSliderModel& Model() { return m_model; }
    bool AcceptsFocus() const override { return IsEnabled(); }
    wxSize DoGetBestSize() const override { return wxSize(200, 70); }

    // Paints the whole control into dc (client coordinates); the paint handler and screenshots use it.
    void PaintTo(wxDC& dc);

private:
    void EnsureGeometry();
    void Notify();
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    ValueSliderModel m_model;
    wxImage m_track;
    wxImage m_thumb;
    wxColour m_background = *wxWHITE;
    wxEvtHandler* m_notify = nullptr;
};

} // namespace zy
