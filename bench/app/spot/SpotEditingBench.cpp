/*
 * Times two costly steps of spot editing: laying out a grid preview after an input change, and
 * decoding a block of pasted spots. The preview runs on the grid function taken from the range
 * plug-in, which is loaded on first use and kept for the whole process. The decoder needs no
 * plug-in; its input is encoded once, ahead of the timed loop.
 */
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/NewLayoutModel.h"
#include "app/spot/SpotClipboardBlock.h"
#include "platform/DynamicLibrary.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zy;

namespace {

// The library is static so that the returned function pointer stays usable after the call. Later
// calls find it loaded and only read the entry point.
SpotLayoutCalculation BoundCalculation() {
    static platform::DynamicLibrary library;
    if (!library.IsLoaded()) {
        library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(library);
    }
    return EvalRangeSpotLibrary::EntryPoints().gridLayout;
}

// One keystroke in the new-layout dialog on a 50 x 50 grid over the whole image: the input check and
// the preview's rebuild. Goal: under 16 ms.
void BM_NewLayoutPreview50x50(benchmark::State& state) {
    NewLayoutModel model(1, {0, 0, 980, 980}, BoundCalculation());
    NewLayoutInputs inputs;
    inputs.rows = inputs.columns = 50;
    inputs.diameter = 10;
    for (auto _ : state) {
        model.OnInputChanged(inputs);
        benchmark::DoNotOptimize(model.Spots().data());
    }
    // Checked after the loop: 50 x 50 must give 2,500 spots, so a layout that failed is not
    // reported as a fast one.
    if (model.Spots().size() != 2500) state.SkipWithError("the grid was not laid out");
}
BENCHMARK(BM_NewLayoutPreview50x50)->Unit(benchmark::kMillisecond);

// Reading a pasted block of 2,500 polygon spots of 16 vertices each. Goal: under 10 ms.
void BM_DecodeSpotBlock2500Polygons(benchmark::State& state) {
    SpotClipboardBlock block;
    for (int i = 0; i < 2500; ++i) {
        tagSpotData_define spot;
        spot.shape = tagSpotData_define::Polygon;
        const float cx = float(i % 50) * 19.0f + 10.0f, cy = float(i / 50) * 19.0f + 10.0f;
        for (int v = 0; v < 16; ++v) {
            // 0.3927 is about a sixteenth of a full turn in radians, so vertex 4 sits at a quarter
            // turn and the 16 vertices close a circle of radius 8. Centres 19 apart keep
            // neighbouring polygons from touching.
            const float a = float(v) * 0.3927f;
            spot.vertices.push_back({cx + 8.0f * std::cos(a), cy + 8.0f * std::sin(a)});
        }
        spot.vertexCount = 16;
        block.spots.push_back({spot, {}});
    }
    const std::vector<std::byte> bytes = block.ToBytes();
    for (auto _ : state) {
        auto decoded = SpotClipboardBlock::FromBytes(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeSpotBlock2500Polygons)->Unit(benchmark::kMillisecond);

} // namespace
