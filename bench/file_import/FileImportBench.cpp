// Reading a 980 x 980 CSV triple against the same cells parsed by std::from_chars alone, and the
// plane copy of an older measurement against a plain read of the same bytes.
#include "file_import/CsvMatrixReader.h"
#include "file_import/LegacyFixtures.h"
#include "file_import/LegacyImportModule.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zy::fileimport;
using namespace zy::fixtures;

namespace {

constexpr int kSide = 980;

const std::string& CsvText() {
    static const std::string text =
        BuildCsv(kSide, true, ',', [](int r, int c) { return std::to_string(r * 0.37 + c * 1.13 + 0.001); });
    return text;
}

// Three planes through the reader, as one CSV group is imported.
void CsvTriple(benchmark::State& state) {
    std::vector<float> plane(kSide * kSide);
    const std::string& text = CsvText();
    for (auto _ : state) {
        for (int p = 0; p < 3; ++p) {
            std::int32_t size = 0;
            auto result = CsvMatrixReader::ReadText(text, CsvFormat{}, plane.data(), {"U", "O", "E"}, size);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * text.size());
}
BENCHMARK(CsvTriple)->Unit(benchmark::kMillisecond);

// The floor: the same bytes, every cell handed to std::from_chars, nothing checked.
void CsvTripleFromChars(benchmark::State& state) {
    std::vector<float> plane(kSide * kSide);
    const std::string& text = CsvText();
    for (auto _ : state) {
        for (int p = 0; p < 3; ++p) {
            std::size_t k = 0;
            const char* s = text.data();
            const char* end = s + text.size();
            while (s < end && k < plane.size()) {
                double value = 0.0;
                auto [next, ec] = std::from_chars(s, end, value);
                if (ec == std::errc{}) plane[k++ % plane.size()] = static_cast<float>(value);
                s = next + 1;
            }
            benchmark::DoNotOptimize(plane.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * text.size());
}
BENCHMARK(CsvTripleFromChars)->Unit(benchmark::kMillisecond);

struct Measurement {
    Measurement() {
        McpSpec spec;
        WriteMeasurement(folder.Path(), "M", spec, kSide, 0.0f);
    }
    TempFolder folder;
};

const Measurement& Fixture() {
    static const Measurement m;
    return m;
}

// One ".mcp" entry: project file and three 980 x 980 plane files into the XYZ slots.
void PlaneCopy(benchmark::State& state) {
    const auto& m = Fixture();
    std::vector<float> xyz(3 * LegacyImportModule::kSlotValues);
    const std::string list = "M.mcp";
    for (auto _ : state) {
        std::size_t consumed = 0;
        std::u16string name;
        bool nameSet = false;
        auto result = LegacyImportModule::Instance().ProcessProjectFile(list, consumed, m.folder.Path(),
                                                                        xyz.data(), name, nameSet);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * kSide * kSide * 4);
}
BENCHMARK(PlaneCopy)->Unit(benchmark::kMillisecond);

// The floor: the three plane files read whole into memory.
void PlaneReadFloor(benchmark::State& state) {
    const auto& m = Fixture();
    std::vector<float> xyz(3 * LegacyImportModule::kSlotValues);
    for (auto _ : state) {
        int p = 0;
        for (const char* name : {"M_X.raw", "M_Y.raw", "M_Z.raw"}) {
            std::ifstream in(m.folder.Path() / name, std::ios::binary);
            in.read(reinterpret_cast<char*>(xyz.data() + p++ * LegacyImportModule::kSlotValues),
                    kSide * kSide * 4);
        }
        benchmark::DoNotOptimize(xyz.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 3 * kSide * kSide * 4);
}
BENCHMARK(PlaneReadFloor)->Unit(benchmark::kMillisecond);

} // namespace
