// The repaint of the range view and of the spot view with 144 ranges of 25 spots each, every range
// selected with its handles, at 100 % and at 3200 %: the goal is under 16 ms a paint. Needs a display
// (xvfb-run -a -s "-screen 0 1920x1080x24" ./AppSpotViewPaintBench); without one each benchmark is
// skipped.

#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/SpotImageView.h"
#include "app/views/DrawingLibrary.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cmath>
#include <string>

namespace {

using namespace zy;

// wx started once for every benchmark; false without a display.
bool StartToolkit() {
    static const bool started = [] {
        static int argc = 1;
        static char name[] = "AppSpotViewPaintBench";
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

// Lays the view out at 840 x 840 and zooms in `steps` times around a point off the centre.
void Prepare(ImageView* view, int steps) {
    view->SetImageSize(980);
    view->m_rulers = true;
    view->SetImage(Picture());
    view->SetSize(0, 0, 840, 840);
    wxSizeEvent size(wxSize(840, 840));
    view->GetEventHandler()->ProcessEvent(size);
    ImageViewState& s = view->State();
    const int tool = s.m_toolMode;
    view->SetToolMode(TOOL_ZOOM_IN);
    for (int i = 0; i < steps; ++i) {
        s.LeftDown(s.m_squareLeft + 300, s.m_squareTop + 350);
        s.LeftUp(s.m_squareLeft + 300, s.m_squareTop + 350);
    }
    view->SetToolMode(tool);
}

void Paint(benchmark::State& state, ImageView* view) {
    wxBitmap target(840, 840);
    wxMemoryDC dc(target);
    for (auto _ : state)
        view->PaintTo(dc);
    dc.SelectObject(wxNullBitmap);
    const ImageViewState& s = view->State();
    state.SetLabel("zoom " + std::to_string(static_cast<int>(s.m_zoom * 100.0f + 0.5f)) + " %");
}

void BM_RangeViewPaint144(benchmark::State& state) {
    if (!StartToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    Bench b;
    if (b.drawing.Load() != 0) {
        state.SkipWithError("no drawing library");
        return;
    }
    FillCondition(b.condition);
    b.frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(900, 900));
    auto* view = new EvaluationRangeImageView(b.frame, wxID_ANY, &b.drawing);
    view->Editor().SetCondition(&b.condition);
    view->Editor().SetManualMode(1);
    view->SetToolMode(TOOL_EDIT_RANGES);
    for (int i = 0; i < 144; ++i)
        view->Editor().SelectRange(i);
    Prepare(view, static_cast<int>(state.range(0)));
    Paint(state, view);
    b.frame->Destroy();
}
// 0 and 10 zoom-in steps: 100 % and 3200 %.
BENCHMARK(BM_RangeViewPaint144)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// The spot view's second argument: 0 draws every outline on each paint, 1 keeps them as a picture
// between paints, 2 keeps them but moves the selected spots by a pixel before each paint (a drag).
void BM_SpotViewPaint144x25(benchmark::State& state) {
    if (!StartToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    Bench b;
    if (b.drawing.Load() != 0) {
        state.SkipWithError("no drawing library");
        return;
    }
    FillCondition(b.condition);
    b.frame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(900, 900));
    auto* view = new SpotImageView(b.frame, wxID_ANY, &b.drawing);
    view->Spots().SetCondition(&b.condition);
    view->SetToolMode(TOOL_EDIT_SPOTS);
    for (int s = 0; s < 25; ++s)
        view->Spots().SelectSpot(s);
    Prepare(view, static_cast<int>(state.range(0)));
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
