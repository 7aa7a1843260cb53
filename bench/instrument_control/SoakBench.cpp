// Long runs of whole measurements through the exports over the simulated instrument, to be run
// again after changes to the engines' threads or the device traffic:
// - BM_PolledWithoutPause: a caller that polls without pause until the measurement is over and
//   then reads the polling record must find DONE every time (counter not_done, 0 expected).
// - BM_Soak: 1,000 measurements, one in twenty with an injected fault (a garbled reply, a failing
//   command, a failing frame read, an unplugged instrument); every fault is followed by a good
//   measurement. Memory (resident set) and open descriptors are printed every 50 measurements.
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "instrument_control/Zy2DControlExports.h"
#include "shared/NotifyEvents.h"
#include "shared/PollingStatus.h"
#include "shared/ResultCodes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The calibration set of the default instrument, in a folder of its own for the process's life.
class SoakCalibration {
public:
    SoakCalibration() {
        char pattern[] = "/tmp/zysoakbenchXXXXXX";
        m_folder = ::mkdtemp(pattern);
        zy5kcal::GeneratorOptions o;
        o.folder = m_folder.string();
        o.lensTablePath = (m_folder / "LenzType_Table.ini").string();
        o.ndSteps = {0};
        std::string error;
        if (zy5kcal::CalibrationSetGenerator(o).Run(error) == zy5kcal::CalibrationSetGenerator::Failed)
            std::fprintf(stderr, "calibration set: %s\n", error.c_str());
    }
    ~SoakCalibration() {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::string Folder() const { return m_folder.string(); }

private:
    std::filesystem::path m_folder;
};

const SoakCalibration& Calibration() {
    static const SoakCalibration calibration;
    return calibration;
}

// Connects the default instrument with a fixed exposure row; false when anything fails.
bool ConnectForSoak() {
    Zy2D_Disable();
    zy5ksim_reset();
    if (Zy2D_Enable() != zy::RESULT_OK) return false;
    if (Zy2D_SetCalibrationFolderPath(Calibration().Folder().c_str()) != zy::RESULT_OK) return false;
    Zy2D_UpdateInstrumentStatus();
    if (Zy2D_ConnectInstrument(0) != zy::RESULT_OK) return false;
    InstrumentCondition c{};
    if (Zy2D_GetInstrumentCondition(&c) != zy::RESULT_OK) return false;
    c.exposureMode = 0;
    return Zy2D_SetInstrumentCondition(&c) == zy::RESULT_OK;
}

// Polls without pause; the poll's code once the measurement is over.
int MeasureAndPoll() {
    if (const int r = Zy2D_DoMeasurement(); r != zy::RESULT_OK) return r;
    int poll = 0;
    while ((poll = Zy2D_PollingMeasurement()) == zy::POLL_MEASURING) {
    }
    return poll;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long OpenDescriptors() {
    long count = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        ++count;
    return count;
}

void BM_PolledWithoutPause(benchmark::State& state) {
    if (!ConnectForSoak()) {
        state.SkipWithError("no connection to the simulated instrument");
        return;
    }
    long notDone = 0, failed = 0;
    for (auto _ : state) {
        const int poll = MeasureAndPoll();
        if (poll != zy::RESULT_OK) ++failed;
        if (ReadPollingStatus(Zy2D_GetPollingStatus()).event != zy::NOTIFY_MEASURE_DONE) ++notDone;
    }
    state.counters["not_done"] = static_cast<double>(notDone);
    state.counters["failed"] = static_cast<double>(failed);
    Zy2D_Disable();
}
BENCHMARK(BM_PolledWithoutPause)->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_Soak(benchmark::State& state) {
    constexpr int kMeasurements = 1000;
    constexpr int kReportEvery = 50;
    // One in twenty measurements meets one of these, in turn.
    const char* const faults[] = {
        "match=MES,0 nth=3 action=reply:\"garbage\"",   "match=GMS nth=2 action=status:10",
        "match=@GetMesDataLong nth=4 action=status:-1", "match=SSS nth=2 action=transport:-200",
        "match=@GetMesDataLong nth=2 action=drop",
    };
    for (auto _ : state) {
        if (!ConnectForSoak()) {
            state.SkipWithError("no connection to the simulated instrument");
            return;
        }
        long good = 0, faulted = 0, badAfterFault = 0, unexpected = 0;
        const long startFds = OpenDescriptors();
        // Growth is counted from the first report: the first measurements allocate the engine's
        // buffers and the calibration tables once.
        long firstKiB = 0;
        std::printf("%6s %10s %16s %5s\n", "run", "RSS KiB", "since run 50 KiB", "fds");
        for (int run = 1; run <= kMeasurements; ++run) {
            const bool inject = run % 20 == 0;
            const char* fault = faults[(run / 20) % (sizeof faults / sizeof faults[0])];
            if (inject) zy5ksim_add_fault(fault);
            const int poll = MeasureAndPoll();
            if (inject) {
                zy5ksim_clear_faults();
                ++faulted;
                if (poll == zy::RESULT_OK) ++unexpected;
                // An unplugged instrument is plugged in again and connected anew.
                if (Zy2D_IsConnectInstrument() <= 0 || std::string(fault).find("drop") != std::string::npos) {
                    if (!ConnectForSoak()) ++badAfterFault;
                }
                if (MeasureAndPoll() != zy::RESULT_OK ||
                    ReadPollingStatus(Zy2D_GetPollingStatus()).event != zy::NOTIFY_MEASURE_DONE)
                    ++badAfterFault;
            } else if (poll == zy::RESULT_OK) {
                ++good;
            } else {
                ++unexpected;
            }
            if (run % kReportEvery == 0) {
                const long kib = ResidentKiB();
                if (firstKiB == 0) firstKiB = kib;
                std::printf("%6d %10ld %+16ld %5ld\n", run, kib, kib - firstKiB, OpenDescriptors());
                std::fflush(stdout);
            }
        }
        state.counters["good"] = static_cast<double>(good);
        state.counters["faulted"] = static_cast<double>(faulted);
        state.counters["bad_after_fault"] = static_cast<double>(badAfterFault);
        state.counters["unexpected"] = static_cast<double>(unexpected);
        state.counters["rss_growth_kib"] = static_cast<double>(ResidentKiB() - firstKiB);
        state.counters["fd_change"] = static_cast<double>(OpenDescriptors() - startFds);
    }
    Zy2D_Disable();
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
