#pragma once

#include <wx/window.h>

#include <array>
#include <cstdint>

namespace zy {

// Colours stacked as stripes, colour 0 at the bottom, with grey tick lines at the scale's
// divisions (the observation panel).
class CStaticColorVerticalBar : public wxWindow {
public:
    // It only shows colours: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    CStaticColorVerticalBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The owner copies the palette's cell colours (0x00BBGGRR) and count (at most 256) here, then
    // refreshes the bar.
    int m_colorCount = 256;
    std::array<std::uint32_t, 256> m_colors{};

    void PaintTo(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
};

} // namespace zy
