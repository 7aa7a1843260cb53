#pragma once

#include "app/controls/SkinnedButton.h"

#include <wx/colour.h>

#include <cstdint>

namespace zy {

// A button that shows a colour (the settings pages' swatches): pressed with the mouse, Space or
// Return, it reports wxEVT_BUTTON with its id (the owner opens its colour dialog); the focus shows as
// a dotted frame on a white band around the colour. Disabled, the colour shows faded.
class ColorSwatchButton : public SkinnedButton {
public:
    ColorSwatchButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    void SetColor(const wxColour& color);
    // A colour as the settings records keep it, 0x00BBGGRR.
    void SetColorRef(std::uint32_t color);
    const wxColour& Color() const { return m_color; }

protected:
    void DrawFace(wxDC& dc, const wxImage& background, int slot) override;

private:
    wxColour m_color = *wxWHITE;
};

} // namespace zy
