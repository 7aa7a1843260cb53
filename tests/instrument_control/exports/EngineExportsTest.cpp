/*
 * Tests the longer-running exports against a simulated instrument: the dark-count table, the
 * finder, the diagnosis and the installation of calibration data. The tests load a scenario, drive
 * the engine through the Zy2D calls and check return codes, the notifications that reach the
 * fixture's queue and the command lines in the simulator's transcript. Queue and transcript both
 * accumulate, so a test drains or clears them before the step it wants to observe. Listening
 * starts after the connection is made. The user defect map is a file that outlives a connection,
 * so tests that depend on its content remove or write it first.
 */
#include "SimulatedCalibration.h"
#include "platform/MessageQueue.h"
#include "shared/ImageGeometry.h"
#include "shared/NotifyEvents.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

using namespace zy;
using fake::Transcript;

namespace {

// The defaulted comparison lets whole event lists be checked with one EXPECT_EQ, so order and
// number of the notifications count as well as their content.
struct Event {
    std::int64_t id, value;
    bool operator==(const Event&) const = default;
};
// GoogleTest uses this to print a failed comparison; the id appears in hexadecimal, the value in
// decimal.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << std::hex << e.id << std::dec << ":" << e.value;
}

class EngineExportsTest : public fake::SimulatedExports {
protected:
    void TearDown() override {
        // The queue is a member of the fixture and dies after TearDown, so the engine must drop
        // its handle first. A test may already have disconnected or disabled the engine; then
        // there is nothing to withdraw.
        if (Zy2D_IsConnectInstrument() > 0) Zy2D_SetNotifiedParty(0);
        fake::SimulatedExports::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. Call it once the
    // engine is enabled, since the export refuses earlier calls.
    void Listen() { ASSERT_EQ(Zy2D_SetNotifiedParty(queue.handle()), RESULT_OK); }
    // Draining empties the queue, so a second call returns only what was posted since the first.
    // Tests use this to show that a step posts nothing.
    std::vector<Event> Events() {
        std::vector<Event> events;
        for (const zy::platform::Message& m : queue.Drain())
            events.push_back({static_cast<std::int64_t>(m.wParam), m.lParam});
        return events;
    }
    static bool Seen(const std::string& line) {
        const std::vector<std::string> lines = Transcript();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Two status polls in a row: a capture stayed busy, which at time scale 0 only a jammed one does.
    // The capture's own start line is no proof: it may have been sent before a clear of the transcript.
    static bool PolledWhileBusy() {
        const std::vector<std::string> lines = Transcript();
        const std::vector<std::string> twice = {"GMS", "GMS"};
        // Searches for the two polls as neighbours: one GMS per capture, with other commands in
        // between, does not match.
        return std::search(lines.begin(), lines.end(), twice.begin(), twice.end()) != lines.end();
    }
    // Has no time limit, so a condition that never comes true hangs the test. Pass only conditions
    // that the fault or scenario set up before is bound to bring about.
    static void WaitFor(const std::function<bool()>& condition) {
        while (!condition())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Returns the first answer other than "still diagnosing", which is the final code of the
    // diagnosis: success, a defect code or stopped. Start the diagnosis successfully before
    // calling it.
    static int WaitForDiagnosis() {
        int r;
        while ((r = Zy2D_PollingDiagnosis()) == POLL_DIAGNOSING)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return r;
    }
    zy::platform::MessageQueue queue;
};

// The default serial is the one the built-in scenario uses. The path lies in the calibration set
// shared by the tests, so a map left there is loaded by a later connection to the same serial.
std::string UserMap(std::int32_t serial = 21000001) {
    return fake::SimulatedCalibration().InstrumentPrefix(serial) + "_UDMap.Cal";
}

// A file that cannot be opened gives an empty vector, not an error, so a missing map shows up as a
// wrong size or count in the caller.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(EngineExportsTest, DarkCountTablePostsItsRowsAndClearsTheRefreshFlag) {
    Connect("[device]\nserial = 21000002\nvariant = 0\n"); // model variant 0: 20 free-running rows
    Listen();
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 1);
    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_CreateDarkCountTable(), RESULT_OK);
    // The start event carries the number of rows, and each progress event 1900 plus the row index,
    // here 1900 to 1919.
    std::vector<Event> expected = {{NOTIFY_DARKCOUNT_START, 20}};
    for (int i = 0; i < 20; ++i)
        expected.push_back({NOTIFY_DARKCOUNT_PROGRESS, 1900 + i});
    expected.push_back({NOTIFY_DARKCOUNT_DONE, 0});
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 0);
    const std::vector<std::string> lines = Transcript();
    // Eight lines for each of the 20 rows plus five closing ones make 165. This holds because at
    // time scale 0 a capture is finished at its first GMS poll; a second poll would add a line.
    ASSERT_EQ(lines.size(), 20u * 8 + 5);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              (std::vector<std::string>{"FST,1,6", "SSS,0000488", "SAG,0", "SAT,001", "FST,0,4", "MVF", "GMS",
                                        "@GetMesDataShort"}));
    // After the last row the build sends the same four settings that a connection ends with, so
    // the table's own exposure settings do not stay in force.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"FST,1,0", "SSS,0015625", "SAG,0", "SAT,001", "FST,0,0"}));

    // Up to date: nothing is built or posted.
    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_CreateDarkCountTable(), RESULT_OK);
    EXPECT_EQ(Events(), std::vector<Event>{});
    EXPECT_EQ(Transcript(), std::vector<std::string>{});
}

TEST_F(EngineExportsTest, AFailingVideoCaptureEndsTheTableAndKeepsTheFlag) {
    Connect("[device]\nserial = 21000002\nvariant = 0\n");
    Listen();
    // The fault hits the sixth capture, which is row index 5, so five rows succeed before it.
    ASSERT_EQ(zy5ksim_add_fault("match=MVF nth=6 action=status:10"), 1);
    EXPECT_EQ(Zy2D_CreateDarkCountTable(), ERR_DEVICE_MVF);
    std::vector<Event> expected = {{NOTIFY_DARKCOUNT_START, 20}};
    // Progress is posted before a row is captured: the failing row 5 still reports 1905, and
    // nothing follows for rows 6 to 19.
    for (int i = 0; i <= 5; ++i)
        expected.push_back({NOTIFY_DARKCOUNT_PROGRESS, 1900 + i});
    // The done event closes the sequence on failure too, with the value 0. Only the return code
    // tells the caller that the build failed.
    expected.push_back({NOTIFY_DARKCOUNT_DONE, 0});
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 1);
    // The finder builds the table again first.
    zy5ksim_clear_faults();
    EXPECT_EQ(Zy2D_StartFinder(), RESULT_OK);
    EXPECT_EQ(Zy2D_StopFinder(), RESULT_OK);
    const std::vector<Event> events = Events();
    // One start, 20 progress events and one done fill indexes 0 to 21, so the finder's start is at
    // 22. The check on the size protects the fixed indexes below.
    ASSERT_GE(events.size(), 23u);
    EXPECT_EQ(events[0], (Event{NOTIFY_DARKCOUNT_START, 20}));
    EXPECT_EQ(events[21], (Event{NOTIFY_DARKCOUNT_DONE, 0}));
    EXPECT_EQ(events[22], (Event{NOTIFY_FINDER_START, 0}));
    EXPECT_EQ(events.back(), (Event{NOTIFY_FINDER_STOPPED, 0}));
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 0);
}

TEST_F(EngineExportsTest, FinderImageIsTheSceneAboveTheDarkLevelWithDefectsRepeated) {
    // A set of its own, whose factory defect map marks raw (100, 100): finder pixel (95, 45).
    fake::GeneratedCalibration calibration;
    calibration.Add(21000005);
    const std::string defects = calibration.InstrumentPrefix(21000005) + "_LS00_DMAP.CAL";
    std::vector<std::int32_t> map(1000 * 1000, 0);
    // The factory map holds one 32-bit value per pixel, stored row by row, so row 100, column 100
    // is index 100100. The user map further down uses single bytes instead.
    map[100 * 1000 + 100] = 1;
    std::filesystem::remove(defects);
    TestFolder::WriteValues(defects, map);
    ASSERT_EQ(zy5ksim_load_scenario("[device]\nserial = 21000005\n"), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(Zy2D_ConnectInstrument(0), RESULT_OK);
    std::vector<float> x(1000 * 1000, 0.0f), y(1000 * 1000), z(1000 * 1000, 0.0f);
    // Only Y is lit, with a diagonal ramp that repeats every 50 steps from 100 to 149.
    // Neighbouring pixels therefore differ, and a shifted or swapped axis or a wrong defect
    // replacement changes the values.
    for (int i = 0; i < 1000 * 1000; ++i)
        y[i] = static_cast<float>(100 + (i / 1000 + i % 1000) % 50);
    ASSERT_EQ(zy5ksim_set_scene(21000005, x.data(), y.data(), z.data(), 1000, 1000), 1);
    Listen();

    std::vector<std::uint16_t> image(FinderWidth * FinderHeight, 0);
    EXPECT_EQ(Zy2D_GetFinderImage(image.data()), RESULT_OK); // starts, takes one frame, stops
    EXPECT_EQ(Zy2D_CheckControlCondition(1, 1), RESULT_OK);  // stopped again
    // Row 11: 15,625 us at ND 0 and gain 0 behind the Y filter.
    auto read = [](double scene) {
        return std::lround(200.0 + 20.0 * 0.015625 + 10.0 * scene * 15625 / 16666.666);
    };
    for (int r = 0; r < 490; ++r)
        for (int c = 0; c < 490; ++c) {
            // The marked pixel takes the value of its left neighbour. For (95, 45) the scene there
            // is 100 + (200 + 98) % 50 = 148, which gives 1588 - 200 = 1388; its own place would
            // have 100 and give 938, so a missing replacement is noticed.
            const int rr = r == 95 && c == 45 ? 95 : r, cc = r == 95 && c == 45 ? 44 : c;
            const double scene = 100 + ((2 * (rr + 5)) + 2 * (cc + 5)) % 50;
            ASSERT_EQ(image[r * 490 + c], read(scene) - read(0.0)) << r << "," << c;
        }
    // After the dark counts: the start, frames with the dark minimum of the row, the stop.
    std::vector<Event> events = Events();
    const auto start = std::find(events.begin(), events.end(), Event{NOTIFY_FINDER_START, 0});
    ASSERT_NE(start, events.end());
    // Erases up to and including the finder's start, because the dark-count build that ran first
    // has posted its own events before it.
    events.erase(events.begin(), start + 1);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), (Event{NOTIFY_FINDER_STOPPED, 0}));
    events.pop_back();
    // With start and stop taken off, the rest must be frame events only, each with the value 200.
    // The size check above ensures that at least one remains.
    EXPECT_EQ(std::count(events.begin(), events.end(), Event{NOTIFY_FINDER_FRAME, 200}),
              static_cast<long>(events.size()));

    // Running: starting again answers 1, the image export copies without stopping it.
    EXPECT_EQ(Zy2D_StartFinder(), RESULT_OK);
    EXPECT_EQ(Zy2D_StartFinder(), RESULT_OK);
    // The busy answer serves as a probe for a running finder. Asking again after the image export
    // shows that the export left the finder running.
    EXPECT_EQ(Zy2D_CheckControlCondition(1, 1), ERR_FINDER_BUSY);
    EXPECT_EQ(Zy2D_GetFinderImage(image.data()), RESULT_OK);
    EXPECT_EQ(Zy2D_CheckControlCondition(1, 1), ERR_FINDER_BUSY);
    EXPECT_EQ(Zy2D_StopFinder(), RESULT_OK);
    EXPECT_EQ(Zy2D_CheckControlCondition(1, 1), RESULT_OK);

    // Without a factory defect map the first frame fails: the export returns the finder's code.
    std::filesystem::remove(defects);
    EXPECT_EQ(Zy2D_GetFinderImage(image.data()), ERR_CALIBRATION_FILE);
    // The calibration set is local to this test and is destroyed before TearDown runs, so the
    // engine is shut down while the set still exists.
    Zy2D_Disable();
}

TEST_F(EngineExportsTest, StopAndDisconnectEndWhileTheInstrumentStaysBusy) {
    Connect();
    ASSERT_EQ(Zy2D_StartFinder(), RESULT_OK);
    zy5ksim_clear_transcript();
    ASSERT_EQ(zy5ksim_add_fault("match=MVF action=busy"), 1);
    WaitFor(PolledWhileBusy);
    EXPECT_EQ(Zy2D_StopFinder(), RESULT_OK);
    // Connecting sends FIN,0 as well, but the transcript was cleared after that, so this line can
    // only come from the running finder or its stop.
    EXPECT_TRUE(Seen("FIN,0"));

    // A dark-count build on another thread that never sees its capture end.
    Zy2D_Disable();
    zy5ksim_reset();
    Connect();
    ASSERT_EQ(zy5ksim_add_fault("match=MVF action=busy"), 1);
    int result = RESULT_OK;
    // The build blocks in its jammed capture, so it needs a thread of its own while this one
    // disconnects. The result is read only after the join, which makes the plain int free of a
    // data race.
    std::thread build([&] { result = Zy2D_CreateDarkCountTable(); });
    WaitFor(PolledWhileBusy);
    EXPECT_EQ(Zy2D_DisConnectInstrument(), RESULT_OK);
    build.join();
    // The disconnect ends the build with the stopped code, and the refresh flag stays set because
    // no complete table exists.
    EXPECT_EQ(result, POLL_STOPPED);
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 1);
}

TEST_F(EngineExportsTest, DiagnosisWritesTheHotPixelsIntoTheUserDefectMap) {
    // A diagnosis adds to an existing map, so marks from an earlier test would spoil the exact
    // count below.
    std::filesystem::remove(UserMap());
    Connect("[device]\nserial = 21000001\nhot_pixels = 100,200,1,500; 300,0,1,300; 700,999,1,900\n");
    Listen();
    zy5ksim_clear_transcript();
    ASSERT_EQ(Zy2D_DiagnosisInstrument(), RESULT_OK);
    EXPECT_EQ(WaitForDiagnosis(), RESULT_OK);
    EXPECT_EQ(Events(), (std::vector<Event>{{NOTIFY_DIAGNOSIS_START, 0},
                                            {NOTIFY_DIAGNOSIS_ROUND, 0},
                                            {NOTIFY_DIAGNOSIS_ROUND, 0},
                                            {NOTIFY_DIAGNOSIS_ROUND, 0},
                                            {NOTIFY_DIAGNOSIS_DONE, 0}}));
    const std::vector<std::string> lines = Transcript();
    // Compares the first long capture and the start of the next, leaving out the two lines before
    // them. 1,000,000 us with a count of 64 makes 64 s in real time; the second capture uses 40 us
    // and 256.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 13),
              (std::vector<std::string>{"FST,0,4", "SAG,0", "SSS,1000000", "SAT,064", "MES,0", "GMS",
                                        "@GetMesDataLong", "SSS,0000040", "SAT,256", "MES,0", "GMS"}));
    const std::vector<std::uint8_t> map = ReadAll(UserMap());
    // One byte per pixel of the 1000 x 1000 sensor, addressed as row * 1000 + column.
    ASSERT_EQ(map.size(), 1000000u);
    // Each hot pixel with its row neighbours, but not across the sensor's edge.
    EXPECT_EQ(std::count(map.begin(), map.end(), 1), 3 + 2 + 2);
    for (int column : {199, 200, 201})
        EXPECT_EQ(map[100 * 1000 + column], 1);
    EXPECT_EQ(map[300 * 1000 + 1], 1);
    EXPECT_EQ(map[700 * 1000 + 998], 1);
    DiagnosisInformation information{};
    EXPECT_EQ(Zy2D_GetDiagnosisInformation(&information), RESULT_OK);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The expected date is taken in UTC, so the test does not depend on the local time zone.
    gmtime_r(&now, &utc);
    EXPECT_EQ(information.year, utc.tm_year + 1900);
    EXPECT_EQ(information.day, utc.tm_mday);
    // The next diagnosis keeps what the map holds.
    ASSERT_EQ(Zy2D_DiagnosisInstrument(), RESULT_OK);
    EXPECT_EQ(WaitForDiagnosis(), RESULT_OK);
    // The map must be byte for byte the same. Neighbours marked the first time must not get
    // neighbours of their own, or column 198 of row 100 would now be marked.
    EXPECT_EQ(ReadAll(UserMap()), map);
}

TEST_F(EngineExportsTest, ClustersAndCountsGiveTheirCodesAndStillWriteTheMap) {
    // A block of 6 x 6 hot pixels marks 6 rows of 6 + 2 columns, 48 in all. In the grids each hot
    // pixel marks three: 3000 give 9000, which only warns, and 3334 give 10002, which is over the
    // limit and also makes the next connection answer with the code.
    struct Case {
        const char* hotPixels;
        int result;
        long marked;
        int connect; // connecting again loads the map written
    } cases[] = {
        {"hot_pixels = 400,400,6,500", ERR_DIAGNOSIS_DEFECT_CLUSTER, 6 * 8, ERR_DIAGNOSIS_DEFECT_CLUSTER},
        {"hot_pixel_grid = 3000,500", ERR_DIAGNOSIS_DEFECTS_WARNING, 9000, RESULT_OK},
        {"hot_pixel_grid = 3334,500", ERR_DIAGNOSIS_DEFECTS_LIMIT, 10002, ERR_DIAGNOSIS_DEFECTS_LIMIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotPixels);
        Zy2D_Disable();
        zy5ksim_reset();
        // Must come before Connect, which loads the map: the marks of the previous case would
        // otherwise count in this one.
        std::filesystem::remove(UserMap());
        Connect((std::string("[device]\nserial = 21000001\n") + c.hotPixels + "\n").c_str());
        ASSERT_EQ(Zy2D_DiagnosisInstrument(), RESULT_OK);
        EXPECT_EQ(WaitForDiagnosis(), c.result);
        const std::vector<std::uint8_t> map = ReadAll(UserMap());
        EXPECT_EQ(std::count(map.begin(), map.end(), 1), c.marked);
        EXPECT_EQ(Zy2D_DisConnectInstrument(), RESULT_OK);
        EXPECT_EQ(Zy2D_ConnectInstrument(0), c.connect);
    }
    // The last case leaves a map that makes connecting fail, so it must not stay for other tests
    // with this serial.
    std::filesystem::remove(UserMap());
}

TEST_F(EngineExportsTest, DiagnosisNeedsAWritableMapAndAStopLeavesItAsItWas) {
    std::filesystem::remove(UserMap());
    Connect("[device]\nserial = 21000001\nhot_pixels = 100,200,1,500\n");
    // Root ignores permission bits when writing, so the read-only attribute is checked as such.
    std::vector<std::uint8_t> before(1000000, 0);
    // One mark at a place where the scenario has no hot pixel. The stopped diagnosis must neither
    // lose it nor add row 100, column 200.
    before[5] = 1;
    TestFolder::WriteValues(UserMap(), before);
    ASSERT_EQ(::chmod(UserMap().c_str(), 0444), 0);
    EXPECT_EQ(Zy2D_DiagnosisInstrument(), ERR_DIAGNOSIS_ACCESS);
    ASSERT_EQ(::chmod(UserMap().c_str(), 0644), 0);

    // Set after connecting, so only the diagnosis runs in real time. At time scale 0 it could
    // finish before the stop arrives.
    zy5ksim_set_time_scale(1.0); // the first long capture now takes a minute
    Listen();
    zy5ksim_clear_transcript();
    ASSERT_EQ(Zy2D_DiagnosisInstrument(), RESULT_OK);
    // The first status poll shows that the capture is under way, so the stop below interrupts a
    // measurement and not just its preparation.
    WaitFor([] { return Seen("GMS"); });
    EXPECT_EQ(Zy2D_StopDiagnosis(), RESULT_OK);
    EXPECT_TRUE(Seen("MES,1"));
    EXPECT_EQ(Zy2D_PollingDiagnosis(), POLL_STOPPED);
    EXPECT_EQ(Events().back(), (Event{NOTIFY_DIAGNOSIS_STOPPED, 0}));
    EXPECT_EQ(ReadAll(UserMap()), before);
    std::filesystem::remove(UserMap());
}

TEST_F(EngineExportsTest, DiagnosisWithoutAFolderForTheMapIsRefused) {
    // The instrument's folder is a file: no map can be created there.
    fake::GeneratedCalibration calibration;
    TestFolder::WriteText(calibration.Folder() + "/21000001", "not a folder");
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    Zy2D_UpdateInstrumentStatus();
    ASSERT_EQ(Zy2D_ConnectInstrument(0), RESULT_OK);
    EXPECT_EQ(Zy2D_DiagnosisInstrument(), ERR_DIAGNOSIS_ACCESS);
    // Filled with ones so that the zero year below shows that the export clears the structure even
    // when it returns an error.
    DiagnosisInformation information{1, 1, 1};
    EXPECT_EQ(Zy2D_GetDiagnosisInformation(&information), ERR_CALIBRATION_FILE);
    EXPECT_EQ(information.year, 0);
}

TEST_F(EngineExportsTest, InstallationCopiesTheDeliveryOfThisInstrumentOnly) {
    TestFolder media;
    const std::string delivery = media.Str() + "/cal_21000007";
    // The delivery holds one calibration file for lens 0 and one text file. The two folders after
    // it are near misses: one has the serial only as part of a longer number, the other has the
    // right name but no calibration file.
    TestFolder::WriteText(delivery + "/21000007_LS00_ND6_Temp.CAL", std::string(12288, '\0'));
    TestFolder::WriteText(delivery + "/readme.txt", "calibration of 21000007");
    TestFolder::WriteText(media.Str() + "/210000071/a.cal", "x");
    TestFolder::WriteText(media.Str() + "/21000007_text/readme.txt", "x");
    fake::GeneratedCalibration calibration;
    ASSERT_EQ(zy5ksim_load_scenario("[device]\nserial = 21000007\n"), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
    InstrumentProperty property{};
    ASSERT_EQ(Zy2D_GetInstrumentProperty(0, &property), RESULT_OK);
    EXPECT_EQ(property.lensStatus[0], 1); // no data yet

    int count = -5;
    EXPECT_EQ(Zy2D_InstallCalibrationData(0, (media.Str() + "/210000071").c_str(), &count), ERR_PATH);
    EXPECT_EQ(Zy2D_InstallCalibrationData(0, (media.Str() + "/21000007_text").c_str(), &count),
              ERR_CALIBRATION_FILE);
    EXPECT_EQ(Zy2D_InstallCalibrationData(1, delivery.c_str(), &count), ERR_INSTRUMENT_INDEX);
    ASSERT_EQ(Zy2D_InstallCalibrationData(0, delivery.c_str(), &count), RESULT_OK);
    // The count covers every file of the delivery, the text file included, and is known before
    // copying has finished.
    EXPECT_EQ(count, 2);
    int copied = 0;
    // The copy runs on its own thread, so its progress is polled. The loop also ends at -1, which
    // then fails the check for 2 instead of looping forever.
    do {
        ASSERT_EQ(Zy2D_GetInstallCount(&copied), RESULT_OK);
    } while (copied != 2 && copied != -1);
    EXPECT_EQ(copied, 2);
    const std::string folder = calibration.Folder() + "/21000007/";
    EXPECT_TRUE(std::filesystem::exists(folder + "21000007_LS00_ND6_Temp.CAL"));
    EXPECT_EQ(ReadAll(folder + "readme.txt").size(), 23u);
    // The copy thread examined the instrument again before the count was complete: lens 0 has data.
    ASSERT_EQ(Zy2D_GetInstrumentProperty(0, &property), RESULT_OK);
    EXPECT_EQ(property.lensStatus[0], 0);
    // The delivery had data for lens 0 only, so the re-examination must leave lens 1 reported as
    // without data.
    EXPECT_EQ(property.lensStatus[1], 1);

    // Disabling ends a running installation, and an enumeration waits for one: neither meets its
    // re-check (ThreadSanitizer watches this).
    ASSERT_EQ(Zy2D_InstallCalibrationData(0, delivery.c_str(), &count), RESULT_OK);
    EXPECT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(Zy2D_InstallCalibrationData(0, delivery.c_str(), &count), RESULT_OK);
    EXPECT_EQ(Zy2D_Disable(), RESULT_OK);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    ASSERT_EQ(Zy2D_SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    EXPECT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
}
