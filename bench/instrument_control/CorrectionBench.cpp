// The correction of one measurement (five raw frames to 980 x 980 XYZ) on one thread and on all
// cores, beside the time to stream the bytes the chain reads and writes through memory.
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/SensorModel.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/CalibrationTableRows.h"
#include "instrument_control/correction/CorrectionDriver.h"
#include "instrument_control/correction/ParallelRows.h"
#include "instrument_control/correction/RawConversion.h"
#include "instrument_control/correction/ResultPlanes.h"
#include "instrument_control/correction/XyzCorrection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr std::size_t kFrame = 1002 * 1000;
constexpr std::size_t kRaw = 1000 * 1000;
constexpr std::size_t kResult = 980 * 980;

zy::tagExposureInfo Row() {
    return {15625, 1.0f, 0, 1.0f, 15625, 1.0f, 0, 1.0f, 0};
}

InstrumentCondition Condition() {
    InstrumentCondition c{};
    c.accumulation = 1;
    c.smearMode = 1;
    c.areaRight = c.areaBottom = 979;
    return c;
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

// A generated calibration set with a few factory defects, the tables loaded, and one measurement's frames.
struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<zy::CalibrationDataManager> manager = std::make_unique<zy::CalibrationDataManager>();
    std::vector<std::int32_t> frames = std::vector<std::int32_t>(5 * kFrame);
    std::unique_ptr<zy::PlaneBlock> block = std::make_unique<zy::PlaneBlock>();

    Fixture() {
        char pattern[] = "/tmp/zybenchXXXXXX";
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
        zy5k::SensorModel sensor;
        sensor.setOptics(zy5k::SensorModel::Optics::NonTrivial);
        auto p = sensor.parameters();
        p.smearUs = 50.0;
        sensor.setParameters(p);
        sensor.setUniformScene(600.0f, 650.0f, 700.0f);
        const int filters[5] = {0, 4, 1, 2, 4};
        for (int k = 0; k < 5; ++k)
            sensor.captureRaw({filters[k], 0, 15625, 0, 1}, frames.data() + k * kFrame, nullptr);
        zy::CorrectionDriver(*manager).LoadTables(Condition(), Row(), 25.0f);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

int ThreadsOf(const benchmark::State& state) {
    return state.range(0) == 0 ? zy::ParallelRows::AllCores() : static_cast<int>(state.range(0));
}

// Bytes the chain must move at least: frames, defect map, flat field, position maps and matrices in;
// the raw planes and flags written and read back, the result planes out.
constexpr std::size_t kReadBytes = 5 * kFrame * 4 + kRaw * 4 + kRaw * 4 + 6 * kResult * 4 + 9 * kResult * 4;
constexpr std::size_t kWriteBytes = 3 * kRaw * 4 + 3 * kRaw + 3 * kResult * 4;

void BM_CorrectionChain(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
    for (auto _ : state) {
        driver.Correct(f.frames.data(), Condition(), *f.block);
        benchmark::DoNotOptimize(f.block->planes[0]);
    }
    state.counters["threads"] = ThreadsOf(state);
    state.SetBytesProcessed(state.iterations() * (kReadBytes + kWriteBytes));
}

// The same with the self-diagnosis's user defect maps set, as after a connect: one marked pixel in
// 2000 of each result plane.
void BM_CorrectionChainUserDefects(benchmark::State& state) {
    Fixture& f = Shared();
    static std::vector<std::uint8_t> maps[3];
    std::mt19937 random(9);
    for (int p = 0; p < 3; ++p) {
        maps[p].assign(kRaw, 0);
        for (std::size_t k = 0; k < kResult / 2000; ++k)
            maps[p][random() % kResult] = 1;
        f.manager->SetUserDefectMap(1 + p, maps[p].data());
    }
    zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
    for (auto _ : state) {
        driver.Correct(f.frames.data(), Condition(), *f.block);
        benchmark::DoNotOptimize(f.block->planes[0]);
    }
    for (int p = 0; p < 3; ++p)
        f.manager->SetUserDefectMap(1 + p, nullptr);
    state.counters["threads"] = ThreadsOf(state);
    state.SetBytesProcessed(state.iterations() * (kReadBytes + kWriteBytes));
}

// The same with a new driver for every measurement: the defect map and flat field mapped again and
// the defect list built again each time, as for the first measurement after a lens change.
void BM_CorrectionChainNewDriver(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
        driver.Correct(f.frames.data(), Condition(), *f.block);
        benchmark::DoNotOptimize(f.block->planes[0]);
    }
    state.counters["threads"] = ThreadsOf(state);
    state.SetBytesProcessed(state.iterations() * (kReadBytes + kWriteBytes));
}

// The same chain step by step, each step's mean time in ms as a counter: where the time goes.
void BM_CorrectionSteps(benchmark::State& state) {
    Fixture& f = Shared();
    const InstrumentCondition c = Condition();
    zy::XyzCorrection correction(*f.manager, ThreadsOf(state));
    double spent[4] = {};
    for (auto _ : state) {
        auto last = std::chrono::steady_clock::now();
        const auto lap = [&](int step) {
            const auto now = std::chrono::steady_clock::now();
            spent[step] += std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
        };
        correction.ConvertRawFrames(f.frames.data(), *f.block, c);
        lap(0);
        correction.FillDefectPixels(*f.block, c.lens);
        lap(1);
        correction.ApplyLinearity(*f.block, c.lens, c.accumulation);
        lap(2);
        correction.FinishXyzPlanes(*f.block, c.singleFilter, c.filterPair);
        lap(3);
    }
    const char* names[4] = {"convert_ms", "defects_ms", "linearity_ms", "finish_ms"};
    for (int k = 0; k < 4; ++k)
        state.counters[names[k]] = spent[k] / static_cast<double>(state.iterations());
    state.counters["threads"] = ThreadsOf(state);
}

void BM_BandwidthFloor(benchmark::State& state) {
    static std::vector<std::uint32_t> in(kReadBytes / 4, 1u);
    static std::vector<std::uint32_t> out(kWriteBytes / 4);
    const int threads = ThreadsOf(state);
    const int bands = 1000;
    for (auto _ : state) {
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
    state.counters["threads"] = threads;
    state.SetBytesProcessed(state.iterations() * (kReadBytes + kWriteBytes));
}

// Conversion, defects and linearisation in one pass against the three steps, taken in turn inside
// one run: each form's mean ms and the ratio.
void BM_RawPassForms(benchmark::State& state) {
    Fixture& f = Shared();
    const InstrumentCondition c = Condition();
    zy::XyzCorrection correction(*f.manager, ThreadsOf(state));
    double spent[2] = {}, fastest[2] = {1e9, 1e9};
    const auto ms = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        correction.ConvertFillLinearize(f.frames.data(), *f.block, c);
        double t = ms(start);
        spent[0] += t;
        fastest[0] = std::min(fastest[0], t);
        start = std::chrono::steady_clock::now();
        correction.ConvertRawFrames(f.frames.data(), *f.block, c);
        correction.FillDefectPixels(*f.block, c.lens);
        correction.ApplyLinearity(*f.block, c.lens, c.accumulation);
        t = ms(start);
        spent[1] += t;
        fastest[1] = std::min(fastest[1], t);
    }
    // The fastest runs too: on a loaded machine they show the forms' own cost best.
    const double n = static_cast<double>(state.iterations());
    state.counters["one_pass_ms"] = spent[0] / n;
    state.counters["three_steps_ms"] = spent[1] / n;
    state.counters["one_per_three"] = spent[0] / spent[1];
    state.counters["fastest_one_per_three"] = fastest[0] / fastest[1];
    state.counters["threads"] = ThreadsOf(state);
}

// Conversion and linearisation of one raw plane on one thread in SSE2 lanes (4) and AVX2 lanes
// (8), taken in turn inside one run: each form's mean ms and the ratios.
void BM_RawLanes(benchmark::State& state) {
    constexpr int side = 1000;
    static std::vector<std::int32_t> bright(kRaw), dark(kRaw);
    static std::vector<float> plane(kRaw), flat(kRaw, 0.9f), table(16384), smear(side, 3.0f);
    static std::vector<std::uint8_t> flags(kRaw);
    std::mt19937 random(4);
    for (std::size_t i = 0; i < kRaw; ++i) {
        bright[i] = static_cast<std::int32_t>(400 + random() % 9000);
        dark[i] = static_cast<std::int32_t>(random() % 400);
    }
    for (int k = 0; k < 16384; ++k)
        table[k] = 1.01f * static_cast<float>(k);
    double convert[2] = {}, linearize[2] = {};
    const auto ms = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            const int lanes = k == 0 ? 4 : 8;
            auto start = std::chrono::steady_clock::now();
            zy::RawConversion::ConvertRowsWith(lanes, bright.data(), dark.data(), smear.data(), 2,
                                               plane.data(), flags.data(), 0, side);
            convert[k] += ms(start);
            start = std::chrono::steady_clock::now();
            zy::RawConversion::LinearizeRowsWith(lanes, plane.data(), table.data(), flat.data(), 2, side, 0,
                                                 side);
            linearize[k] += ms(start);
            benchmark::DoNotOptimize(plane.data());
        }
    const double n = static_cast<double>(state.iterations());
    state.counters["convert_sse2_ms"] = convert[0] / n;
    state.counters["convert_avx2_ms"] = convert[1] / n;
    state.counters["linearize_sse2_ms"] = linearize[0] / n;
    state.counters["linearize_avx2_ms"] = linearize[1] / n;
    state.counters["convert_avx2_per_sse2"] = convert[1] / convert[0];
    state.counters["linearize_avx2_per_sse2"] = linearize[1] / linearize[0];
}

// Resampling of one plane through the fixture's maps on one thread in SSE2 lanes (4) and AVX2
// lanes (8), taken in turn inside one run.
void BM_ResampleLanes(benchmark::State& state) {
    Fixture& f = Shared();
    static std::vector<float> raw(kRaw), result(kResult);
    static std::vector<std::uint8_t> rawFlags(kRaw, 0), resultFlags(kResult);
    for (std::size_t i = 0; i < kRaw; ++i)
        raw[i] = static_cast<float>(i % 4093);
    double spent[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            const auto start = std::chrono::steady_clock::now();
            zy::ResultPlanes::ResampleRowsWith(k == 0 ? 4 : 8, raw.data(), rawFlags.data(),
                                               f.manager->ColumnMap(0), f.manager->RowMap(0), result.data(),
                                               resultFlags.data(), 0, 980);
            spent[k] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(result.data());
        }
    const double n = static_cast<double>(state.iterations());
    state.counters["sse2_ms"] = spent[0] / n;
    state.counters["avx2_ms"] = spent[1] / n;
    state.counters["avx2_per_sse2"] = spent[1] / spent[0];
}

// The same through maps as a lens gives them (scaled by 1.0204, turned by half a degree), where
// some groups of eight straddle two raw rows: the generated set's maps are whole-pixel shifts,
// under which every group reads one row pair.
void BM_ResampleLensMaps(benchmark::State& state) {
    static std::vector<float> raw(kRaw), result(kResult), columns(kResult), rows(kResult);
    static std::vector<std::uint8_t> rawFlags(kRaw, 0), resultFlags(kResult);
    for (std::size_t i = 0; i < kRaw; ++i)
        raw[i] = static_cast<float>(i % 4093);
    for (int r = 0; r < 980; ++r)
        for (int c = 0; c < 980; ++c) {
            columns[r * 980 + c] = std::clamp(3.0f + 1.0204f * c + 0.0087f * r, 0.0f, 999.0f);
            rows[r * 980 + c] = std::clamp(12.0f + 1.0204f * r - 0.0087f * c, 0.0f, 999.0f);
        }
    double spent[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            const auto start = std::chrono::steady_clock::now();
            zy::ResultPlanes::ResampleRowsWith(k == 0 ? 4 : 8, raw.data(), rawFlags.data(), columns.data(),
                                               rows.data(), result.data(), resultFlags.data(), 0, 980);
            spent[k] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(result.data());
        }
    const double n = static_cast<double>(state.iterations());
    state.counters["sse2_ms"] = spent[0] / n;
    state.counters["avx2_ms"] = spent[1] / n;
    state.counters["avx2_per_sse2"] = spent[1] / spent[0];
}

// The colour matrices alone on one thread, the plain form (1) against the AVX2 lanes (8), taken in
// turn inside one run so that both see the same machine: each form's mean ms and the ratio.
void BM_ColorRowsLanes(benchmark::State& state) {
    constexpr std::size_t n = kResult;
    static std::vector<float> planes(3 * n, 120.0f), matrices(9 * n, 0.25f), out(3 * n);
    static std::vector<std::uint8_t> flags(3 * n, 0);
    const float* in[3] = {planes.data(), planes.data() + n, planes.data() + 2 * n};
    const std::uint8_t* f[3] = {flags.data(), flags.data() + n, flags.data() + 2 * n};
    float* o[3] = {out.data(), out.data() + n, out.data() + 2 * n};
    double spent[2] = {};
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            const auto start = std::chrono::steady_clock::now();
            zy::ResultPlanes::ColorRowsWith(k == 0 ? 1 : 8, in, matrices.data(), f, o, 0, 980);
            spent[k] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(out.data());
        }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = spent[0] / iterations;
    state.counters["avx2_ms"] = spent[1] / iterations;
    state.counters["avx2_per_plain"] = spent[1] / spent[0];
}

// The table rebuild's kernels alone on one thread, plain and in AVX2 lanes in turn: a whole table
// written from one chunk of 32 rows of each file kept in the core's cache, as the reads leave it;
// beside std::fill of the matrices (what their bytes cost on their own).
void BM_TableKernelLanes(benchmark::State& state) {
    constexpr std::size_t chunk = 32 * 980;
    static std::vector<float> sources(10 * chunk, 1.25f), matrices(9 * kResult), maps(6 * kResult);
    const float* elements[9];
    for (int e = 0; e < 9; ++e)
        elements[e] = sources.data() + (1 + e) * chunk;
    const std::array<float, 3> factors = {1.0f, 0.98f, 1.02f};
    double spent[3][2] = {};
    const auto ms = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int lanes = k == 0 ? 1 : 8;
            auto start = std::chrono::steady_clock::now();
            for (std::size_t begin = 0; begin < kResult; begin += chunk)
                zy::CalibrationTableRows::MatrixCoefficients(lanes, sources.data(), elements, factors,
                                                             matrices.data() + 9 * begin,
                                                             std::min(chunk, kResult - begin));
            spent[0][k] += ms(start);
            start = std::chrono::steady_clock::now();
            for (std::size_t begin = 0; begin < kResult; begin += chunk)
                for (int m = 0; m < 6; ++m)
                    zy::CalibrationTableRows::OffsetCoordinates(lanes, sources.data(), sources.data() + chunk,
                                                                14.0f, maps.data() + m * kResult + begin,
                                                                std::min(chunk, kResult - begin));
            spent[1][k] += ms(start);
            benchmark::DoNotOptimize(matrices.data());
            benchmark::DoNotOptimize(maps.data());
        }
        const auto start = std::chrono::steady_clock::now();
        std::fill(matrices.begin(), matrices.end(), 0.5f);
        spent[2][0] += ms(start);
        benchmark::DoNotOptimize(matrices.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["matrices_plain_ms"] = spent[0][0] / n;
    state.counters["matrices_avx2_ms"] = spent[0][1] / n;
    state.counters["maps_plain_ms"] = spent[1][0] / n;
    state.counters["maps_avx2_ms"] = spent[1][1] / n;
    state.counters["matrix_fill_ms"] = spent[2][0] / n;
}

// The finish step's resampling and colour matrices (no user defects), as today in two passes
// (resample all rows into work planes; then the flags copied and the matrices from the work planes
// into the block) against one pass over chunks of eight rows sized to stay in the core's own cache
// (resample a chunk, then its matrices in place on the work planes), which must still copy the
// result into the block afterwards: the block holds the raw planes every band reads until all are
// resampled. "fused_no_copy" writes straight into another block, as an in-place pass never could:
// the most fusing could give. Taken in turn inside one run; all three give the same bits.
void BM_FinishForms(benchmark::State& state) {
    Fixture& f = Shared();
    const int threads = ThreadsOf(state);
    const InstrumentCondition c = Condition();
    zy::XyzCorrection correction(*f.manager, threads);
    static auto raw = std::make_unique<zy::PlaneBlock>();
    static auto out = std::make_unique<zy::PlaneBlock>();
    static std::vector<std::uint8_t> rawFlags(3 * kRaw), outFlags(3 * kRaw), workFlags(3 * kResult);
    static std::vector<float> work(3 * kResult);
    correction.ConvertFillLinearize(f.frames.data(), *raw, c);
    for (int p = 0; p < 3; ++p)
        std::memcpy(rawFlags.data() + p * kRaw, f.manager->FlagPlane(p), kRaw);
    const float* matrices = f.manager->ColorMatrices();
    float* const workPlanes[3] = {work.data(), work.data() + kResult, work.data() + 2 * kResult};
    std::uint8_t* const workFlagPlanes[3] = {workFlags.data(), workFlags.data() + kResult,
                                             workFlags.data() + 2 * kResult};
    const float* const workIn[3] = {workPlanes[0], workPlanes[1], workPlanes[2]};
    const std::uint8_t* const workFlagsIn[3] = {workFlagPlanes[0], workFlagPlanes[1], workFlagPlanes[2]};
    float* const outPlanes[3] = {out->Plane(0), out->Plane(1), out->Plane(2)};
    std::uint8_t* const outFlagPlanes[3] = {outFlags.data(), outFlags.data() + kRaw,
                                            outFlags.data() + 2 * kRaw};
    const std::uint8_t* const outFlagsIn[3] = {outFlagPlanes[0], outFlagPlanes[1], outFlagPlanes[2]};
    const auto resample = [&](int begin, int end) {
        for (int p = 0; p < 3; ++p)
            zy::ResultPlanes::ResampleRows(raw->Plane(p), rawFlags.data() + p * kRaw, f.manager->ColumnMap(p),
                                           f.manager->RowMap(p), workPlanes[p], workFlagPlanes[p], begin,
                                           end);
    };
    const auto twoPasses = [&] {
        zy::ParallelRows::Run(threads, 980, resample);
        zy::ParallelRows::Run(threads, 980, [&](int begin, int end) {
            for (int p = 0; p < 3; ++p)
                std::memcpy(outFlagPlanes[p] + begin * 980, workFlagPlanes[p] + begin * 980,
                            (end - begin) * 980);
            zy::ResultPlanes::ColorRows(workIn, matrices, outFlagsIn, outPlanes, begin, end);
        });
    };
    const auto fused = [&](bool copy) {
        zy::ParallelRows::Run(threads, 980, [&](int begin, int end) {
            for (int row = begin; row < end; row += 8) {
                const int last = std::min(end, row + 8);
                resample(row, last);
                if (copy)
                    zy::ResultPlanes::ColorRows(workIn, matrices, workFlagsIn, workPlanes, row, last);
                else
                    zy::ResultPlanes::ColorRows(workIn, matrices, workFlagsIn, outPlanes, row, last);
            }
        });
        if (!copy) return;
        zy::ParallelRows::Run(threads, 980, [&](int begin, int end) {
            const std::size_t first = std::size_t(begin) * 980, count = std::size_t(end - begin) * 980;
            for (int p = 0; p < 3; ++p) {
                std::memcpy(outFlagPlanes[p] + first, workFlagPlanes[p] + first, count);
                std::memcpy(outPlanes[p] + first, workPlanes[p] + first, count * sizeof(float));
            }
        });
    };
    const auto ms = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    twoPasses();
    const std::vector<float> expected(out->planes, out->planes + 3 * kRaw);
    fused(true);
    if (std::memcmp(expected.data(), out->planes, expected.size() * sizeof(float)) != 0) std::abort();
    double spent[3] = {};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        twoPasses();
        spent[0] += ms(start);
        start = std::chrono::steady_clock::now();
        fused(true);
        spent[1] += ms(start);
        start = std::chrono::steady_clock::now();
        fused(false);
        spent[2] += ms(start);
        benchmark::DoNotOptimize(out->planes);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["two_passes_ms"] = spent[0] / n;
    state.counters["fused_ms"] = spent[1] / n;
    state.counters["fused_no_copy_ms"] = spent[2] / n;
    state.counters["fused_per_two"] = spent[1] / spent[0];
    state.counters["no_copy_per_two"] = spent[2] / spent[0];
    state.counters["threads"] = threads;
}

} // namespace

// Argument 0: all cores.
// One step with nothing to do: what the pool's start and end cost a step.
void BM_EmptyStep(benchmark::State& state) {
    const int threads = ThreadsOf(state);
    for (auto _ : state)
        zy::ParallelRows::Run(threads, threads * 4, [](int, int) {});
    state.counters["threads"] = threads;
}

// The tables of a measurement, in turn with the chain so that both see the same machine state:
// loaded again unchanged (kept), and rebuilt (a distance map and a position map touched, as a copy
// over them would), each against the chain's own time.
void BM_TablesAgainstChain(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
    const std::string touched[2] = {f.manager->DistanceFactorMapPath(0, 0, 0),
                                    f.manager->ChannelPositionMapPath(0, 'X', 'H')};
    double kept = 0.0, rebuilt = 0.0, chain = 0.0;
    const auto ms = [](auto since) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    };
    for (auto _ : state) {
        for (const std::string& path : touched)
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
        auto start = std::chrono::steady_clock::now();
        if (driver.LoadTables(Condition(), Row(), 25.0f) != 1) std::abort();
        rebuilt += ms(start);
        start = std::chrono::steady_clock::now();
        driver.LoadTables(Condition(), Row(), 25.0f);
        kept += ms(start);
        start = std::chrono::steady_clock::now();
        driver.Correct(f.frames.data(), Condition(), *f.block);
        chain += ms(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuilt / n;
    state.counters["kept_ms"] = kept / n;
    state.counters["chain_ms"] = chain / n;
    state.counters["rebuild_per_chain"] = rebuilt / chain;
    state.counters["threads"] = ThreadsOf(state);
}

// A table rebuild (position maps and colour matrices) by the plain forms and in AVX2 lanes, in
// turn (first one, then the other), in wall and process CPU time.
void BM_TableForms(benchmark::State& state) {
    Fixture& f = Shared();
    zy::CorrectionDriver driver(*f.manager, ThreadsOf(state));
    const std::string touched[2] = {f.manager->DistanceFactorMapPath(0, 0, 0),
                                    f.manager->ChannelPositionMapPath(0, 'X', 'H')};
    const auto cpuMs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    double wall[2] = {}, cpu[2] = {};
    int round = 0;
    for (auto _ : state) {
        // The form run second gains a few percent: the order alternates.
        const int swap = round++ & 1;
        for (const int step : {0, 1}) {
            const int form = step ^ swap;
            f.manager->SetTableLanes(form == 0 ? 1 : 8);
            for (const std::string& path : touched)
                std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = cpuMs();
            if (driver.LoadTables(Condition(), Row(), 25.0f) != 1) std::abort();
            cpu[form] += cpuMs() - cpuStart;
            wall[form] +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    f.manager->SetTableLanes(8);
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = wall[0] / n;
    state.counters["plain_cpu_ms"] = cpu[0] / n;
    state.counters["lanes_ms"] = wall[1] / n;
    state.counters["lanes_cpu_ms"] = cpu[1] / n;
    state.counters["lanes_per_plain"] = wall[1] / wall[0];
    state.counters["lanes_per_plain_cpu"] = cpu[1] / cpu[0];
    state.counters["threads"] = ThreadsOf(state);
}

BENCHMARK(BM_TablesAgainstChain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableForms)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyStep)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CorrectionChain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrectionChainUserDefects)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrectionChainNewDriver)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CorrectionSteps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPassForms)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawLanes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleLanes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleLensMaps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorRowsLanes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableKernelLanes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinishForms)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandwidthFloor)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
