// The repaint of the range view and of the spot view with 144 ranges of 25 spots each, every range
// selected with its handles, at 100 % and at 3200 %: the goal is under 16 ms a paint. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppSpotViewPaintBench); without one each benchmark is
// skipped.

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/SpotImageView.h"
#include "app/views/DrawingLibrary.h"
#include "bench/app/views/window/ViewPaintFixture.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace {

using namespace zy;

// 144 ranges of 60 x 60 pixels on a 12 x 12 grid; 25 spots of 9 x 9 in each, circles and rectangles.
void FillCondition(EvaluationCondition& c) {
    for (int i = 0; i < 144; ++i) {
        const int l = (i % 12) * 80 + 10, t = (i / 12) * 80 + 10;
        c.rangeDef.ranges.push_back(
            tagEvalRangeRect{std::int16_t(l), std::int16_t(t), std::int16_t(l + 59), std::int16_t(t + 59)});
    }
    c.spotLayout.layoutKind = 0;
    for (int s = 0; s < 25; ++s) {
        tagSpotData_define spot;
        SetSpotCorners(&spot, (s % 5) * 11, (s / 5) * 11, (s % 5) * 11 + 8, (s / 5) * 11 + 8, 1 + s % 2);
        c.spotLayout.spots.push_back(spot);
    }
    c.advancedSettings.assign(144, {});
    MakeEvaluationConditionConsistent(c);
}

struct Bench {
    views::DrawingLibrary drawing;
    EvaluationCondition condition;
    wxFrame* frame = nullptr;
};

// The toolkit, the drawing library, the condition and a frame for the view; false (the benchmark
// skipped) without a display or the library.
bool Start(benchmark::State& state, Bench& b) {
    if (!StartPaintToolkit("AppSpotViewPaintBench")) {
        state.SkipWithError("no display");
        return false;
    }
    if (b.drawing.Load() != 0) {
        state.SkipWithError("no drawing library");
        return false;
    }
    FillCondition(b.condition);
    b.frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(900, 900));
    return true;
}

void BM_RangeViewPaint144(benchmark::State& state) {
    Bench b;
    if (!Start(state, b)) return;
    auto* view = new EvaluationRangeImageView(b.frame, wxID_ANY, &b.drawing);
    view->Editor().SetCondition(&b.condition);
    view->Editor().SetManualMode(1);
    view->SetToolMode(TOOL_EDIT_RANGES);
    for (int i = 0; i < 144; ++i)
        view->Editor().SelectRange(i);
    PrepareViewForPaint(view, static_cast<int>(state.range(0)));
    PaintViewTimed(state, view);
    b.frame->Destroy();
}
// 0 and 10 zoom-in steps: 100 % and 3200 %.
BENCHMARK(BM_RangeViewPaint144)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// The spot view's second argument: 0 draws every outline on each paint, 1 keeps them as a picture
// between paints, 2 keeps them but moves the selected spots by a pixel before each paint (a drag).
void BM_SpotViewPaint144x25(benchmark::State& state) {
    Bench b;
    if (!Start(state, b)) return;
    auto* view = new SpotImageView(b.frame, wxID_ANY, &b.drawing);
    view->Spots().SetCondition(&b.condition);
    view->SetToolMode(TOOL_EDIT_SPOTS);
    for (int s = 0; s < 25; ++s)
        view->Spots().SelectSpot(s);
    PrepareViewForPaint(view, static_cast<int>(state.range(0)));
    const int mode = static_cast<int>(state.range(1));
    view->m_keepOutlines = mode != 0;
    wxBitmap target(840, 840);
    wxMemoryDC dc(target);
    view->PaintTo(dc);
    int step = 1;
    for (auto _ : state) {
        if (mode == 2) {
            view->Spots().ArrowKey(step, 0);
            step = -step;
        }
        view->PaintTo(dc);
    }
    dc.SelectObject(wxNullBitmap);
    const ImageViewState& s = view->State();
    static const char* const kModes[] = {"drawn", "kept", "kept, moving"};
    state.SetLabel("zoom " + std::to_string(static_cast<int>(s.m_zoom * 100.0f + 0.5f)) + " %, " +
                   kModes[mode]);
    b.frame->Destroy();
}
BENCHMARK(BM_SpotViewPaint144x25)->ArgsProduct({{0, 10}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

} // namespace
