#pragma once

#include "app/views/ImageViewState.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include <mutex>

namespace zy {

// Sent to the parent (as a wxCommandEvent with the view's id) after a zoom, the end of a pan and a reset.
wxDECLARE_EVENT(IVN_ZOOM_CHANGED, wxCommandEvent);

// The base window of every zoomable image: a square view area inside optional rulers, a grid, and
// zoom in / zoom out / pan tools, with Space and Ctrl+Shift as temporary overrides. The geometry
// lives in ImageViewState; this class paints it and feeds it the mouse and keys.
class ImageView : public wxWindow {
public:
    ImageView(wxWindow* parent, wxWindowID id);

    void SetImageSize(int size) { m_state.SetImageSize(size); }
    // The picture to show (image width x height pixels). May be called from any thread; the bitmap
    // is made on the window's thread at the next paint.
    void SetImage(const wxImage& image);
    void ResetZoom() { m_state.ResetZoom(); }
    void ZoomToRect(int left, int top, int right, int bottom) {
        m_state.ZoomToRect(left, top, right, bottom);
    }
    virtual void SetToolMode(int mode) { m_state.SetToolMode(mode); }
    virtual void ClearToolMode() { m_state.m_toolMode = TOOL_NONE; }

    ImageViewState& State() { return m_state; }
    bool m_rulers = false;
    bool m_grid = false;
    bool m_centreGrid = false;
    // The view area around the picture dark grey (0x666666) instead of the page's grey.
    bool m_darkBackground = false;
    // The focus frame two pixels wide with its dots on a solid band of the opposite shade, for a
    // view whose overlay may lie along its edge (a whole-image outline would hide plain dots).
    bool m_focusOnBand = false;
    // The screen's resolution (at least 96): the cursors' size. The rulers and their labels follow
    // the text resolution where that is higher (LabelDpi).
    int m_dpi = 96;

    // Paints the whole window into dc (client coordinates); the paint handler and screenshots use it.
    void PaintTo(wxDC& dc);

protected:
    // Draws the picture into the view-area DC (view coordinates); subclasses add overlays.
    virtual void DrawImage(wxDC& dc);
    // What the rulers and the labels drawn on the view are sized for: the screen's resolution, or
    // the text resolution where that is higher.
    int LabelDpi();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void RefreshKeyboardOverride();
    void UpdateCursor();
    void DrawRulers(wxDC& dc);
    void DrawGrid(wxDC& dc);
    void DrawZoomRectangle(wxDC& dc);

    ImageViewState m_state;
    std::mutex m_imageLock;
    wxImage m_pendingImage;
    bool m_imagePending = false;
    wxImage m_image;
    // The visible part of m_image as last scaled, kept until the part, its size or the picture changes.
    struct ScaledKey {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0, height = 0, quality = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    ScaledKey m_scaledKey;
    wxBitmap m_scaled;
};

} // namespace zy
