#pragma once

#include "app/views/PseudoColorPainter.h"
#include "app/views/PseudoColorViewState.h"

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

namespace zy {

class ColorImage;
namespace views {
class DrawingLibrary;
}

// The pseudo-colour picture of the observation panel: the displayed quantity of the current data
// in colour or grey, zoomed 100 to 3200 %, with contours, spot frames, marks and lines, colour-shift
// arrows, the zoom band and a value tip, edited with the mouse and the Delete key.
//
// How a panel uses it:
//   1. construct it with the drawing library (null or unloaded: the background alone is shown);
//   2. SetHost (the panel's side: cross sections, scale range, posts to the data view),
//      SetDisplaySettings and SetColorImage;
//   3. State().CreateImageBitmap(size) and State().RebuildImage() whenever the data, quantity, tone
//      settings or region change; State() also gives SetZoom, SetOrigin, GetVisibleImageRect,
//      PublishVisibleRect, ClearMarkSelection, SelectSpotEntry and the coordinate maps;
//   4. Painter() for the output settings of the tip and the luminance-conversion flag, and for
//      drawing the picture into another cairo context (copies).
// Everything runs on the main thread.
class PseudoColorView : public wxWindow {
public:
    PseudoColorView(wxWindow* parent, wxWindowID id, const views::DrawingLibrary* library);
    ~PseudoColorView() override;

    void SetHost(PseudoColorViewHost* host) { m_forward.panel = host; }
    void SetDisplaySettings(ViewDisplaySettings* record, DisplaySettingsRef* ref) {
        m_state.SetDisplaySettings(record, ref);
    }
    void SetColorImage(ColorImage* image) { m_state.SetColorImage(image); }

    PseudoColorViewState& State() { return m_state; }
    PseudoColorPainter& Painter() { return m_painter; }

    // The client area as it is painted now (the paint handler and screenshots use it); pointerTip
    // false: without the value tip at the pointer, which belongs to the screen, not to a copy.
    wxBitmap RenderBitmap(bool pointerTip = true);
    // The cursor (cross-hair, readout, cursor profiles) belongs to a pointer over the picture: after
    // a menu, a dialog or a drag ended elsewhere no leave came to clear it, and it is cleared here.
    void ForgetCursorUnlessPointed();

private:
    // The panel's host with the view's own repaint in front of it.
    struct ForwardingHost : PseudoColorViewHost {
        PseudoColorView* view = nullptr;
        PseudoColorViewHost* panel = nullptr;
        PseudoColorViewHost& P();
        void RepaintView() override;
        int UpdateCrossSections() override { return P().UpdateCrossSections(); }
        int InvalidateCrossSections() override { return P().InvalidateCrossSections(); }
        int RepaintCrossSectionMargins() override { return P().RepaintCrossSectionMargins(); }
        bool CrossSectionsVisible() const override {
            return panel != nullptr && panel->CrossSectionsVisible();
        }
        int RedrawCrossSections() override { return P().RedrawCrossSections(); }
        void RepaintRulerMargins() override { P().RepaintRulerMargins(); }
        void RepaintReadout() override { P().RepaintReadout(); }
        int UpdateScaleRange(int reason) override { return P().UpdateScaleRange(reason); }
        void InvalidateScaleArea() override { P().InvalidateScaleArea(); }
        int FillSpotList(int rebuild) override { return P().FillSpotList(rebuild); }
        void SelectSpotTab(int index) override { P().SelectSpotTab(index); }
        int RefreshVisibleAreaRange() override { return P().RefreshVisibleAreaRange(); }
        int UpdateChromaticityDiagram() override { return P().UpdateChromaticityDiagram(); }
        void PostObservation(int operation, long value) override { P().PostObservation(operation, value); }
        void PublishVisibleRect(const PixelRect& visible) override { P().PublishVisibleRect(visible); }
        bool LoadText(int id, std::string& text) override { return P().LoadText(id, text); }
        void ShowWarning(int stringId, const std::string& text) override { P().ShowWarning(stringId, text); }
        void ShowInternalError(int code) override;

    private:
        PseudoColorViewHost m_none;
    };

    ViewKeys KeysOf(const wxMouseState& state) const;
    void ApplyCursor(const ViewKeys& keys);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    PseudoColorViewState m_state;
    PseudoColorPainter m_painter;
    ForwardingHost m_forward;
    wxTimer m_tipTimer;
    int m_cursorId = -1;
};

} // namespace zy
