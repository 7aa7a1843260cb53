// The observation panel's refresh after a limit change with 144 evaluation ranges of 9 spots each:
// the scale range over the checked regions, the texts of the region list's 144 rows and the spot
// result table of one range with its statistics rows.
#include "app/core/ColorImage.h"
#include "app/views/ObservationListTexts.h"
#include "app/views/ScaleRange.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Answers the scale range's questions straight from a ColorImage. It keeps only a reference, so
// the image must outlive it.
class Source : public zy::ScaleRangeSource {
public:
    explicit Source(const zy::ColorImage& image) : m_image(image) {}
    int ImageWidth() const override { return m_image.Width(); }
    bool RectStatistics(const PixelRect& rect, float& maximum, float& minimum) const override {
        zy::ColorImage::RectStatistics s{};
        // A zero return counts as no statistics: the caller gets false and its maximum and minimum
        // stay as they were.
        if (m_image.GetRectStatistics(rect, s) == 0) return false;
        maximum = s.maximum, minimum = s.minimum;
        return true;
    }
    std::optional<Region> FindRegion(int number) const override {
        // Region numbers start at 1 while the vector starts at 0: with 144 regions, 144 reads
        // index 143, and 0 or 145 yields no region.
        if (number < 1 || number > int(m_image.Regions().size())) return std::nullopt;
        const auto& g = m_image.Regions()[std::size_t(number - 1)];
        return Region{g.measuredMaximum, g.measuredMinimum,     g.upperLimit,
                      g.lowerLimit,      g.automaticUpper != 0, g.automaticLower != 0};
    }
    int VisibleRect(PixelRect& out) const override {
        out = {0, 0, m_image.Width(), m_image.Height()};
        return 0;
    }

private:
    const zy::ColorImage& m_image;
};

// The statistics callback given to SpotResultTable. It seeds both extremes from spots[0], so count
// must be at least 1. Quantity 0 of the nine spots below runs from 10 to 18, which gives a middle
// of 14 and a minimum of 55.6 % of the maximum.
SpotStatistics* Extremes(int count, const SpotColorValues* spots, SpotStatistics* out) {
    for (int q = 0; q < 15; ++q) {
        double maximum = spots[0][q], minimum = spots[0][q];
        for (int s = 1; s < count; ++s)
            maximum = std::max<double>(maximum, spots[s][q]),
            minimum = std::min<double>(minimum, spots[s][q]);
        out->group[q] = {maximum, minimum, (maximum + minimum) / 2, 0.0, minimum / maximum * 100.0};
    }
    return out;
}

void BM_ScaleRangeAndListsOf144Ranges(benchmark::State& state) {
    constexpr int n = 980;
    zy::ColorImage image;
    if (image.LoadColorLibrary() != 0) {
        state.SkipWithError("no colour library");
        return;
    }
    std::vector<float> x(std::size_t(n) * n), y(x.size()), z(x.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        // A ramp from 50.0 to 147.6 that repeats every 977 values. As a row has 980, the pattern
        // shifts by 3 columns from row to row and the regions do not all hold the same values.
        y[i] = 50.0f + float(i % 977) * 0.1f;
        x[i] = y[i] * 0.95f;
        z[i] = y[i] * 1.08f;
    }
    image.SetXyzPlanes(n, n, x.data(), y.data(), z.data());
    image.SetDisplayQuantity(3);
    zy::ViewDisplaySettings settings;
    settings.regionMode = 1;
    for (int r = 0; r < 144; ++r) {
        // Twelve regions a row at a pitch of 80: r = 143 starts at 880, 880 and ends at 950, still
        // inside the 980 pixels.
        const int left = (r % 12) * 80, top = (r / 12) * 80;
        // The entry's number is the region's position in the image plus one. The timed loop looks
        // regions up by that number, so both lists must be filled in the same order.
        settings.spots.push_back({r + 1, std::int16_t(left), std::int16_t(top), std::int16_t(left + 70),
                                  std::int16_t(top + 70), 1});
        zy::ColorImage::ImageRegion region;
        region.left = left, region.top = top, region.right = left + 70, region.bottom = top + 70;
        region.automaticUpper = region.automaticLower = 1;
        image.AddRegion(region);
    }
    zy::RangeSpotResults results;
    for (int s = 0; s < 9; ++s) {
        zy::SpotResult spot{};
        for (int q = 0; q < 15; ++q)
            spot.values[q] = float(10 + s + q);
        results.spots.push_back(spot);
    }
    const Source source(image);
    const zy::DataOutputSettings output;
    const zy::DisplayItemLists lists;
    const auto texts = [](unsigned) { return std::optional<std::string>("caption"); };
    for (auto _ : state) {
        // Fresh controls in each iteration, so no update starts from the result of the one before.
        zy::ScaleControls controls;
        zy::ScaleRange::Update(settings, source, 2, output, true, controls);
        for (const zy::SpotEntry& entry : settings.spots)
            benchmark::DoNotOptimize(zy::ObservationListTexts::RegionCells(
                image.Regions()[std::size_t(entry.number - 1)], settings.quantity, output));
        benchmark::DoNotOptimize(
            zy::ObservationListTexts::SpotResultTable(lists, texts, 9, &results, Extremes, output));
    }
}
BENCHMARK(BM_ScaleRangeAndListsOf144Ranges)->Unit(benchmark::kMillisecond);

} // namespace
