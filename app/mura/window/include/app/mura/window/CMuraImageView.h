#pragma once

#include "app/mura/MuraTrimEditor.h"
#include "app/mura/MuraViewportMapping.h"
#include "app/views/window/ImageView.h"

#include <string>

namespace zy {
namespace views {
class DrawingLibrary;
}

// Posted to the parent when the trim rectangle changed (SetTrimRect, a drag step, an arrow key).
wxDECLARE_EVENT(EVT_MURA_TRIM_CHANGED, wxCommandEvent);
// Sent to the parent after every left or right release; GetInt() is the view's kind.
wxDECLARE_EVENT(EVT_MURA_VIEW_LBUTTONUP, wxCommandEvent);
wxDECLARE_EVENT(EVT_MURA_VIEW_RBUTTONUP, wxCommandEvent);

// A picture of the mura window: the data view (kind 0), on which the trim rectangle is edited and
// the result views' visible part is framed, or a result view with up to two markers. Pictures that
// are not square keep their proportions, centred across their shorter side.
class CMuraImageView : public ImageView {
public:
    static constexpr int kTrimTool = 4;

    // drawing: the library the overlays are drawn with; none: the pictures only.
    CMuraImageView(wxWindow* parent, wxWindowID id, int imageKind,
                   const views::DrawingLibrary* drawing = nullptr);
    ~CMuraImageView() override;

    // A result picture from a file; one that does not load clears the view (no stale picture).
    bool LoadBitmapFile(const std::string& path);
    // The data view's rendered picture.
    void SetPicture(const wxImage& picture);
    void ClearPicture();
    bool HasPicture() const { return m_picture.IsOk(); }
    const wxImage& Picture() const { return m_picture; }
    const std::string& BitmapPath() const { return m_bitmapPath; }
    void SetImageSize(int width, int height);

    void SetTrimRect(const MuraTrimRect& rect);
    const MuraTrimRect& TrimRect() const { return m_editor.TrimRect(); }
    MuraTrimEditor& Editor() { return m_editor; }
    // The part of the picture visible in the view, in picture pixels.
    MuraImageArea GetVisibleImageRect();
    // The displayed picture to the clipboard; false when there is none or the clipboard is busy.
    bool CopyImageToClipboard();

    // Only the data view uses keys (the arrows move the trim): the result views are no Tab stops.
    bool AcceptsFocusFromKeyboard() const override { return m_imageKind == 0; }

    int m_imageKind = 7;
    MuraTrimRect m_viewportRect{};
    wxPoint m_markerA{-1, -1};
    wxPoint m_markerB{-1, -1};
    bool m_trimRectShown = false;

protected:
    void DrawImage(wxDC& dc) override;

private:
    bool Editing();
    int HitTest(int x, int y);
    void UpdateTrimCursor();
    void NotifyTrimChanged();
    void SendRelease(const wxEventType& type);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    const views::DrawingLibrary* m_drawing = nullptr;
    wxImage m_picture;
    std::string m_bitmapPath;
    MuraTrimEditor m_editor;

    wxDECLARE_EVENT_TABLE();
};

} // namespace zy
