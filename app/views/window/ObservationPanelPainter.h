#pragma once

#include "app/views/ObservationPanelLayout.h"

#include <wx/colour.h>
#include <wx/dc.h>

namespace zy {

class CImgViewDlg;

// What the observation panel paints itself around its child windows: the frames and shadows, the
// rulers, the colour bar's scale, the cursor readout, the cross sections' axis numbers and the
// chromaticity diagram's captions.
class ObservationPanelPainter {
public:
    static const wxColour kPanel, kFrameLine, kText;

    explicit ObservationPanelPainter(CImgViewDlg& panel) : m_panel(panel) {}

    void PaintBackground(wxDC& dc, const wxPoint& offset, const wxSize& size);
    // The panel as the screen shows it.
    void PaintTo(wxDC& dc);
    // The diagram's title with the data title, its axis values and, zoomed in, its visible range,
    // around the diagram at `diagram` (the panel's or a copy's place of it).
    void DrawChromaticityCaptions(wxDC& dc, const LayoutRect& diagram, bool shadow);
    // Off while a copy for a white page is drawn.
    void SetShadows(bool shown) { m_shadows = shown; }

private:
    // The resolution of the panel's own texts: the one it was laid out at, or the text's where that
    // is higher (a view laid out before it was shown may have been told 96).
    int TextResolution() const;
    void DrawRulers(wxDC& dc);
    void DrawScaleLabels(wxDC& dc);
    void DrawReadoutText(wxDC& dc);
    // The axis numbers of the two cross sections; returns the height of the numbers below the
    // horizontal graph.
    int DrawCrossSectionScales(wxDC& dc);

    CImgViewDlg& m_panel;
    bool m_shadows = true;
};

} // namespace zy
