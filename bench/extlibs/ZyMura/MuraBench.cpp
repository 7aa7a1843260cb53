/*
 * Times a full mura evaluation and, apart from it, the low-pass filtering of three planes, with a
 * plain separable Gaussian beside the latter as a yardstick. Each benchmark keeps its own static
 * synthetic field, built on first entry and so outside the timed loop. A fixed seed makes these
 * fields identical, so the two filters work on the same input. Results go through DoNotOptimize,
 * which stops the compiler from dropping the work.
 */
#include "extlibs/ZyMura/GaussianLowPass.h"
#include "extlibs/ZyMura/MuraEvaluation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int N = 980;

// A measured-looking field: a slow vignette, noise and a few blobs.
struct Field {
    std::vector<float> X, Y, Z;
    Field() : X(N * N), Y(N * N), Z(N * N) {
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 0.3f);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Squared distance from the centre, 1 at the middle of an edge and 2 at corner (0,
                // 0), where Y falls to 200 * (1 - 0.4) = 120 before noise.
                const double r2 = ((x - 490.0) * (x - 490.0) + (y - 490.0) * (y - 490.0)) / (490.0 * 490.0);
                const double blob =
                    3 * std::exp(-((x - 300.0) * (x - 300.0) + (y - 600.0) * (y - 600.0)) / 800.0);
                const float Yv = static_cast<float>(200 * (1 - 0.2 * r2) + blob) + noise(rng);
                const std::size_t i = static_cast<std::size_t>(y) * N + x;
                Y[i] = Yv;
                // X and Z scale the already noisy Y, so they share its noise and add their own
                // draw.
                X[i] = 0.9505f * Yv + noise(rng);
                Z[i] = 1.089f * Yv + noise(rng);
            }
    }
};

// Comes to about 51.3 for N = 980.
const double Ppd = 1077.63 * std::tan(std::numbers::pi / 180) / (359.21 / N);

void BM_RunWholeTrim(benchmark::State& state) {
    static const Field f;
    zy::mura::MuraSettings s;
    const zy::mura::MuraPlanes planes{N, f.X.data(), f.Y.data(), f.Z.data()};
    for (auto _ : state) {
        // Fresh results and pictures each round, so their construction and release are timed too.
        zy::mura::MuraResults r;
        zy::mura::MuraPictures p;
        benchmark::DoNotOptimize(zy::mura::EvaluateMura(planes, s, r, p));
    }
}
BENCHMARK(BM_RunWholeTrim)->Unit(benchmark::kMillisecond);

// The background of the three CIELAB planes over the usable pixels.
void BM_BackgroundLowPass(benchmark::State& state) {
    static const Field f;
    const std::vector<std::uint8_t> valid(static_cast<std::size_t>(N) * N, 1);
    std::vector<float> out;
    for (auto _ : state) {
        // Built inside the loop: its setup is timed once per three planes, whereas
        // BM_PlainSeparablePass makes its kernel before timing.
        zy::mura::MaskedLowPass lowPass(valid, N, N, Ppd, Ppd);
        lowPass.Apply(f.X, 95.0, out);
        lowPass.Apply(f.Y, 100.0, out);
        lowPass.Apply(f.Z, 108.0, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BackgroundLowPass)->Unit(benchmark::kMillisecond);

// The reference: a plain separable Gaussian pass with bounds tests, over the same three planes.
void PlainPass(const std::vector<float>& in, std::vector<float>& out, const std::vector<float>& half) {
    // The kernel is stored from its centre outwards, so 4 weights give r = 3 and 7 taps, read
    // through abs(k).
    const int r = static_cast<int>(half.size()) - 1;
    std::vector<float> tmp(in.size());
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Taps beyond the border are dropped without rescaling the sum, so values sink towards
            // the edges.
            float sum = 0;
            for (int k = -r; k <= r; ++k)
                if (x + k >= 0 && x + k < N)
                    sum += half[std::abs(k)] * in[static_cast<std::size_t>(y) * N + x + k];
            tmp[static_cast<std::size_t>(y) * N + x] = sum;
        }
    out.resize(in.size());
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            float sum = 0;
            // Runs down the finished row sums in tmp; neighbouring taps lie N floats apart.
            for (int k = -r; k <= r; ++k)
                if (y + k >= 0 && y + k < N)
                    sum += half[std::abs(k)] * tmp[static_cast<std::size_t>(y + k) * N + x];
            out[static_cast<std::size_t>(y) * N + x] = sum;
        }
}

void BM_PlainSeparablePass(benchmark::State& state) {
    static const Field f;
    const auto half = zy::mura::GaussianHalfKernel(Ppd);
    std::vector<float> out;
    for (auto _ : state) {
        PlainPass(f.X, out, half);
        PlainPass(f.Y, out, half);
        PlainPass(f.Z, out, half);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainSeparablePass)->Unit(benchmark::kMillisecond);

} // namespace
