// Area data of a whole unbinned frame: acquisition, masking, packing and one colour-library call per
// pixel, through the SDK's own path over the stand-in instrument-control library.
#include "sdk/FakeControl.h"
#include "sdk/SdkEngine.h"
#include "shared/ImageGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace zy;

namespace {

// A display-like scene: chromaticity sweeping from about 2,500 K to 10,000 K across the frame, luminance
// falling off towards the corners.
void Scene() {
    fake::SetScene(
        [](int r, int c) {
            const double t = c / 979.0, lv = 100.0 - 30.0 * std::hypot(r - 490.0, c - 490.0) / 693.0;
            const double x = 0.47 - 0.19 * t, y = 0.41 - 0.12 * t;
            return float(x / y * lv);
        },
        [](int r, int c) { return float(100.0 - 30.0 * std::hypot(r - 490.0, c - 490.0) / 693.0); },
        [](int r, int c) {
            const double t = c / 979.0, lv = 100.0 - 30.0 * std::hypot(r - 490.0, c - 490.0) / 693.0;
            const double x = 0.47 - 0.19 * t, y = 0.41 - 0.12 * t;
            return float((1.0 - x - y) / y * lv);
        });
}

void BM_AreaDataColorTemperatureFullFrame(benchmark::State& state) {
    fake::Reset();
    Scene();
    fake::S().connected = true;
    SdkEngine sdk(fake::Functions(), "1");
    sdk.Enable();
    sdk.DoMeasurement();
    const SdkDataCondition condition{8, 0, std::int16_t(state.range(0)), 1, 5.0};
    sdk.SetDataCondition(&condition);
    const tagEvalRangeRect frame{0, 0, 979, 979};
    std::vector<float> out(XyzPlaneValues);
    for (auto _ : state) {
        if (sdk.GetAreaData(&frame, out.data()) != RESULT_OK) state.SkipWithError("GetAreaData failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(XyzPlaneValues));
    state.counters["ns/pixel"] =
        benchmark::Counter(double(XyzPlaneValues) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AreaDataColorTemperatureFullFrame)
    ->ArgName("maskOn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
