#pragma once

#include <wx/frame.h>
#include <wx/image.h>

#include <string>

namespace zy {

class ImageView;

// The demo's window: one data file's picture in an ImageView with rulers and grid, buttons for the
// view's tools, the zoom in the status bar.
class ImageViewDemoFrame : public wxFrame {
public:
    ImageViewDemoFrame(const wxString& title, const wxImage& picture, int imageSize, int dpi);

    ImageView* View() { return m_view; }
    // Writes DIR/imageview-demo-{100,3-steps,panned}-<dpi>dpi.png: the window at 100 %, after three
    // zoom steps around the centre with a zoom frame being dragged, and after a pan. False when a
    // file cannot be written.
    bool SaveScreenshots(const std::string& folder);

private:
    void ShowZoom();
    bool Shoot(const std::string& path);

    ImageView* m_view = nullptr;
    int m_dpi = 96;
};

} // namespace zy
