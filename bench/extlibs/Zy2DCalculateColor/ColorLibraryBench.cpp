// Per-pixel cost of the colour-calculation library over a 980 x 980 display scene, called through the
// loaded library as its callers do. The nearest-point temperature is set against a plain reference (the
// minimum distance over a 0.1 MK^-1 table) measured in the same run; the ratio is printed at the end.

#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The library's entry points, looked up by name. The pointers are valid only while the library is
// loaded, so the handle is kept beside them.
struct Functions {
    platform::DynamicLibrary lib;
    Zy2DCalc_CalculateYxy_Fn yxy = nullptr;
    Zy2DCalc_CalculateYuvD_Fn yuv = nullptr;
    Zy2DCalc_CalculateTduv_Fn tduv = nullptr;
    Zy2DCalc_CalculateTduvJIS_Fn jis = nullptr;
    Zy2DCalc_CalculateDominantWavelength_Fn dominant = nullptr;
    Zy2DCalc_CalculateEv_Fn ev = nullptr;
    Zy2DCalc_CalculateRGB_Fn rgb = nullptr;

    Functions() {
        static int anchor;
        // Nearly every benchmark here calls the library, so a failed load prints the reason and
        // ends the program.
        if (!lib.Load(Zy2DCalcLibraryName, &anchor)) {
            std::fprintf(stderr, "%s\n", lib.Error().c_str());
            std::abort();
        }
        yxy = reinterpret_cast<Zy2DCalc_CalculateYxy_Fn>(lib.Symbol("Zy2DCalc_CalculateYxy"));
        yuv = reinterpret_cast<Zy2DCalc_CalculateYuvD_Fn>(lib.Symbol("Zy2DCalc_CalculateYuvD"));
        tduv = reinterpret_cast<Zy2DCalc_CalculateTduv_Fn>(lib.Symbol("Zy2DCalc_CalculateTduv"));
        jis = reinterpret_cast<Zy2DCalc_CalculateTduvJIS_Fn>(lib.Symbol("Zy2DCalc_CalculateTduvJIS"));
        dominant = reinterpret_cast<Zy2DCalc_CalculateDominantWavelength_Fn>(
            lib.Symbol("Zy2DCalc_CalculateDominantWavelength"));
        ev = reinterpret_cast<Zy2DCalc_CalculateEv_Fn>(lib.Symbol("Zy2DCalc_CalculateEv"));
        rgb = reinterpret_cast<Zy2DCalc_CalculateRGB_Fn>(lib.Symbol("Zy2DCalc_CalculateRGB"));
    }
};

// Loads on first use and afterwards returns the same object. The Ev and RGB benchmarks come
// through here for each pixel, so this small check is part of their figures; RunTriple fetches its
// pointer once.
const Functions& Lib() {
    static Functions f;
    return f;
}

struct Pixel {
    float xyz[3];
};

// A display under test: dark surround with noise (some values below zero), a white window with a luminance
// fall-off and a slight colour drift, colour bars along the top, a few over-range highlights.
std::vector<Pixel> MakeScene() {
    const int n = zy::XyzWidth;
    std::vector<Pixel> scene(std::size_t(n) * n);
    // A fixed seed gives the same scene in every run, so costs can be compared between runs.
    std::uint32_t seed = 12345;
    // A linear congruential generator that wraps at 32 bits. Its low bits are the least random, so
    // 8 are dropped; the other 24 are scaled to 0 up to 1 and shifted, which gives -0.5 up to but
    // not including 0.5.
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24) - 0.5;
    };
    // Turns chromaticity and luminance into X, Y, Z. y must not be zero; the smallest used here is
    // about 0.06. For example 0.3127, 0.3290 at Y = 100 gives X = 95.0 and Z = 108.9.
    auto fromxy = [](double x, double y, double Y) {
        return Pixel{{float(x / y * Y), float(Y), float((1 - x - y) / y * Y)}};
    };
    const double bars[7][2] = {{0.64, 0.33},   {0.30, 0.60},   {0.15, 0.06},    {0.225, 0.329},
                               {0.321, 0.154}, {0.419, 0.505}, {0.3127, 0.3290}};
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            Pixel& p = scene[std::size_t(row) * n + col];
            // Distance from the centre as a fraction of the width. At a corner of the white window
            // its square is about 0.33, so the luminance falls from 250 in the middle to about 200
            // there.
            const double r = std::hypot(row - n / 2.0, col - n / 2.0) / n;
            if (row < 200) {
                // Integer division splits the row into seven equal bars: at 980 columns, 139 still
                // gives bar 0 and 140 gives bar 1.
                const auto& b = bars[col * 7 / n];
                p = fromxy(b[0] + 0.002 * noise(), b[1] + 0.002 * noise(), 80.0 * (1 - r) + noise());
            } else if (row > 260 && row < 900 && col > 100 && col < 880) {
                const double x = 0.3127 + 0.004 * (col - 490) / 390.0 + 0.0005 * noise();
                const double y = 0.3290 + 0.003 * (row - 580) / 320.0 + 0.0005 * noise();
                p = fromxy(x, y, 250.0 * (1 - 0.6 * r * r) + 0.5 * noise());
            } else {
                p = {{float(0.02 * noise() + 0.01), float(0.02 * noise() + 0.01),
                      float(0.02 * noise() + 0.012)}};
            }
            // Overwrites Y alone, in about one pixel of 997, at positions that depend only on row
            // and column. X and Z keep their values.
            if ((row * 31 + col * 17) % 997 == 0) p.xyz[1] = zy::OverRangeValue;
        }
    return scene;
}

// Built once and shared, so all benchmarks see the same pixels. They fetch it before their loops,
// which keeps the building out of the times.
const std::vector<Pixel>& Scene() {
    static const std::vector<Pixel> scene = MakeScene();
    return scene;
}

// The rate is pixels times iterations over time, and inverting it gives seconds per pixel: 960,400
// pixels in 0.1 s come out as about 104 ns. RatioReporter finds the counter by this exact name.
void PerPixel(benchmark::State& state, std::size_t pixels) {
    state.counters["time/pixel"] = benchmark::Counter(
        double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using TripleFn = std::int16_t (*)(const float*, float*);

void RunTriple(benchmark::State& state, TripleFn f) {
    const auto& scene = Scene();
    float out[3];
    for (auto _ : state) {
        int failures = 0;
        for (const Pixel& p : scene) {
            // Counting the non-zero returns makes each return value needed. The count itself is
            // not reported.
            failures += f(p.xyz, out) != 0;
            benchmark::DoNotOptimize(out);
        }
        benchmark::DoNotOptimize(failures);
    }
    PerPixel(state, scene.size());
}

void BM_Yxy(benchmark::State& state) {
    RunTriple(state, Lib().yxy);
}
void BM_YuvD(benchmark::State& state) {
    RunTriple(state, Lib().yuv);
}
void BM_Tduv(benchmark::State& state) {
    RunTriple(state, Lib().tduv);
}
void BM_TduvJIS(benchmark::State& state) {
    RunTriple(state, Lib().jis);
}
void BM_DominantWavelength(benchmark::State& state) {
    RunTriple(state, Lib().dominant);
}

void BM_Ev(benchmark::State& state) {
    const auto& scene = Scene();
    float out[3];
    for (auto _ : state) {
        for (const Pixel& p : scene) {
            // Takes Y alone and a third argument, so it does not fit TripleFn and needs a loop of
            // its own.
            Lib().ev(p.xyz[1], out, 100.0f);
            benchmark::DoNotOptimize(out);
        }
    }
    PerPixel(state, scene.size());
}

void BM_RGB(benchmark::State& state) {
    const auto& scene = Scene();
    std::uint32_t color;
    for (auto _ : state) {
        for (const Pixel& p : scene) {
            // The function takes doubles, so the conversion from the scene's floats is part of the
            // measured cost.
            const double xyz[3] = {p.xyz[0], p.xyz[1], p.xyz[2]};
            Lib().rgb(xyz, &color);
            benchmark::DoNotOptimize(color);
        }
    }
    PerPixel(state, scene.size());
}

// The plain way: the same locus tabulated every 0.1 MK^-1, the closest entry by a full scan.
class ReferenceLocus {
public:
    ReferenceLocus() {
        // Steps in reciprocal temperature, from 10 MK^-1 (100,000 K) to 1000 MK^-1 (1000 K), about
        // 9,900 entries. m = 100 stands for 10,000 K.
        for (double m = 10.0; m <= 1000.0; m += 0.1) {
            const double kelvin = 1e6 / m;
            double X = 0, Y = 0, Z = 0;
            for (int i = 0; i < zy::color::CmfCount; ++i) {
                const double lambda = (zy::color::CmfFirstNm + zy::color::CmfStepNm * i) * 1e-9;
                // Planck's law without its constant front factor, which would cancel in the ratios
                // u and v below. expm1 stays accurate where the exponent is small, at high
                // temperatures and long wavelengths.
                const double radiance =
                    1.0 / (std::pow(lambda, 5) * std::expm1(1.4388e-2 / (lambda * kelvin)));
                X += radiance * zy::color::CmfX[i];
                Y += radiance * zy::color::CmfY[i];
                Z += radiance * zy::color::CmfZ[i];
            }
            // The CIE 1960 u, v coordinates, in which the distance to the locus is taken. Tduv
            // must use the same formulas for the pixel.
            const double D = X + 15 * Y + 3 * Z;
            table_.push_back({kelvin, 4 * X / D, 6 * Y / D});
        }
    }

    // Returns false for a colour without a usable temperature and then leaves out untouched.
    // Otherwise out receives the temperature in kelvin and the signed distance.
    bool Tduv(const float* xyz, float* out) const {
        const double X = xyz[0], Y = xyz[1], Z = xyz[2];
        // The comparisons are negated as a whole so that NaN, which fails every comparison, is
        // rejected too. A positive sum of non-negative parts also ensures that D is not zero.
        if (!(X >= 0 && Y >= 0 && Z >= 0) || !(X + Y + Z > 0) || !std::isfinite(X + Y + Z)) return false;
        const double D = X + 15 * Y + 3 * Z, u = 4 * X / D, v = 6 * Y / D;
        std::size_t best = 0;
        double bestDistance = 1e300;
        for (std::size_t i = 0; i < table_.size(); ++i) {
            const double d = (table_[i].u - u) * (table_[i].u - u) + (table_[i].v - v) * (table_[i].v - v);
            // Only a strictly smaller distance replaces the best, so of two equal entries the
            // earlier and hotter one stays. Squared distances give the same order, and the root is
            // needed just once, after the scan.
            if (d < bestDistance) bestDistance = d, best = i;
        }
        const double duv = std::sqrt(bestDistance);
        if (duv > 0.05) return false;
        out[0] = float(table_[best].kelvin);
        // The sign tells the side of the locus: positive when the pixel's v is at or above that of
        // the nearest entry, negative below it.
        out[1] = float(v >= table_[best].v ? duv : -duv);
        return true;
    }

private:
    struct Entry {
        double kelvin, u, v;
    };
    std::vector<Entry> table_;
};

void BM_TduvReference(benchmark::State& state) {
    // The table is built on the first call, ahead of the timed loop, and kept for later calls.
    static const ReferenceLocus reference;
    const auto& scene = Scene();
    // Every 16th pixel keeps the run short; the cost is counted per visited pixel.
    constexpr std::size_t Stride = 16;
    float out[3];
    for (auto _ : state) {
        for (std::size_t i = 0; i < scene.size(); i += Stride) {
            benchmark::DoNotOptimize(reference.Tduv(scene[i].xyz, out));
            benchmark::DoNotOptimize(out);
        }
    }
    // Rounds up to the number of pixels visited, since index 0 always counts: 960,400 pixels give
    // 60,025, and one more pixel would give 60,026.
    PerPixel(state, (scene.size() + Stride - 1) / Stride);
}

BENCHMARK(BM_Yxy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YuvD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ev)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tduv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TduvJIS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DominantWavelength)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RGB)->Unit(benchmark::kMillisecond);
// The function's name becomes the benchmark's name, and RatioReporter looks for it as text.
// Renaming this one, BM_Tduv or BM_TduvJIS requires the same change there.
BENCHMARK(BM_TduvReference)->Unit(benchmark::kMillisecond);

// Keeps the per-pixel costs so that the ratio to the reference can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("time/pixel");
            // Takes single measurements and leaves out aggregates such as mean or deviation. With
            // repetitions the last one remains, as each overwrites the entry of the same name. The
            // counter is in seconds, hence the factor 1e9 for nanoseconds.
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                costs_[run.run_name.function_name] = it->second.value * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto reference = costs_.find("BM_TduvReference");
        // A command-line filter may have left the reference out; then there is nothing to compare
        // with and no ratio is printed.
        if (reference == costs_.end()) return;
        for (const char* name : {"BM_Tduv", "BM_TduvJIS"}) {
            const auto it = costs_.find(name);
            // Skips a function that did not run, and a cost of zero that would otherwise be the
            // divisor.
            if (it == costs_.end() || it->second <= 0) continue;
            std::printf("%s: %.1f ns/pixel, reference %.1f ns/pixel, %.0f times faster\n", name, it->second,
                        reference->second, reference->second / it->second);
        }
    }

private:
    std::map<std::string, double> costs_;
};

} // namespace

// Written out instead of using the library's ready-made main, because the runs have to go to
// RatioReporter.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the options it knows, so whatever is left is a mistake and
    // ends the program with 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
