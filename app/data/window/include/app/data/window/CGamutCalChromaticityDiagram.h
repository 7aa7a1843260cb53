#pragma once

#include "app/data/GamutDiagramView.h"

#include <wx/window.h>

#include <span>

class wxDC;

namespace zy::views {
class DrawingLibrary;
}

namespace zy {

// The CIE 1931 xy diagram with one gamut's polygon, a reference curve and a grid; it only draws.
// The editing dialog lets it zoom onto the polygon, the management dialog shows the whole diagram.
// The dialogs draw the axis labels around it themselves (DrawAxisLabels).
class CGamutCalChromaticityDiagram : public wxWindow {
public:
    static constexpr int kId = 998;

    // drawing may be null: the diagram picture is then left out.
    CGamutCalChromaticityDiagram(wxWindow* parent, const wxRect& rect, const views::DrawingLibrary* drawing,
                                 bool autoFit);

    // It takes no input: never a stop of the keyboard, which would rest on it unseen.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void SetGamutPolygon(std::span<const tagPoint> points);
    const GamutDiagramView& View() const { return m_view; }

    // The labels of both axes around the window, on the owner's device context.
    void DrawAxisLabels(wxDC& dc, GamutDiagramView::Owner owner) const;

    // The window's picture as the paint draws it (for the dialogs' tests and screenshots).
    wxBitmap Render() const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    const views::DrawingLibrary* m_drawing;
    GamutDiagramView m_view;
};

} // namespace zy
