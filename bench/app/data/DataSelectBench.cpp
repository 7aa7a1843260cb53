// Selecting a row of 980 x 980 data: the file load with its working planes, the data view's load
// with the pseudo-colour picture, the preview's picture and the property texts, each on its own
// and all together, on one thread.
#include "app/core/ColorImage.h"
#include "app/core/DataManager.h"
#include "app/core/LensFocusTable.h"
#include "app/data/model/DataPropertyTexts.h"
#include "app/data/model/DataViewOperations.h"
#include "app/data/model/ObservationPanel.h"
#include "app/measure/RecordedShutterText.h"
#include "app/views/XyzPictureRenderer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The panel's picture work: the colour image rendered into a bitmap; the rest costs nothing here.
class PicturePanel : public zy::ObservationPanel {
public:
    // The image is held by reference and must outlive the panel.
    explicit PicturePanel(zy::ColorImage& image) : m_image(image) {}
    void SetSuppressStore(bool) override {}
    // Takes the minimum and maximum over the whole picture, whatever the reason passed in, and
    // keeps them for RebuildImage. The rectangle's ends are inclusive, hence the - 1.
    int UpdateScaleRange(int) override {
        zy::ColorImage::RectStatistics s{};
        m_image.GetRectStatistics({0, 0, m_image.Width() - 1, m_image.Height() - 1}, s);
        m_limits = s;
        return 0;
    }
    // Needs UpdateScaleRange to have run first: until then both limits are zero. The buffer keeps
    // its size between calls for pictures of the same size, so just the first call pays for its
    // allocation.
    int RebuildImage() override {
        m_image.BuildColorTable(0);
        zy::ColorImage::DisplaySettings display;
        display.levels = 256;
        display.upperLimit = m_limits.maximum;
        display.lowerLimit = m_limits.minimum;
        m_image.SetDisplaySettings(display);
        m_bits.resize(std::size_t(m_image.BitmapStride()) * std::size_t(m_image.Height()));
        return m_image.RenderImage(m_bits.data(), 0);
    }
// Defines a panel method that does nothing and returns 0. Because of the override, a changed
// signature in ObservationPanel stops the compilation here instead of leaving a method that is no
// longer called.
#define ZY_ZERO(name, ...)                                                                                   \
    int name(__VA_ARGS__) override {                                                                         \
        return 0;                                                                                            \
    }
    ZY_ZERO(CreatePaletteButtons, int)
    ZY_ZERO(SyncColorBar)
    ZY_ZERO(FillSpotList, int)
    ZY_ZERO(BuildSpotTabs)
    ZY_ZERO(FillSpotResultList, int)
    ZY_ZERO(UpdateCrossSections)
    ZY_ZERO(InvalidateCrossSections)
    ZY_ZERO(LayoutCrossSections)
    ZY_ZERO(UpdateChromaticityDiagram)
    ZY_ZERO(UpdateChromaticityVisibility)
    ZY_ZERO(InvalidateScaleArea)
    ZY_ZERO(UpdateScaleEditState)
    ZY_ZERO(RefreshImage)
    ZY_ZERO(RebuildPalette)
    ZY_ZERO(RefreshContours)
    ZY_ZERO(ApplyRegionMode)
    ZY_ZERO(OnViewAreaChanged)
    ZY_ZERO(InvalidateImageMargins)
    ZY_ZERO(LayoutChromaticityDiagram)
    ZY_ZERO(LayoutLists)
    ZY_ZERO(ShowPanelParts, int)
    ZY_ZERO(CopyViewToClipboard, int)
    ZY_ZERO(ExportValues, int)
    ZY_ZERO(MoveFocus, bool)
    ZY_ZERO(SetImageZoom100)
    ZY_ZERO(CreateImageBitmap, int)
    ZY_ZERO(RebuildContours)
    ZY_ZERO(ClearMarkSelection)
    ZY_ZERO(PublishVisibleRect)
    ZY_ZERO(SetDiagramZoom100)
#undef ZY_ZERO
    void RepaintPanel() override {}
    bool HasImageWindow() const override {
        return true;
    }
    void RepaintImage() override {}
    void ClearDragRect() override {}
    int GetVisibleImageRect(PixelRect& out) override {
        out = {0, 0, m_image.Width(), m_image.Height()};
        return 0;
    }
    int SetChromaticityPlanes(zy::ColorImage&) override {
        return 0;
    }

private:
    zy::ColorImage& m_image;
    zy::ColorImage::RectStatistics m_limits{};
    std::vector<std::uint8_t> m_bits;
};

// A measured 980 x 980 data file in a temporary folder, written once.
const std::string& DataPath() {
    // The function-local static runs the lambda at the first call, and later calls return the same
    // path. Making and saving the file thus happens in the first Selection built, outside the
    // timed loops.
    static const std::string path = [] {
        const fs::path folder = fs::temp_directory_path() / ("zy-bench-select-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        zy::DataFile file;
        std::vector<float> planes(3 * zy::DataRecord::kPlaneValues);
        for (std::size_t i = 0; i < zy::DataRecord::kPlaneValues; ++i) {
            // A smooth wave between 20 and 100. At pixel 0 the sine is 0, so v is 60 and the three
            // planes get 57, 60 and 64.8.
            const float v =
                60.0f + 40.0f * std::sin(float(i % 980) * 0.01f) * std::cos(float(i / 980) * 0.013f);
            planes[i] = v * 0.95f;
            planes[zy::DataRecord::kPlaneValues + i] = v;
            planes[2 * zy::DataRecord::kPlaneValues + i] = v * 1.08f;
        }
        file.SetPlanes(planes.data(), u"bench");
        file.instrumentSerial = 21000001;
        const std::string p = (folder / "DATA0001.dzy").string();
        file.Save(p);
        std::atexit([] { fs::remove_all(fs::path(DataPath()).parent_path()); });
        return p;
    }();
    return path;
}

// The objects a selection passes through, joined as the benchmarks need them. The order of the
// members matters: image comes before panel and settings before view, because the later one is
// constructed with a reference to the earlier.
struct Selection {
    zy::DataManager data;
    zy::ColorImage image;
    PicturePanel panel{image};
    zy::ViewDisplaySettings settings;
    zy::DataViewOperations view{settings};
    zy::PropertyTextSources texts;
    // The program's shutter and focus texts: lists of their own, labels from a text source.
    zy::RecordedShutterText shutters{[](int id) -> std::optional<std::string> { return std::to_string(id); }};
    zy::LensFocusTable focus{[](int id) { return std::to_string(id) + " m"; }};

    // The services point at members and the text functions capture this, so a Selection has to
    // stay where it was built. The benchmarks keep it as a local variable.
    Selection() {
        image.LoadColorLibrary();
        zy::DataViewOperations::Services services;
        services.image = &image;
        services.panel = &panel;
        services.brightness = 0;
        view.SetServices(services);
        // Returns the id as digits in place of a real text, so looking up texts adds next to
        // nothing to the measured time.
        texts.text = [](int id) { return std::to_string(id); };
        texts.exposureText = [this](int kind, int row, double frequency, int model) {
            return shutters.Text(kind, row, frequency, model);
        };
        texts.focusText = [this](int index, int lens, char decimal) {
            return focus.GetFocusDistanceText(index, lens, decimal);
        };
        data.AddDataFile(DataPath());
    }
    // Clears the selection before opening, so that repeating the same path starts from no selected
    // data each time.
    void Open() {
        data.SelectData(-1);
        data.OpenData(DataPath());
    }
    // The preview renders from the working planes the open data file carries.
    void Preview() {
        // A new bitmap for each call, so the time includes creating it. The current data file is
        // used without a null test: Open must have succeeded before.
        zy::CMyDibSection dib;
        zy::RenderXyzColorBitmap(&dib, 980, data.GetCurrentDataFile()->working.data());
        benchmark::DoNotOptimize(dib.Bits());
    }
};

// Building the Selection, with the colour library and the data file, lies before the loop and is
// not timed.
void BM_OpenDataFile(benchmark::State& state) {
    Selection s;
    for (auto _ : state)
        s.Open();
}
BENCHMARK(BM_OpenDataFile)->Unit(benchmark::kMillisecond);

// The file is opened once ahead of the loop. What repeats is the view's load of data already in
// memory, with the picture work that PicturePanel does for it.
void BM_ViewLoadCurrentData(benchmark::State& state) {
    Selection s;
    s.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.view.LoadCurrentData(s.data.GetCurrentDataFile(), 1, 0));
}
BENCHMARK(BM_ViewLoadCurrentData)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State& state) {
    Selection s;
    s.Open();
    for (auto _ : state)
        s.Preview();
}
BENCHMARK(BM_PreviewPicture)->Unit(benchmark::kMillisecond);

// Reported in microseconds, unlike the other parts, so convert before adding the parts up.
void BM_PropertyTexts(benchmark::State& state) {
    Selection s;
    s.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(zy::BuildDataProperties(s.data.GetCurrentDataFile(), s.texts));
}
BENCHMARK(BM_PropertyTexts)->Unit(benchmark::kMicrosecond);

// The whole selection; the goal is below 300 ms.
void BM_SelectRowTotal(benchmark::State& state) {
    Selection s;
    for (auto _ : state) {
        // Open has to come first, since the three steps after it work on the current data file.
        // They are the steps timed singly above, with the same arguments, so a slow total can be
        // traced to its part.
        s.Open();
        s.view.LoadCurrentData(s.data.GetCurrentDataFile(), 1, 0);
        s.Preview();
        benchmark::DoNotOptimize(zy::BuildDataProperties(s.data.GetCurrentDataFile(), s.texts));
    }
}
BENCHMARK(BM_SelectRowTotal)->Unit(benchmark::kMillisecond);

} // namespace
