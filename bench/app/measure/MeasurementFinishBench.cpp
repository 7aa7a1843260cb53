// The model side of a finished measurement at data size 980: the XYZ fetch through the SDK's own path
// (over the stand-in instrument-control library), the data folder rescanned, the new data file
// written and listed, with each step's share as counters; the fetch beside one plain copy of its
// 11,524,800 bytes.
#include "app/core/DataManager.h"
#include "app/core/ProjectSettings.h"
#include "app/measure/MeasurementFinish.h"
#include "sdk/FakeControl.h"
#include "sdk/SdkEngine.h"

#include "app/core/RecordingFrameMediator.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the main frame towards MeasurementFinish. The rescan request is passed to a
// function the benchmark supplies, so the folder scan does real work inside the timed run.
class Frame : public RecordingFrameMediator {
public:
    // Must be assigned before the finish runs: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> rescan;
    void RescanDataFolder() override { rescan(); }
};

// A ramp that starts again every 980 values, from 100 up to 100 + 979 * 0.25 = 344.75. It only
// feeds the plain copy, where the size matters and the values do not.
std::vector<float> Scene() {
    std::vector<float> xyz(zy::MeasurementFinish::kXyzValues);
    for (std::size_t i = 0; i < xyz.size(); ++i)
        xyz[i] = 100.0f + float(i % 980) * 0.25f;
    return xyz;
}

// The SDK after one measurement of a smooth scene on the stand-in instrument.
zy::SdkEngine* Sdk() {
    // The static initialiser runs once, so both SDK benchmarks share one engine holding one
    // finished measurement. The engine is never deleted and stays valid until the process ends.
    static zy::SdkEngine* sdk = [] {
        fake::Reset();
        fake::SetScene([](int r, int c) { return float(90.0 + 0.01 * (r + c)); },
                       [](int r, int c) { return float(100.0 + 0.01 * (r - c)); },
                       [](int, int c) { return float(80.0 + 0.02 * c); });
        fake::S().connected = true;
        auto* engine = new zy::SdkEngine(fake::Functions(), "1");
        engine->Enable();
        engine->DoMeasurement();
        return engine;
    }();
    return sdk;
}

void BM_FinishModelSide(benchmark::State& state) {
    zy::SdkEngine* sdk = Sdk();
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zy_bench_finish_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    zy::ProjectSettings settings;
    zy::DataManager data;
    Frame frame;
    // Captures the catalogue and the folder by reference; both are locals of this function and
    // outlive every call of Run below.
    frame.rescan = [&] { data.FillCatalogFromFolder(folder.string()); };
    zy::MeasurementFinish::Calls calls;
    calls.getAreaBaseData = [sdk](float* xyz) { return sdk->GetAreaBaseData(xyz); };
    // Reports 0 and leaves the structure as it was passed in, so this step adds next to nothing to
    // the measured time.
    calls.getInstrumentCondition = [](InstrumentCondition*) { return 0; };
    zy::MeasurementFinish finish(calls, settings, data, frame);
    const std::string path = (folder / "DATA0000.dzy").string();
    double fetch = 0, rescan = 0, create = 0, refresh = 0;
    for (auto _ : state) {
        const auto result = finish.Run(path, u"bench", false, nullptr);
        // A negative index means no data file was listed. The loop stops there, because the
        // timings of a failed run would distort the sums.
        if (result.index < 0) {
            state.SkipWithError("the data file was not created");
            break;
        }
        const auto& t = finish.LastTimings();
        fetch += t.fetchMs;
        rescan += t.rescanMs;
        create += t.createMs;
        refresh += t.refreshMs;
        // Untimed, the new file is removed and the folder listed again. Each run therefore starts
        // without DATA0000.dzy on disk or in the catalogue; otherwise the second run would meet
        // the file of the first.
        state.PauseTiming();
        fs::remove(path);
        data.FillCatalogFromFolder(folder.string());
        state.ResumeTiming();
    }
    // The sums cover all iterations, so dividing by their number gives the mean milliseconds of
    // each step.
    const double n = static_cast<double>(state.iterations());
    state.counters["fetch_ms"] = fetch / n;
    state.counters["rescan_ms"] = rescan / n;
    state.counters["create_ms"] = create / n;
    state.counters["refresh_ms"] = refresh / n;
    fs::remove_all(folder);
}
// Wall-clock time is used because waiting for the disk does not count as processor time.
BENCHMARK(BM_FinishModelSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FetchFromSdk(benchmark::State& state) {
    zy::SdkEngine* sdk = Sdk();
    std::vector<float> out(zy::MeasurementFinish::kXyzValues);
    // One fetch ahead of the loop proves that there is data, and 1 means success. It also writes
    // the whole buffer once, so first-touch page faults stay out of the timing.
    if (sdk->GetAreaBaseData(out.data()) != 1) {
        state.SkipWithError("no area data");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(sdk->GetAreaBaseData(out.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(out.size() * sizeof(float)));
}
BENCHMARK(BM_FetchFromSdk)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
    const auto source = Scene();
    std::vector<float> out(source.size());
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(out.size() * sizeof(float)));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
