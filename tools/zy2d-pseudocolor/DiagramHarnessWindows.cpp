/*
 * Wraps the cross-section graphs and the chromaticity diagram as child panels that the harness
 * creates and refreshes through a pair of callbacks. Both panels work on the harness's view, image
 * and settings through a HarnessContext held by reference, so the context must outlive them. The
 * cross sections pull what they need through a source object when they redraw. The diagram instead
 * has planes, spots and scatter pushed into it on each rebuild, and sends its commands back
 * through a host interface.
 */
#include "tools/zy2d-pseudocolor/DiagramHarnessWindows.h"

#include "app/core/ColorImage.h"
#include "app/core/ObservationOperations.h"
#include "app/views/PseudoColorViewState.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagramWnd.h"
#include "app/views/window/CCrossSectionWnd.h"
#include "app/views/window/PseudoColorView.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdio>

namespace zy {

namespace {

// The panel's side of a cross section, over the harness's view and colour image.
class ContextSource : public views::CrossSectionSource {
public:
    explicit ContextSource(HarnessContext& context) : m_context(context) {}
    int GetVisibleImageRect(PixelRect& out) const override {
        // Without a view the result is -1 and out is left unwritten.
        return m_context.view != nullptr ? m_context.view->State().GetVisibleImageRect(out) : -1;
    }
    views::CrossSectionViewGeometry ViewGeometry() const override {
        if (m_context.view == nullptr) return {};
        const PseudoColorViewState& s = m_context.view->State();
        // PictureSize() is one number for both directions, so it is passed twice, while the client
        // area has its own width and height.
        return {s.m_zoom, s.PictureSize(), s.PictureSize(), s.ClientWidth(), s.ClientHeight()};
    }
    views::CrossSectionPlane Plane() const override {
        return m_context.image != nullptr ? views::CrossSectionPlaneOf(*m_context.image)
                                          : views::CrossSectionPlane{};
    }
    // An image object that exists but has no width yet also counts as having no data.
    bool ShowsData() const override { return m_context.image != nullptr && m_context.image->Width() > 0; }

private:
    HarnessContext& m_context;
};

class CrossSectionPair : public wxPanel {
public:
    CrossSectionPair(wxWindow* parent, HarnessContext& context) : wxPanel(parent), m_source(context) {
        const int side = FromDIP(300), thick = FromDIP(90);
        m_horizontal = new CCrossSectionWnd(this, wxID_ANY, wxDefaultPosition, wxSize(side, thick));
        m_vertical = new CCrossSectionWnd(this, wxID_ANY, wxDefaultPosition, wxSize(thick, side));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(m_horizontal, 0, wxALIGN_TOP | wxRIGHT, FromDIP(6));
        row->Add(m_vertical, 0, wxALIGN_TOP);
        SetSizer(row);
        // Both graphs share the one source and the one drawing library of this panel, so they show
        // the same plane and geometry.
        for (CCrossSectionWnd* graph : {m_horizontal, m_vertical}) {
            graph->SetDisplaySettings(context.settings);
            graph->SetSource(&m_source);
            graph->SetDrawingLibrary(&m_library);
            // Codes 0 and 6 are passed over silently; other codes go to stderr.
            graph->SetErrorReporter([](int code) {
                if (code != 0 && code != 6) std::fprintf(stderr, "cross section: internal error %d\n", code);
            });
        }
        m_library.Load();
    }
    void Redraw() {
        m_horizontal->Redraw();
        m_vertical->Redraw();
    }

private:
    ContextSource m_source;
    views::DrawingLibrary m_library;
    CCrossSectionWnd* m_horizontal = nullptr;
    CCrossSectionWnd* m_vertical = nullptr;
};

class DiagramPanel : public wxPanel, private views::ChromaticityDiagramHost {
public:
    DiagramPanel(wxWindow* parent, HarnessContext& context) : wxPanel(parent), m_context(context) {
        m_library.Load();
        m_diagram = new CChromaticityDiagramWnd(this, wxID_ANY, wxPoint(0, 0), FromDIP(wxSize(300, 300)));
        // No sizer manages the diagram inside this panel, so the panel states its own minimum size
        // for the harness's layout.
        SetMinSize(FromDIP(wxSize(300, 300)));
        m_diagram->SetDisplaySettings(context.settings);
        m_diagram->SetHost(this);
        m_diagram->SetDrawingLibrary(&m_library);
    }
    void Rebuild() {
        // The image, settings and view are all dereferenced below, so a rebuild with one of them
        // absent leaves the diagram as it was.
        if (m_context.image == nullptr || m_context.settings == nullptr || m_context.view == nullptr) return;
        const ViewDisplaySettings& s = *m_context.settings;
        m_diagram->SetChromaticityPlanes(*m_context.image);
        m_diagram->SetChromaticitySpots(m_context.image->GetSpotResults(), s.spotsOnDiagram);
        // Starts as zeros, so the scatter gets a defined rectangle even if the call does not fill
        // it in.
        PixelRect visible{};
        m_context.view->State().GetVisibleImageRect(visible);
        const PixelRect& d = m_context.view->State().m_diagramRect;
        // The colour space setting is reduced to 0 or 1. Right and bottom go in one larger than
        // stored, so a stored right of 299 is passed as 300.
        m_diagram->BuildChromaticityScatter(s.diagramColorSpace != 0 ? 1 : 0, s.spots, visible,
                                            {d.left, d.top, d.right + 1, d.bottom + 1});
    }

private:
    // The harness's data view takes operation 20 (the diagram back to 100 %) and 26 (the toolbar's
    // zoom-target toggle) as the program's does.
    void PostObservationCommand(int operation, int value) override {
        // Runs from the event loop, after the diagram's own handler has returned, so the zoom or
        // tool does not change underneath it. Both arguments are captured by value because the
        // call outlives this function.
        CallAfter([this, operation, value] {
            if (operation == OBS_CHROMATICITY_ZOOM_100) {
                m_diagram->SetZoom(0, 0, false, 100.0, 0, 0);
            } else if (operation == OBS_TOGGLE_ZOOM_TARGET && m_context.settings != nullptr) {
                ViewDisplaySettings& s = *m_context.settings;
                s.diagramIsZoomTarget = s.diagramIsZoomTarget != 0 ? 0 : 1;
                // Read after the toggle, so the tool is checked against the zoom of the new
                // target. Tool 2 is dropped at 3200 % or more, tools 3 and 5 at 100 % or less:
                // with tool 3 active, switching to a target at 100 % sets the tool back to 0.
                const int percent = s.viewMode == 3 && s.diagramIsZoomTarget != 0 ? s.diagramZoom : s.zoom;
                if ((s.tool == 2 && percent >= 3200) || ((s.tool == 3 || s.tool == 5) && percent <= 100))
                    s.tool = 0;
            }
            // Into the data view's list of operations received.
            if (auto* host = dynamic_cast<PseudoColorViewHost*>(wxGetTopLevelParent(this)))
                host->PostObservation(operation, value);
        });
    }
    int UpdateChromaticityDiagram() override {
        Rebuild();
        return 0;
    }
    int InvalidateChromaticityMargins() override { return 0; }
    void ShowInternalError(int code) override {
        if (code != 0 && code != 6) std::fprintf(stderr, "chromaticity diagram: internal error %d\n", code);
    }

    HarnessContext& m_context;
    views::DrawingLibrary m_library;
    CChromaticityDiagramWnd* m_diagram = nullptr;
};

} // namespace

HarnessWindow CrossSectionHarnessWindow() {
    HarnessWindow w;
    w.title = "Cross sections";
    w.create = [](wxWindow* parent, HarnessContext& context) -> wxWindow* {
        return new CrossSectionPair(parent, context);
    };
    // The cast holds because the harness keeps each window paired with the entry that created it.
    w.refresh = [](wxWindow* window, HarnessContext&) { static_cast<CrossSectionPair*>(window)->Redraw(); };
    return w;
}

HarnessWindow ChromaticityHarnessWindow() {
    HarnessWindow w;
    w.title = "Chromaticity diagram";
    w.create = [](wxWindow* parent, HarnessContext& context) -> wxWindow* {
        return new DiagramPanel(parent, context);
    };
    w.refresh = [](wxWindow* window, HarnessContext&) { static_cast<DiagramPanel*>(window)->Rebuild(); };
    return w;
}

} // namespace zy
