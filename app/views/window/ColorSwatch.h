#pragma once

#include <wx/window.h>

#include <cstdint>

namespace zy {

// A clickable field of one colour (the settings pages' swatches): a click sends wxEVT_BUTTON with
// the swatch's id. Disabled, it shows its colour faded and takes no click.
class ColorSwatch : public wxWindow {
public:
    ColorSwatch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    void SetColor(std::uint32_t color); // 0x00BBGGRR
    std::uint32_t Color() const { return m_color; }
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);

    std::uint32_t m_color = 0;
};

} // namespace zy
