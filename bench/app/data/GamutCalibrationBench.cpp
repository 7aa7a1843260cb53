// The colour-gamut calibration of one 980 x 980 XYZ buffer on one thread: 20 gamuts of 10 points
// and one gamut, against a plain pass that reads and writes the three planes.
#include "app/core/RecordHelpers.h"
#include "app/data/ColorGamutEngine.h"
#include "shared/ImageGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A chromaticity ramp over the image: x grows to the right, y downwards.
std::vector<float> RampBuffer() {
    std::vector<float> xyz(3 * zy::XyzPlaneValues);
    for (int r = 0; r < zy::XyzHeight; ++r) {
        for (int c = 0; c < zy::XyzWidth; ++c) {
            const double x = 0.05 + 0.6 * c / zy::XyzWidth;
            const double y = 0.05 + 0.7 * r / zy::XyzHeight;
            const double lv = 100.0;
            const std::size_t i = std::size_t(r) * zy::XyzWidth + std::size_t(c);
            xyz[i] = float(lv / y * x);
            xyz[zy::XyzPlaneValues + i] = float(lv);
            xyz[2 * zy::XyzPlaneValues + i] = float(lv / y * (1.0 - x - y));
        }
    }
    return xyz;
}

// A decagon; measured and calibrated colours alike, so the factors are 1 and every run sees the
// same buffer.
zy::tagColorGamut Decagon(double cx, double cy, double radius) {
    zy::tagColorGamut gamut;
    zy::ClearColorGamut(&gamut);
    for (int k = 0; k < 10; ++k) {
        const double a = 2.0 * std::numbers::pi * k / 10.0;
        gamut.points.push_back({float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a))});
    }
    gamut.pointCount = 10;
    gamut.calibration.white.measured = {100.0, 0.3, 0.3};
    gamut.calibration.white.reference = {100.0, 0.3, 0.3};
    return gamut;
}

void Load(zy::ColorGamutEngine& engine, const zy::ColorGamutSet& set) {
    engine.ClearGamutSet();
    engine.SetGamutSet(set);
    engine.ComputeGamutFactors();
}

void BM_Apply(benchmark::State& state, int gamuts) {
    zy::ColorGamutSet set;
    if (gamuts == 1) {
        const zy::tagColorGamut g = Decagon(0.35, 0.4, 0.3);
        zy::AddColorGamut(&set, &g);
    } else {
        // A 5 x 4 grid of overlapping decagons over the ramp.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 5; ++i) {
                const zy::tagColorGamut g = Decagon(0.11 + 0.12 * i, 0.14 + 0.18 * j, 0.1);
                zy::AddColorGamut(&set, &g);
            }
    }
    zy::ColorGamutEngine engine;
    Load(engine, set);
    std::vector<float> xyz = RampBuffer();
    for (auto _ : state) {
        if (engine.ApplyGamutCalibration(xyz.data()) != 1) state.SkipWithError("apply failed");
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
}

// What any calibration costs at least: every value read, multiplied and written back.
void BM_PlainPass(benchmark::State& state) {
    std::vector<float> xyz = RampBuffer();
    volatile float one = 1.0f;
    for (auto _ : state) {
        const float f = one;
        for (float& v : xyz)
            v = v * f;
        benchmark::DoNotOptimize(xyz.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(BM_Apply, twenty_gamuts_of_ten_points, 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, one_gamut, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

} // namespace
