#pragma once

#include "app/views/CColorPalette.h"

#include <wx/window.h>

#include <vector>

namespace zy {

class CPaletteButton;

// The palette as a window: the grid of CColorPalette as CPaletteButton cells. The tone page shows
// it; the observation panel keeps one hidden as the source of its bar colours.
class ColorPaletteWindow : public wxWindow {
public:
    // It only shows colours: the keyboard passes it by.
    bool AcceptsFocus() const override { return false; }
    ColorPaletteWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Lays the palette out for count cells inside its present rectangle and resizes it to the grid;
    // false, changing nothing, for a count outside 1..256.
    bool CreateButtons(int count);
    void DeleteButtons();
    void FillFromRamp(bool grey);

    const CColorPalette& Model() const { return m_palette; }
    const std::vector<CPaletteButton*>& Buttons() const { return m_buttons; }

    // The palette with its cells, as the screen shows it (client coordinates).
    void PaintTo(wxDC& dc);

private:
    CColorPalette m_palette;
    std::vector<CPaletteButton*> m_buttons; // children, owned by wx
};

} // namespace zy
