/*
 * Times the drawing of two diagrams from synthetic 980 x 980 data: the chromaticity scatter, over
 * the whole image and over checked spots only, and the cross-section graph. Planes and settings
 * are prepared before each loop, so only building and painting are measured. The scatter reads its
 * planes through plain pointers, while the graph asks a source object for geometry and values on
 * each pass.
 */
#include "app/views/ChromaticityScatter.h"
#include "app/views/CrossSectionPicture.h"
#include "app/views/ViewDisplaySettings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSide = 980;

// Four planes stored row by row. x grows from 0.2 towards 0.6 across the columns and y falls from
// 0.6 towards 0.3 down the rows. A ripple of 0.01 spreads the points, so they do not fall on a
// regular lattice.
struct Chromaticities {
    std::vector<float> x, y, u, v;
    Chromaticities() : x(kSide * kSide), y(kSide * kSide), u(kSide * kSide), v(kSide * kSide) {
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const std::size_t i = std::size_t(r) * kSide + c;
                x[i] = 0.2f + 0.4f * float(c) / kSide + 0.01f * std::sin(float(i) * 0.37f);
                y[i] = 0.6f - 0.3f * float(r) / kSide + 0.01f * std::cos(float(i) * 0.11f);
                u[i] = x[i] * 0.6f;
                v[i] = y[i] * 0.9f;
            }
    }
    // Hands out pointers into the vectors, so this object must outlive every use of the result.
    zy::views::ChromaticityPlanes Planes() const {
        return {x.data(), y.data(), u.data(), v.data(), kSide * kSide, kSide};
    }
};

// The whole picture into the 1000 x 1000 scatter (region mode 0).
void BM_ScatterWholeImage980(benchmark::State& state) {
    const Chromaticities planes;
    zy::views::ChromaticityScatter scatter;
    for (auto _ : state) {
        // Mode 0 takes the whole image, so the list of spots stays empty.
        scatter.Build(planes.Planes(), 0, 0, {}, {0, 0, kSide - 1, kSide - 1}, {0, 0, 0, 0}, 0x00FF00FF);
        benchmark::DoNotOptimize(scatter.Bitmap().Bits());
    }
}
BENCHMARK(BM_ScatterWholeImage980)->Unit(benchmark::kMillisecond);

// Region mode 1 with 144 checked spots of 60 x 60 pixels in a 12 x 12 grid.
void BM_ScatterCheckedSpots144(benchmark::State& state) {
    const Chromaticities planes;
    std::vector<zy::SpotEntry> spots;
    for (int k = 0; k < 144; ++k) {
        // Spot 13 starts at 90 and ends at 149 both ways; the last one ends at 949, inside the
        // image. Together they cover 144 * 3,600 = 518,400 of the 960,400 pixels.
        const int left = 10 + 80 * (k % 12), top = 10 + 80 * (k / 12);
        spots.push_back({k + 1, std::int16_t(left), std::int16_t(top), std::int16_t(left + 59),
                         std::int16_t(top + 59), 1});
    }
    zy::views::ChromaticityScatter scatter;
    for (auto _ : state) {
        scatter.Build(planes.Planes(), 0, 1, spots, {0, 0, kSide - 1, kSide - 1}, {0, 0, 0, 0}, 0x00FF00FF);
        benchmark::DoNotOptimize(scatter.Bitmap().Bits());
    }
}
BENCHMARK(BM_ScatterCheckedSpots144)->Unit(benchmark::kMillisecond);

// Serves the graph from memory, with fixed geometry and no view behind it.
class Source : public zy::views::CrossSectionSource {
public:
    Source() : m_values(std::size_t(kSide) * kSide) {
        // Values swing between 10 and 90, inside the limits of 0 and 100 set below, so no curve
        // leaves the graph. One wave takes about 6,283 values, or some 6.4 rows, so profiles down
        // the image vary far more than those along a row.
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_values[i] = 50.0f + 40.0f * std::sin(float(i) * 0.001f);
    }
    int GetVisibleImageRect(PixelRect& out) const override {
        out = {0, 0, kSide - 1, kSide - 1};
        return 0;
    }
    zy::views::CrossSectionViewGeometry ViewGeometry() const override {
        return {100.0, kSide, kSide, 600, 600};
    }
    zy::views::CrossSectionPlane Plane() const override {
        zy::views::CrossSectionPlane p;
        // Points into this object's own vector and is valid only as long as the source lives.
        p.values = m_values.data();
        p.width = p.height = kSide;
        return p;
    }
    bool ShowsData() const override { return true; }

private:
    std::vector<float> m_values;
};

// One redraw of a graph with 20 marks and 20 lines over the whole image, and the paint that adds
// the cursor profile: what a mouse move over the picture costs.
void BM_CrossSectionProfiles20And20(benchmark::State& state) {
    const Source source;
    zy::ViewDisplaySettings settings;
    settings.lowerLimit = 0.0f;
    settings.upperLimit = 100.0f;
    settings.markCount = 20;
    settings.lineCount = 20;
    for (int i = 0; i < 20; ++i) {
        // The last mark, with i = 19, lies at 765 and 862, so all are inside the image.
        settings.marks[i] = {std::int16_t(40 * i + 5), std::int16_t(45 * i + 7), 0, 0, 0x000000FF, 0};
        // Each line pairs 0 with 40 * i and 979 with 979 - 40 * i, so the slopes differ: the first
        // is the full diagonal, and the last goes from 760 to 219.
        settings.lines[i] = {0, std::int16_t(40 * i), 0, 0, 979, std::int16_t(979 - 40 * i), 0,
                             0, 0x0000FF00,           0};
    }
    settings.cursorX = 300;
    settings.cursorY = 400;
    zy::views::CrossSectionPicture picture;
    // The buffer and the screen get the same 600 x 180 size, and both are made before the loop, so
    // no allocation of theirs is timed.
    picture.RecreateBuffer(600, 180);
    zy::views::ViewRaster screen;
    screen.Create(600, 180);
    for (auto _ : state) {
        // Redraw comes first because it prepares the graph that Paint then puts on the screen with
        // the cursor's profile on top.
        picture.Redraw(&source, &settings);
        picture.Paint(screen, nullptr, &source, &settings);
        benchmark::DoNotOptimize(screen.Pixel(0, 0));
    }
}
BENCHMARK(BM_CrossSectionProfiles20And20)->Unit(benchmark::kMicrosecond);

} // namespace
