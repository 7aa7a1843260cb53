/*
 * Drives an InstrumentController through its exports over a fake USB transport and checks result
 * codes, stored state and the exact lines sent to the device. A table lists the gates of 33
 * exports, and one test replays that table before enabling, after listing and with busy flags set.
 * The other tests follow the order the controller asks for: Enable, UpdateInstrumentStatus,
 * ConnectInstrument, then the call under test. Mark and Since cut the shared transcript down to
 * what that call sent. Worker activity is mostly simulated by writing the flags in EngineStates,
 * which the busy gates read.
 */
#include "GeneratedCalibration.h"
#include "InstrumentFixture.h"
#include "instrument_control/ConsoleCommands.h"
#include "platform/ProgramFolder.h"
#include "shared/ImageGeometry.h"

#include <cstring>
#include <thread>

using namespace zy;
using fake::ControllerFixture;
using fake::Usb;

namespace {

// One row per export: its gates in checking order, and a call with a usable or a null pointer.
struct ExportCase {
    // Printed through SCOPED_TRACE, so a failure inside the loops names its export.
    const char* name;
    // N is a null pointer, E not enabled, C no instrument connected, and D, F and M a running
    // diagnosis, finder or measurement. The order of the letters matters: with several conditions
    // true, the leftmost one gives the result. An empty string means no gate at all.
    const char* gates;
    // True passes null for the pointer argument under test. Rows without an N take the flag but
    // ignore it.
    std::function<int(InstrumentController&, bool nullPointer)> call;
};

// Builds the table. The buffers are static because the lambdas use them long after this function
// has returned; static locals need no capture, so only the helper p is captured, by copy.
std::vector<ExportCase> Exports() {
    // Shared by several rows, and large enough for GetMaintenanceInformation, which writes two
    // counters.
    static int ints[2];
    static InstrumentProperty property;
    static InstrumentCondition condition;
    // Room for three planes, since GetXYZData receives only a bare pointer and no length.
    static std::vector<float> xyz(3 * XyzPlaneValues);
    static std::vector<std::uint16_t> finder(FinderWidth * FinderHeight);
    static DiagnosisInformation information;
    static DiagnosisDate date;
    static PeriodicCalibrationInfo periodic;
    // Kept as a string object so that the pointer from c_str() is still valid when a row is
    // called.
    static const std::string folder = zy::platform::ProgramFolder().string();
    // Generic over the pointer type: the conditional converts nullptr to the type of the other
    // operand, so one helper serves int, float, struct and char pointers.
    auto p = [](auto* pointer, bool null) { return null ? nullptr : pointer; };
    return {
        {"SetNotifiedParty", "EDFM", [](InstrumentController& c, bool) { return c.SetNotifiedParty(0); }},
        {"SetCalibrationFolderPath", "NEDFM",
         [p](InstrumentController& c, bool n) { return c.SetCalibrationFolderPath(p(folder.c_str(), n)); }},
        {"InstallCalibrationData", "NEDFM",
         [p](InstrumentController& c, bool n) {
             // Only the folder goes null here; the count pointer stays usable, and
             // CalibrationFolderMustExist covers a null count.
             return c.InstallCalibrationData(0, p(folder.c_str(), n), ints);
         }},
        {"GetInstallCount", "NE",
         [p](InstrumentController& c, bool n) { return c.GetInstallCount(p(ints, n)); }},
        {"CalibInstallCancel", "E", [](InstrumentController& c, bool) { return c.CalibInstallCancel(); }},
        {"ConnectInstrument", "E", [](InstrumentController& c, bool) { return c.ConnectInstrument(0); }},
        {"DisConnectInstrument", "E", [](InstrumentController& c, bool) { return c.DisConnectInstrument(); }},
        {"IsConnectInstrument", "E", [](InstrumentController& c, bool) { return c.IsConnectInstrument(); }},
        {"GetInstrumentCount", "E", [](InstrumentController& c, bool) { return c.GetInstrumentCount(); }},
        {"GetInstrumentProperty", "NE",
         [p](InstrumentController& c, bool n) { return c.GetInstrumentProperty(0, p(&property, n)); }},
        {"UpdateInstrumentStatus", "E",
         [](InstrumentController& c, bool) { return c.UpdateInstrumentStatus(); }},
        {"SetInstrumentCondition", "NECDM",
         [p](InstrumentController& c, bool n) { return c.SetInstrumentCondition(p(&condition, n)); }},
        {"GetInstrumentCondition", "NECDM",
         [p](InstrumentController& c, bool n) { return c.GetInstrumentCondition(p(&condition, n)); }},
        {"CheckExposure", "NECDFM",
         [p](InstrumentController& c, bool n) { return c.CheckExposure(p(ints, n)); }},
        {"DoMeasurement", "ECDF", [](InstrumentController& c, bool) { return c.DoMeasurement(); }},
        {"PollingMeasurement", "ECDF", [](InstrumentController& c, bool) { return c.PollingMeasurement(); }},
        {"StopMeasurement", "ECDF", [](InstrumentController& c, bool) { return c.StopMeasurement(); }},
        {"GetXYZData", "NEC",
         [p](InstrumentController& c, bool n) { return c.GetXYZData(p(xyz.data(), n)); }},
        {"LoadDataFile", "", [](InstrumentController& c, bool) { return c.LoadDataFile("none.xyz"); }},
        {"GetPollingStatus", "", [](InstrumentController& c, bool) { return c.GetPollingStatus() ? 1 : 0; }},
        {"DiagnosisInstrument", "ECFM",
         [](InstrumentController& c, bool) { return c.DiagnosisInstrument(); }},
        {"PollingDiagnosis", "ECFM", [](InstrumentController& c, bool) { return c.PollingDiagnosis(); }},
        {"StopDiagnosis", "ECFM", [](InstrumentController& c, bool) { return c.StopDiagnosis(); }},
        {"GetDiagnosisInformation", "NECDFM",
         [p](InstrumentController& c, bool n) { return c.GetDiagnosisInformation(p(&information, n)); }},
        {"CreateDarkCountTable", "ECDM",
         [](InstrumentController& c, bool) { return c.CreateDarkCountTable(); }},
        {"GetIsRefreshDarkCount", "",
         [](InstrumentController& c, bool) { return c.GetIsRefreshDarkCount(); }},
        {"StartFinder", "ECDM", [](InstrumentController& c, bool) { return c.StartFinder(); }},
        {"StopFinder", "ECDM", [](InstrumentController& c, bool) { return c.StopFinder(); }},
        {"GetFinderImage", "NECDM",
         [p](InstrumentController& c, bool n) { return c.GetFinderImage(p(finder.data(), n)); }},
        {"GetMaintenanceInformation", "NECDFM",
         [p](InstrumentController& c, bool n) { return c.GetMaintenanceInformation(p(ints, n)); }},
        {"CheckPeriodicalCalibration", "NECDFM",
         [p](InstrumentController& c, bool n) { return c.CheckPeriodicalCalibration(p(&periodic, n)); }},
        {"CheckControlCondition", "ECDFM",
         [](InstrumentController& c, bool) { return c.CheckControlCondition(7, 1); }},
        {"GetDiagnosisDate", "NECDM",
         [p](InstrumentController& c, bool n) { return c.GetDiagnosisDate(p(&date, n)); }},
    };
}

// Pass a real letter: strchr also finds the terminating zero, so '\0' would count as present in
// every string.
bool Has(const char* gates, char letter) {
    return std::strchr(gates, letter) != nullptr;
}

} // namespace

// Walks the gates from left to right by removing one obstacle at a time. First nothing is enabled,
// then an instrument is listed but not connected, and at last one is connected while busy flags
// are set by hand.
TEST_F(ControllerFixture, EveryExportChecksItsGatesInOrder) {
    const std::vector<ExportCase> exports = Exports();
    // The table has 33 rows. A new export needs a row here, and this count then has to grow with
    // it.
    EXPECT_EQ(exports.size() + 2, 35u); // with Enable and Disable
    for (const ExportCase& e : exports) {
        SCOPED_TRACE(e.name);
        // A null pointer is reported even before the missing Enable, which is why N stands before
        // E in the strings.
        if (Has(e.gates, 'N')) {
            EXPECT_EQ(e.call(controller, true), ERR_INVALID_ARGUMENT);
        }
        // RESULT_OK only marks a row without an E gate. Such a row may fail for a reason of its
        // own, as LoadDataFile may with its file name, so the check below merely rules out
        // ERR_NOT_ENABLED.
        const int expected = Has(e.gates, 'E') ? ERR_NOT_ENABLED : RESULT_OK;
        if (expected == ERR_NOT_ENABLED) {
            EXPECT_EQ(e.call(controller, false), expected);
        } else {
            EXPECT_NE(e.call(controller, false), ERR_NOT_ENABLED);
        }
    }
    // The E gate is now open and nothing is connected, so C is the next to answer. Rows without C
    // are called with null only, because a usable call such as ConnectInstrument(0) would really
    // act.
    EnableAndList();
    for (const ExportCase& e : exports) {
        SCOPED_TRACE(e.name);
        if (Has(e.gates, 'C')) {
            EXPECT_EQ(e.call(controller, false), ERR_NO_INSTRUMENT);
        }
        if (Has(e.gates, 'N')) {
            EXPECT_EQ(e.call(controller, true), ERR_INVALID_ARGUMENT);
        }
    }
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    // A reference to the controller's own flags, so the assignments below are what its gates see.
    // No thread runs behind them.
    EngineStates& engines = controller.Engines();
    // Three cases set one flag each, which shows whether a gate exists. The two combined cases
    // show the order: with all flags set, "EDFM" answers diagnosis busy but "ECFM" answers finder
    // busy.
    struct Busy {
        bool diagnosis, finder, measurement;
    } busyCases[] = {{true, false, false},
                     {false, true, false},
                     {false, false, true},
                     {true, true, true},
                     {false, true, true}};
    for (const Busy& busy : busyCases) {
        engines.diagnosisRunning = busy.diagnosis;
        engines.finderRunning = busy.finder;
        engines.measurementRunning = busy.measurement;
        for (const ExportCase& e : exports) {
            // The first busy gate of the export decides; without one the export would wait or act.
            int expected = 0;
            // Stops at the first letter whose flag is set. For "NECDM" with finder and measurement
            // running, N, E, C and D pass, there is no F to stop at, and M gives
            // ERR_MEASUREMENT_BUSY. Zero serves as "none yet", so the error codes must not be
            // zero.
            for (const char* g = e.gates; *g != '\0' && expected == 0; ++g) {
                if (*g == 'D' && busy.diagnosis) expected = ERR_DIAGNOSIS_BUSY;
                if (*g == 'F' && busy.finder) expected = ERR_FINDER_BUSY;
                if (*g == 'M' && busy.measurement) expected = ERR_MEASUREMENT_BUSY;
            }
            // Rows with none of the flagged letters are left out, for instance ConnectInstrument,
            // whose only gate is E.
            if (expected == 0) continue;
            SCOPED_TRACE(std::string(e.name) + " busy " + std::to_string(busy.diagnosis) +
                         std::to_string(busy.finder) + std::to_string(busy.measurement));
            EXPECT_EQ(e.call(controller, false), expected);
            // Null still wins over a busy engine.
            if (Has(e.gates, 'N')) {
                EXPECT_EQ(e.call(controller, true), ERR_INVALID_ARGUMENT);
            }
        }
    }
    // No worker would ever clear these flags, so they are put back before the fixture is
    // destroyed.
    engines.diagnosisRunning = engines.finderRunning = engines.measurementRunning = false;
}

// Covers calls that answer without a prior Enable. Disable succeeds even when there is nothing to
// disable.
TEST_F(ControllerFixture, UngatedExportsWorkBeforeEnable) {
    EXPECT_EQ(controller.Disable(), RESULT_OK);
    EXPECT_EQ(controller.GetIsRefreshDarkCount(), 1);
    EXPECT_EQ(controller.GetPollingStatus(), InstrumentNotifier::Record());
    // The first argument is a mask of the busy checks to make, and a nonzero second one adds the
    // check for being enabled. That second check holds even with an empty mask, as the next line
    // shows.
    EXPECT_EQ(controller.CheckControlCondition(7, 0), RESULT_OK);
    EXPECT_EQ(controller.CheckControlCondition(0, 1), ERR_NOT_ENABLED);
    EXPECT_EQ(controller.CheckControlCondition(7, 0x100), RESULT_OK); // only the low byte counts
    controller.Engines().finderRunning = true;
    EXPECT_EQ(controller.CheckControlCondition(7, 0), ERR_FINDER_BUSY);
    // 6 is 7 without its lowest bit. The running finder no longer matters, so that bit selects the
    // finder check.
    EXPECT_EQ(controller.CheckControlCondition(6, 0), RESULT_OK);
    controller.Engines().finderRunning = false;
    EXPECT_TRUE(Usb::Lines().empty()); // nothing touched the device
}

// Uses the row count of the exposure table as a sign of a rebuild: 20 rows for model variant 0 and
// 19 for variant 1 without synchronisation, 13 for variant 0 with it.
TEST_F(ControllerFixture, EnableRefusesWhileAnInstrumentIsSelectedAndOtherwiseRebuildsTheTable) {
    ConditionRecord& record = controller.Condition();
    EXPECT_EQ(record.RowCount(), 20);
    // Fields written behind the record's back show whether Enable rebuilt the table.
    record.Condition().syncMode = 1;
    // Row 19 is the last of 20. After the rebuild to 13 rows it no longer exists, and the record
    // is expected to pull it back to the last valid index, 12.
    record.Condition().exposureRow = 19;
    EnableAndList();
    EXPECT_EQ(record.RowCount(), 13); // synchronised to 60 Hz
    EXPECT_EQ(record.Condition().exposureRow, 12);
    record.Condition().syncMode = 0;
    EXPECT_EQ(controller.Enable(), RESULT_OK); // a second enable only rebuilds
    EXPECT_EQ(record.RowCount(), 20);
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK); // model variant 0 -> 1 rebuilds too
    EXPECT_EQ(record.ModelVariant(), 1);
    EXPECT_EQ(record.RowCount(), 19);
    // Were the table rebuilt now, this would change the row count. It stays at 19, so the refused
    // Enable left the table alone.
    record.Condition().syncMode = 1;
    EXPECT_EQ(controller.Enable(), ERR_NOT_ENABLED);
    EXPECT_EQ(record.RowCount(), 19);
    record.Condition().syncMode = 0;
}

// Fills the condition with values unlike the defaults and expects Disable to restore them, except
// for the reserved word, which must survive with its 77.
TEST_F(ControllerFixture, DisableWritesTheDefaultsKeepsTheReservedWordAndCloses) {
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    // A reference into the controller's record, so the checks after Disable read the restored
    // values and not an old copy.
    InstrumentCondition& c = controller.Condition().Condition();
    c.lens = 3;
    c.exposureRow = 2;
    c.syncFrequency = 50.0;
    c.reserved = 77;
    controller.Condition().SetRefreshDarkCount(false);
    const std::size_t mark = Mark();
    EXPECT_EQ(controller.Disable(), RESULT_OK);
    // The defaults are written in memory only; the single thing the device sees is the close.
    EXPECT_EQ(Since(mark), std::vector<std::string>{"@close"});
    EXPECT_FALSE(controller.IsEnabled());
    EXPECT_EQ(c.lens, 0);
    EXPECT_EQ(c.exposureRow, 11);
    EXPECT_EQ(c.syncFrequency, 60.0);
    EXPECT_EQ(c.exposureMode, 1);
    EXPECT_EQ(c.areaRight, 979);
    EXPECT_EQ(c.filterPair, 1);
    EXPECT_EQ(c.reserved, 77);
    EXPECT_EQ(controller.GetIsRefreshDarkCount(), 1);
}

// Compares the whole device transcript of a connect. A good one opens the device, asks "gfs" on
// variant 1 only, resets with two FIN commands and then sends the stored exposure row. The first
// failing answer ends the sequence.
TEST_F(ControllerFixture, ConnectRunsItsSequence) {
    struct Case {
        const char* name;
        std::vector<fake::Instrument> instruments;
        // Replies by command word, put in place of the fixture's normal answers.
        std::map<std::string, std::string> overrides;
        int index;
        int result;
        // Every line expected from the connect alone. It is empty when the connect is refused
        // before the device is opened, as for a bad index.
        std::vector<std::string> transcript;
        // Zero if nothing stays selected. A failed reset or row command leaves the instrument
        // selected, while function flag 0 and the refusals before opening do not.
        int connectedSerial;
    } cases[] = {
        {"variant 1",
         {{21000001, fake::InfoText()}},
         {},
         0,
         1,
         {"@open 21000001", "gfs", "FIN,0", "FIN,1", "FST,1,0", "SSS,0015625", "SAG,0", "SAT,001"},
         21000001},
        {"variant 0 skips the function check",
         {{21000002, fake::InfoText("ZY-1735")}},
         {},
         0,
         1,
         {"@open 21000002", "FIN,0", "FIN,1", "FST,1,0", "SSS,0015625", "SAG,0", "SAT,001"},
         21000002},
        {"the row's first command fails",
         {{21000004, fake::InfoText()}},
         {{"FST", "10\r\n"}},
         0,
         -5010,
         {"@open 21000004", "gfs", "FIN,0", "FIN,1", "FST,1,0"},
         21000004},
        {"the accumulation fails",
         {{21000004, fake::InfoText()}},
         {{"SAT", "99\r\n"}},
         0,
         ERR_DEVICE_SAT,
         {"@open 21000004", "gfs", "FIN,0", "FIN,1", "FST,1,0", "SSS,0015625", "SAG,0", "SAT,001"},
         21000004},
        {"function flag 0",
         {{21000003, fake::InfoText(), "1.21.0003", "0"}},
         {},
         0,
         -5130,
         {"@open 21000003", "gfs", "SCF,0", "@close"},
         0},
        {"reset fails",
         {{21000004, fake::InfoText()}},
         {{"FIN", "10\r\n"}},
         0,
         -5010,
         {"@open 21000004", "gfs", "FIN,0"},
         21000004},
        {"index outside the list", {{21000005, fake::InfoText()}}, {}, 10, -1610, {}, 0},
        {"empty slot", {{21000005, fake::InfoText()}}, {}, 1, -1610, {}, 0},
        {"negative index", {{21000005, fake::InfoText()}}, {}, -1, -1610, {}, 0},
        {"no calibrated lens", {{21000006, fake::InfoText("ZY", "1999/04/16 12:30")}}, {}, 0, -1050, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Usb::Reset();
        SetInstruments(c.instruments);
        // Leftover replies of the case before would spoil the listing, so they go first.
        overrides.clear();
        // Enable refuses while an instrument is selected, and most cases leave one selected.
        controller.Disable();
        ASSERT_EQ(controller.Enable(), RESULT_OK);
        // The result is not checked because the last case lists an instrument without a calibrated
        // lens, for which the listing itself returns an error.
        controller.UpdateInstrumentStatus();
        // Set after the listing, so that the bad answer strikes the connect and nothing before it.
        overrides = c.overrides;
        const std::size_t mark = Mark();
        EXPECT_EQ(controller.ConnectInstrument(c.index), c.result);
        EXPECT_EQ(Since(mark), c.transcript);
        EXPECT_EQ(controller.IsConnectInstrument(), c.connectedSerial);
    }
}

// Once an instrument is selected, a connect to the same index only asks for its version. A
// different index is refused until a disconnect.
TEST_F(ControllerFixture, ConnectAgainAsksTheInstrumentAndNothingElse) {
    EXPECT_EQ(controller.ConnectInstrument(0), ERR_NOT_ENABLED);
    SetInstruments({{21000001, fake::InfoText()}, {21000002, fake::InfoText()}});
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    std::size_t mark = Mark();
    EXPECT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    EXPECT_EQ(Since(mark), std::vector<std::string>{"GVN"});
    // Any failed version query becomes ERR_NO_INSTRUMENT here, and the selection is kept all the
    // same, as the serial number checked at the end shows.
    overrides["GVN"] = "99\r\n";
    EXPECT_EQ(controller.ConnectInstrument(0), ERR_NO_INSTRUMENT);
    overrides.clear();
    mark = Mark();
    EXPECT_EQ(controller.ConnectInstrument(1), ERR_NO_INSTRUMENT);
    // The index range is checked before the selection, so -1 gets its own error even now.
    EXPECT_EQ(controller.ConnectInstrument(-1), ERR_INSTRUMENT_INDEX);
    controller.Engines().measurementRunning = true;
    EXPECT_EQ(controller.ConnectInstrument(0), ERR_NO_INSTRUMENT);
    controller.Engines().measurementRunning = false;
    // The three refusals above are decided without sending a line, including the one for a running
    // measurement.
    EXPECT_TRUE(Since(mark).empty());
    EXPECT_EQ(controller.IsConnectInstrument(), 21000001);
    // Listing opens and closes devices in turn, so it is refused as long as one is selected.
    EXPECT_EQ(controller.UpdateInstrumentStatus(), ERR_NO_INSTRUMENT);
}

// Connecting must bring two things into the exposure table: the row set of the instrument's own
// variant and the gains from its calibration file.
TEST_F(ControllerFixture, ConnectStoresANewModelVariantAndAppliesTheInstrumentsGains) {
    fake::GeneratedCalibration calibration;
    calibration.Add(21000002);
    SetInstruments({{21000002, fake::InfoText("ZY-1735")}});
    controller.Calibration().SetProgramFolder(calibration.ProgramFolder());
    ASSERT_EQ(controller.Enable(), RESULT_OK);
    ASSERT_EQ(controller.SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
    ConditionRecord& record = controller.Condition();
    // Puts the record on the wrong variant on purpose. The instrument's text holds 1735 and so
    // means variant 0, and the connect has to take the table from 19 rows back to 20.
    record.SetModelVariant(1);
    EXPECT_EQ(record.RowCount(), 19);
    // Measured gains of this instrument, unlike the nominal ones of the constant rows.
    const std::string gainFile = calibration.InstrumentPrefix(21000002) + "_LS00_GAIN.CAL";
    std::filesystem::remove(gainFile); // may be a hard link shared with other lenses
    // The values differ from each other so that a mix-up shows. G1 reaches factor A of row 0, G2
    // factor B of row 17 and G4 factor A of row 19.
    TestFolder::WriteText(gainFile, "G1,0.98\nG2,0.51\nG4,0.26\n");
    EXPECT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    EXPECT_EQ(record.ModelVariant(), 0);
    EXPECT_EQ(record.RowCount(), 20);
    EXPECT_EQ(record.Table()[0].gainFactorA, 0.98f);
    EXPECT_EQ(record.Table()[17].gainFactorB, 0.51f);
    EXPECT_EQ(record.Table()[19].gainFactorA, 0.26f);
    EXPECT_EQ(controller.IsConnectInstrument(), 21000002);
}

// Checks the handshake with a running worker: the disconnect writes 11 into the state word, waits
// for the running flag to drop and only then resets the states.
TEST_F(ControllerFixture, DisconnectStopsRunningWorkersAndResetsTheirStates) {
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    EngineStates& engines = controller.Engines();
    engines.measurementRunning = true;
    engines.measurementState = 2;
    engines.finderFrameReady = true;
    controller.Condition().SetRefreshDarkCount(false);
    std::thread worker([&] { // a measurement that ends when asked to stop
        while (engines.measurementState.load() != 11)
            std::this_thread::yield();
        engines.measurementRunning = false;
    });
    EXPECT_EQ(controller.DisConnectInstrument(), RESULT_OK);
    // If the disconnect set the state back to 0 before the worker had seen 11, the worker would
    // spin on and this join would hang.
    worker.join();
    EXPECT_EQ(engines.measurementState.load(), 0);
    EXPECT_FALSE(engines.finderFrameReady.load());
    EXPECT_EQ(controller.GetIsRefreshDarkCount(), 1);
    EXPECT_EQ(controller.IsConnectInstrument(), 0);
    // Listing is allowed again, which proves that the selection is gone.
    EXPECT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
}

// The same state word means different things to the two polls, so each value is tried on both.
TEST_F(ControllerFixture, PollingMapsTheStateWords) {
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    // State 2 polls as 10 for a measurement but as 1 for a diagnosis, and state 1 as 1 and 11.
    // State 11 gives 0 on both sides, and a negative error code passes through unchanged.
    struct Case {
        int state, measurement, diagnosis;
    } cases[] = {{0, 1, 1}, {1, 1, 11}, {2, 10, 1}, {10, 1, 10}, {11, 0, 0}, {-5110, -5110, -5110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        controller.Engines().measurementState = c.state;
        controller.Engines().diagnosisState = c.state;
        EXPECT_EQ(controller.PollingMeasurement(), c.measurement);
        EXPECT_EQ(controller.PollingDiagnosis(), c.diagnosis);
    }
    // State 0 polled as 1 above. With only the running flag added, the answer becomes
    // POLL_MEASURING, so the flag counts as well as the state.
    controller.Engines().measurementState = 0;
    controller.Engines().measurementRunning = true;
    EXPECT_EQ(controller.PollingMeasurement(), POLL_MEASURING);
    // Must be cleared first, because PollingDiagnosis has an M gate and would answer
    // ERR_MEASUREMENT_BUSY.
    controller.Engines().measurementRunning = false;
    controller.Engines().diagnosisRunning = true;
    EXPECT_EQ(controller.PollingDiagnosis(), POLL_DIAGNOSING);
    controller.Engines().diagnosisRunning = false;
}

// Runs exports past their gates and follows what they ask the device.
TEST_F(ControllerFixture, ExportsThatReachTheInstrument) {
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    // The 5 from "gau" must come back as the last argument of "gdt", whose own answer, 4711, is
    // the counter handed to the caller.
    overrides = {{"gau", "00,5\r\n"}, {"gdt", "00,4711\r\n"}};
    int counters[2] = {-1, -1};
    std::size_t mark = Mark();
    EXPECT_EQ(controller.GetMaintenanceInformation(counters), RESULT_OK);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"gau,0", "gdt,0,5", "gau,1", "gdt,1,5"}));
    EXPECT_EQ(counters[0], 4711);
    EXPECT_EQ(counters[1], 4711);

    mark = Mark();
    // No calibration folder: the temperature step finds no table and nothing starts.
    EXPECT_EQ(controller.DoMeasurement(), ERR_CALIBRATION_FILE);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"GVN", "gfs", "@GetTempData"}));
    // The state word is still 0, which polls as 1, the same value as RESULT_OK. The failed start
    // left no error behind.
    EXPECT_EQ(controller.PollingMeasurement(), RESULT_OK);
    // Both starts ask for the version first, so a failing "GVN" stops them before anything else
    // happens.
    overrides["GVN"] = "10\r\n";
    EXPECT_EQ(controller.DoMeasurement(), ERR_DEVICE_COMM);
    EXPECT_EQ(controller.StartFinder(), ERR_DEVICE_COMM);

    InstrumentCondition condition{};
    EXPECT_EQ(controller.GetInstrumentCondition(&condition), RESULT_OK);
    EXPECT_EQ(std::memcmp(&condition, &controller.Condition().Condition(), sizeof condition), 0);
    EXPECT_EQ(controller.CheckExposure(counters), ERR_INVALID_ARGUMENT); // automatic exposure stored
}

// For variant 0 the call succeeds without asking the device and without touching the buffer. The
// two start values differ, so a write or a swap would be noticed.
TEST_F(ControllerFixture, MaintenanceCountersOnlyForModelVariantOne) {
    SetInstruments({{21000002, fake::InfoText("ZY-1735")}});
    EnableAndList();
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    int counters[2] = {-1, -2};
    const std::size_t mark = Mark();
    EXPECT_EQ(controller.GetMaintenanceInformation(counters), RESULT_OK);
    EXPECT_EQ(counters[0], -1);
    EXPECT_EQ(counters[1], -2);
    EXPECT_TRUE(Since(mark).empty());
}

// A folder is taken over only if it exists, and a refused one leaves the earlier setting in place.
TEST_F(ControllerFixture, CalibrationFolderMustExist) {
    EnableAndList();
    const std::filesystem::path before = controller.CalibrationFolder();
    // Appending an empty path adds the trailing separator with which the controller stores its
    // folder. Without it the two paths would compare unequal.
    EXPECT_EQ(before, zy::platform::ProgramFolder() / "");
    EXPECT_EQ(controller.SetCalibrationFolderPath("/no/such/folder"), ERR_PATH);
    // Not null, yet no usable address. The call has to answer with ERR_PATH rather than crash
    // while reading the text.
    EXPECT_EQ(controller.SetCalibrationFolderPath(reinterpret_cast<const char*>(0x1234)), ERR_PATH);
    EXPECT_EQ(controller.CalibrationFolder(), before);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    EXPECT_EQ(controller.SetCalibrationFolderPath(folder.c_str()), RESULT_OK);
    EXPECT_EQ(controller.CalibrationFolder(), folder / "");

    int count = 0;
    // The folder is good here, so the error can only come from the null count.
    EXPECT_EQ(controller.InstallCalibrationData(0, folder.c_str(), nullptr), ERR_INVALID_ARGUMENT);
    EXPECT_EQ(controller.InstallCalibrationData(0, "/no/such/folder", &count), ERR_PATH);
}

// Console commands pass the same kind of gates as the exports and are then turned into device
// lines, in either letter case.
TEST_F(ControllerFixture, ConsoleRunsOnlyTheLibrarysOwnCommandsBehindTheGates) {
    std::string text;
    EXPECT_EQ(ConsoleCommands::Run(controller, "gvn", text), ERR_NOT_ENABLED);
    EnableAndList();
    EXPECT_EQ(ConsoleCommands::Run(controller, "gvn", text), ERR_NO_INSTRUMENT);
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    const std::size_t mark = Mark();
    EXPECT_EQ(ConsoleCommands::Run(controller, "GVN", text), RESULT_OK);
    // The reply "1.21.0003" becomes the number 1210003.
    EXPECT_EQ(text, "version 1210003");
    // The argument is padded to three digits on its way out, giving "SAT,001".
    EXPECT_EQ(ConsoleCommands::Run(controller, "sat 1", text), RESULT_OK);
    EXPECT_EQ(ConsoleCommands::Run(controller, "temperature", text), RESULT_OK);
    EXPECT_EQ(text.substr(0, 4), "25.5");
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"GVN", "SAT,001", "@GetTempData"}));
    // Covers device syntax, a missing, malformed or zero argument, an unknown word and empty
    // input.
    struct Case {
        const char* command;
    } refused[] = {{"SSS,0000040"}, {"sss"}, {"sss 4x"}, {"sat 0"}, {"raw GVN"}, {""}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(ConsoleCommands::Run(controller, c.command, text), ERR_INVALID_ARGUMENT);
    }
    // Still the three lines from the accepted commands, so no refused one reached the device.
    EXPECT_EQ(Since(mark).size(), 3u);
    controller.Engines().finderRunning = true;
    EXPECT_EQ(ConsoleCommands::Run(controller, "gvn", text), ERR_FINDER_BUSY);
    controller.Engines().finderRunning = false;
}

// Changes the condition while a finder runs. The finder is stopped in any case, the lens and row
// are checked, and the finder starts again only if the change went through.
TEST_F(ControllerFixture, ConditionChangeChecksTheLensAndRestartsOnlyAfterSuccess) {
    // Lens statuses 0, 1 (no data), 0, 2 and 2 (beyond the three-lens table).
    fake::GeneratedCalibration calibration;
    zy5kcal::GeneratorOptions options = fake::GeneratedCalibration::Light();
    options.lensCount = 3;
    options.lenses = {0, 2};
    calibration.Add(21000001, options);
    controller.Calibration().SetProgramFolder(calibration.ProgramFolder());
    ASSERT_EQ(controller.Enable(), RESULT_OK);
    ASSERT_EQ(controller.SetCalibrationFolderPath(calibration.Folder().c_str()), RESULT_OK);
    ASSERT_EQ(controller.UpdateInstrumentStatus(), RESULT_OK);
    ASSERT_EQ(controller.ConnectInstrument(0), RESULT_OK);
    EngineStates& engines = controller.Engines();
    const std::vector<std::string> row11 = {"FST,1,0", "SSS,0015625", "SAG,0", "SAT,001"};
    // Lens 1 has no data and gives -1501, lenses 3 and 5 lie outside the table and give -1620, and
    // row 20 is past the end of the exposure table and gives -1623.
    struct Case {
        std::uint16_t lens;
        std::int16_t exposureRow;
        int result;
        std::vector<std::string> transcript; // a successful change restarts the finder: "GVN" first
    } cases[] = {
        {1, 11, -1501, {}},
        {3, 11, -1620, {}},
        {5, 11, -1620, {}},
        {2, 20, -1623, {}},
        {2, 11, 1, {"FST,1,0", "SSS,0015625", "SAG,0", "SAT,001", "GVN"}},
        {2, 0, 1, {"FST,1,6", "SSS,0000488", "SAG,0", "SAT,001", "GVN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lens);
        engines.finderRunning = true;
        engines.finderStop = false;
        std::thread finder([&] { // a finder that ends when asked to
            while (!engines.finderStop.load())
                std::this_thread::yield();
            engines.finderRunning = false;
        });
        // A copy, so nothing reaches the controller except through SetInstrumentCondition.
        InstrumentCondition condition = controller.Condition().Condition();
        condition.lens = c.lens;
        condition.exposureRow = c.exposureRow;
        const std::size_t mark = Mark();
        EXPECT_EQ(controller.SetInstrumentCondition(&condition), c.result);
        // Returns for refused changes too, because the stop is requested before the outcome is
        // known.
        finder.join();
        // After the restart the real finder runs: its dark counts and frames follow "GVN".
        std::vector<std::string> lines = Since(mark);
        // The restarted finder keeps sending, so the number of lines is not fixed. Only as many as
        // expected are compared; taking the smaller size keeps a short transcript short, and it
        // then fails the comparison.
        lines.resize(std::min(lines.size(), c.transcript.size()));
        EXPECT_EQ(lines, c.transcript);
        EXPECT_EQ(engines.finderRunning.load(), c.result == RESULT_OK);
        // Ends the real finder before the next round reuses the flags. It also succeeds when none
        // is running.
        EXPECT_EQ(controller.StopFinder(), RESULT_OK);
        InstrumentCondition stored{};
        ASSERT_EQ(controller.GetInstrumentCondition(&stored), RESULT_OK);
        if (c.result == RESULT_OK) {
            EXPECT_EQ(std::memcmp(&stored, &condition, sizeof stored), 0);
        } else {
            // Works only while the stored lens is still another one, so the refused row with lens
            // 2 has to stand before the rows that store lens 2.
            EXPECT_NE(stored.lens, c.lens);
        }
    }
}
