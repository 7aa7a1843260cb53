// The spot result page's first fill: 144 ranges of 3 x 3 spots on a 980 x 980 image evaluated
// through the range plug-in, as the program binds it, then the rows of one range with all fifteen
// values and five statistics; and a tab switch alone (rows from the stored results).
#include "app/core/ColorImage.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/SpotResultPageModel.h"
#include "platform/DynamicLibrary.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSide = 980;

// The order of the members matters. The table is built from the output settings, and the model
// from the condition, image, flag and table, so these must be declared ahead of it. The library
// comes first and is therefore destroyed last.
struct Page {
    zy::platform::DynamicLibrary library;
    zy::ColorImage image;
    zy::EvaluationCondition condition;
    zy::DataOutputSettings output;
    zy::SpotResultTable table{zy::SpotResultTable::Texts{}, output};
    // 1 asks the model to evaluate. It starts at 1 so that the first ReevaluateIfNeeded does the
    // work.
    int flag = 1;
    zy::SpotResultPageModel model{condition, image, flag, table};

    // Loads the plug-in, hands its layout and spot-value functions to the two classes that call
    // them, then fills the image and the condition. Returns false when the plug-in or the colour
    // library cannot be loaded.
    bool Load() {
        if (!library.Load("Zy2DEvalRange_Spot",
                          reinterpret_cast<const void*>(&zy::EvalRangeSpotLibrary::Bind)))
            return false;
        zy::EvalRangeSpotLibrary::Bind(library);
        zy::SpotLayoutInstance::BindLayoutCalculation(zy::EvalRangeSpotLibrary::EntryPoints().gridLayout);
        zy::ColorImage::BindSpotValuesCalculation(
            zy::EvalRangeSpotLibrary::EntryPoints().spotValuesInvalidPixel);
        const std::size_t n = std::size_t(kSide) * kSide;
        std::vector<float> x(n), y(n), z(n);
        for (std::size_t i = 0; i < n; ++i) {
            // X rises along each row from 40 to 88.95, Y down the rows from 45 to 84.16, and Z
            // repeats every 97 pixels, so the spots do not all average to the same colour.
            x[i] = 40.0f + float(i % kSide) * 0.05f;
            y[i] = 45.0f + float(i / kSide) * 0.04f;
            z[i] = 30.0f + float(i % 97) * 0.3f;
        }
        // the program's image holds the colour library loaded, so the plug-in's spot calls find it
        if (image.LoadColorLibrary() != 0) return false;
        image.SetXyzPlanes(kSide, kSide, x.data(), y.data(), z.data());
        condition.rangeDef.ranges.clear();
        // Ranges of 80 pixels at a pitch of 81 leave one free pixel between neighbours. The last
        // one covers 891 to 970, inside the 980 image.
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 12; ++column)
                condition.rangeDef.ranges.push_back(
                    tagEvalRangeRect{std::int16_t(column * 81), std::int16_t(row * 81),
                                     std::int16_t(column * 81 + 79), std::int16_t(row * 81 + 79)});
        condition.rangeDef.rangeCount = 144;
        condition.spotLayout.layoutKind = 1;
        condition.spotLayout.diameter = 16;
        // 9 settings for each of the 144 ranges, one for each spot of the 3 x 3 grid; it must
        // change together with the grid.
        zy::ResetSpotAdvanceSettings(condition.advancedSettings, 144, 9);
        std::vector<std::int16_t> all;
        for (std::int16_t i = 0; i < 15; ++i)
            all.push_back(i);
        table.SetItems(all, {0, 1, 2, 3, 4});
        return true;
    }
    // The bound functions are shared by the whole process and point into the library. They are
    // cleared here, before the members are destroyed, so that none is left pointing into a library
    // that is gone.
    ~Page() {
        zy::ColorImage::BindSpotValuesCalculation(nullptr);
        zy::SpotLayoutInstance::BindLayoutCalculation(nullptr);
        zy::EvalRangeSpotLibrary::Unbind();
    }
};

void BM_FirstFill144Ranges(benchmark::State& state) {
    Page page;
    if (!page.Load()) state.SkipWithError("range or colour library missing");
    const auto statistics = zy::EvalRangeSpotLibrary::EntryPoints().spotStatistics;
    for (auto _ : state) {
        // Raised again on each iteration; otherwise only the first pass would evaluate and the
        // rest would time the rows alone.
        page.flag = 1;
        page.model.ReevaluateIfNeeded();
        benchmark::DoNotOptimize(page.model.Rows(0, statistics));
    }
}
BENCHMARK(BM_FirstFill144Ranges)->Unit(benchmark::kMillisecond);

void BM_RangeTabSwitch(benchmark::State& state) {
    Page page;
    if (!page.Load()) state.SkipWithError("range or colour library missing");
    const auto statistics = zy::EvalRangeSpotLibrary::EntryPoints().spotStatistics;
    // The single evaluation happens before timing starts, so the loop reads stored results only.
    page.model.ReevaluateIfNeeded();
    int range = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.model.Rows(range, statistics));
        // Walks through ranges 0 to 143 and starts over, so the figure is a mean over all tabs and
        // not one range read repeatedly.
        range = (range + 1) % 144;
    }
}
BENCHMARK(BM_RangeTabSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
