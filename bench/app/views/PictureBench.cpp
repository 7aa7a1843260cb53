/*
 * Times the picture renderers, the colour statistics and the contour search on synthetic data, and
 * sets some of them against loops that do only the unavoidable work. Inputs are built before the
 * timed loop, so their cost stays out of the figures. A bandwidth floor reports its bytes by the
 * same formula as the benchmark it belongs to, which makes the two rates directly comparable.
 * Results go through DoNotOptimize, as the compiler could otherwise drop the loops that only add
 * up values.
 */
#include "app/core/CColorStatistics.h"
#include "app/views/CMyDibSection.h"
#include "app/views/ContourGrid.h"
#include "app/views/XyzPictureRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Three planes back to back in one vector: plane p starts at p * kXyzPlaneValues. One sine runs
// through all three, so the values stay between 10 and 90 and are never zero or negative.
std::vector<float> Planes() {
    std::vector<float> v(3 * zy::kXyzPlaneValues);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = 50.0f + 40.0f * std::sin(static_cast<float>(i) * 0.001f);
    return v;
}

// The colour library's own cost for the same pixels: the floor the renderer is measured against.
void BM_ColorLibraryCallsOnly(benchmark::State& state) {
    const auto xyz = Planes();
    zy::ColorLibraryRgb lib;
    // An error set before the loop makes the loop run no iterations, so control goes straight on
    // to Free.
    if (!lib.Load()) state.SkipWithError("colour library missing");
    for (auto _ : state) {
        // The sum exists only to make every result needed. It is unsigned, so wrapping round is
        // well defined.
        std::uint32_t acc = 0;
        for (int i = 0; i < zy::kXyzPlaneValues; ++i)
            acc += lib.Rgb(xyz[i], xyz[zy::kXyzPlaneValues + i], xyz[2 * zy::kXyzPlaneValues + i]);
        benchmark::DoNotOptimize(acc);
    }
    lib.Free();
}
BENCHMARK(BM_ColorLibraryCallsOnly)->Unit(benchmark::kMillisecond);

void BM_RenderXyzColorBitmap980(benchmark::State& state) {
    const auto xyz = Planes();
    zy::CMyDibSection out;
    for (auto _ : state) {
        zy::RenderXyzColorBitmap(&out, 980, xyz.data());
        benchmark::DoNotOptimize(out.Bits());
    }
}
BENCHMARK(BM_RenderXyzColorBitmap980)->Unit(benchmark::kMillisecond);

// Reads the Y plane twice (scan and draw) and X, Z once, writes the picture once.
void BM_RenderLuminanceGrayBitmap980(benchmark::State& state) {
    const auto xyz = Planes();
    zy::CMyDibSection out;
    for (auto _ : state) {
        zy::RenderLuminanceGrayBitmap(980, xyz.data(), &out);
        benchmark::DoNotOptimize(out.Bits());
    }
    // Four plane reads of 4-byte floats plus the written picture of 980 rows with 3 * 980 = 2940
    // bytes each. The LL factors keep the product in 64 bits.
    state.SetBytesProcessed(state.iterations() * (4LL * zy::kXyzPlaneValues * 4 + 2940LL * 980));
}
BENCHMARK(BM_RenderLuminanceGrayBitmap980)->Unit(benchmark::kMillisecond);

// The bandwidth floor: the same bytes read and written with no work per pixel.
void BM_BandwidthFloor(benchmark::State& state) {
    const auto xyz = Planes();
    // Three bytes a pixel. The loop below writes up to index 3 * kXyzPlaneValues - 1, so this size
    // has to grow with the planes.
    std::vector<std::uint8_t> outBytes(2940 * 980);
    for (auto _ : state) {
        float acc = 0;
        for (int i = 0; i < zy::kXyzPlaneValues; ++i)
            acc += xyz[zy::kXyzPlaneValues + i];
        for (int i = 0; i < zy::kXyzPlaneValues; ++i) {
            const float s = xyz[i] + xyz[zy::kXyzPlaneValues + i] + xyz[2 * zy::kXyzPlaneValues + i];
            outBytes[3 * i] = outBytes[3 * i + 1] = outBytes[3 * i + 2] = static_cast<std::uint8_t>(s);
        }
        benchmark::DoNotOptimize(acc);
        benchmark::DoNotOptimize(outBytes.data());
    }
    state.SetBytesProcessed(state.iterations() * (4LL * zy::kXyzPlaneValues * 4 + 2940LL * 980));
}
BENCHMARK(BM_BandwidthFloor)->Unit(benchmark::kMillisecond);

// Reads one float plane and its flags twice (the two passes).
void BM_ColorStatistics980(benchmark::State& state) {
    const auto xyz = Planes();
    const std::vector<std::uint16_t> flags(zy::kXyzPlaneValues, 0);
    // The corners are the last column and row, 979, while the sizes passed to Calculate are
    // counts, 980.
    const PixelRect all{0, 0, 979, 979};
    zy::CColorStatistics stats;
    for (auto _ : state)
        benchmark::DoNotOptimize(stats.Calculate(&all, xyz.data(), flags.data(), 980, 980));
    // Each value costs 4 bytes of float and 2 bytes of flag, 6 together, read in two passes.
    state.SetBytesProcessed(state.iterations() * 2LL * zy::kXyzPlaneValues * 6);
}
BENCHMARK(BM_ColorStatistics980)->Unit(benchmark::kMillisecond);

// The floor of the statistics: the same bytes read with a plain sum.
void BM_StatisticsBandwidthFloor(benchmark::State& state) {
    const auto xyz = Planes();
    const std::vector<std::uint16_t> flags(zy::kXyzPlaneValues, 0);
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            float acc = 0;
            unsigned bits = 0;
            for (int i = 0; i < zy::kXyzPlaneValues; ++i) {
                acc += xyz[i];
                bits |= flags[i];
            }
            // Consumed inside the pass loop, so that each pass has to deliver its own sum and the
            // two cannot be merged into one.
            benchmark::DoNotOptimize(acc);
            benchmark::DoNotOptimize(bits);
        }
    }
    state.SetBytesProcessed(state.iterations() * 2LL * zy::kXyzPlaneValues * 6);
}
BENCHMARK(BM_StatisticsBandwidthFloor)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A 245 x 245 grid (a 1,200-pixel client) of smooth hills with 32 levels.
void BM_ComputeContours245x32(benchmark::State& state) {
    constexpr int n = 245;
    std::vector<float> plane(n * n);
    // The hills span 10 to 90 and the small ripple adds 0 to 3, so the plane stays inside the 0
    // and 100 passed to ComputeContours.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            plane[i * n + j] =
                50.0f + 40.0f * std::sin(i * 0.05f) * std::cos(j * 0.07f) + 0.5f * ((i * 31 + j * 17) % 7);
    zy::ContourGrid grid;
    for (auto _ : state) {
        zy::ComputeContours(grid, n - 1, plane.data(), n - 1, 32, 1200, 1200, 100.0f, 0.0f);
        benchmark::DoNotOptimize(grid.m_segments.data());
    }
    // The count comes from the last iteration. The input never changes, so it describes the work
    // of one call.
    state.counters["segments"] = static_cast<double>(grid.m_segments.size());
}
BENCHMARK(BM_ComputeContours245x32)->Unit(benchmark::kMillisecond);

} // namespace
