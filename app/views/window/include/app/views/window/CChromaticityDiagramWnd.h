#pragma once

#include "app/views/ChromaticityDiagramModel.h"
#include "app/views/ChromaticityDiagramPicture.h"
#include "app/views/ChromaticityScatter.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <vector>

namespace zy {

class ColorImage;
struct RangeSpotResults;
struct ViewDisplaySettings;

// The chromaticity diagram of the observation panel: the xy or u'v' diagram drawn by the drawing
// library with the scatter of the picture's pixels, the spot markers, a grid and the chromaticity
// range, zoomable from 100 % to 3200 % with the pseudo-colour view's tools. The panel feeds it the
// planes, spot results and scatter, places it as a square and labels its axes through
// DiagramToClient. Operations go to the data view through the host.
class CChromaticityDiagramWnd : public wxWindow {
public:
    CChromaticityDiagramWnd(wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    void SetDisplaySettings(ViewDisplaySettings* settings);
    void SetHost(views::ChromaticityDiagramHost* host) { m_model.SetHost(host); }
    void SetDrawingLibrary(const views::DrawingLibrary* library) { m_library = library; }

    // Takes the x, y, u' and v' planes (not owned) and empties the range: 0, or 4 when one is missing.
    int SetChromaticityPlanes(const ColorImage& image);
    int SetChromaticityPlanes(const views::ChromaticityPlanes& planes);
    // Markers of the spot results, none unless `spotsOnDiagram`: 0.
    int SetChromaticitySpots(const std::vector<RangeSpotResults>& results, int spotsOnDiagram);
    // Rebuilds the scatter (kind 0 xy, 1 u'v'; visible inclusive, selected right/bottom exclusive).
    int BuildChromaticityScatter(int kind, const std::vector<SpotEntry>& spots, PixelRect visible,
                                 PixelRect selected);

    int SetZoom(int x, int y, bool keepOrigin, double percent, int clientX, int clientY);
    views::DiagramRange GetRange() { return m_model.GetRange(); }
    PixelRect GetVisibleRange() const { return m_model.GetVisibleRange(); }
    int DiagramToClient(int value, int scale, int axis) const {
        return m_model.DiagramToClient(value, scale, axis);
    }

    // What a paint shows, into a raster of the client size: 0 or the failing step's code.
    int PaintTo(views::ViewRaster& target);
    // The same as a picture of the client size (picture copies); invalid when a step fails.
    wxBitmap RenderBitmap();
    views::ChromaticityDiagramModel& Model() { return m_model; }

private:
    views::DiagramKeys Keys(const wxMouseEvent& event) const;
    views::DiagramKeys Keys() const;
    void SyncSize();
    void UpdateCursor(const views::DiagramKeys& keys);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    views::ChromaticityDiagramModel m_model;
    views::ChromaticityDiagramPicture m_picture;
    views::ChromaticityScatter m_scatter;
    views::ChromaticityPlanes m_planes;
    std::vector<views::ChromaticitySpotMarker> m_markers;
    ViewDisplaySettings* m_settings = nullptr;
    const views::DrawingLibrary* m_library = nullptr;
    wxBitmap m_shown; // the last picture painted
};

} // namespace zy
