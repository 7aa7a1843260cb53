/*
 * Brings an image view to a chosen zoom without user input and times its painting into a bitmap in
 * memory. The toolkit must be started first, since wx windows and bitmaps depend on it. The view
 * is then laid out and zoomed, and only after that painted in the timed loop.
 */
#include "bench/app/views/window/ViewPaintFixture.h"

#include "app/views/window/ImageView.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cmath>
#include <string>

namespace zy {

bool StartPaintToolkit(const char* programName) {
    // The initialiser runs once; later calls return the first result and ignore their programName.
    // The arguments are static too, so they stay valid as long as wx may refer to them.
    static const bool started = [programName] {
        static int argc = 1;
        static std::string name = programName;
        static char* argv[] = {name.data(), nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

wxImage PaintBenchPicture() {
    constexpr int n = 980;
    wxImage image(n, n);
    unsigned char* p = image.GetData();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c, p += 3) {
            p[0] = static_cast<unsigned char>(128 + 100 * std::sin(r * 0.02));
            p[1] = static_cast<unsigned char>(128 + 100 * std::cos(c * 0.015));
            p[2] = static_cast<unsigned char>((r + c) & 0xFF);
        }
    return image;
}

void PrepareViewForPaint(ImageView* view, int steps) {
    view->SetImageSize(980);
    view->m_rulers = true;
    view->SetImage(PaintBenchPicture());
    view->SetSize(0, 0, 840, 840);
    wxSizeEvent size(wxSize(840, 840));
    // The size event is delivered by hand, as no event loop runs here, and before the clicks that
    // rely on the layout.
    view->GetEventHandler()->ProcessEvent(size);
    ImageViewState& s = view->State();
    const int tool = s.m_toolMode;
    view->SetToolMode(TOOL_ZOOM_IN);
    for (int i = 0; i < steps; ++i) {
        // The square's corner is read again for each click, since the click before may have moved
        // it.
        s.LeftDown(s.m_squareLeft + 300, s.m_squareTop + 350);
        s.LeftUp(s.m_squareLeft + 300, s.m_squareTop + 350);
    }
    view->SetToolMode(tool);
}

void PaintViewTimed(benchmark::State& state, ImageView* view) {
    wxBitmap target(840, 840);
    wxMemoryDC dc(target);
    for (auto _ : state)
        view->PaintTo(dc);
    dc.SelectObject(wxNullBitmap);
    const ImageViewState& s = view->State();
    // Adding 0.5 rounds to the nearest percent instead of cutting off: 1.999 gives 200, not 199.
    state.SetLabel("zoom " + std::to_string(static_cast<int>(s.m_zoom * 100.0f + 0.5f)) + " %");
}

} // namespace zy
