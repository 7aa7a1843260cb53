#pragma once

#include <wx/window.h>

#include <array>
#include <cstdint>

namespace zy {

// Colours side by side as stripes, colour 0 on the left (the tone page).
class CStaticColorHorizontalBar : public wxWindow {
public:
    // It only shows colours: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    CStaticColorHorizontalBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The owner fills count (at most 256) and colours (0x00BBGGRR), then refreshes the bar.
    int m_colorCount = 256;
    std::array<std::uint32_t, 256> m_colors{};

    void PaintTo(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
};

} // namespace zy
