#pragma once

#include <wx/window.h>

#include <cstdint>

namespace zy {

// One colour cell of the palette. It never takes a click, the focus or the pressed look; a filler
// cell (disabled) shows as an empty grey button.
class CPaletteButton : public wxWindow {
public:
    CPaletteButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool filler);

    void SetColor(std::uint32_t color); // 0x00BBGGRR
    std::uint32_t Color() const { return m_color; }
    bool IsFiller() const { return m_filler; }
    bool AcceptsFocus() const override { return false; }

    void PaintTo(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);

    std::uint32_t m_color = 0xC8C8C8;
    bool m_filler = false;
};

} // namespace zy
