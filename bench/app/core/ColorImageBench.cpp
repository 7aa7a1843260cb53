// The colour image at 980 x 980: quantity planes beside the colour library's calls alone on the same
// pixels, rendering beside a copy of the bitmap (the bandwidth floor), spot evaluation of 144 ranges
// of 3 x 3 spots, one range of 2,500 spots beside the range library's own spot values for the same
// spots (both through the plug-in, as the program binds it), and 144 regions added.
#include "app/core/ColorImage.h"
#include "app/core/SpotLayoutInstance.h"
#include "eval_range/SpotLayout.h"
#include "eval_range/Zy2DEvalRange_Spot.h"
#include "platform/DynamicLibrary.h"
#include "shared/ColorLibraryBinding.h"
#include "shared/ImageGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rectangles in these benchmarks include their last pixel, so a range over the whole image ends at
// kSide - 1 = 979. One plane holds 980 x 980 = 960,400 values.
constexpr int kSide = 980;

// Synthetic planes that vary in different ways: x rises along the columns from 40 to 88.95, y down
// the rows from 45 to 84.16, and z is a sawtooth from 30 to 58.8. All values are positive.
struct Planes {
    std::vector<float> x, y, z;
    Planes() {
        const std::size_t n = std::size_t(kSide) * kSide;
        x.resize(n), y.resize(n), z.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = 40.0f + float(i % kSide) * 0.05f;
            y[i] = 45.0f + float(i / kSide) * 0.04f;
            // The period 97 does not divide 980, so the sawtooth shifts by 10 pixels from row to
            // row. Pixel 981 (row 1, column 1) gets x = 40.05, y = 45.04 and, as 981 % 97 is 11, z
            // = 33.3.
            z[i] = 30.0f + float(i % 97) * 0.3f;
        }
    }
};

// Built at the first call and then shared. The benchmarks fetch it ahead of their loops, so
// filling the planes is not timed.
const Planes& SamplePlanes() {
    static const Planes planes;
    return planes;
}

// Turns the flat argument list of the bound layout calculation into a SpotLayout::Grid, so the
// 144-range benchmark runs without the plug-in. The number of spots goes out both through count
// and as the result.
int Layout(float lm, float tm, float rm, float bm, int rows, int columns, int circle, int width, int height,
           int marginMode, int isCircle, int centring, int left, int top, int right, int bottom,
           std::vector<PixelRect>* out, int* count) {
    // The grid is filled by position: a change in the order of its members would mix up margins,
    // counts and sizes, in part without a compile error. The four bounds are not part of it and go
    // to Calculate separately.
    const zy::SpotLayout::Grid grid{lm,     tm,    rm,     bm,         rows,     columns,
                                    circle, width, height, marginMode, isCircle, centring};
    *count = zy::SpotLayout::Calculate(grid, left, top, right, bottom, *out);
    return *count;
}

void BM_QuantityPlanes(benchmark::State& state) {
    const Planes& p = SamplePlanes();
    zy::ColorImage image;
    // A skip ahead of the loop makes the loop run zero times, so no return is needed here.
    if (image.LoadColorLibrary() != 0) state.SkipWithError("colour library missing");
    for (auto _ : state) {
        // The planes are handed over again in each iteration, so the time covers taking them as
        // well as working out the quantity chosen by the argument.
        image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
        image.SetDisplayQuantity(int(state.range(0)));
        benchmark::DoNotOptimize(image.ValuePlane().data());
    }
}
BENCHMARK(BM_QuantityPlanes)->Arg(3)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

// The same library calls alone: the four chromaticity planes plus the displayed quantity.
void BM_LibraryCallsAlone(benchmark::State& state) {
    const Planes& p = SamplePlanes();
    zy::ColorLibraryBinding library;
    if (!library.Load()) state.SkipWithError("colour library missing");
    // The arguments registered for this benchmark are those of BM_QuantityPlanes and select the
    // matching library call, so the two can be compared argument by argument. Keep both lists and
    // the four tests below in step.
    const int q = int(state.range(0));
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < p.x.size(); ++i) {
            const float xyz[3] = {p.x[i], p.y[i], p.z[i]};
            float out[4];
            // The repeated calls are deliberate: they stand for the four chromaticity planes. With
            // the call for the displayed quantity that makes five calls per pixel, or 4,802,000
            // per iteration.
            library.Yxy(xyz, out);
            library.Yxy(xyz, out);
            library.YuvD(xyz, out);
            library.YuvD(xyz, out);
            // Adding up a value from the YuvD result and, below, one from the chosen call gives
            // the loop a result that depends on the library's output. The chosen call overwrites
            // out, so this value has to be taken before it.
            sum += out[1];
            if (q == 3) library.Yxy(xyz, out);
            if (q == 8) library.Tduv(xyz, out);
            if (q == 10) library.TduvJis(xyz, out);
            if (q == 12) library.DominantWavelength(xyz, out);
            sum += out[0];
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LibraryCallsAlone)->Arg(3)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

// Planes, quantity, limits and colour table are prepared ahead of the loop, so the time is that of
// RenderImage alone. BM_RenderFloor is its counterpart.
void BM_RenderImage(benchmark::State& state) {
    const Planes& p = SamplePlanes();
    zy::ColorImage image;
    image.LoadColorLibrary();
    image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
    image.SetDisplayQuantity(1);
    zy::ColorImage::DisplaySettings display;
    display.levels = 256;
    display.lowerLimit = 40.0f;
    display.upperLimit = 90.0f;
    image.SetDisplaySettings(display);
    image.BuildColorTable(0);
    // Sized by the image's own stride rather than by width times 3, so that any padding at the end
    // of a row has room.
    std::vector<std::uint8_t> bits(std::size_t(image.BitmapStride()) * kSide);
    for (auto _ : state) {
        image.RenderImage(bits.data(), 0);
        benchmark::DoNotOptimize(bits.data());
    }
}
BENCHMARK(BM_RenderImage)->Unit(benchmark::kMillisecond);

// The floor: reading the flag and working planes and writing the bitmap once.
void BM_RenderFloor(benchmark::State& state) {
    const std::size_t n = std::size_t(kSide) * kSide;
    // One float, one 16-bit flag and three bitmap bytes per pixel: 3,841,600 + 1,920,800 +
    // 2,881,200 = 8,643,600 bytes copied per iteration.
    std::vector<float> working(n, 1.0f), copy(n);
    std::vector<std::int16_t> flags(n), flagsCopy(n);
    std::vector<std::uint8_t> bits(n * 3), source(n * 3, 7);
    for (auto _ : state) {
        std::memcpy(copy.data(), working.data(), n * sizeof(float));
        std::memcpy(flagsCopy.data(), flags.data(), n * sizeof(std::int16_t));
        std::memcpy(bits.data(), source.data(), bits.size());
        benchmark::DoNotOptimize(bits.data());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_RenderFloor)->Unit(benchmark::kMillisecond);

// Uses the layout calculation linked into this program through Layout, so unlike the 2,500-spot
// benchmark it does not need the plug-in. The time covers 144 x 9 = 1,296 spots.
void BM_EvaluateSpots144Ranges(benchmark::State& state) {
    zy::SpotLayoutInstance::BindLayoutCalculation(&Layout);
    const Planes& p = SamplePlanes();
    zy::ColorImage image;
    image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
    zy::SpotLayoutDef layout;
    layout.layoutKind = 1;
    layout.diameter = 10;
    zy::EvalRangeDef ranges;
    ranges.ranges.clear();
    // Twelve by twelve tiles with a pitch of 80 pixels and inclusive ends: tile 0 covers 0 to 79,
    // tile 11 covers 880 to 959. The last 20 columns and rows of the image stay outside the
    // ranges.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            ranges.ranges.push_back(tagEvalRangeRect{std::int16_t(c * 80), std::int16_t(r * 80),
                                                     std::int16_t(c * 80 + 79), std::int16_t(r * 80 + 79)});
    ranges.rangeCount = 144;
    // One entry per range, in step with ranges.ranges, and within it one setting for each of the
    // nine spots. A change to the tiles or the spot grid must change these sizes too.
    std::vector<tagSpotAdvanceSettingEval_define> settings(144);
    for (auto& s : settings)
        s.spots.resize(9);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    // The binding belongs to the class and not to one instance, so it would outlast this function.
    // It is taken back so that later benchmarks start unbound.
    zy::SpotLayoutInstance::BindLayoutCalculation(nullptr);
}
BENCHMARK(BM_EvaluateSpots144Ranges)->Unit(benchmark::kMillisecond);

// The plug-in as the program loads it: the layout and the spot values bound from it.
struct RangePlugin {
    zy::platform::DynamicLibrary library;
    zy::SpotLayoutCalculation layout = nullptr;
    zy::SpotValuesCalculation values = nullptr;
    RangePlugin() {
        static const int anchor = 0;
        // When the plug-in can't be loaded both pointers stay null. The benchmarks test for that
        // and skip themselves instead of calling through them.
        if (!library.Load("Zy2DEvalRange_Spot", &anchor)) return;
        layout =
            reinterpret_cast<zy::SpotLayoutCalculation>(library.Symbol("Zy2DEvalRange_Spot_CalculateLayout"));
        values = reinterpret_cast<zy::SpotValuesCalculation>(
            library.Symbol("Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel"));
    }
};

// Loaded once, at the first call, and shared by the two plug-in benchmarks. The library object
// lives as long as the pointers taken from it.
const RangePlugin& Plugin() {
    static const RangePlugin plugin;
    return plugin;
}

// A 50 x 50 grid of circles of 16 pixels over the whole image.
zy::SpotLayoutDef Grid2500() {
    zy::SpotLayoutDef layout;
    layout.layoutKind = 1;
    layout.rows = layout.columns = 50;
    layout.gridShape = 1;
    // Fifty circles of 16 pixels take 800 of the 980 pixels in each direction, which leaves room
    // for the margins and for gaps between the spots.
    layout.diameter = 16;
    layout.marginLeft = layout.marginTop = layout.marginRight = layout.marginBottom = 2.0f;
    return layout;
}

void BM_EvaluateSpots2500OneRange(benchmark::State& state) {
    const RangePlugin& plugin = Plugin();
    if (plugin.layout == nullptr || plugin.values == nullptr)
        return state.SkipWithError("range plug-in missing");
    zy::SpotLayoutInstance::BindLayoutCalculation(plugin.layout);
    zy::ColorImage::BindSpotValuesCalculation(plugin.values);
    const Planes& p = SamplePlanes();
    zy::ColorImage image;
    // The program's image holds the colour library, so the plug-in's load per spot is a count.
    if (image.LoadColorLibrary() != 0) return state.SkipWithError("colour library missing");
    image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
    const zy::SpotLayoutDef layout = Grid2500();
    zy::EvalRangeDef ranges;
    ranges.ranges.assign(1, tagEvalRangeRect{0, 0, kSide - 1, kSide - 1});
    ranges.rangeCount = 1;
    std::vector<tagSpotAdvanceSettingEval_define> settings(1);
    // One setting per spot of the single range: 50 rows x 50 columns = 2,500, to be kept equal to
    // the grid of Grid2500.
    settings[0].spots.resize(2500);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.EvaluateSpots(&layout, &ranges, &settings, 1.0f));
    // Counted after the loop from the results of the last evaluation. The counter shows how many
    // spots the time stands for and should agree with that of BM_RangeLibrarySpotValues2500 before
    // the two times are compared.
    std::size_t spots = 0;
    for (const auto& range : image.GetSpotResults())
        spots += range.spots.size();
    state.counters["spots"] = double(spots);
    zy::ColorImage::BindSpotValuesCalculation(nullptr);
    zy::SpotLayoutInstance::BindLayoutCalculation(nullptr);
}
BENCHMARK(BM_EvaluateSpots2500OneRange)->Unit(benchmark::kMillisecond);

// The floor of the one above: the same 2,500 spot windows handed to the plug-in's spot values on
// the same planes, with nothing of the image's own bookkeeping.
void BM_RangeLibrarySpotValues2500(benchmark::State& state) {
    const RangePlugin& plugin = Plugin();
    if (plugin.layout == nullptr || plugin.values == nullptr)
        return state.SkipWithError("range plug-in missing");
    const Planes& p = SamplePlanes();
    // Kept for the whole function, although nothing here calls it: it takes the place of the
    // image's hold on the colour library in the benchmark above, so the plug-in meets the same
    // conditions.
    zy::ColorLibraryBinding held;
    if (!held.Load()) return state.SkipWithError("colour library missing");
    // the planes the fixed distance apart, as the image hands them over
    std::vector<float> xyz(3 * zy::XyzPlaneValues);
    std::copy(p.x.begin(), p.x.end(), xyz.begin());
    std::copy(p.y.begin(), p.y.end(), xyz.begin() + zy::XyzPlaneValues);
    std::copy(p.z.begin(), p.z.end(), xyz.begin() + 2 * zy::XyzPlaneValues);
    const zy::SpotLayoutDef layout = Grid2500();
    std::vector<PixelRect> windows;
    int count = 0;
    // Called once, outside the timing, to get the windows. The literal 1 is in the place of
    // isCircle, and the bounds 0 to 979 are those of the one range above.
    plugin.layout(layout.marginLeft, layout.marginTop, layout.marginRight, layout.marginBottom, layout.rows,
                  layout.columns, layout.diameter, layout.rectWidth, layout.rectHeight,
                  layout.marginsAsDivisors, 1, layout.marginsToCentres, 0, 0, kSide - 1, kSide - 1, &windows,
                  &count);
    for (auto _ : state) {
        for (const PixelRect& w : windows) {
            SpotColorValues out;
            plugin.values(xyz.data(), kSide, w.left, w.top, w.right, w.bottom, 1, nullptr, &out, 0, 100.0f, 0,
                          0, 0.0f, nullptr);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["spots"] = double(windows.size());
}
BENCHMARK(BM_RangeLibrarySpotValues2500)->Unit(benchmark::kMillisecond);

// The time is a sum: freeing the buffers, taking the planes, setting the quantity and adding the
// 144 regions. It is not the cost of AddRegion alone.
void BM_AddRegion144(benchmark::State& state) {
    const Planes& p = SamplePlanes();
    zy::ColorImage image;
    image.LoadColorLibrary();
    image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
    image.SetDisplayQuantity(1);
    for (auto _ : state) {
        image.FreeBuffers(1);
        image.SetXyzPlanes(kSide, kSide, p.x.data(), p.y.data(), p.z.data());
        image.SetDisplayQuantity(1);
        for (int k = 0; k < 144; ++k) {
            zy::ColorImage::ImageRegion region;
            // The same tiles as in the 144-range benchmark. For k = 13 the column is 13 % 12 = 1
            // and the row 13 / 12 = 1, so the region runs from 80 to 159 in both directions.
            region.left = (k % 12) * 80, region.top = (k / 12) * 80;
            region.right = region.left + 79, region.bottom = region.top + 79;
            image.AddRegion(region);
        }
    }
}
BENCHMARK(BM_AddRegion144)->Unit(benchmark::kMillisecond);

} // namespace
