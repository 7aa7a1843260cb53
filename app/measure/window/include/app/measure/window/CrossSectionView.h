#pragma once

#include "app/measure/CrossSectionProfile.h"

#include <wx/window.h>

namespace zy {

// The live profile of the finder frame along the cross-section line, with the saturation line of
// the current exposure step and, once its page has been shown, a grid.
class CrossSectionView : public wxWindow {
public:
    // frameCopy: the application's second finder buffer.
    CrossSectionView(wxWindow* parent, wxWindowID id, std::uint16_t* frameCopy);
    // It only shows the profile: no keys of its own.
    bool AcceptsFocus() const override { return false; }

    void SetFinderFrame(const std::uint16_t* frame) { m_profile.SetFinderFrame(frame); }
    // Frame pixels; the sample count (0: refused, the last profile stays).
    int SampleCrossSection(int value, int x1, int y1, int x2, int y2);
    CrossSectionProfile& Profile() { return m_profile; }

    void PaintTo(wxDC& dc);

    int m_grid = 0;
    int m_margin = 0;

private:
    void OnPaint(wxPaintEvent& event);

    CrossSectionProfile m_profile;
};

// The first tab of the finder page: the cross-section view across its width, centred vertically.
class CrossSectionPage : public wxWindow {
public:
    // Shown to the eye only: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    CrossSectionPage(wxWindow* parent, std::uint16_t* frameCopy);
    CrossSectionView* View() const { return m_view; }
    bool Show(bool show = true) override;

private:
    void OnSize(wxSizeEvent& event);

    CrossSectionView* m_view = nullptr;
};

} // namespace zy
