// Frames per second of the finder with the real stack (SDK library, instrument-control library,
// simulated instrument at time scale 0) reaching a windowless finder driver, and the driver's cost
// per frame on the receiving thread (fetch and the copies into three views). The goal is at least
// 30 frames a second at under 1 ms a frame.
#include "app/measure/CrossSectionProfile.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/FineTuningPicture.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/MessageQueue.h"
#include "sdk/Zy2DSDK.h"
#include "shared/InstrumentCondition.h"
#include "shared/NotifyEvents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Views : zy::FinderDriver::Views {
    // The views write into buffers 2, 3 and 4; buffer 1 is left for the driver, which fetches each
    // frame there.
    explicit Views(zy::FinderBuffers& b) : range(b.Buffer(4)), cross(b.Buffer(2)), fine(b.Buffer(3)) {}
    void SetRangeFrame(const std::uint16_t* frame) override {
        std::memcpy(range, frame, zy::kFinderFrameBytes);
    }
    PixelRect Line() const override { return {100, 490, 879, 490}; }
    PixelRect FineRect() const override { return {200, 200, 779, 779}; }
    int Band() const override { return 50; }
    void FeedCrossSection(const std::uint16_t* frame, int dark, int x1, int y1, int x2, int y2) override {
        cross.SetFinderFrame(frame);
        cross.Sample(dark, x1, y1, x2, y2);
    }
    void FeedFineTuning(const std::uint16_t* frame, int band, const PixelRect& source) override {
        fine.SetFinderFrame(frame);
        fine.SetBand(band);
        fine.SetSourceRect(source);
    }
    std::uint16_t* range;
    zy::CrossSectionProfile cross;
    zy::FineTuningPicture fine;
};

// One iteration handles one queue message, not one frame, so the frames are counted separately and
// the results are reported through the two counters. The library's own time per iteration also
// includes waiting for the message.
void BM_FinderFramesThroughTheSdk(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("zy_finder_bench_" + std::to_string(::getpid()));
    fs::create_directories(root);
    zy5kcal::GeneratorOptions options;
    options.folder = root.string();
    options.serial = 21000001;
    options.ndSteps = {0};
    options.force = true;
    std::string error;
    zy5ksim_reset();
    // The steps depend on each other and run left to right, stopping at the first that fails: the
    // set must be on disk before its folder is named, and the instrument list filled before entry
    // 0 can be connected. The scenario's serial number equals the one the set was generated for.
    if (zy5kcal::CalibrationSetGenerator(options).Run(error) == zy5kcal::CalibrationSetGenerator::Failed ||
        zy5ksim_load_scenario("time_scale = 0\n[device]\nserial = 21000001\n") != 1 ||
        Zy2DSDK_Enable() != 1 || Zy2DSDK_SetCalibrationFolderPath(root.string().c_str()) != 1 ||
        Zy2DSDK_UpdateInstrumentList() < 1 || Zy2DSDK_ConnectInstrument(0) != 1) {
        state.SkipWithError("the simulated instrument did not connect");
        fs::remove_all(root);
        return;
    }
    zy::LinkedInstrumentSdk sdk;
    zy::FinderBuffers buffers;
    Views views(buffers);
    zy::platform::MessageQueue queue;
    zy::FinderDriver driver(sdk, buffers.Buffer(1), &views, {});
    driver.SetHandle(queue.handle());
    driver.m_feedCrossSection = true;
    // Done before the finder starts, so that creating the table does not fall into the measured
    // time.
    if (sdk.GetIsRefreshDarkCount() == 1) sdk.CreateDarkCountTable();
    driver.m_running = true;
    // The queue is registered before the finder starts, so that the first frames already have a
    // receiver.
    sdk.SetNotifiedParty(queue.handle());
    sdk.StartFinder();
    std::int64_t frames = 0;
    double uiSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto message = queue.Wait(std::chrono::milliseconds(1000));
        if (!message) break;
        // A message of another kind still uses up one of the iterations, but adds neither a frame
        // nor handling time.
        if (message->id != zy::WM_INSTRUMENT_NOTIFY) continue;
        // The clock starts after the wait, so only the driver's handling is summed up, not the
        // time spent idle.
        const auto t0 = std::chrono::steady_clock::now();
        driver.OnInstrumentNotify(static_cast<int>(message->wParam), message->lParam);
        uiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Other instrument notifications are timed too but not counted, so their cost is spread
        // over the frames.
        if (message->wParam == static_cast<std::uint64_t>(zy::NOTIFY_FINDER_FRAME)) ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Takes things down in the reverse order of the setup: the finder stops before the instrument
    // is disconnected, and the calibration folder goes last, once the SDK is disabled.
    sdk.StopFinder();
    Zy2DSDK_DisconnectInstrument();
    Zy2DSDK_Disable();
    zy5ksim_reset();
    fs::remove_all(root);
    // Wall time including the waits: 300 frames in 5 seconds give 60.
    state.counters["frames_per_s"] = frames / seconds;
    // With 0.15 seconds of handling over 300 frames this gives 1000 * 0.15 / 300 = 0.5 ms. Without
    // a frame it reports 0 instead of dividing by zero.
    state.counters["ui_ms_per_frame"] = frames > 0 ? 1000.0 * uiSeconds / frames : 0.0;
}
// A fixed count keeps the library from repeating the whole function, with its generation and
// connection, to find a suitable number of iterations.
BENCHMARK(BM_FinderFramesThroughTheSdk)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
