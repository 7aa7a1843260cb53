// Display-area detection and perspective correction of 980 x 980 planes on one thread: the median
// filter alone, the detection, the correction of one display and of a 3 x 3 grid (allocation
// included), against a plain pass that reads and writes the same three planes.
#include "app/data/DisplayAreaDetector.h"
#include "app/data/ImageCorrection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kN = 980;

struct Scene {
    std::vector<float> x, y, z;
};

// Displays seen slightly from the side: each a trapezoid, its right side shorter than its left.
Scene MakeScene(int grid) {
    Scene s;
    s.y.assign(std::size_t(kN) * kN, 1.0f);
    const int span = kN / grid;
    for (int r = 0; r < grid; ++r) {
        for (int c = 0; c < grid; ++c) {
            const int left = c * span + span / 8;
            const int right = c * span + span * 7 / 8;
            const int top = r * span + span / 6;
            const int bottom = r * span + span * 5 / 6;
            for (int px = left; px <= right; ++px) {
                const int shrink = (px - left) * (bottom - top) / (10 * (right - left));
                for (int py = top + shrink; py <= bottom - shrink; ++py) {
                    s.y[std::size_t(py) * kN + std::size_t(px)] = 100.0f + float((px + py) % 7);
                }
            }
        }
    }
    s.x = s.y;
    s.z = s.y;
    return s;
}

void BM_MedianFilter(benchmark::State& state) {
    const Scene scene = MakeScene(1);
    auto detector = std::make_unique<zy::DisplayAreaDetector>();
    detector->LoadSource(scene.y.data(), kN);
    for (auto _ : state) {
        detector->MedianFilter3x3(kN);
        benchmark::DoNotOptimize(detector->Filtered());
        benchmark::ClobberMemory();
    }
}

void BM_Detect(benchmark::State& state) {
    const int grid = int(state.range(0));
    const Scene scene = MakeScene(grid);
    auto detector = std::make_unique<zy::DisplayAreaDetector>();
    std::vector<zy::CornerPoint> corners;
    for (auto _ : state) {
        corners.clear();
        double maximum = 0.0;
        double minimum = 0.0;
        detector->LoadSource(scene.y.data(), kN);
        if (detector->DetectDisplayArea(kN, grid, grid, corners, &maximum, 0.3f, &minimum) != 0 ||
            corners.size() != std::size_t(grid * grid * 4)) {
            state.SkipWithError("detection failed");
        }
        benchmark::DoNotOptimize(corners.data());
    }
}

void BM_Correct(benchmark::State& state) {
    const int grid = int(state.range(0));
    const Scene scene = MakeScene(grid);
    Scene work = scene;
    auto correction = std::make_unique<zy::ImageCorrection>();
    zy::ImageCorrectionSettings settings;
    settings.rows = grid;
    settings.columns = grid;
    const double pitch = 1.1 / (kN * 0.6 / grid);
    for (auto _ : state) {
        state.PauseTiming();
        work = scene;
        state.ResumeTiming();
        if (correction->Apply(settings, work.x.data(), work.y.data(), work.z.data(), pitch) != 1) {
            state.SkipWithError("correction failed");
        }
        benchmark::DoNotOptimize(work.y.data());
        benchmark::ClobberMemory();
    }
}

// What any correction costs at least: every value of the three planes read and written back.
void BM_PlainPass(benchmark::State& state) {
    Scene scene = MakeScene(1);
    volatile float one = 1.0f;
    for (auto _ : state) {
        const float f = one;
        for (auto* plane : {&scene.x, &scene.y, &scene.z}) {
            for (float& v : *plane) {
                v = v * f;
            }
        }
        benchmark::DoNotOptimize(scene.y.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_MedianFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Detect)->Arg(1)->Arg(3)->ArgName("grid")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Correct)->Arg(1)->Arg(3)->ArgName("grid")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

} // namespace
