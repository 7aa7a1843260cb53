// One whole measurement through the measurement engine against an instrument that answers at once
// (its five frames made beforehand), beside the correction chain alone on the same frames: what the
// engine adds (threads, event waits, frame reads and copies) beyond the chain itself.
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/SensorModel.h"
#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/correction/CorrectionDriver.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/measurement/MeasurementEngine.h"
#include "instrument_control/support/InstantInstrument.h"
#include "platform/AutoResetEvent.h"
#include "platform/Messaging.h"
#include "shared/NotifyEvents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kFrame = 1002 * 1000;

using zy::test::InstantInstrument;
InstantInstrument& g_instrument = InstantInstrument::Get();

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<zy::CalibrationDataManager> manager = std::make_unique<zy::CalibrationDataManager>();
    zy::ConditionRecord condition;
    zy::EngineStates states;
    zy::InstrumentNotifier notifier;
    std::unique_ptr<zy::DeviceCommunicator> device =
        std::make_unique<zy::DeviceCommunicator>(InstantInstrument::EntryPoints());
    std::unique_ptr<zy::MeasurementEngine> engine;
    std::unique_ptr<zy::PlaneBlock> block = std::make_unique<zy::PlaneBlock>();
    // The end of a measurement as a window learns it: its last notification.
    zy::platform::AutoResetEvent ended;
    zy::platform::WindowHandle window = 0;

    Fixture() {
        window = zy::platform::RegisterReceiver([this](const zy::platform::Message& m) {
            const auto event = static_cast<std::int32_t>(m.wParam);
            if (m.id == zy::WM_INSTRUMENT_NOTIFY &&
                (event == zy::NOTIFY_MEASURE_DONE || event == zy::NOTIFY_MEASURE_ERROR ||
                 event == zy::NOTIFY_MEASURE_STOPPED))
                ended.Set();
        });
        notifier.SetWindow(window);
        char pattern[] = "/tmp/zymeasurebenchXXXXXX";
        folder = ::mkdtemp(pattern);
        zy5kcal::GeneratorOptions o;
        o.folder = (folder / "calibration").string();
        o.lensTablePath = (folder / "LenzType_Table.ini").string();
        o.lenses = {0};
        o.ndSteps = {0};
        std::string error;
        zy5kcal::CalibrationSetGenerator(o).Run(error);
        manager->SetProgramFolder(folder.string());
        manager->SetCalibrationFolder(o.folder.c_str());
        manager->LoadCalibrationFactor();
        manager->LoadLensTable();
        manager->SelectInstrument(21000001);
        condition.Condition().exposureMode = 0; // the default row 11
        const zy::tagExposureInfo& row = Row();
        zy5k::SensorModel sensor;
        sensor.setUniformScene(300.0f, 320.0f, 340.0f);
        const struct {
            int filter, exposure;
        } roles[5] = {{0, row.exposureA},
                      {4, row.exposureA},
                      {1, row.exposureB},
                      {2, row.exposureB},
                      {4, row.exposureB}};
        for (int k = 0; k < 5; ++k)
            sensor.captureRaw({roles[k].filter, 0, roles[k].exposure, 0, 1}, g_instrument.Frame(k), nullptr);
        device->Open(1);
        engine = std::make_unique<zy::MeasurementEngine>(*manager, condition, states, notifier,
                                                         [this] { return device.get(); });
    }
    ~Fixture() {
        engine.reset();
        zy::platform::UnregisterReceiver(window);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    const zy::tagExposureInfo& Row() const { return condition.Table()[condition.Condition().exposureRow]; }

    // Start to state 10, waiting for the last notification as the program's window does: a poll
    // would take time from the measurement's own threads (spinning) or add its sleeps.
    double MeasureMs() {
        const auto start = std::chrono::steady_clock::now();
        ended.Reset();
        if (engine->StartMeasurement() != 1) std::abort();
        ended.Wait();
        while (states.measurementRunning.load())
            std::this_thread::yield();
        if (states.measurementState.load() != 10) std::abort();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The chain alone: the same tables loaded, then the correction, on all cores as the engine does.
    double ChainMs(zy::CorrectionDriver& driver) {
        const auto start = std::chrono::steady_clock::now();
        if (driver.Run(g_instrument.frames.data(), condition.Condition(), Row(), 25.0f, *block) != 1)
            std::abort();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_CorrectionChainWithTables(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, zy::ParallelRows::AllCores());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.ChainMs(driver));
}

// Argument 0: the instrument copies each frame into the engine; 1: it costs nothing per read.
void BM_WholeMeasurement(benchmark::State& state) {
    Fixture& f = Shared();
    g_instrument.handOver =
        state.range(0) == 1 ? InstantInstrument::HandOver::InPlace : InstantInstrument::HandOver::Copy;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.MeasureMs());
    g_instrument.handOver = InstantInstrument::HandOver::Copy;
}

// Both in turn, so that they see the same machine state: the engine's share beyond the chain in
// percent of the chain (the goal is below 10).
void BM_MeasurementOverhead(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, zy::ParallelRows::AllCores());
    double chain = 0.0, whole = 0.0;
    for (auto _ : state) {
        chain += f.ChainMs(driver);
        whole += f.MeasureMs();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["chain_ms"] = chain / n;
    state.counters["measurement_ms"] = whole / n;
    state.counters["added_ms"] = (whole - chain) / n;
    state.counters["added_pct"] = 100.0 * (whole - chain) / chain;
}

// Wall and CPU time (all threads of the process) of one piece of work.
struct Spent {
    double wallMs = 0.0, cpuMs = 0.0;
    template <typename Work> void Add(Work&& work) {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = ProcessCpuMs();
        work();
        cpuMs += ProcessCpuMs() - cpu;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    }
    static double ProcessCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
    }
};

// A measurement with its tables unchanged since the last one against the correction alone over
// loaded tables, in turn: the engine's whole share, tables included (the limit is 15 %). The
// measurement runs twice in each turn: against the instrument that costs nothing per read (its
// frames are still in place from the last read; the limit's figure) and against the one that copies
// each frame into the engine (4 MB a read, as a cable fills it). On a loaded machine the CPU time of
// the whole process (every thread) shows the work added best; the parts beside it say where the rest
// goes: the five frames' copies alone, the tables' checks, and starting two threads.
void BM_MeasurementAgainstCorrection(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, zy::ParallelRows::AllCores());
    if (driver.LoadTables(f.condition.Condition(), f.Row(), 25.0f) != 1) std::abort();
    f.MeasureMs();
    static std::vector<std::int32_t> frames(5 * kFrame);
    Spent correction, instant, copying, reads, tables, threads;
    int instantCopies = 0;
    for (auto _ : state) {
        correction.Add([&] {
            if (driver.Correct(g_instrument.frames.data(), f.condition.Condition(), *f.block) != 1)
                std::abort();
        });
        g_instrument.handOver = InstantInstrument::HandOver::InPlace;
        const int copied = g_instrument.copies;
        instant.Add([&] { f.MeasureMs(); });
        instantCopies += g_instrument.copies - copied;
        g_instrument.handOver = InstantInstrument::HandOver::Copy;
        copying.Add([&] { f.MeasureMs(); });
        reads.Add([&] {
            for (int k = 0; k < 5; ++k)
                std::memcpy(frames.data() + k * kFrame, g_instrument.frames.data() + k * kFrame,
                            kFrame * sizeof(std::int32_t));
            benchmark::DoNotOptimize(frames.data());
        });
        tables.Add([&] {
            if (driver.LoadTables(f.condition.Condition(), f.Row(), 25.0f) != 1) std::abort();
        });
        threads.Add([] {
            std::thread a([] {}), b([] {});
            a.join();
            b.join();
        });
    }
    // The instant instrument's premise: nothing but its reads wrote into the engine's frames.
    g_instrument.handOver = InstantInstrument::HandOver::InPlace;
    f.MeasureMs();
    g_instrument.handOver = InstantInstrument::HandOver::Copy;
    if (!g_instrument.FramesInPlace()) std::abort();
    const double n = static_cast<double>(state.iterations());
    state.counters["correction_ms"] = correction.wallMs / n;
    state.counters["measurement_ms"] = instant.wallMs / n;
    state.counters["added_pct"] = 100.0 * (instant.wallMs - correction.wallMs) / correction.wallMs;
    state.counters["correction_cpu_ms"] = correction.cpuMs / n;
    state.counters["measurement_cpu_ms"] = instant.cpuMs / n;
    state.counters["added_cpu_pct"] = 100.0 * (instant.cpuMs - correction.cpuMs) / correction.cpuMs;
    state.counters["instant_copies"] = instantCopies / n;
    state.counters["copying_ms"] = copying.wallMs / n;
    state.counters["copying_added_pct"] = 100.0 * (copying.wallMs - correction.wallMs) / correction.wallMs;
    state.counters["copying_cpu_ms"] = copying.cpuMs / n;
    state.counters["copying_added_cpu_pct"] = 100.0 * (copying.cpuMs - correction.cpuMs) / correction.cpuMs;
    state.counters["frame_reads_ms"] = reads.wallMs / n;
    state.counters["frame_reads_cpu_ms"] = reads.cpuMs / n;
    state.counters["kept_tables_ms"] = tables.wallMs / n;
    state.counters["two_threads_ms"] = threads.wallMs / n;
    state.counters["two_threads_cpu_ms"] = threads.cpuMs / n;
}

// The chain plane by plane as a measurement runs it, in turn with the chain in one piece: Y's
// steps (run while the instrument hands over frames 2 to 4), then X's and Z's and the finish (after
// the last frame). A measurement takes about the hand-over of frames 0 and 1, then the longer of
// Y's steps and the hand-over of frames 2 to 4, then the rest: that estimate beside the chain.
void BM_ChainByPlanes(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, zy::ParallelRows::AllCores());
    if (driver.LoadTables(f.condition.Condition(), f.Row(), 25.0f) != 1) std::abort();
    zy::XyzCorrection& correction = driver.Correction();
    const InstrumentCondition& c = f.condition.Condition();
    const std::int32_t* frames = g_instrument.frames.data();
    static std::vector<std::int32_t> copies(5 * kFrame);
    const auto handOver = [&](int first, int last) {
        for (int k = first; k <= last; ++k)
            std::memcpy(copies.data() + k * kFrame, frames + k * kFrame, kFrame * sizeof(std::int32_t));
        benchmark::DoNotOptimize(copies.data());
    };
    Spent whole, y, rest, early, late;
    // Each form after the same copies, which leave the caches as a measurement's hand-over does.
    for (auto _ : state) {
        early.Add([&] { handOver(0, 1); });
        late.Add([&] { handOver(2, 4); });
        whole.Add([&] {
            if (driver.Correct(frames, c, *f.block) != 1) std::abort();
        });
        handOver(0, 4);
        y.Add([&] {
            // As the engine runs it: a core left to the frames' hand-over.
            const int threads = std::max(1, correction.Threads() - 1);
            if (correction.PreparePlanes(frames, *f.block, c, zy::XyzCorrection::kPlaneY, threads) != 1)
                std::abort();
        });
        rest.Add([&] {
            if (correction.PreparePlanes(frames, *f.block, c,
                                         zy::XyzCorrection::kPlaneX | zy::XyzCorrection::kPlaneZ) != 1 ||
                correction.FinishPreparedPlanes(*f.block, c.singleFilter, c.filterPair) != 1)
                std::abort();
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["chain_ms"] = whole.wallMs / n;
    state.counters["y_ms"] = y.wallMs / n;
    state.counters["rest_ms"] = rest.wallMs / n;
    state.counters["frames_01_ms"] = early.wallMs / n;
    state.counters["frames_234_ms"] = late.wallMs / n;
    state.counters["rest_per_chain"] = rest.wallMs / whole.wallMs;
    state.counters["estimate_per_chain"] =
        (early.wallMs + std::max(y.wallMs, late.wallMs) + rest.wallMs) / whole.wallMs;
    state.counters["chain_cpu_ms"] = whole.cpuMs / n;
    state.counters["by_planes_cpu_ms"] = (y.cpuMs + rest.cpuMs) / n;
}

} // namespace

BENCHMARK(BM_MeasurementAgainstCorrection)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ChainByPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CorrectionChainWithTables)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeMeasurement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeasurementOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
