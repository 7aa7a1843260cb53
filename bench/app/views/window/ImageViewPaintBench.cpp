// The image view's paint into an 800 x 800 view area (840 x 840 with the rulers) with rulers and
// grid, at each zoom step from 100 % to 3200 %: the goal is under 16 ms a paint. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppViewsImageViewPaintBench).

#include "app/views/window/ImageView.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <memory>

namespace {

// wx started once for every benchmark; false without a display.
bool StartToolkit() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "AppViewsImageViewPaintBench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

wxImage Picture() {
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

void BM_ImageViewPaint800(benchmark::State& state) {
    if (!StartToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(900, 900));
    auto* view = new zy::ImageView(frame, wxID_ANY);
    view->SetImageSize(980);
    view->m_rulers = true;
    view->m_grid = true;
    view->SetImage(Picture());
    view->SetSize(0, 0, 840, 840);
    wxSizeEvent size(wxSize(840, 840));
    view->GetEventHandler()->ProcessEvent(size);
    zy::ImageViewState& s = view->State();
    // Zoom in around a point off the centre, so the visible part is not symmetric.
    view->SetToolMode(zy::TOOL_ZOOM_IN);
    for (int i = 0; i < state.range(0); ++i) {
        s.LeftDown(s.m_squareLeft + 300, s.m_squareTop + 350);
        s.LeftUp(s.m_squareLeft + 300, s.m_squareTop + 350);
    }
    wxBitmap target(840, 840);
    wxMemoryDC dc(target);
    for (auto _ : state)
        view->PaintTo(dc);
    dc.SelectObject(wxNullBitmap);
    state.SetLabel("zoom " + std::to_string(static_cast<int>(s.m_zoom * 100.0f + 0.5f)) + " %");
    frame->Destroy();
}
// 0 to 10 zoom-in steps: 100 % to 3200 %.
BENCHMARK(BM_ImageViewPaint800)->DenseRange(0, 10, 2)->Unit(benchmark::kMillisecond);

} // namespace
