/*
 * Feeds one made-up measurement to two cross-section windows and a chromaticity diagram, and
 * answers as the source and host they are given. The constructor hands the windows pointers into
 * m_data, so cursor position, tool and colour space are changed by writing to m_data.settings and
 * then refreshing or rebuilding. Commands posted through the host interface are recorded at once
 * and carried out later from the event queue. The screenshot run sets the same state directly,
 * without mouse or queue.
 */
#include "tools/zy2d-diagramview/DiagramViewFrame.h"

#include "app/core/DpiScale.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/ImageView.h"

#include "app/core/ObservationOperations.h"
#include "tools/harness/HarnessScreenshots.h"

#include <wx/app.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <cstdio>

namespace zy {

namespace {

constexpr int kImageSize = 490;

} // namespace

DiagramViewFrame::DiagramViewFrame(const views::DrawingLibrary* library, int dpi)
    : wxFrame(nullptr, wxID_ANY, "Cross sections and chromaticity diagram"), m_data(kImageSize), m_dpi(dpi) {
    // The plane points into m_data's luminance and spots, so m_data must stay in place and those
    // luminance values must not be reallocated while the frame lives.
    m_plane = m_data.Plane();
    auto* panel = new wxPanel(this);
    panel->SetBackgroundColour(wxColour(0x66, 0x66, 0x66));
    // With side 400 and gap 10, graph is 133 - 20 = 113; a 460 diagram then gives a client area of
    // 1013 by 543.
    const int side = ScaleByDpi(400, dpi), graph = side / 3 - ScaleByDpi(20, dpi), gap = ScaleByDpi(10, dpi);
    const int diagramSide = ScaleByDpi(460, dpi);

    m_view = new ImageView(panel, wxID_ANY);
    m_view->SetImageSize(kImageSize);
    m_view->SetImage(m_data.picture);
    m_view->SetSize(gap, gap, side, side);
    m_vertical = new CCrossSectionWnd(panel, wxID_ANY, wxPoint(2 * gap + side, gap), wxSize(graph, side));
    m_horizontal = new CCrossSectionWnd(panel, wxID_ANY, wxPoint(gap, 2 * gap + side), wxSize(side, graph));
    for (CCrossSectionWnd* w : {m_vertical, m_horizontal}) {
        w->SetDisplaySettings(&m_data.settings);
        w->SetSource(this);
        w->SetDrawingLibrary(library);
        w->SetErrorReporter([this](int code) { ShowInternalError(code); });
    }
    m_diagram = new CChromaticityDiagramWnd(panel, wxID_ANY, wxPoint(3 * gap + side + graph, gap),
                                            wxSize(diagramSide, diagramSide));
    m_diagram->SetDisplaySettings(&m_data.settings);
    m_diagram->SetHost(this);
    m_diagram->SetDrawingLibrary(library);
    m_diagram->SetChromaticityPlanes(m_data.Planes());
    m_diagram->SetChromaticitySpots(m_data.spotResults, m_data.settings.spotsOnDiagram);
    RebuildDiagram();
    SetClientSize(4 * gap + side + graph + diagramSide,
                  std::max(3 * gap + side + graph, 2 * gap + diagramSide));

    // The graphs follow the mouse over the picture.
    m_view->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        // Starts at -1, the value the leave handler also writes, so a pixel left unset by the
        // conversion means no cursor position.
        int pixel[2] = {-1, -1};
        m_view->State().ClientToImage(pixel, event.GetX(), event.GetY());
        m_data.settings.cursorX = pixel[0];
        m_data.settings.cursorY = pixel[1];
        m_vertical->Refresh(false);
        m_horizontal->Refresh(false);
        // Skipping lets the image view's own mouse handling go on.
        event.Skip();
    });
    m_view->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        m_data.settings.cursorX = m_data.settings.cursorY = -1;
        m_vertical->Refresh(false);
        m_horizontal->Refresh(false);
        event.Skip();
    });
    // Queued so that the first drawing waits for the event loop, when the constructor has
    // finished.
    CallAfter([this] {
        m_vertical->Redraw();
        m_horizontal->Redraw();
    });
}

int DiagramViewFrame::GetVisibleImageRect(PixelRect& out) const {
    // Corners are inclusive: 0 to 489 on both axes, whatever the image view shows.
    out = {0, 0, kImageSize - 1, kImageSize - 1};
    return 0;
}

views::CrossSectionViewGeometry DiagramViewFrame::ViewGeometry() const {
    const ImageViewState& s = const_cast<ImageView*>(m_view)->State();
    return {100.0, kImageSize, kImageSize, s.m_viewWidth, s.m_viewHeight};
}

void DiagramViewFrame::PostObservationCommand(int operation, int value) {
    // Recorded before queuing, so Operations() keeps the posting order and also holds commands
    // that the switch below ignores. The value is only recorded.
    m_operations.emplace_back(operation, value);
    // Queued, as the data view takes them.
    CallAfter([this, operation] { OnObservationCommand(operation); });
}

void DiagramViewFrame::OnObservationCommand(int operation) {
    ViewDisplaySettings& s = m_data.settings;
    switch (operation) {
    case OBS_CHROMATICITY_ZOOM_100: // the diagram back to 100 %
        m_diagram->SetZoom(0, 0, false, 100.0, 0, 0);
        Refresh();
        break;
    case OBS_TOGGLE_ZOOM_TARGET: { // the toolbar's zoom-target toggle; a zoom tool that can no longer act is
                                   // given up
        s.diagramIsZoomTarget = s.diagramIsZoomTarget != 0 ? 0 : 1;
        // Read after the toggle, so the limits are tested against the new target's zoom. The
        // diagram's zoom counts only in view mode 3. Tool 2 is dropped at 3200 or more, tools 3
        // and 5 at 100 or less; tool 3 at 150 stays.
        const int percent = s.viewMode == 3 && s.diagramIsZoomTarget != 0 ? s.diagramZoom : s.zoom;
        const bool disabled =
            (s.tool == 2 && percent >= 3200) || ((s.tool == 3 || s.tool == 5) && percent <= 100);
        if (disabled) s.tool = 0;
        break;
    }
    default:
        break;
    }
}

int DiagramViewFrame::UpdateChromaticityDiagram() {
    RebuildDiagram();
    return 0;
}

void DiagramViewFrame::ShowInternalError(int code) {
    // Codes 0 and 6 are passed over silently.
    if (code != 0 && code != 6) std::fprintf(stderr, "zy2d-diagramview: internal error %d\n", code);
}

void DiagramViewFrame::RebuildDiagram() {
    const int kind = m_data.settings.diagramColorSpace != 0 ? 1 : 0;
    const int s = kImageSize;
    // For 490 pixels the rectangles are {0, 0, 489, 489} and {245, 49, 343, 147}. Multiplying
    // before dividing keeps the integer fractions from becoming zero.
    m_diagram->BuildChromaticityScatter(kind, m_data.settings.spots, {0, 0, s - 1, s - 1},
                                        {s / 2, s / 10, s * 7 / 10, s * 3 / 10});
}

bool DiagramViewFrame::Shoot(const wxRect& rect, const std::string& path) {
    return harness::Shoot(this, rect, path);
}

// Takes five pictures and leaves the frame in colour space 1 at 400 %. Shoot stands before "&& ok"
// each time, so a failed file does not stop the later ones but still makes the result false.
bool DiagramViewFrame::SaveScreenshots(const std::string& folder) {
    const std::string suffix = "-" + std::to_string(m_dpi) + "dpi.png";
    // The mouse over the middle of the picture: the cursor profiles in black.
    m_data.settings.cursorX = kImageSize * 45 / 100;
    m_data.settings.cursorY = kImageSize * 40 / 100;
    m_vertical->Redraw();
    m_horizontal->Redraw();
    bool ok = Shoot(GetScreenRect(), folder + "/crosssection-diagram" + suffix);
    const wxRect diagram = m_diagram->GetScreenRect();
    for (int space : {0, 1}) {
        m_data.settings.diagramColorSpace = std::int16_t(space);
        RebuildDiagram();
        const std::string name = folder + (space == 0 ? "/diagram-xy-" : "/diagram-uv-");
        // Needed on the second pass too, since the first one ends at 400 %.
        m_diagram->SetZoom(0, 0, false, 100.0, 0, 0);
        ok = Shoot(diagram, name + "100" + suffix) && ok;
        // 400 % around the white region of the diagram.
        const int cx = space == 0 ? 330 : 200, cy = space == 0 ? 400 : 470;
        // Both client positions are taken before SetZoom, while the diagram is still at 100 %.
        const int px = m_diagram->DiagramToClient(cx, 1, 0), py = m_diagram->DiagramToClient(cy, 1, 1);
        m_diagram->SetZoom(cx, cy, false, 400.0, px, py);
        ok = Shoot(diagram, name + "400" + suffix) && ok;
    }
    return ok;
}

} // namespace zy
