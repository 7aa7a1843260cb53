// The steps of a measurement's processing, each beside what it is judged against and measured in
// turn with it inside one run, wall and whole-process CPU time: the tables rebuilt and kept against
// the chain, the chain on all cores and on one thread against the memory-bandwidth floor of the same
// bytes, one empty parallel step, and a whole measurement (tables unchanged) against the chain alone,
// with an instrument that costs nothing per read and with one that copies every frame.
// It uses only calls that have not changed since the chain's first form, so that the same source
// measures an earlier version of the library as well (bench/instrument_control/measure-steps.sh).
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/SensorModel.h"
#include "instrument_control/DeviceCommunicator.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/correction/CorrectionDriver.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/measurement/MeasurementEngine.h"
#include "platform/AutoResetEvent.h"
#include "platform/Messaging.h"
#include "shared/NotifyEvents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kFrame = 1002 * 1000;
constexpr std::size_t kRaw = 1000 * 1000;
constexpr std::size_t kResult = 980 * 980;

// Bytes the chain must move at least: frames, defect map, flat field, position maps and matrices in;
// the raw planes and flags written and read back, the result planes out.
constexpr std::size_t kReadBytes = 5 * kFrame * 4 + kRaw * 4 + kRaw * 4 + 6 * kResult * 4 + 9 * kResult * 4;
constexpr std::size_t kWriteBytes = 3 * kRaw * 4 + 3 * kRaw + 3 * kResult * 4;

// The instrument: every command answers "00" at once; a frame read hands out the frame of the
// wheel position and exposure last set. One measurement runs at a time, so plain globals do. Its
// frames are copied into the engine on every read (4 MB each, as a cable fills them), or, inPlace,
// a read whose frame is still at the destination from the last read there returns at once: an
// instrument that costs nothing per read, valid while nothing else writes into the engine's frames
// (checked after the runs). A copy of tests/instrument_control/support's instrument on purpose: this
// source also builds at earlier commits.
struct InstantInstrument {
    std::vector<std::int32_t> frames = std::vector<std::int32_t>(5 * kFrame);
    int filter = 0;
    int exposure = 0;
    int darkExposureA = 0;
    bool inPlace = false;
    int copies = 0;
    // Where each frame was handed over last (the engine reads each into its own place).
    const void* placed[5] = {};

    void Read(int k, void* destination) {
        if (inPlace && placed[k] == destination) return;
        std::memcpy(destination, frames.data() + k * kFrame, kFrame * sizeof(std::int32_t));
        ++copies;
        for (const void*& p : placed)
            if (p == destination) p = nullptr;
        placed[k] = destination;
    }
    bool FramesInPlace() const {
        for (int k = 0; k < 5; ++k)
            if (placed[k] != nullptr &&
                std::memcmp(placed[k], frames.data() + k * kFrame, kFrame * sizeof(std::int32_t)) != 0)
                return false;
        return true;
    }
};
InstantInstrument g_instrument;

zy::UsbEntryPoints InstantEntryPoints() {
    zy::UsbEntryPoints e;
    e.GetUSBHandle = [](zy5k::int64, zy5k::int16* status, zy5k::int32) -> zy5k::int64 {
        *status = 0;
        return 7;
    };
    e.CloseUSBHandle = [](zy5k::int64, zy5k::int16* status) -> zy5k::int16 {
        *status = 0;
        return 0;
    };
    e.SetStrCommand = [](zy5k::int64, const char* line, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
        *status = 0;
        if (std::strncmp(line, "FST,0,", 6) == 0) g_instrument.filter = std::atoi(line + 6);
        if (std::strncmp(line, "SSS,", 4) == 0) g_instrument.exposure = std::atoi(line + 4);
        return 0;
    };
    e.GetStrCommand = [](zy5k::int64, char* reply, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
        *status = 0;
        std::memset(reply, 0, 4096);
        std::memcpy(reply, "00\r\n", 4);
        return 0;
    };
    e.GetMesDataLong = [](zy5k::int64, void*, zy5k::int32, void* destination, zy5k::int16* status,
                          zy5k::int32) -> zy5k::int16 {
        // Frames in their roles: Y, dark of Y, X, Z, dark of X and Z.
        int k = 4;
        if (g_instrument.filter == 0)
            k = 0;
        else if (g_instrument.filter == 1)
            k = 2;
        else if (g_instrument.filter == 2)
            k = 3;
        else if (g_instrument.exposure == g_instrument.darkExposureA)
            k = 1;
        g_instrument.Read(k, destination);
        *status = 0;
        return 0;
    };
    e.GetTempData = [](zy5k::int64, void*, zy5k::int32, float* out, zy5k::uint32*, zy5k::int16* status,
                       zy5k::int32) -> zy5k::int16 {
        *out = 25.0f;
        *status = 0;
        return 0;
    };
    return e;
}

// One factory defect in 500 pixels, scattered, in place of the generated set's empty map.
void WriteFactoryDefects(const std::string& calibrationFolder) {
    std::vector<std::int32_t> map(kRaw, 0);
    std::mt19937 random(7);
    for (std::size_t k = 0; k < kRaw / 500; ++k)
        map[random() % kRaw] = 1;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(calibrationFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= 9 && name.compare(name.size() - 9, 9, "_DMAP.CAL") == 0)
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(map.data()),
                       std::streamsize(map.size() * sizeof map[0]));
    }
}

// Wall and CPU time (all threads of the process) of pieces of work, summed.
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

// A calibration set with vignetting, shifted channels and scattered factory defects, the engine over
// an instantly answering instrument, and the five frames of its exposure row with smear.
struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<zy::CalibrationDataManager> manager = std::make_unique<zy::CalibrationDataManager>();
    zy::ConditionRecord condition;
    zy::EngineStates states;
    zy::InstrumentNotifier notifier;
    std::unique_ptr<zy::DeviceCommunicator> device =
        std::make_unique<zy::DeviceCommunicator>(InstantEntryPoints());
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
        char pattern[] = "/tmp/zystepsbenchXXXXXX";
        folder = ::mkdtemp(pattern);
        zy5kcal::GeneratorOptions o;
        o.folder = (folder / "calibration").string();
        o.lensTablePath = (folder / "LenzType_Table.ini").string();
        o.lenses = {0};
        o.ndSteps = {0};
        o.nonTrivial = true;
        std::string error;
        zy5kcal::CalibrationSetGenerator(o).Run(error);
        WriteFactoryDefects(o.folder);
        manager->SetProgramFolder(folder.string());
        manager->SetCalibrationFolder(o.folder.c_str());
        manager->LoadCalibrationFactor();
        manager->LoadLensTable();
        manager->SelectInstrument(21000001);
        condition.Condition().exposureMode = 0; // the default row
        const zy::tagExposureInfo& row = Row();
        zy5k::SensorModel sensor;
        sensor.setOptics(zy5k::SensorModel::Optics::NonTrivial);
        auto p = sensor.parameters();
        p.smearUs = 50.0;
        sensor.setParameters(p);
        sensor.setUniformScene(600.0f, 650.0f, 700.0f);
        const struct {
            int filter, exposure;
        } roles[5] = {{0, row.exposureA},
                      {4, row.exposureA},
                      {1, row.exposureB},
                      {2, row.exposureB},
                      {4, row.exposureB}};
        for (int k = 0; k < 5; ++k)
            sensor.captureRaw({roles[k].filter, 0, roles[k].exposure, 0, 1},
                              g_instrument.frames.data() + k * kFrame, nullptr);
        g_instrument.darkExposureA = row.exposureA;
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
    const InstrumentCondition& Condition() const { return condition.Condition(); }

    // Start to state 10, waiting for the last notification as the program's window does.
    void Measure() {
        ended.Reset();
        if (engine->StartMeasurement() != 1) std::abort();
        ended.Wait();
        while (states.measurementRunning.load())
            std::this_thread::yield();
        if (states.measurementState.load() != 10) std::abort();
    }
    void LoadTables(zy::CorrectionDriver& driver) {
        if (driver.LoadTables(Condition(), Row(), 25.0f) != 1) std::abort();
    }
    void Correct(zy::CorrectionDriver& driver) {
        if (driver.Correct(g_instrument.frames.data(), Condition(), *block) != 1) std::abort();
        benchmark::DoNotOptimize(block->planes[0]);
    }
    // Marks a distance map and a position map as rewritten (a copy over them would), so that tables
    // kept from them must be computed again.
    void TouchTableFiles() {
        for (const std::string& path :
             {manager->DistanceFactorMapPath(Condition().lens, Condition().focusIndex, Row().ndStep),
              manager->ChannelPositionMapPath(Condition().lens, 'X', 'H')})
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Argument 0: every CPU the process may run on (ParallelRows::AllCores).
int ThreadsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? zy::ParallelRows::AllCores() : static_cast<int>(state.range(0));
}

void Report(benchmark::State& state, const char* name, const Spent& spent) {
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string(name) + "_ms"] = spent.wallMs / n;
    state.counters[std::string(name) + "_cpu_ms"] = spent.cpuMs / n;
}

// Streams the chain's bytes through memory: reads kReadBytes, writes kWriteBytes, in bands.
void BandwidthFloor(int threads) {
    static std::vector<std::uint32_t> in(kReadBytes / 4, 1u);
    static std::vector<std::uint32_t> out(kWriteBytes / 4);
    constexpr int bands = 1000;
    std::vector<std::uint64_t> sums(bands);
    zy::ParallelRows::Run(threads, bands, [&](int begin, int end) {
        const std::size_t inBand = in.size() / bands, outBand = out.size() / bands;
        for (int b = begin; b < end; ++b) {
            sums[b] =
                std::accumulate(in.begin() + b * inBand, in.begin() + (b + 1) * inBand, std::uint64_t{0});
            std::memset(out.data() + b * outBand, b & 0xFF, outBand * 4);
        }
    });
    benchmark::DoNotOptimize(sums.data());
    benchmark::ClobberMemory();
}

// The tables of a measurement rebuilt (after their files were touched) and loaded again unchanged,
// in turn with the chain over them.
void BM_Tables(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
    f.LoadTables(driver);
    f.Correct(driver); // the first pass only touches memory
    Spent rebuilt, kept, chain;
    for (auto _ : state) {
        f.TouchTableFiles();
        rebuilt.Add([&] { f.LoadTables(driver); });
        kept.Add([&] { f.LoadTables(driver); });
        chain.Add([&] { f.Correct(driver); });
    }
    Report(state, "rebuild", rebuilt);
    Report(state, "kept", kept);
    Report(state, "chain", chain);
    state.counters["rebuild_per_chain"] = rebuilt.wallMs / chain.wallMs;
    state.counters["threads"] = ThreadsOf(state);
}

// The chain over loaded tables and the bandwidth floor of its bytes, in turn.
void BM_ChainAgainstFloor(benchmark::State& state) {
    Fixture& f = Shared();
    const int threads = ThreadsOf(state);
    zy::CorrectionDriver driver(*f.manager, threads);
    f.LoadTables(driver);
    f.Correct(driver); // the first passes only touch memory
    BandwidthFloor(threads);
    Spent chain, floor;
    for (auto _ : state) {
        chain.Add([&] { f.Correct(driver); });
        floor.Add([&] { BandwidthFloor(threads); });
    }
    Report(state, "chain", chain);
    Report(state, "floor", floor);
    state.counters["chain_per_floor"] = chain.wallMs / floor.wallMs;
    state.counters["threads"] = threads;
}

// One parallel step with nothing to do: what the pool's start and end cost a step.
void BM_EmptyStep(benchmark::State& state) {
    const int threads = ThreadsOf(state);
    for (auto _ : state)
        zy::ParallelRows::Run(threads, threads * 4, [](int, int) {});
    state.counters["threads"] = threads;
}

// A whole measurement whose tables are unchanged since the last one, against the chain alone over
// loaded tables, in turn: what the engine adds (frame reads, the tables' checks, its threads). The
// measurement runs twice in each turn: against the instrument that costs nothing per read (the
// limit's figure: instant_*) and against the one that copies each frame into the engine.
void BM_MeasurementAgainstChain(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, zy::ParallelRows::AllCores());
    f.LoadTables(driver);
    f.Correct(driver);
    f.Measure();
    static std::vector<std::int32_t> frames(5 * kFrame);
    Spent chain, instant, whole, reads;
    int instantCopies = 0;
    for (auto _ : state) {
        chain.Add([&] { f.Correct(driver); });
        g_instrument.inPlace = true;
        const int copied = g_instrument.copies;
        instant.Add([&] { f.Measure(); });
        instantCopies += g_instrument.copies - copied;
        g_instrument.inPlace = false;
        whole.Add([&] { f.Measure(); });
        reads.Add([&] {
            std::memcpy(frames.data(), g_instrument.frames.data(), frames.size() * sizeof(std::int32_t));
            benchmark::DoNotOptimize(frames.data());
        });
    }
    // The instant instrument's premise: nothing but its reads wrote into the engine's frames.
    g_instrument.inPlace = true;
    f.Measure();
    g_instrument.inPlace = false;
    if (!g_instrument.FramesInPlace()) std::abort();
    Report(state, "chain", chain);
    Report(state, "instant", instant);
    Report(state, "measurement", whole);
    Report(state, "frame_reads", reads);
    state.counters["instant_copies"] = instantCopies / static_cast<double>(state.iterations());
    state.counters["instant_pct"] = 100.0 * (instant.wallMs - chain.wallMs) / chain.wallMs;
    state.counters["instant_cpu_pct"] = 100.0 * (instant.cpuMs - chain.cpuMs) / chain.cpuMs;
    state.counters["added_pct"] = 100.0 * (whole.wallMs - chain.wallMs) / chain.wallMs;
    state.counters["added_cpu_pct"] = 100.0 * (whole.cpuMs - chain.cpuMs) / chain.cpuMs;
    // Beyond the instrument's own hand-over of the five frames (here one copy each, on the
    // acquisition thread before the chain can start).
    state.counters["engine_pct"] = 100.0 * (whole.wallMs - chain.wallMs - reads.wallMs) / chain.wallMs;
}

} // namespace

BENCHMARK(BM_Tables)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainAgainstFloor)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyStep)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_MeasurementAgainstChain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
