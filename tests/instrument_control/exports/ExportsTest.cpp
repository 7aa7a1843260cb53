/*
 * Tests the contract of the exports towards their caller: which calls are refused before the
 * engine is enabled, how null pointers are answered, how a property is laid out in memory, and
 * which commands a connection sends. Instruments come from scenario texts, faults are added by
 * pattern, and the simulator's transcript shows the exact order of the commands. The usual path is
 * enable, enumerate, connect by index and disconnect. Where a test loops over cases, it disables
 * the engine and resets the simulator, so that no fault or open handle carries over.
 */
#include "HostileInputs.h"
#include "SimulatedCalibration.h"
#include "shared/ImageGeometry.h"

#include <array>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace zy;
using fake::Transcript;

namespace {

// Keys that are left out take the simulator's defaults, such as variant 1 for the first and third
// instrument. The 1999 date makes the third count as having no valid date, so enumerating this
// scenario ends with ERR_NO_CALIBRATION_DATA although all three are listed.
const char* kThreeInstruments = R"(
[device]
serial = 21000001
[device]
serial = 21000002
variant = 0
firmware = 2.05.0120
date0 = 2020/01/02 03:04
[device]
serial = 21000003
date0 = 1999/04/16 10:30
)";

using ExportsTest = fake::SimulatedExports;

// The 56 bytes of a property as the caller reads them.
struct Date {
    int year, month, day, hour, minute;
};
// Builds the expected memory image by hand, independently of the structure's declaration: 4 + 4 +
// 5 + 3 + 4 = 20 bytes, then six dates of 6 bytes each, 56 in total. A changed field size or order
// in the structure therefore fails the comparison.
std::vector<std::uint8_t> PropertyBytes(std::int32_t serial, std::int32_t version,
                                        std::array<std::uint8_t, 5> status, std::int32_t variant,
                                        const std::array<Date, 6>& dates) {
    std::vector<std::uint8_t> bytes;
    // Writes the lowest byte first: the year 2019, 0x07E3, becomes E3 07.
    auto put = [&](std::int64_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(serial, 4);
    put(version, 4);
    for (std::uint8_t s : status)
        put(s, 1);
    // Three zero bytes fill the gap after the five status bytes, so that the variant starts at
    // offset 16, a multiple of four.
    put(0, 3);
    put(variant, 4);
    for (const Date& d : dates) {
        put(d.year, 2);
        put(d.month, 1);
        put(d.day, 1);
        put(d.hour, 1);
        put(d.minute, 1);
    }
    return bytes;
}

// The four settings that end a successful connection, shared by the expected transcripts below.
const std::vector<std::string> kRow11 = {"FST,1,0", "SSS,0015625", "SAG,0", "SAT,001"};

// Takes the first list by value, so shared prefixes such as the reset sequence stay unchanged for
// the next case.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(ExportsTest, BeforeEnableOnlyTheUngatedExportsAnswer) {
    int ints[2];
    InstrumentProperty property;
    InstrumentCondition condition{};
    // The buffers have their full size although the calls should be refused, so an export that did
    // write would stay within bounds and the test would fail on its code alone.
    std::vector<float> xyz(3 * XyzPlaneValues);
    std::vector<std::uint16_t> finder(FinderWidth * FinderHeight);
    DiagnosisInformation information;
    DiagnosisDate date;
    PeriodicCalibrationInfo periodic;
    // Each row pairs a call with valid arguments and, where the export takes a pointer, the same
    // call with null. The lambdas delay the calls until the loop, where each runs under its own
    // trace name.
    struct Case {
        const char* name;
        std::function<int()> call;
        std::function<int()> callWithNull; // empty for exports without a pointer
    } cases[] = {
        {"SetNotifiedParty", [] { return Zy2D_SetNotifiedParty(0); }, {}},
        {"SetCalibrationFolderPath", [] { return Zy2D_SetCalibrationFolderPath("/"); },
         [] { return Zy2D_SetCalibrationFolderPath(nullptr); }},
        {"InstallCalibrationData", [&] { return Zy2D_InstallCalibrationData(0, "/", ints); },
         [&] { return Zy2D_InstallCalibrationData(0, nullptr, ints); }},
        {"GetInstallCount", [&] { return Zy2D_GetInstallCount(ints); },
         [] { return Zy2D_GetInstallCount(nullptr); }},
        {"CalibInstallCancel", [] { return Zy2D_CalibInstallCancel(); }, {}},
        {"ConnectInstrument", [] { return Zy2D_ConnectInstrument(0); }, {}},
        {"DisConnectInstrument", [] { return Zy2D_DisConnectInstrument(); }, {}},
        {"IsConnectInstrument", [] { return Zy2D_IsConnectInstrument(); }, {}},
        {"GetInstrumentCount", [] { return Zy2D_GetInstrumentCount(); }, {}},
        {"GetInstrumentProperty", [&] { return Zy2D_GetInstrumentProperty(0, &property); },
         [] { return Zy2D_GetInstrumentProperty(0, nullptr); }},
        {"UpdateInstrumentStatus", [] { return Zy2D_UpdateInstrumentStatus(); }, {}},
        {"SetInstrumentCondition", [&] { return Zy2D_SetInstrumentCondition(&condition); },
         [] { return Zy2D_SetInstrumentCondition(nullptr); }},
        {"GetInstrumentCondition", [&] { return Zy2D_GetInstrumentCondition(&condition); },
         [] { return Zy2D_GetInstrumentCondition(nullptr); }},
        {"CheckExposure", [&] { return Zy2D_CheckExposure(ints); },
         [] { return Zy2D_CheckExposure(nullptr); }},
        {"DoMeasurement", [] { return Zy2D_DoMeasurement(); }, {}},
        {"PollingMeasurement", [] { return Zy2D_PollingMeasurement(); }, {}},
        {"StopMeasurement", [] { return Zy2D_StopMeasurement(); }, {}},
        {"GetXYZData", [&] { return Zy2D_GetXYZData(xyz.data()); }, [] { return Zy2D_GetXYZData(nullptr); }},
        {"DiagnosisInstrument", [] { return Zy2D_DiagnosisInstrument(); }, {}},
        {"PollingDiagnosis", [] { return Zy2D_PollingDiagnosis(); }, {}},
        {"StopDiagnosis", [] { return Zy2D_StopDiagnosis(); }, {}},
        {"GetDiagnosisInformation", [&] { return Zy2D_GetDiagnosisInformation(&information); },
         [] { return Zy2D_GetDiagnosisInformation(nullptr); }},
        {"CreateDarkCountTable", [] { return Zy2D_CreateDarkCountTable(); }, {}},
        {"StartFinder", [] { return Zy2D_StartFinder(); }, {}},
        {"StopFinder", [] { return Zy2D_StopFinder(); }, {}},
        {"GetFinderImage", [&] { return Zy2D_GetFinderImage(finder.data()); },
         [] { return Zy2D_GetFinderImage(nullptr); }},
        {"GetMaintenanceInformation", [&] { return Zy2D_GetMaintenanceInformation(ints); },
         [] { return Zy2D_GetMaintenanceInformation(nullptr); }},
        {"CheckPeriodicalCalibration", [&] { return Zy2D_CheckPeriodicalCalibration(&periodic); },
         [] { return Zy2D_CheckPeriodicalCalibration(nullptr); }},
        {"CheckControlCondition", [] { return Zy2D_CheckControlCondition(0, 1); }, {}},
        {"GetDiagnosisDate", [&] { return Zy2D_GetDiagnosisDate(&date); },
         [] { return Zy2D_GetDiagnosisDate(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), ERR_NOT_ENABLED);
        if (c.callWithNull) {
            // Null is reported even though the engine is not enabled, so the argument check has to
            // come before the enabled check.
            EXPECT_EQ(c.callWithNull(), ERR_INVALID_ARGUMENT);
        }
    }
    EXPECT_EQ(Zy2D_Disable(), RESULT_OK);
    EXPECT_EQ(Zy2D_GetIsRefreshDarkCount(), 1);
    EXPECT_NE(Zy2D_GetPollingStatus(), nullptr);
    // The pointer is compared, not the content: repeated calls must give the same address.
    EXPECT_EQ(Zy2D_GetPollingStatus(), Zy2D_GetPollingStatus());
    // The file does not exist, so the call fails, but for a reason of its own and not because the
    // engine is disabled.
    EXPECT_NE(Zy2D_LoadDataFile("none"), ERR_NOT_ENABLED);
    // With 0 as the second argument the call is answered before enabling, while (0, 1) in the
    // table above is refused.
    EXPECT_EQ(Zy2D_CheckControlCondition(7, 0), RESULT_OK);
    EXPECT_EQ(Transcript(), std::vector<std::string>{}); // nothing reached the instrument
}

// Answered with the refusal, without blocking, exhausting memory or an exception out of the export.
TEST_F(ExportsTest, LoadDataFileRefusesDevicesFoldersFifosAndHugeFiles) {
    HostileInputs inputs;
    ASSERT_TRUE(inputs.Ready());
    for (const HostileInputs::Input& input : inputs.All()) {
        SCOPED_TRACE(input.name);
        // Opening a FIFO for reading normally waits for a writer, so a lost check could show up
        // here as a hanging test and not as a wrong value.
        EXPECT_EQ(Zy2D_LoadDataFile(input.path.c_str()), 0);
    }
}

TEST_F(ExportsTest, EnumerationFindsEachSimulatedInstrument) {
    const Date lens{2019, 1, 1, 0, 0};
    // The simulated instrument carries today's date, so that nothing of its upkeep is due.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The time 09:00 is
    // what the simulated instrument reports by default.
    const Date instrumentDate{static_cast<std::int16_t>(today.tm_year + 1900),
                              static_cast<std::int16_t>(today.tm_mon + 1),
                              static_cast<std::int16_t>(today.tm_mday), 9, 0};
    const std::vector<std::uint8_t> first = PropertyBytes(21000001, 1210003, {0, 0, 0, 0, 0}, 1,
                                                          {{instrumentDate, lens, lens, lens, lens, lens}});
    // The firmware text 2.05.0120 is expected as the number 2050120, its digits without the dots.
    const std::vector<std::uint8_t> second = PropertyBytes(
        21000002, 2050120, {0, 0, 0, 0, 0}, 0, {{{2020, 1, 2, 3, 4}, lens, lens, lens, lens, lens}});
    // An invalid instrument date sets all five lens states to 2, while the date itself is still
    // handed out as stored.
    const std::vector<std::uint8_t> undated = PropertyBytes(
        21000003, 1210003, {2, 2, 2, 2, 2}, 1, {{{1999, 4, 16, 10, 30}, lens, lens, lens, lens, lens}});
    // The result and the list are checked separately, because an enumeration can return an error
    // and still list every instrument. A scenario without a device is a success with an empty
    // list.
    struct Case {
        const char* name;
        const char* scenario; // nullptr: the built-in default
        int result;
        std::vector<std::vector<std::uint8_t>> instruments;
    } cases[] = {
        {"none", "time_scale = 0\n", RESULT_OK, {}},
        {"default", nullptr, RESULT_OK, {first}},
        {"three, the last undated", kThreeInstruments, ERR_NO_CALIBRATION_DATA, {first, second, undated}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zy5ksim_reset();
        // After the reset a null scenario simply keeps the built-in default of one instrument.
        if (c.scenario != nullptr) {
            ASSERT_EQ(zy5ksim_load_scenario(c.scenario), 1);
        }
        ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
        EXPECT_EQ(Zy2D_UpdateInstrumentStatus(), c.result);
        ASSERT_EQ(Zy2D_GetInstrumentCount(), static_cast<int>(c.instruments.size()));
        for (std::size_t i = 0; i < c.instruments.size(); ++i) {
            SCOPED_TRACE(i);
            InstrumentProperty p;
            // The pattern reveals bytes the export does not write: the three bytes after the lens
            // states must come back as 0, not 0xA5.
            std::memset(&p, 0xA5, sizeof p);
            ASSERT_EQ(Zy2D_GetInstrumentProperty(static_cast<unsigned>(i), &p), RESULT_OK);
            std::vector<std::uint8_t> bytes(sizeof p);
            std::memcpy(bytes.data(), &p, sizeof p);
            EXPECT_EQ(bytes, c.instruments[i]);
        }
        InstrumentProperty p{};
        // The count itself is the first index out of range; with no instruments that is index 0.
        EXPECT_EQ(Zy2D_GetInstrumentProperty(static_cast<unsigned>(c.instruments.size()), &p),
                  ERR_INSTRUMENT_INDEX);
        EXPECT_EQ(Zy2D_IsConnectInstrument(), 0);
        Zy2D_Disable();
    }
}

TEST_F(ExportsTest, ConnectSendsItsSequenceAndDisconnectCloses) {
    ASSERT_EQ(zy5ksim_load_scenario(kThreeInstruments), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    Zy2D_UpdateInstrumentStatus();
    EXPECT_EQ(Zy2D_ConnectInstrument(2), ERR_NO_CALIBRATION_DATA); // its date is not valid
    // Drops the commands of the enumeration and of the refused connection, so the comparison below
    // sees only one connection.
    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_ConnectInstrument(0), RESULT_OK);
    EXPECT_EQ(Transcript(), Join({"@GetUSBHandle 21000001", "gfs", "FIN,0", "FIN,1"}, kRow11));
    // The answer is the serial number of the connected instrument, not just a flag, and 0 when
    // there is none.
    EXPECT_EQ(Zy2D_IsConnectInstrument(), 21000001);
    EXPECT_EQ(Zy2D_CheckControlCondition(7, 1), RESULT_OK);
    int counters[2] = {};
    EXPECT_EQ(Zy2D_GetMaintenanceInformation(counters), RESULT_OK);
    // While one instrument is connected a second connection is refused. The same index succeeds
    // below, after the disconnect.
    EXPECT_EQ(Zy2D_ConnectInstrument(1), ERR_NO_INSTRUMENT);
    // Enabling an engine that is already enabled is refused and leaves the connection as it is, as
    // the disconnect below shows.
    EXPECT_EQ(Zy2D_Enable(), ERR_NOT_ENABLED);
    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_DisConnectInstrument(), RESULT_OK);
    EXPECT_EQ(Transcript(), std::vector<std::string>{"@CloseUSBHandle"});
    EXPECT_EQ(Zy2D_IsConnectInstrument(), 0);

    zy5ksim_clear_transcript();
    EXPECT_EQ(Zy2D_ConnectInstrument(1), RESULT_OK); // model variant 0: no function check
    EXPECT_EQ(Transcript(), Join({"@GetUSBHandle 21000002", "FIN,0", "FIN,1"}, kRow11));
}

// A failure after the instrument was opened leaves it open and current: the caller disconnects.
TEST_F(ExportsTest, AFailingCommandOfTheConnectionGivesItsCode) {
    const std::vector<std::string> reset = {"@GetUSBHandle 21000001", "gfs", "FIN,0", "FIN,1"};
    // The expected transcript ends with the failing command, which proves that nothing is sent
    // after it. The exception is the gfs reply 00,0: there SCF,0 and the close follow, and no
    // instrument stays connected. A bad status gives the code of the command concerned, with FIN
    // reported as FST, while transport error -300 gives the same code for whichever command it
    // hits.
    struct Case {
        const char* fault;
        int result;
        std::vector<std::string> transcript;
        int connected;
    } cases[] = {
        {"match=FIN nth=1 action=status:10",
         ERR_DEVICE_FST,
         {"@GetUSBHandle 21000001", "gfs", "FIN,0"},
         21000001},
        {"match=FIN nth=2 action=transport:-300",
         ERR_DEVICE_CODE_300,
         {"@GetUSBHandle 21000001", "gfs", "FIN,0", "FIN,1"},
         21000001},
        {"match=gfs action=reply:\"00,0\"",
         ERR_DEVICE_SCF,
         {"@GetUSBHandle 21000001", "gfs", "SCF,0", "@CloseUSBHandle"},
         0},
        {"match=gfs action=nocr", ERR_DEVICE_COMM, {"@GetUSBHandle 21000001", "gfs"}, 21000001},
        {"match=@GetUSBHandle action=handle0", ERR_NO_INSTRUMENT, {"@GetUSBHandle 21000001"}, 0},
        {"match=FST,1 action=status:10", ERR_DEVICE_FST, Join(reset, {"FST,1,0"}), 21000001},
        {"match=SSS action=status:10", ERR_DEVICE_SSS, Join(reset, {"FST,1,0", "SSS,0015625"}), 21000001},
        {"match=SAG action=transport:-300", ERR_DEVICE_CODE_300,
         Join(reset, {"FST,1,0", "SSS,0015625", "SAG,0"}), 21000001},
        {"match=SAT action=status:10", ERR_DEVICE_SAT, Join(reset, kRow11), 21000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Zy2D_Disable();
        zy5ksim_reset();
        ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
        ASSERT_EQ(Zy2D_UpdateInstrumentStatus(), RESULT_OK);
        // Added only after the enumeration, so that it strikes the connection and nth counts that
        // connection's commands.
        ASSERT_EQ(zy5ksim_add_fault(c.fault), 1);
        zy5ksim_clear_transcript();
        EXPECT_EQ(Zy2D_ConnectInstrument(0), c.result);
        EXPECT_EQ(Transcript(), c.transcript);
        EXPECT_EQ(Zy2D_IsConnectInstrument(), c.connected);
    }
}

TEST_F(ExportsTest, AnInstrumentThatStopsAnsweringEndsTheEnumerationWithNothingOpen) {
    ASSERT_EQ(zy5ksim_load_scenario(kThreeInstruments), 1);
    // The fault is limited to the second serial, so the first instrument is examined normally
    // before the enumeration breaks off.
    ASSERT_EQ(zy5ksim_add_fault("match=gci serial=21000002 action=status:99"), 1);
    ASSERT_EQ(Zy2D_Enable(), RESULT_OK);
    EXPECT_EQ(Zy2D_UpdateInstrumentStatus(), ERR_DEVICE_COMM);
    // The instrument examined before the failure stays listed; the silent one and the one after it
    // do not.
    EXPECT_EQ(Zy2D_GetInstrumentCount(), 1);
    // The handle of the silent instrument must be closed although its examination failed, or it
    // would remain open with no connection to end it.
    EXPECT_EQ(Transcript().back(), "@CloseUSBHandle");
    zy5ksim_clear_faults();
    // Once the fault is gone a new enumeration starts over and finds all three. The error that
    // remains comes from the third one's 1999 date.
    EXPECT_EQ(Zy2D_UpdateInstrumentStatus(), ERR_NO_CALIBRATION_DATA);
    EXPECT_EQ(Zy2D_GetInstrumentCount(), 3);
}
