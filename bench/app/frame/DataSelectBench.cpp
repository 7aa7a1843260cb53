// Selecting a row of data: the file load with its working planes, the data view's load with the
// pseudo-colour picture, the preview's picture and the property texts, each on its own and all
// together, on one thread; for data stored at 980 and for data stored at 490 or 196 that a load
// enlarges.
#include "app/core/ColorImage.h"
#include "app/core/DataManager.h"
#include "app/core/LensFocusTable.h"
#include "app/frame/DataPropertyTexts.h"
#include "app/measure/RecordedShutterText.h"
#include "app/views/DataViewOperations.h"
#include "app/views/ObservationPanel.h"
#include "app/views/XyzPictureRenderer.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The panel's picture work: the colour image rendered into a bitmap; the rest costs nothing here.
class PicturePanel : public zy::ObservationPanel {
public:
    explicit PicturePanel(zy::ColorImage& image) : m_image(image) {}
    void SetSuppressStore(bool) override {}
    int UpdateScaleRange(int) override {
        zy::ColorImage::RectStatistics s{};
        m_image.GetRectStatistics({0, 0, m_image.Width() - 1, m_image.Height() - 1}, s);
        m_limits = s;
        return 0;
    }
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

// A measured data file stored at the given edge (980, or 490 or 196 to be enlarged on load) in a
// temporary folder, written once; a load rewrites a reduced file at 980, so the pristine bytes are
// kept beside it to put back.
struct BenchFile {
    std::string path;
    std::string pristine;
};

// Never destroyed: the exit handler that removes the folder runs after static destructors.
const fs::path& BenchFolder() {
    static const fs::path* const folder = [] {
        const auto* f =
            new fs::path(fs::temp_directory_path() / ("zy-bench-select-" + std::to_string(::getpid())));
        fs::create_directories(*f);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(BenchFolder(), ignored);
        });
        return f;
    }();
    return *folder;
}

const BenchFile& DataPath(int edge) {
    static std::map<int, BenchFile> files;
    auto found = files.find(edge);
    if (found != files.end()) return found->second;
    zy::DataFile file;
    std::vector<float> planes(3 * zy::DataRecord::kPlaneValues);
    const std::size_t count = std::size_t(edge) * std::size_t(edge);
    const float scale = 980.0f / float(edge);
    for (std::size_t i = 0; i < count; ++i) {
        const float c = float(i % std::size_t(edge)) * scale, r = float(i / std::size_t(edge)) * scale;
        const float v = 60.0f + 40.0f * std::sin(c * 0.01f) * std::cos(r * 0.013f);
        planes[i] = v * 0.95f;
        planes[zy::DataRecord::kPlaneValues + i] = v;
        planes[2 * zy::DataRecord::kPlaneValues + i] = v * 1.08f;
    }
    file.SetPlanes(planes.data(), u"bench");
    file.size = std::int16_t(edge);
    file.dataSettings.dataSize = std::int16_t(edge);
    file.instrumentSerial = 21000001;
    const std::string name = "DATA" + std::to_string(edge);
    BenchFile made{(BenchFolder() / (name + ".dzy")).string(), (BenchFolder() / (name + ".keep")).string()};
    file.Save(made.pristine);
    fs::copy_file(made.pristine, made.path, fs::copy_options::overwrite_existing);
    return files.emplace(edge, made).first->second;
}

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
    const BenchFile& file;
    const int edge;

    // warm: one selection made first, as in a program that has shown data before.
    explicit Selection(int stored, bool warm = true) : file(DataPath(stored)), edge(stored) {
        image.LoadColorLibrary();
        zy::DataViewOperations::Services services;
        services.image = &image;
        services.panel = &panel;
        services.brightness = 0;
        view.SetServices(services);
        texts.text = [](int id) { return std::to_string(id); };
        texts.exposureText = [this](int kind, int row, double frequency, int model) {
            return shutters.Text(kind, row, frequency, model);
        };
        texts.focusText = [this](int index, int lens, char decimal) {
            return focus.GetFocusDistanceText(index, lens, decimal);
        };
        data.AddDataFile(file.path);
        if (!warm) return;
        Select();
        data.FinishWriteBack();
    }
    // A reduced file is rewritten at 980 after its load: the next load finds it reduced again once
    // that write is over and the file put back. Both untimed: the write runs beside the selection.
    void PutBackReducedFile(benchmark::State& state) {
        if (edge == 980) return;
        state.PauseTiming();
        PutBack();
        state.ResumeTiming();
    }
    void PutBack() {
        data.FinishWriteBack();
        if (edge != 980) fs::copy_file(file.pristine, file.path, fs::copy_options::overwrite_existing);
    }
    void Select() {
        Open();
        view.LoadCurrentData(data.GetCurrentDataFile(), 1, 0);
        Preview();
        benchmark::DoNotOptimize(zy::BuildDataProperties(data.GetCurrentDataFile(), texts));
    }
    void Open() {
        data.SelectData(-1);
        data.OpenData(file.path);
    }
    // The preview renders from the working planes the open data file carries, at the data size.
    void Preview() {
        zy::CMyDibSection dib;
        const zy::DataFile* current = data.GetCurrentDataFile();
        zy::RenderXyzColorBitmap(&dib, current->dataSettings.dataSize, current->working.data());
        benchmark::DoNotOptimize(dib.Bits());
    }
};

// The stored edge of the data file is the argument.
void StoredEdges(benchmark::internal::Benchmark* b) {
    b->ArgName("edge")->Arg(980)->Arg(490)->Arg(196);
}

void BM_OpenDataFile(benchmark::State& state) {
    Selection s(int(state.range(0)));
    for (auto _ : state) {
        s.PutBackReducedFile(state);
        s.Open();
    }
}
BENCHMARK(BM_OpenDataFile)->Apply(StoredEdges)->Unit(benchmark::kMillisecond);

void BM_ViewLoadCurrentData(benchmark::State& state) {
    Selection s(980);
    s.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.view.LoadCurrentData(s.data.GetCurrentDataFile(), 1, 0));
}
BENCHMARK(BM_ViewLoadCurrentData)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State& state) {
    Selection s(int(state.range(0)));
    s.Open();
    for (auto _ : state)
        s.Preview();
}
BENCHMARK(BM_PreviewPicture)->Apply(StoredEdges)->Unit(benchmark::kMillisecond);

void BM_PropertyTexts(benchmark::State& state) {
    Selection s(980);
    s.Open();
    for (auto _ : state)
        benchmark::DoNotOptimize(zy::BuildDataProperties(s.data.GetCurrentDataFile(), s.texts));
}
BENCHMARK(BM_PropertyTexts)->Unit(benchmark::kMicrosecond);

// The whole selection; the goal is below 100 ms.
void BM_SelectRowTotal(benchmark::State& state) {
    Selection s(int(state.range(0)));
    for (auto _ : state) {
        s.PutBackReducedFile(state);
        s.Select();
    }
}
BENCHMARK(BM_SelectRowTotal)->Apply(StoredEdges)->Unit(benchmark::kMillisecond);

// The first selection after the program started: a fresh Selection each time, whose data file,
// planes and pictures are new memory. Large blocks come straight from the system for every
// iteration (a fixed mmap threshold), as in a program's first selection; malloc's own threshold
// would otherwise rise after the first free and later iterations reuse warm memory.
void BM_FirstSelection(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto s = std::make_unique<Selection>(int(state.range(0)), false);
            s->PutBack();
            state.ResumeTiming();
            s->Select();
            state.PauseTiming();
            s->data.FinishWriteBack();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSelection)->Apply(StoredEdges)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
