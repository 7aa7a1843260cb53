// Measurements through the exports over the simulated instrument: fixed, automatic, single-filter
// and multi-exposure measurements against the scene, their events, polling and timing, every
// step's failures, stops, and the exposure check.
#include "SimulatedCalibration.h"
#include "platform/MessageQueue.h"
#include "shared/ImageGeometry.h"
#include "shared/NotifyEvents.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <unistd.h>

using namespace zy;
using fake::Transcript;

namespace {

// One notification as a test compares it: the message's wParam as the id and its lParam as the
// value. The defaulted equality lets whole event sequences be compared with a single EXPECT_EQ.
struct Event {
    std::int64_t id, value;
    bool operator==(const Event&) const = default;
};
// GoogleTest prints events through this when a comparison fails. The id is shown in hexadecimal,
// and the stream is set back to decimal before the value so that frame numbers and error codes
// stay readable.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << std::hex << e.id << std::dec << ":" << e.value;
}

// The default serial of SetScene. Fault cases that bring their own scenario text name the same
// serial, so the scene still reaches their instrument.
constexpr std::int32_t kSerial = 21000001;

// X, Y, Z of a uniform scene.
struct Color {
    float x, y, z;
};

// Builds the sequence from the start of the exposure stage to the start of computing, with
// `before` placed between exposure start and exposure ready. For frames {0, 1} it gives exposure
// start, exposure ready, measure start, filter 0, filter 1, computing. No final event is included:
// a caller appends the done event, or overwrites the last entry when the measurement is stopped
// before computing.
std::vector<Event> MeasurementEvents(std::initializer_list<int> frames, std::vector<Event> before = {}) {
    std::vector<Event> events = {{NOTIFY_EXPOSURE_START, 0}};
    events.insert(events.end(), before.begin(), before.end());
    events.push_back({NOTIFY_EXPOSURE_READY, 0});
    events.push_back({NOTIFY_MEASURE_START, 0});
    for (int k : frames)
        events.push_back({NOTIFY_MEASURE_FILTER, k});
    events.push_back({NOTIFY_MEASURE_COMPUTING, 0});
    return events;
}

// One failure per case: the start's result, then the last events and the poll's code. Each case
// starts from a fresh connection; the last one shows that the library measures again.
struct FaultCase {
    const char* name;
    const char* scenario; // replaces the default instrument when set
    // Goes into the condition's exposureMode: 0 measures at the stored row, 1 searches for a row
    // first, 2 searches and then combines several passes.
    int mode;
    Color scene;
    // A rule for the simulator, or null when the scenario text or the scene itself causes the
    // failure.
    const char* fault;
    int started;             // DoMeasurement
    // The value of the last entry doubles as the code expected from polling, so a case that starts
    // with RESULT_OK must list at least one event.
    std::vector<Event> tail; // the last events (none when nothing started)
    int row = 11;            // the stored exposure row
};

class MeasurementExportsTest : public fake::SimulatedExports {
protected:
    void TearDown() override {
        // The library holds the handle of this fixture's queue, so it is taken back while the
        // instrument is still connected and the queue still exists.
        if (Zy2D_IsConnectInstrument() > 0) Zy2D_SetNotifiedParty(0);
        fake::SimulatedExports::TearDown();
    }

    // Connects, listens and sets the condition's exposure mode, row and accumulation.
    void Start(const char* scenario, int exposureMode, Color scene = {300, 320, 340},
               const std::function<void(InstrumentCondition&)>& change = {}) {
        // The order matters: the instrument has to be connected before its condition can be read
        // and written, and the transcript is cleared last, so that what Commands() returns begins
        // with the measurement and not with the connection.
        Connect(scenario);
        SetScene(scene);
        InstrumentCondition c{};
        // The condition is read first and written back whole, so fields that a test does not set
        // keep the library's values.
        ASSERT_EQ(Zy2D_GetInstrumentCondition(&c), RESULT_OK);
        c.exposureMode = static_cast<std::int16_t>(exposureMode);
        // Runs after the mode is set and before the condition is stored, so a test can adjust any
        // field, the mode included.
        if (change) change(c);
        ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
        ASSERT_EQ(Zy2D_SetNotifiedParty(queue.handle()), RESULT_OK);
        zy5ksim_clear_transcript();
    }
    // A 2 by 2 grid with four equal values per plane describes a uniform scene. The serial has to
    // name the connected instrument, so tests with their own calibration set pass theirs. The
    // function returns void because ASSERT_EQ does not compile in a function that returns a value.
    static void SetScene(Color scene, std::int32_t serial = kSerial) {
        const float x[4] = {scene.x, scene.x, scene.x, scene.x}, y[4] = {scene.y, scene.y, scene.y, scene.y},
                    z[4] = {scene.z, scene.z, scene.z, scene.z};
        ASSERT_EQ(zy5ksim_set_scene(serial, x, y, z, 2, 2), 1);
    }
    // Collects events until `finals` acquisition-ending events arrived, then polls until no stage
    // runs; returns the events and leaves the poll result in `poll`.
    std::vector<Event> Finish(int& poll, int finals = 1) {
        std::vector<Event> events;
        int seen = 0;
        // Exposure errors and exposure stops do not count as final, because the measurement stage
        // still reports its own end after them. A failure in the processing stage is reported
        // twice, which is what `finals` = 2 is for.
        while (seen < finals) {
            const std::optional<zy::platform::Message> m = queue.Wait(std::chrono::seconds(60));
            // The 60 seconds apply to each message, not to the whole measurement. On a timeout the
            // events gathered so far are still returned, so the caller's comparison shows how far
            // the measurement came.
            if (!m) {
                ADD_FAILURE() << "no final event";
                break;
            }
            const Event e{static_cast<std::int64_t>(m->wParam), m->lParam};
            events.push_back(e);
            if (e.id == NOTIFY_MEASURE_DONE || e.id == NOTIFY_MEASURE_ERROR || e.id == NOTIFY_MEASURE_STOPPED)
                ++seen;
        }
        // The final event may arrive while a stage is still winding down, so the code is taken
        // from the first poll that no longer says measuring.
        while ((poll = Zy2D_PollingMeasurement()) == POLL_MEASURING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return events;
    }
    std::vector<Event> Measure(int& poll, int finals = 1) {
        // EXPECT rather than ASSERT, since this helper returns a value. If the start fails, the
        // wait in Finish still runs and reports the absent final event.
        EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
        return Finish(poll, finals);
    }
    // Measures, however many stages report the end, and returns the poll's code once none runs.
    int MeasureToTheEnd() {
        EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
        for (bool ended = false; !ended;) {
            const std::optional<zy::platform::Message> m = queue.Wait(std::chrono::seconds(60));
            if (!m) {
                ADD_FAILURE() << "no final event";
                break;
            }
            // The first done or error ends the wait, whichever stage sent it. This suits
            // measurements where it is not known beforehand whether one or two final events will
            // come.
            ended = m->wParam == NOTIFY_MEASURE_DONE || m->wParam == NOTIFY_MEASURE_ERROR;
        }
        int poll = 0;
        while ((poll = Zy2D_PollingMeasurement()) == POLL_MEASURING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A second error event may still be queued here. Left in place, it would end the wait of
        // the next measurement at once.
        queue.Drain();
        return poll;
    }
    // Takes what is queued now and converts it, for checks made after the library has returned and
    // no further event is awaited.
    std::vector<Event> Drain() {
        std::vector<Event> events;
        for (const zy::platform::Message& m : queue.Drain())
            events.push_back({static_cast<std::int64_t>(m.wParam), m.lParam});
        return events;
    }
    // Every 97th result pixel of each plane against the scene.
    static void ExpectScene(Color scene, double tolerance, int planes = 7) {
        // Filled with -1 so that a plane the library leaves untouched fails: against 300 the
        // relative error is 301/300, far above the tolerances in use.
        std::vector<float> xyz(3 * XyzPlaneValues, -1.0f);
        ASSERT_EQ(Zy2D_GetXYZData(xyz.data()), RESULT_OK);
        const float expected[3] = {scene.x, scene.y, scene.z};
        for (int p = 0; p < 3; ++p) {
            // `planes` is a bit mask with bit 0 for X, bit 1 for Y and bit 2 for Z. The default 7
            // checks all three, and 2 checks Y alone.
            if (!(planes & (1 << p))) continue;
            double worst = 0.0;
            // The three planes lie one after another in the buffer, XyzPlaneValues apart. The
            // error is relative to the scene value, so a checked plane needs a scene value other
            // than zero. Keeping the worst error gives one failure line per plane instead of one
            // per pixel.
            for (std::size_t i = 0; i < XyzPlaneValues; i += 97)
                worst = std::max(worst,
                                 std::fabs(double(xyz[p * XyzPlaneValues + i]) - expected[p]) / expected[p]);
            EXPECT_LE(worst, tolerance) << "plane " << p;
        }
    }
    // Reads the condition back from the library, which shows changes the library made itself, such
    // as the row found by the automatic exposure.
    static InstrumentCondition Stored() {
        InstrumentCondition c{};
        EXPECT_EQ(Zy2D_GetInstrumentCondition(&c), RESULT_OK);
        return c;
    }
    // The transcript without the busy "GMS" polls, which depend on timing.
    static std::vector<std::string> Commands() {
        std::vector<std::string> lines = Transcript();
        // The number of state polls per capture varies from run to run, so they are removed before
        // transcripts are compared. The order of the remaining lines is kept, which makes a
        // capture start and its abort neighbours even when polls ran between them.
        lines.erase(std::remove(lines.begin(), lines.end(), "GMS"), lines.end());
        return lines;
    }

    void RunFaultCases(const std::vector<FaultCase>& cases);

    // Receives the library's notifications through its handle. TearDown detaches it before the
    // fixture is destroyed.
    zy::platform::MessageQueue queue;
};

} // namespace

TEST_F(MeasurementExportsTest, FixedMeasurementGivesTheSceneWithItsEventsAndCommands) {
    Start(nullptr, 0);
    // Before the first measurement there is no result to fetch, yet polling already answers
    // RESULT_OK, so that code alone does not prove that data exists.
    std::vector<float> xyz(3 * XyzPlaneValues);
    EXPECT_EQ(Zy2D_GetXYZData(xyz.data()), ERR_NO_DATA);
    EXPECT_EQ(Zy2D_PollingMeasurement(), RESULT_OK);
    int poll = 0;
    std::vector<Event> expected = MeasurementEvents({0, 1, 2, 3, 4});
    expected.push_back({NOTIFY_MEASURE_DONE, 0});
    EXPECT_EQ(Measure(poll), expected);
    EXPECT_EQ(poll, RESULT_OK);
    ExpectScene({300, 320, 340}, 1e-3);

    std::vector<std::string> commands = {"GVN", "gfs", "@GetTempData"};
    // Wheel position and exposure time per frame, in capture order. Position 4 comes twice, once
    // with 15625 and once with 31250, so the frame numbers 0 to 4 in the filter events are not
    // wheel positions.
    const char* frames[5][2] = {{"FST,0,0", "SSS,0015625"},
                                {"FST,0,4", "SSS,0015625"},
                                {"FST,0,1", "SSS,0031250"},
                                {"FST,0,2", "SSS,0031250"},
                                {"FST,0,4", "SSS,0031250"}};
    // Each frame sends wheel, exposure, gain, capture start and frame read in this order. With the
    // three opening reads that makes 3 + 5 * 5 = 28 commands.
    for (const auto& f : frames)
        commands.insert(commands.end(), {f[0], f[1], "SAG,0", "MES,0", "@GetMesDataLong"});
    EXPECT_EQ(Commands(), commands);
    // After the last event the record shows no timing.
    const PollingStatus* status = Zy2D_GetPollingStatus();
    EXPECT_EQ(status->event, NOTIFY_MEASURE_DONE);
    EXPECT_EQ(status->expectedTotal, 0);
    EXPECT_EQ(status->elapsed, 0);
}

TEST_F(MeasurementExportsTest, AutomaticExposureStepsToTheRowThatSuitsTheScene) {
    // Levels at row 11: Z 2043 is the largest below 2400 and doubles once; row 12 gives Z 4087.
    const Color scene{95, 100, 109};
    Start(nullptr, 1, scene);
    int poll = 0;
    // Each trial reports its row in a step event between exposure start and exposure ready. The
    // frames of a trial send no filter events, so the five listed here belong to the measurement
    // itself.
    std::vector<Event> expected =
        MeasurementEvents({0, 1, 2, 3, 4}, {{NOTIFY_EXPOSURE_STEP, 11}, {NOTIFY_EXPOSURE_STEP, 12}});
    expected.push_back({NOTIFY_MEASURE_DONE, 0});
    EXPECT_EQ(Measure(poll), expected);
    EXPECT_EQ(poll, RESULT_OK);
    // The search writes the row it settled on into the stored condition, replacing the 11 it
    // started from.
    EXPECT_EQ(Stored().exposureRow, 12);
    ExpectScene(scene, 1e-3);
    // The trials sum one read; the measurement's own accumulation comes back before its frames.
    const std::vector<std::string> lines = Commands();
    // Guards the iterator arithmetic below: begin() + 9 is valid only with at least nine lines.
    ASSERT_GE(lines.size(), 9u);
    // FST,1,0 up to the first SAT,001 is the group of four that applies a stored row, as at the
    // end of the multi-exposure and exposure check tests. The second SAT,001 sets the accumulation
    // for the trial, and FST,0,0 opens the trial's first frame.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9),
              (std::vector<std::string>{"GVN", "gfs", "@GetTempData", "FST,1,0", "SSS,0015625", "SAG,0",
                                        "SAT,001", "SAT,001", "FST,0,0"}));
}

TEST_F(MeasurementExportsTest, SingleFilterTakesTheTwoFramesOfItsPair) {
    // Pair 1 yields the Y plane alone, so two frames are enough and the scene check below is
    // limited to Y by the mask 2 = 1 << 1. The filter events count the frames taken, hence 0 and
    // 1.
    Start(nullptr, 0, {300, 320, 340}, [](InstrumentCondition& c) {
        c.singleFilter = 1;
        c.filterPair = 1;
    });
    int poll = 0;
    std::vector<Event> expected = MeasurementEvents({0, 1});
    expected.push_back({NOTIFY_MEASURE_DONE, 0});
    EXPECT_EQ(Measure(poll), expected);
    EXPECT_EQ(poll, RESULT_OK);
    ExpectScene({300, 320, 340}, 1e-3, 2); // the Y plane
    const std::vector<std::string> lines = Commands();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@GetMesDataLong"), 2);
}

TEST_F(MeasurementExportsTest, MultiExposurePassesAreCombinedAndTheStartRowComesBack) {
    // Row 11 is far too dark (all levels below 219): row 16 suits, and its plan adds row 18.
    const Color scene{3.8f, 4.0f, 4.36f};
    Start(nullptr, 2, scene);
    int poll = 0;
    std::vector<Event> expected =
        MeasurementEvents({0, 1, 2, 3, 4}, {{NOTIFY_EXPOSURE_STEP, 11}, {NOTIFY_EXPOSURE_STEP, 16}});
    // The second pass repeats the whole sequence from exposure start to computing, without step
    // events because its row is already planned. The done event comes once, after both passes.
    const std::vector<Event> second = MeasurementEvents({0, 1, 2, 3, 4});
    expected.insert(expected.end(), second.begin(), second.end());
    expected.push_back({NOTIFY_MEASURE_DONE, 0});
    EXPECT_EQ(Measure(poll), expected);
    EXPECT_EQ(poll, RESULT_OK);
    // The stored row is the one the search found, not row 18 of the extra pass.
    EXPECT_EQ(Stored().exposureRow, 16);
    ExpectScene(scene, 2e-3);
    // Each pass reads the temperature; the second applies row 18, and the start row returns at the end.
    const std::vector<std::string> lines = Commands();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@GetTempData"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@GetMesDataLong"), 20); // two trials, two passes
    // The exposure time doubles with each row: 15625 at row 11 becomes 15625 * 2^5 = 500000 at row
    // 16. These last four commands therefore put the instrument back on the start row.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"FST,1,0", "SSS,0500000", "SAG,0", "SAT,001"}));
    // Row 18 lies seven doublings above row 11: 15625 * 2^7 = 2000000. Finding this exposure shows
    // that the second pass really used the longer row.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SSS,2000000"), lines.end());
}

TEST_F(MeasurementExportsTest, StopDuringACaptureSendsTheAbortAndPollingGivesZero) {
    Start(nullptr, 0);
    // The second capture start belongs to frame 1. Because that capture stays busy, the
    // measurement holds still there, and the checks below meet a known state.
    ASSERT_EQ(zy5ksim_add_fault("match=MES,0 nth=2 action=busy"), 1); // frame 1 never completes
    EXPECT_EQ(Zy2D_StopMeasurement(), RESULT_OK);                     // nothing runs: harmless
    EXPECT_EQ(Zy2D_PollingMeasurement(), RESULT_OK);
    EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
    // Waits until the record shows filter event 1, so that the stop falls inside the capture of
    // frame 1. Both the event and its value are needed, as frame 0 sends the same event id. Each
    // turn works on a fresh copy, since the running measurement goes on updating the record.
    for (PollingStatus s = ReadPollingStatus(Zy2D_GetPollingStatus());
         s.event != NOTIFY_MEASURE_FILTER || s.value != 1; s = ReadPollingStatus(Zy2D_GetPollingStatus()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Zy2D_PollingMeasurement(), POLL_MEASURING);
    // The second start answers RESULT_OK without starting anything: the events collected further
    // down hold a single sequence.
    EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK); // already running
    std::vector<float> during(3 * XyzPlaneValues);
    EXPECT_EQ(Zy2D_GetXYZData(during.data()), ERR_NO_DATA);
    EXPECT_EQ(Zy2D_CheckControlCondition(2, 1), ERR_MEASUREMENT_BUSY);
    // The expected time of the default row and the time since the first frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const PollingStatus status = ReadPollingStatus(Zy2D_GetPollingStatus());
    EXPECT_EQ(status.event, NOTIFY_MEASURE_FILTER);
    EXPECT_EQ(status.expectedTotal, 2775);
    // The lower bound follows from the 5 ms sleep just above. The upper one is loose on purpose,
    // so that a slow machine does not fail the test.
    EXPECT_GE(status.elapsed, 5);
    EXPECT_LT(status.elapsed, 60000);

    EXPECT_EQ(Zy2D_StopMeasurement(), RESULT_OK);
    // Polling reports the stop straight away, before the test has collected the stopped event.
    EXPECT_EQ(Zy2D_PollingMeasurement(), POLL_STOPPED);
    std::vector<Event> expected = MeasurementEvents({0, 1});
    expected.back() = {NOTIFY_MEASURE_STOPPED, 0}; // no computing
    int poll = 0;
    EXPECT_EQ(Finish(poll), expected);
    const std::vector<std::string> lines = Commands();
    // The start of the held capture is followed directly by its abort: no frame read and no
    // further frame come after a stop.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"MES,0", "MES,1"}));
    std::vector<float> xyz(3 * XyzPlaneValues);
    EXPECT_EQ(Zy2D_GetXYZData(xyz.data()), ERR_NO_DATA);

    // A stop during the automatic exposure ends both stages.
    zy5ksim_clear_faults();
    InstrumentCondition c = Stored();
    c.exposureMode = 1;
    ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
    // Now the first capture hangs, which belongs to the trial at row 11, so the stop meets the
    // exposure stage and not the measurement.
    ASSERT_EQ(zy5ksim_add_fault("match=MES,0 nth=1 action=busy"), 1);
    EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
    while (ReadPollingStatus(Zy2D_GetPollingStatus()).event != NOTIFY_EXPOSURE_STEP)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Zy2D_StopMeasurement(), RESULT_OK);
    // The exposure stage reports its own stop, then the measurement stage still starts and stops
    // as well. Finish passes over the first stop and ends on the second.
    EXPECT_EQ(Finish(poll), (std::vector<Event>{{NOTIFY_EXPOSURE_START, 0},
                                                {NOTIFY_EXPOSURE_STEP, 11},
                                                {NOTIFY_EXPOSURE_STOPPED, 0},
                                                {NOTIFY_MEASURE_START, 0},
                                                {NOTIFY_MEASURE_STOPPED, 0}}));
    EXPECT_EQ(poll, POLL_STOPPED);

    // Disabling the library stops a running measurement and ends its threads.
    queue.Drain();
    zy5ksim_clear_transcript();
    ASSERT_EQ(zy5ksim_add_fault("match=MES,0 action=busy"), 1);
    EXPECT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
    // The comma operator empties the transcript on every turn before the status is read. After the
    // loop it holds only commands sent since the last turn, so an abort found in it comes from
    // disabling the library.
    while (zy5ksim_clear_transcript(),
           ReadPollingStatus(Zy2D_GetPollingStatus()).event != NOTIFY_EXPOSURE_STEP)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Zy2D_Disable(), RESULT_OK);
    EXPECT_EQ(Zy2D_CheckControlCondition(2, 0), RESULT_OK);
    const std::vector<std::string> aborted = Commands();
    EXPECT_NE(std::find(aborted.begin(), aborted.end(), "MES,1"), aborted.end());
    // The queue is read without waiting: the stopped event must already be there when Zy2D_Disable
    // returns.
    EXPECT_EQ(Drain().back(), (Event{NOTIFY_MEASURE_STOPPED, 0}));
}

void MeasurementExportsTest::RunFaultCases(const std::vector<FaultCase>& cases) {
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Disabling first ends whatever the previous case left running. Only then is the simulator
        // reset and the queue emptied, so that no late event or leftover fault reaches the next
        // case.
        Zy2D_Disable();
        zy5ksim_reset();
        queue.Drain();
        Start(c.scenario, c.mode, c.scene,
              [&c](InstrumentCondition& condition) { condition.exposureRow = c.row; });
        // The fault is added after Start, so the commands of connecting cannot trigger it and the
        // first match comes from the measurement.
        if (c.fault) {
            ASSERT_EQ(zy5ksim_add_fault(c.fault), 1);
        }
        EXPECT_EQ(Zy2D_DoMeasurement(), c.started);
        // A refused start leaves nothing to wait for: no events and no running stage. The
        // `continue` is also needed because such cases have an empty tail, and back() below
        // requires an element.
        if (c.started != RESULT_OK) {
            EXPECT_EQ(Zy2D_PollingMeasurement(), RESULT_OK); // the state word is untouched
            EXPECT_EQ(Drain(), std::vector<Event>{});
            continue;
        }
        int poll = 0;
        const std::vector<Event> events = Finish(poll);
        const int code = static_cast<int>(c.tail.back().value);
        EXPECT_EQ(poll, code);
        // Stops here if fewer events came than the tail lists, since the subtraction below would
        // otherwise go before the beginning of the vector.
        ASSERT_GE(events.size(), c.tail.size());
        EXPECT_EQ(std::vector<Event>(events.end() - static_cast<std::ptrdiff_t>(c.tail.size()), events.end()),
                  c.tail);
        // Each case starts from a fresh connection, so this shows that the failed measurement
        // published no result, not even from the frames it had read.
        std::vector<float> xyz(3 * XyzPlaneValues);
        EXPECT_EQ(Zy2D_GetXYZData(xyz.data()), ERR_NO_DATA);
    }
}

TEST_F(MeasurementExportsTest, FailingTemperatureOrFrameStepGivesItsCode) {
    // The three temperature cases fail in Zy2D_DoMeasurement itself, while the others start and
    // fail in a frame. `nth` counts from 1 and frames from 0: each frame sets its exposure once,
    // so the third SSS belongs to frame 2, and the expected tail names filter event 2 before the
    // error.
    RunFaultCases({
        {"temperature read fails",
         nullptr,
         0,
         {300, 320, 340},
         "match=@GetTempData action=status:-1",
         ERR_DEVICE_TEMPERATURE,
         {}},
        {"temperature beyond the table",
         "[device]\nserial = 21000001\ntemperature = 2000\n",
         0,
         {300, 320, 340},
         nullptr,
         ERR_TEMPERATURE_RANGE,
         {}},
        {"temperature not a number",
         "[device]\nserial = 21000001\ntemperature = nan\n",
         0,
         {300, 320, 340},
         nullptr,
         ERR_TEMPERATURE_RANGE,
         {}},
        {"wheel of frame 0",
         nullptr,
         0,
         {300, 320, 340},
         "match=FST,0 action=status:10",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 0}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_FST}}},
        {"exposure of frame 2",
         nullptr,
         0,
         {300, 320, 340},
         "match=SSS nth=3 action=status:10",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 2}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_SSS}}},
        {"gain of frame 1",
         nullptr,
         0,
         {300, 320, 340},
         "match=SAG nth=2 action=status:10",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 1}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_SAG}}},
        {"capture start of frame 3",
         nullptr,
         0,
         {300, 320, 340},
         "match=MES,0 nth=4 action=status:10",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 3}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_MES}}},
        {"capture state",
         nullptr,
         0,
         {300, 320, 340},
         "match=GMS nth=1 action=status:10",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 0}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_GMS}}},
        {"frame read",
         nullptr,
         0,
         {300, 320, 340},
         "match=@GetMesDataLong nth=5 action=status:-1",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 4}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_FRAME}}},
        {"instrument unplugged",
         nullptr,
         0,
         {300, 320, 340},
         "match=@GetMesDataLong nth=2 action=drop",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 1}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_COMM}}},
        // Busy answers to frame commands are failures, never a frame skipped with stale data.
        {"busy capture start",
         nullptr,
         0,
         {300, 320, 340},
         "match=MES,0 nth=3 action=status:01",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 2}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_MES}}},
        {"busy wheel",
         nullptr,
         0,
         {300, 320, 340},
         "match=FST,0 nth=2 action=status:01",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 1}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_FST}}},
        {"busy frame read",
         nullptr,
         0,
         {300, 320, 340},
         "match=@GetMesDataLong nth=4 action=status:1",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 3}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_FRAME}}},
        // A reply without a number is garbled: the capture never started, so no frame is read.
        {"garbled capture start",
         nullptr,
         0,
         {300, 320, 340},
         "match=MES,0 nth=2 action=reply:\"garbage\"",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 1}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_MES}}},
        {"garbled capture state",
         nullptr,
         0,
         {300, 320, 340},
         "match=GMS nth=1 action=reply:\"OK\"",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 0}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_GMS}}},
        // An instrument that stays busy ends the measurement once the capture's wait bound is over.
        {"instrument stays busy",
         nullptr,
         0,
         {300, 320, 340},
         "match=MES,0 nth=2 action=busy",
         RESULT_OK,
         {{NOTIFY_MEASURE_FILTER, 1}, {NOTIFY_MEASURE_ERROR, ERR_DEVICE_COMM}}},
    });
    // After all of them the library measures again.
    zy5ksim_clear_faults();
    // The last case ends with an instrument that stays busy, so the library is disabled and the
    // simulator reset before connecting anew, in the same order as between the cases.
    Zy2D_Disable();
    zy5ksim_reset();
    queue.Drain();
    Start(nullptr, 0);
    int poll = 0;
    EXPECT_EQ(Measure(poll).back(), (Event{NOTIFY_MEASURE_DONE, 0}));
    EXPECT_EQ(poll, RESULT_OK);
    ExpectScene({300, 320, 340}, 1e-3);
}

// A caller that polls without pause until the measurement is over finds its last event in the
// record at once (the bench's loop runs thousands of them).
TEST_F(MeasurementExportsTest, PolledWithoutPauseEveryFinishedMeasurementReadsDone) {
    Start(nullptr, 0);
    // No one reads the queue in this test, so notifications are switched off. The polling record
    // is the sole source of the result.
    Zy2D_SetNotifiedParty(0);
    for (int run = 0; run < 100; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Zy2D_DoMeasurement(), RESULT_OK);
        int poll = 0;
        // The body is empty on purpose. A sleep here could hide a moment in which polling already
        // reports the end while the record still shows an earlier event.
        while ((poll = Zy2D_PollingMeasurement()) == POLL_MEASURING) {
        }
        // ASSERT ends the loop at the first bad run, and SCOPED_TRACE gives its number.
        ASSERT_EQ(poll, RESULT_OK);
        ASSERT_EQ(ReadPollingStatus(Zy2D_GetPollingStatus()).event, NOTIFY_MEASURE_DONE);
    }
}

TEST_F(MeasurementExportsTest, FailingExposureDeterminationGivesItsCode) {
    // A failed search shows up twice: as an exposure error, then as a measurement that starts and
    // ends at once with the same code. In the busy trial case the first SSS applies the row and
    // the next two belong to frames 0 and 1 of the trial, so step 11 is already reported. In mode
    // 2 a failed temperature read surfaces after a successful start, unlike in mode 0, where the
    // start itself is refused.
    RunFaultCases({
        {"trial accumulation",
         nullptr,
         1,
         {95, 100, 109},
         "match=SAT,001 nth=2 action=status:10",
         RESULT_OK,
         {{NOTIFY_EXPOSURE_START, 0},
          {NOTIFY_EXPOSURE_ERROR, ERR_DEVICE_SAT},
          {NOTIFY_MEASURE_START, 0},
          {NOTIFY_MEASURE_ERROR, ERR_DEVICE_SAT}}},
        {"busy trial exposure",
         nullptr,
         1,
         {95, 100, 109},
         "match=SSS nth=3 action=status:01",
         RESULT_OK,
         {{NOTIFY_EXPOSURE_STEP, 11},
          {NOTIFY_EXPOSURE_ERROR, ERR_DEVICE_SSS},
          {NOTIFY_MEASURE_START, 0},
          {NOTIFY_MEASURE_ERROR, ERR_DEVICE_SSS}}},
        {"too bright",
         nullptr,
         1,
         {1e8f, 1e8f, 1e8f},
         nullptr,
         RESULT_OK,
         {{NOTIFY_EXPOSURE_STEP, 0},
          {NOTIFY_EXPOSURE_ERROR, ERR_EXPOSURE_TOO_BRIGHT},
          {NOTIFY_MEASURE_START, 0},
          {NOTIFY_MEASURE_ERROR, ERR_EXPOSURE_TOO_BRIGHT}}},
        {"too dark",
         nullptr,
         1,
         {0, 0, 0},
         nullptr,
         RESULT_OK,
         {{NOTIFY_EXPOSURE_STEP, 18},
          {NOTIFY_EXPOSURE_ERROR, ERR_EXPOSURE_TOO_DARK},
          {NOTIFY_MEASURE_START, 0},
          {NOTIFY_MEASURE_ERROR, ERR_EXPOSURE_TOO_DARK}}},
        // The search starts one row before the last.
        {"too dark from the last row",
         nullptr,
         1,
         {0, 0, 0},
         nullptr,
         RESULT_OK,
         {{NOTIFY_EXPOSURE_START, 0},
          {NOTIFY_EXPOSURE_STEP, 17},
          {NOTIFY_EXPOSURE_STEP, 18},
          {NOTIFY_EXPOSURE_ERROR, ERR_EXPOSURE_TOO_DARK},
          {NOTIFY_MEASURE_START, 0},
          {NOTIFY_MEASURE_ERROR, ERR_EXPOSURE_TOO_DARK}},
         18},
        {"multi-exposure temperature",
         nullptr,
         2,
         {3.8f, 4.0f, 4.36f},
         "match=@GetTempData action=status:-1",
         RESULT_OK,
         {{NOTIFY_MEASURE_ERROR, ERR_DEVICE_TEMPERATURE}}},
    });
}

TEST_F(MeasurementExportsTest, MissingCalibrationFileFailsFromTheProcessingStage) {
    // A set of its own without the colour matrices of ND step 0.
    fake::GeneratedCalibration calibration;
    calibration.Add(21000006);
    // Only the matrix files are deleted. The set remains good enough to connect, so the gap shows
    // up during the measurement.
    for (const auto& entry : std::filesystem::directory_iterator(calibration.Folder() + "/21000006"))
        if (entry.path().extension() == ".M11") std::filesystem::remove(entry.path());
    // The scenario's serial must equal that of the generated set. The steps of Start are written
    // out here because the calibration folder has to be set before connecting.
    ASSERT_EQ(zy5ksim_load_scenario("[device]\nserial = 21000006\n"), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(Zy2D_ConnectInstrument(0), RESULT_OK);
    InstrumentCondition c = Stored();
    c.exposureMode = 0;
    ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
    ASSERT_EQ(Zy2D_SetNotifiedParty(queue.handle()), RESULT_OK);
    int poll = 0;
    // Two final events are awaited, because the processing error is reported twice with the same
    // code. Waiting for one would leave the other in the queue.
    const std::vector<Event> events = Measure(poll, 2);
    EXPECT_EQ(poll, ERR_CALIBRATION_FILE);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event{NOTIFY_MEASURE_ERROR, ERR_CALIBRATION_FILE}), 2);
    EXPECT_EQ(events.back(), (Event{NOTIFY_MEASURE_ERROR, ERR_CALIBRATION_FILE}));
    // Processing fails before it announces computing, so that event must be absent.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event{NOTIFY_MEASURE_COMPUTING, 0}), 0);
}

// A copy tool rewriting the flat field in place (truncate, then write in pieces) while measurements
// run: each measurement gives the scene or a clean -1501, and the process lives.
TEST_F(MeasurementExportsTest, FlatFieldRewrittenInPlaceDuringMeasurementsGivesNoSignal) {
    fake::GeneratedCalibration calibration;
    calibration.Add(21000007);
    const std::string path = calibration.InstrumentPrefix(21000007) + "_LS00_CCD.CAL";
    std::string content;
    {
        std::ifstream in(path, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that a rewrite takes many steps: above 1000000 bytes, pieces of 65536 need at
    // least 16 writes, which leaves time for a measurement to meet a partial file.
    ASSERT_GT(content.size(), 1000000u);
    ASSERT_EQ(zy5ksim_load_scenario("[device]\nserial = 21000007\n"), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(Zy2D_ConnectInstrument(0), RESULT_OK);
    // The serial is passed because the default names a different instrument.
    SetScene({300, 320, 340}, 21000007);
    InstrumentCondition c = Stored();
    c.exposureMode = 0;
    ASSERT_EQ(Zy2D_SetInstrumentCondition(&c), RESULT_OK);
    ASSERT_EQ(Zy2D_SetNotifiedParty(queue.handle()), RESULT_OK);

    std::atomic<bool> stop{false};
    std::atomic<int> rewrites{0};
    std::thread writer([&] {
        while (!stop.load()) {
            // O_TRUNC empties the existing file instead of replacing it, so a reader that already
            // has it open sees it shrink. On POSIX systems, touching a mapped page beyond the new
            // end raises SIGBUS, which would kill the whole test process.
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0) break;
            // `stop` is also checked between pieces, so the thread ends soon after the request.
            // The last piece is shorter unless the size is a multiple of 65536.
            for (std::size_t at = 0; at < content.size() && !stop.load(); at += 65536) {
                const std::size_t count = std::min<std::size_t>(65536, content.size() - at);
                if (::write(fd, content.data() + at, count) != static_cast<ssize_t>(count)) break;
            }
            ::close(fd);
            ++rewrites;
        }
        // Whole again for whatever reads it next.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    });
    // How the runs split between the two outcomes depends on timing, so the counts are not
    // compared with fixed numbers.
    int good = 0, refused = 0;
    for (int k = 0; k < 8; ++k) {
        const int poll = MeasureToTheEnd();
        if (poll == RESULT_OK) {
            ++good;
            ExpectScene({300, 320, 340}, 1e-3);
        } else {
            // A partial file may lead to this one error code. Any other code fails the test, and
            // so does a successful measurement with wrong values.
            EXPECT_EQ(poll, ERR_CALIBRATION_FILE);
            ++refused;
        }
    }
    stop = true;
    // The writer restores the complete file as its last act, so it must be joined before the
    // closing measurement can count on good data.
    writer.join();
    // Shows that the writer was really at work; without a rewrite the runs above would prove
    // nothing.
    EXPECT_GT(rewrites.load(), 0);
    EXPECT_EQ(good + refused, 8);
    // With the file whole again the next measurement is good.
    EXPECT_EQ(MeasureToTheEnd(), RESULT_OK);
    ExpectScene({300, 320, 340}, 1e-3);
}

TEST_F(MeasurementExportsTest, ExposureCheckReportsTheRowAndKeepsTheCondition) {
    struct Case {
        const char* name;
        Color scene;
        int result;
        bool overRange; // a level above 0
        int row;        // reported row
    } cases[] = {
        {"suitable", {300, 320, 340}, RESULT_OK, false, 11},
        {"too dark has nothing over range", {0.5f, 0.5f, 0.5f}, RESULT_OK, false, 11},
        // X saturates at row 11; row 5 is far too dark, row 10 bright, row 9 suits.
        {"over range with a better row", {900, 947, 1031}, ERR_EXPOSURE_NOT_SUITABLE, true, 9},
        {"too bright for any row", {1e8f, 1e8f, 1e8f}, ERR_EXPOSURE_TOO_BRIGHT, true, -1},
    };
    // An accumulation of 64 differs from the single read the check uses, so the transcript can
    // show both the switch to SAT,001 and the return to SAT,064.
    Start(nullptr, 0, {300, 320, 340}, [](InstrumentCondition& c) { c.accumulation = 64; });
    const InstrumentCondition before = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScene(c.scene);
        // Removes what Start or the previous case left behind, so that the events and commands
        // below belong to this check alone.
        queue.Drain();
        zy5ksim_clear_transcript();
        // -7 matches none of the expected rows, nor the -1 reported when no row fits, so a row the
        // check did not write is noticed.
        int out[2] = {-7, -7};
        EXPECT_EQ(Zy2D_CheckExposure(out), c.result);
        // Just the sign of the level is compared; the level itself is printed if the check fails.
        EXPECT_EQ(out[0] > 0, c.overRange) << out[0];
        EXPECT_EQ(out[1], c.row);
        const InstrumentCondition after = Stored();
        // Comparing the bytes covers all fields at once. The check reports a better row but must
        // not store it.
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
        const std::vector<Event> events = Drain();
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front(), (Event{NOTIFY_EXPOSURECHECK_START, 0}));
        EXPECT_EQ(events[1], (Event{NOTIFY_EXPOSURE_START, 0}));
        const Event last = c.result == RESULT_OK ? Event{NOTIFY_EXPOSURECHECK_DONE, 0}
                                                 : Event{NOTIFY_EXPOSURECHECK_ERROR, c.result};
        EXPECT_EQ(events.back(), last);
        // The check's step event appears once when something is over range, and not at all when
        // the current row will do.
        EXPECT_EQ(std::count(events.begin(), events.end(), Event{NOTIFY_EXPOSURECHECK_STEP, 0}),
                  c.overRange ? 1 : 0);
        // The check measured one read; the instrument is left at the caller's row and accumulation.
        const std::vector<std::string> lines = Commands();
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.front(), "SAT,001");
        // Even when row 9 is reported, the instrument goes back to row 11 with its 15625 exposure.
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"FST,1,0", "SSS,0015625", "SAG,0", "SAT,064"}));
    }
    // Its measurement stays as the result.
    std::vector<float> xyz(3 * XyzPlaneValues);
    EXPECT_EQ(Zy2D_GetXYZData(xyz.data()), RESULT_OK);

    // A stop of the check's measurement ends the check with 0.
    SetScene({300, 320, 340});
    ASSERT_EQ(zy5ksim_add_fault("match=MES,0 nth=1 action=busy"), 1);
    // Zy2D_CheckExposure blocks until the check is over, so the stop has to come from another
    // thread. It waits for a filter event first, because a stop sent while nothing runs has no
    // effect.
    std::thread stopper([] {
        while (ReadPollingStatus(Zy2D_GetPollingStatus()).event != NOTIFY_MEASURE_FILTER)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Zy2D_StopMeasurement();
    });
    int out[2] = {-7, -7};
    EXPECT_EQ(Zy2D_CheckExposure(out), POLL_STOPPED);
    stopper.join();
    // A stopped check closes with its done event and value 0, not with its error event.
    EXPECT_EQ(Drain().back(), (Event{NOTIFY_EXPOSURECHECK_DONE, 0}));
    const InstrumentCondition after = Stored();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}
