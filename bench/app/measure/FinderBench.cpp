// The finder's costs on the user-interface thread, one frame at a time: the frame event's fetch and
// copies against two plain copies of a frame, the picture's grey conversion, the cross-section
// profile and the fine-tuning corners.
#include "app/measure/CrossSectionProfile.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/FinderPicture.h"
#include "app/measure/FineTuningPicture.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "shared/NotifyEvents.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The views of the finder page: every frame is copied into its own buffer, as the windows do.
struct CopyingViews : zy::FinderDriver::Views {
    // Buffers 2, 3 and 4 go to the views, while BM_FrameEvent gives buffer 1 to the driver, so no
    // two of them write into the same memory. The range view keeps a bare pointer, so the buffers
    // must outlive this object.
    explicit CopyingViews(zy::FinderBuffers& buffers)
        : range(buffers.Buffer(4)), cross(buffers.Buffer(2)), fine(buffers.Buffer(3)) {}
    void SetRangeFrame(const std::uint16_t* frame) override {
        std::memcpy(range, frame, zy::kFinderFrameBytes);
    }
    PixelRect Line() const override { return {100, 490, 879, 490}; }
    PixelRect FineRect() const override { return {200, 200, 779, 779}; }
    int Band() const override { return 50; }
    // The frame is set before sampling, so that the profile is taken from the frame just delivered
    // and not from the one before.
    void FeedCrossSection(const std::uint16_t* frame, int dark, int x1, int y1, int x2, int y2) override {
        cross.SetFinderFrame(frame);
        cross.Sample(dark, x1, y1, x2, y2);
    }
    // Only the inputs are handed over. The corners are not built here, so the fine-tuning case of
    // BM_FrameEvent leaves that work out; BM_FineTuningCorners times it.
    void FeedFineTuning(const std::uint16_t* frame, int band, const PixelRect& source) override {
        fine.SetFinderFrame(frame);
        fine.SetBand(band);
        fine.SetSourceRect(source);
    }
    std::uint16_t* range;
    zy::CrossSectionProfile cross;
    zy::FineTuningPicture fine;
};

// The second copy reads what the first one wrote, as a frame is first fetched and then passed on
// to a view.
void BM_TwoPlainFrameCopies(benchmark::State& state) {
    std::vector<std::uint16_t> a(zy::kFinderSamples, 100), b(zy::kFinderSamples), c(zy::kFinderSamples);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), zy::kFinderFrameBytes);
        std::memcpy(c.data(), b.data(), zy::kFinderFrameBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoPlainFrameCopies);

// Calls the driver's notification handler directly, one frame per iteration, with no message queue
// or thread between. Argument 0 leaves both feeds off, 1 turns on the cross-section and 2 the
// fine-tuning, so the difference from case 0 is the price of that tab.
void BM_FrameEvent(benchmark::State& state) {
    zy::test::ScriptedInstrumentSdk sdk;
    sdk.finderValue = 4000;
    // Declared before the views and the driver, which hold pointers into it: locals are destroyed
    // in reverse order, so the buffers go last.
    zy::FinderBuffers buffers;
    CopyingViews views(buffers);
    zy::FinderDriver driver(sdk, buffers.Buffer(1), &views, {});
    driver.m_running = true;
    driver.m_feedCrossSection = state.range(0) == 1;
    driver.m_feedFineTuning = state.range(0) == 2;
    for (auto _ : state) {
        driver.OnInstrumentNotify(zy::NOTIFY_FINDER_FRAME, 200);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 1   ? "cross-section tab"
                   : state.range(0) == 2 ? "fine-tuning tab"
                                         : "view only");
}
BENCHMARK(BM_FrameEvent)->Arg(0)->Arg(1)->Arg(2);

void BM_GreyPicture(benchmark::State& state) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples);
    // A repeating ramp gives the conversion changing values instead of one constant: sample 8999
    // holds 8999 and sample 9000 starts again at 0.
    for (std::size_t k = 0; k < frame.size(); ++k)
        frame[k] = static_cast<std::uint16_t>(k % 9000);
    std::vector<std::uint8_t> rgb(zy::kFinderSamples * 3);
    for (auto _ : state) {
        zy::FinderPicture::FrameToRgb(frame.data(), rgb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GreyPicture);

// The frame is set once before the loop, so its cost is left out and only sampling and plotting
// are timed. The line is slanted, 489 across and 470 down, so both coordinates change along it.
void BM_CrossSectionPlot(benchmark::State& state) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples, 5000), copy(zy::kFinderSamples);
    zy::CrossSectionProfile profile(copy.data());
    profile.SetFinderFrame(frame.data());
    for (auto _ : state) {
        profile.Sample(200, 0, 10, 489, 480);
        benchmark::DoNotOptimize(profile.PlotPoints(400, 260));
    }
}
BENCHMARK(BM_CrossSectionPlot);

// Frame, band and source rectangle stay fixed, so each iteration times Build alone.
void BM_FineTuningCorners(benchmark::State& state) {
    std::vector<std::uint16_t> frame(zy::kFinderSamples, 5000), copy(zy::kFinderSamples);
    zy::FineTuningPicture picture(copy.data());
    picture.SetFinderFrame(frame.data());
    picture.SetBand(100);
    picture.SetSourceRect({50, 50, 440, 440});
    for (auto _ : state) {
        int side = 0;
        benchmark::DoNotOptimize(picture.Build(&side));
    }
}
BENCHMARK(BM_FineTuningCorners);

} // namespace
