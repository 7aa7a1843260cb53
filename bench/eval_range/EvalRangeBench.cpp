/*
 * Times two steps of an evaluation on synthetic planes: finding the ranges of a grid of displays,
 * and computing the colour values of many spots. The random generators have fixed seeds, so
 * repeated runs work on the same input. Each benchmark also reports how many ranges or spots it
 * handled, which shows whether the time belongs to the full amount of work.
 */
#include "eval_range/EvalRangeExtractor.h"
#include "eval_range/SpotColorCalculator.h"
#include "eval_range/SpotLayout.h"
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"
#include "shared/ImageGeometry.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace zy;

namespace {

constexpr int N = 980;

// A 12 x 12 grid of displays over the whole plane, with noise.
std::vector<float> DisplayGrid() {
    std::vector<float> plane(std::size_t(N) * N);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
    // About 81.67 pixels, deliberately kept as a fraction: the first display covers columns 13 to
    // 69, the second 94 to 151, so their widths differ by a pixel.
    const double pitch = N / 12.0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double fx = x - int(x / pitch) * pitch, fy = y - int(y / pitch) * pitch;
            const bool inside = fx > 12 && fx < pitch - 12 && fy > 12 && fy < pitch - 12;
            // Displays lie between 97 and 103 and the surround between 1 and 7. The 30 passed to
            // Start falls in the wide gap, which the noise cannot bridge.
            plane[std::size_t(y) * N + x] = (inside ? 100.0f : 4.0f) + noise(random);
        }
    return plane;
}

void BM_RangeExtraction12x12(benchmark::State& state) {
    const std::vector<float> plane = DisplayGrid();
    std::size_t found = 0;
    for (auto _ : state) {
        // A new extractor for each iteration, so creating and releasing it is part of the time.
        // The count is read before Release, after which the pointer must not be used.
        auto* extractor = new EvalRangeExtractor();
        extractor->Start(0, 12, 12, N, 0, 0, N - 1, N - 1, 30.0f, plane.data(), 0);
        found = extractor->GetRects().size();
        extractor->Release();
    }
    state.counters["ranges"] = double(found);
}
BENCHMARK(BM_RangeExtraction12x12)->Unit(benchmark::kMillisecond);

// 2,500 circular spots of 16 pixels (a 50 x 50 grid) over the whole image, as the SDK computes them.
void SpotValues(benchmark::State& state, bool libraryHeld) {
    std::vector<float> xyz(3 * zy::XyzPlaneValues);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(50.0f, 150.0f);
    for (float& v : xyz)
        v = value(random);
    SdkSpotCondition condition{50, 50, 0, 0, 16.0f, 16.0f, 0, 0, 2.0f, 2.0f, 2.0f, 2.0f};
    SdkSpotRow row;
    if (!SpotLayout::CalculateForSdk(condition, 0, 0, N - 1, N - 1, row))
        state.SkipWithError("layout failed");
    // The program keeps the colour library loaded for its own use; the SDK does too.
    platform::DynamicLibrary holder;
    static const int anchor = 0;
    // The holder lives outside the loop and so lasts through all iterations. With false it stays
    // empty, and this is the only difference between the two spot benchmarks.
    if (libraryHeld) holder.Load(Zy2DCalcLibraryName, &anchor);
    SpotColorCalculator calculator;
    for (auto _ : state) {
        // One iteration covers all the spots, so the reported time is for the whole set and not
        // for one spot.
        for (SdkSpotRecord& spot : row.spots) {
            SpotColorValues out;
            calculator.CalculateForSdk(xyz.data(), N, PixelRect{0, 0, N - 1, N - 1}, spot, 0, 100.0f, out);
        }
        benchmark::DoNotOptimize(row.spots.back().values);
    }
    state.counters["spots"] = double(row.spots.size());
}
void BM_SpotValues2500(benchmark::State& state) {
    SpotValues(state, true);
}
void BM_SpotValues2500_LibraryNotHeld(benchmark::State& state) {
    SpotValues(state, false);
}
BENCHMARK(BM_SpotValues2500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpotValues2500_LibraryNotHeld)->Unit(benchmark::kMillisecond);

} // namespace
