#pragma once

#include "app/core/EvalRangeDef.h"
#include "app/core/SpotLayoutDef.h"
#include "app/views/window/ImageView.h"
#include "shared/PixelRect.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace zy {

namespace views {
class DrawingLibrary;
}

class CrossSectionPage;
class FineTuningPage;

// Sent to the parent (a wxCommandEvent with the view's id) after the user changed a shape: every
// drag step of the measuring area, each arrow-key step, and the release after any drag.
wxDECLARE_EVENT(ERV_SHAPE_CHANGED, wxCommandEvent);

// The image view of the measurement pages: the live finder frame as a grey picture, and over it
// the measuring area (tool 4), the cross-section line (tool 6) and the fine-tuning rectangle with
// its band (tool 7), each in the 980 x 980 grid, plus the evaluation layout. The frame arrives
// from the finder driver; the grey picture is made at paint, so a burst of frames costs one paint.
class ExposureRangeImageView : public ImageView {
public:
    // frame: the application's fourth finder buffer (shared by every such view); drawing may be null.
    ExposureRangeImageView(wxWindow* parent, wxWindowID id, std::uint16_t* frame,
                           const views::DrawingLibrary* drawing);

    void SetFinderFrame(const std::uint16_t* frame);
    // Frames taken since the view was made.
    int FrameCount() const { return m_frameCount; }
    // Copies the ranges (and the layout), so the view never points into a page's records.
    void SetEvaluationRanges(const EvalRangeDef& ranges);
    void SetSpotLayout(const SpotLayoutDef* layout);
    void SetToolMode(int mode) override;

    // The view area composed as the paint draws it, labels excepted (tests and screenshots).
    wxImage ComposeView();

    int m_areaSelected = 0;
    PixelRect m_areaRect{0, 0, 979, 979};
    int m_showArea = 0;
    int m_hitHandle = -1;
    int m_dragging = 0;
    PixelRect m_line{100, 490, 879, 490};
    int m_showLine = 1;
    PixelRect m_fineRect{200, 200, 779, 779};
    std::int16_t m_band = 50;
    int m_showSpotCrosses = 0;
    int m_showLayout = 0;
    // The finder page's tab pages, fed by the finder driver (null on the other pages).
    CrossSectionPage* m_crossSectionPage = nullptr;
    FineTuningPage* m_fineTuningPage = nullptr;

    // Draw the fine-tuning overlay in every exposure-range view; each construction clears it.
    static int s_showFineTuningOverlay;

protected:
    void DrawImage(wxDC& dc) override;

private:
    int Mode() const;
    bool OwnsPointer() const;
    PixelRect ShapeOfMode(int mode) const;
    PixelRect MappedShape(int mode) const;
    int HitTest(int x, int y) const;
    void Notify();
    void SetGripCursor();
    void DrawLabels(wxDC& dc);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    std::mutex m_lock;
    int m_frameCount = 0;
    std::uint16_t* m_frame;
    const views::DrawingLibrary* m_drawing;
    PixelRect m_dragStartShape{};
    int m_dragStartX = 0;
    int m_dragStartY = 0;
    std::int16_t m_dragStartBand = 0;
    std::optional<EvalRangeDef> m_ranges;
    std::optional<SpotLayoutDef> m_spotLayout;
};

} // namespace zy
