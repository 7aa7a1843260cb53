// The image view's paint into an 800 x 800 view area (840 x 840 with the rulers) with rulers and
// grid, at each zoom step from 100 % to 3200 %: the goal is under 16 ms a paint. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppViewsImageViewPaintBench).

#include "app/views/window/ImageView.h"
#include "bench/app/views/window/ViewPaintFixture.h"

#include <wx/frame.h>

namespace {

void BM_ImageViewPaint800(benchmark::State& state) {
    if (!zy::StartPaintToolkit("AppViewsImageViewPaintBench")) {
        state.SkipWithError("no display");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(900, 900));
    auto* view = new zy::ImageView(frame, wxID_ANY);
    view->m_grid = true;
    zy::PrepareViewForPaint(view, static_cast<int>(state.range(0)));
    zy::PaintViewTimed(state, view);
    frame->Destroy();
}
// 0 to 10 zoom-in steps: 100 % to 3200 %.
BENCHMARK(BM_ImageViewPaint800)->DenseRange(0, 10, 2)->Unit(benchmark::kMillisecond);

} // namespace
