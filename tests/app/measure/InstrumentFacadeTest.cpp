/*
 * Checks how instrument conditions travel from the application to the library, and which copies
 * change on the way. The facade tests check ranges, the turning of the area and what is kept when
 * the library refuses. The helper tests build on the same facade and add the working copies, the
 * shutter position and the memory of what was last sent. Both read the scripted library's call
 * log, so a request refused early shows up as a call that was not made.
 */
#include "app/measure/InstrumentFacade.h"

#include "app/core/MeasureCondition.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/ScriptedInstrumentSdk.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zy::test::ScriptedInstrumentSdk;

// The empty braces zero the remaining fields, so tests depend only on the serial number, version
// and model given here.
InstrumentProperty Instrument(int serial, int version, int model) {
    InstrumentProperty p{};
    p.serialNumber = serial;
    p.firmwareVersion = version;
    p.modelVariant = model;
    return p;
}

// Lists without the resource library: every text is "#<id>".
std::unique_ptr<zy::InstrumentParameterLists> IdLists() {
    return std::make_unique<zy::InstrumentParameterLists>(
        [](int id) -> std::optional<std::string> { return "#" + std::to_string(id); });
}

struct FacadeFixture : ::testing::Test {
    // The facade is built on sdk, so sdk must stay declared before it.
    ScriptedInstrumentSdk sdk;
    zy::InstrumentFacade facade{sdk, IdLists()};
};

TEST_F(FacadeFixture, StartsWithTheInitialCondition) {
    const InstrumentCondition& c = facade.CurrentCondition();
    EXPECT_EQ(1, c.exposureMode);
    const double syncFrequency = c.syncFrequency; // a packed field: no reference to it
    EXPECT_EQ(60.0, syncFrequency);
    EXPECT_EQ(1, c.accumulation);
    EXPECT_EQ(979, c.areaRight);
    EXPECT_EQ(979, c.areaBottom);
    EXPECT_EQ(1, c.filterPair);
    EXPECT_EQ(-1, facade.ConnectedIndex());
    EXPECT_TRUE(facade.Instruments().empty());
}

TEST(InstrumentFacade, UpdateInstrumentListResults) {
    struct Case {
        const char* name;
        int update, count, failAt;
        // failAt is the index of the property read that fails, or -1 for none. listed is the
        // length of the list after the second update.
        int result;
        std::size_t listed;
    };
    const Case cases[] = {
        {"nothing attached", 1, 0, -1, 0, 0},
        {"two attached", 1, 2, -1, 1, 2},
        {"enumeration refused while connected", -1001, 2, -1, -1001, 0},
        {"count failure passed on", 1, -1000, -1, -1000, 0},
        {"a property failure empties the list", 1, 2, 1, -5000, 0},
        {"an instrument without calibration data stays listed", -1050, 2, -1, -1050, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInstrumentSdk sdk;
        sdk.instruments = {Instrument(101, 1210003, 1), Instrument(202, 1220000, 2)};
        zy::InstrumentFacade facade(sdk, IdLists());
        facade.SetConnectedIndex(1);
        // This first update succeeds and fills the list with two instruments. An expected length
        // of 0 later therefore means that the list was emptied, not that it had never been filled.
        ASSERT_EQ(1, facade.UpdateInstrumentList());
        sdk.SetResult("UpdateInstrumentList", c.update);
        sdk.SetResult("GetInstrumentCount", c.count);
        // The queue first gets failAt successes and then the failure. With failAt 1 the first
        // instrument is read and the second one fails, and the one already read is dropped as
        // well.
        if (c.failAt >= 0) sdk.QueueResults("GetInstrumentProperty", std::vector<int>(c.failAt, 1));
        if (c.failAt >= 0) sdk.QueueResults("GetInstrumentProperty", {-5000});
        // A refusal of -1001 leaves the list empty, but -1050 lets the listing go on and is still
        // returned. A negative result therefore does not by itself mean an empty list.
        EXPECT_EQ(c.result, facade.UpdateInstrumentList());
        EXPECT_EQ(c.listed, facade.Instruments().size());
        EXPECT_EQ(1, facade.ConnectedIndex()); // the connected index is left alone
    }
}

TEST_F(FacadeFixture, LooksUpModelAndVersionBySerialFirstMatchWins) {
    // The third entry repeats serial 101 with other values, so the lookups below would return 9 if
    // a later match replaced the first. A serial that is not listed gives 0.
    sdk.instruments = {Instrument(101, 1210003, 1), Instrument(202, 1220000, 2), Instrument(101, 9, 9)};
    ASSERT_EQ(1, facade.UpdateInstrumentList());
    EXPECT_EQ(1, facade.GetModelType(101));
    EXPECT_EQ(1210003, facade.GetInstrumentVersion(101));
    EXPECT_EQ(2, facade.GetModelType(202));
    EXPECT_EQ(0, facade.GetModelType(303));
    EXPECT_EQ(0, facade.GetInstrumentVersion(303));
}

TEST_F(FacadeFixture, ExposureRowOutsideTheTableIsRefusedWithoutACall) {
    EXPECT_EQ(-1600, facade.SetExposureRow(21));
    EXPECT_EQ(-1600, facade.SetExposureRow(-1));
    EXPECT_EQ(0, sdk.CountOf("SetInstrumentCondition"));
    // Row 20 is the last one accepted. The row enters the current condition as well as the call.
    EXPECT_EQ(1, facade.SetExposureRow(20));
    EXPECT_EQ(20, sdk.Calls().back().condition.exposureRow);
    EXPECT_EQ(20, facade.CurrentCondition().exposureRow);
}

TEST_F(FacadeFixture, ARefusedConditionKeepsTheCurrentOne) {
    // The scripted result holds for both sends below, the row change and the whole condition, and
    // neither may leave a trace in the current condition.
    sdk.SetResult("SetInstrumentCondition", -1623);
    EXPECT_EQ(-1623, facade.SetExposureRow(5));
    EXPECT_EQ(0, facade.CurrentCondition().exposureRow);
    InstrumentCondition c = facade.CurrentCondition();
    c.rotation = 1;
    c.areaLeft = 10;
    EXPECT_EQ(-1623, facade.SendCondition(c));
    EXPECT_EQ(0, facade.CurrentCondition().areaLeft);
}

TEST_F(FacadeFixture, SyncFrequencyRangeAndRowKeptInsideTheChosenList) {
    EXPECT_EQ(-1626, facade.SetSyncFrequency(1, 3.9));
    EXPECT_EQ(-1626, facade.SetSyncFrequency(1, 2000.5));
    EXPECT_EQ(0, sdk.CountOf("SetInstrumentCondition"));
    // Both ends of the range are allowed: 4.0 and 2000.0 are sent, while 3.9 and 2000.5 are turned
    // away before any call.
    EXPECT_EQ(1, facade.SetSyncFrequency(1, 4.0));
    EXPECT_EQ(1, facade.SetSyncFrequency(1, 2000.0));
    const double sent = sdk.Calls().back().condition.syncFrequency;
    EXPECT_EQ(2000.0, sent);

    // Row 25 under the 20-entry exposure list of model variant 0 becomes 19.
    InstrumentCondition c = facade.CurrentCondition();
    c.exposureRow = 25;
    facade.SetCurrentCondition(c);
    EXPECT_EQ(1, facade.SetSyncFrequency(0, 60.0));
    EXPECT_EQ(19, sdk.Calls().back().condition.exposureRow);
    EXPECT_EQ(0, sdk.Calls().back().condition.syncMode);

    // A refusal still leaves the rebuilt synchronised list and the frequency.
    sdk.SetResult("SetInstrumentCondition", -1626);
    EXPECT_EQ(-1626, facade.SetSyncFrequency(1, 50.0));
    EXPECT_EQ(50.0, facade.ParameterLists().SyncFrequency());
    // The current condition still has the last accepted frequency of 60.0 while the list was
    // rebuilt for 50.0, so the two differ after a refusal.
    const double kept = facade.CurrentCondition().syncFrequency;
    EXPECT_EQ(60.0, kept);
}

TEST_F(FacadeFixture, SendConditionTurnsTheAreaAndKeepsItUnturned) {
    struct Case {
        // The upper row is the area as given, the lower one as sent. For rotation 1 the sent area
        // is top, 979 - right, bottom, 979 - left: 100, 200, 300, 400 becomes 200, 679, 400, 879.
        // Rotation 2 mirrors both axes, so left becomes 979 - 300 = 679. In the last case 979 -
        // 990 = -11 is raised to 0 and 979 + 5 = 984 is lowered to 979.
        std::int16_t rotation, l, t, r, b;
        std::int16_t sl, st, sr, sb;
    };
    const Case cases[] = {
        {0, 100, 200, 300, 400, 100, 200, 300, 400},
        {1, 100, 200, 300, 400, 200, 679, 400, 879},
        {2, 0, 0, 979, 979, 0, 0, 979, 979},
        {2, 100, 200, 300, 400, 679, 579, 879, 779},
        {3, 100, 200, 300, 400, 579, 100, 779, 300},
        {1, -5, 0, 990, 979, 0, 0, 979, 979}, // clamped after the turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        InstrumentCondition condition = facade.CurrentCondition();
        condition.rotation = c.rotation;
        condition.areaLeft = c.l;
        condition.areaTop = c.t;
        condition.areaRight = c.r;
        condition.areaBottom = c.b;
        ASSERT_EQ(1, facade.SendCondition(condition));
        const InstrumentCondition sent = sdk.Calls().back().condition;
        EXPECT_EQ(c.sl, sent.areaLeft);
        EXPECT_EQ(c.st, sent.areaTop);
        EXPECT_EQ(c.sr, sent.areaRight);
        EXPECT_EQ(c.sb, sent.areaBottom);
        // The facade keeps the area as it was given. Were the turned one stored, sending the
        // current condition again would turn it a second time.
        EXPECT_EQ(c.l, facade.CurrentCondition().areaLeft);
        EXPECT_EQ(c.b, facade.CurrentCondition().areaBottom);
    }
}

// The helper works through pointers to the variables of this fixture, so a test can change a
// position or mode directly and read back what the helper wrote.
struct HelperFixture : FacadeFixture {
    InstrumentCondition working = zy::InstrumentFacade::InitialCondition();
    zy::MeasureCondition measure;
    std::int32_t position = 0;
    std::int32_t count = 0;
    std::int32_t lastResult = 0;
    zy::MeasurementParameterHelper helper;

    HelperFixture() {
        helper.facade = &facade;
        helper.workingCondition = &working;
        helper.workingMeasure = &measure;
        helper.shutterPosition = &position;
        helper.shutterCount = &count;
        helper.lastResult = &lastResult;
    }
};

TEST_F(HelperFixture, RefreshShutterChoicesRescalesThePositionAndSendsItBetweenFinderStopAndStart) {
    // 20 known entries, position 10; the synchronised list at 4 Hz for variant 1 has 9.
    facade.ParameterLists().SetModelVariant(1);
    ASSERT_EQ(1, facade.ParameterLists().RebuildSyncList(4.0));
    measure.syncMode = 1;
    measure.exposureMode = 1;
    count = 20;
    position = 10;
    // Setting up the list is done, so the log is cleared and the indexes below count only the
    // calls of the refresh.
    sdk.ClearCalls();
    EXPECT_EQ(9, helper.RefreshShutterChoices());
    EXPECT_EQ(4, position); // 9 * 10 / 20
    EXPECT_EQ(9, count);
    const std::vector<std::string> calls = sdk.CallNames();
    ASSERT_EQ((std::vector<std::string>{"StopFinder", "SetInstrumentCondition", "StartFinder"}), calls);
    // Integer division turns 4.5 into position 4, which is sent as row 3 because positions start
    // at 1.
    EXPECT_EQ(3, sdk.Calls()[1].condition.exposureRow);

    // The fixed exposure mode only restarts the finder.
    measure.exposureMode = 0;
    sdk.ClearCalls();
    helper.RefreshShutterChoices();
    EXPECT_EQ((std::vector<std::string>{"StopFinder", "StartFinder"}), sdk.CallNames());
}

TEST(MeasurementParameterHelper, RescalesThePositionToTheNewListLength) {
    struct Case {
        std::int32_t position, known, count, expected;
    };
    // 10 of 20 on a list of 7 gives 70 / 20 = 3. With no known length the position stays at 10,
    // even beyond the new list. 30 of 20 would give 18 and is held at 12, the length of the new
    // list.
    const Case cases[] = {
        {10, 20, 7, 3}, {10, 0, 7, 10}, {10, 20, 20, 10}, {20, 20, 12, 12}, {30, 20, 12, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, zy::MeasurementParameterHelper::RescalePosition(c.position, c.known, c.count))
            << c.position << " " << c.known << " " << c.count;
}

TEST_F(HelperFixture, SelectShutterSendsEachPositionOnce) {
    EXPECT_EQ(1, helper.SelectShutter(0)); // 0 counts as 1: row 0
    EXPECT_EQ(0, sdk.Calls().back().condition.exposureRow);
    EXPECT_EQ(1, helper.SelectShutter(0));
    EXPECT_EQ(1, sdk.CountOf("SetInstrumentCondition"));
    sdk.SetResult("SetInstrumentCondition", -1623);
    // A refused position is still stored and remembered as sent. The repeat below therefore
    // reports 1 although the library did not accept row 7, and only lastResult told of the
    // refusal.
    EXPECT_EQ(-1623, helper.SelectShutter(8));
    EXPECT_EQ(-1623, lastResult);
    EXPECT_EQ(8, position);
    EXPECT_EQ(1, helper.SelectShutter(8)); // the same position again: no call, result 1
    EXPECT_EQ(2, sdk.CountOf("SetInstrumentCondition"));
}

TEST_F(HelperFixture, SetRotationSendsOnceAndWritesButDoesNotSendAnInvalidCode) {
    helper.SetRotation(1);
    helper.SetRotation(1);
    EXPECT_EQ(1, sdk.CountOf("SetInstrumentCondition"));
    EXPECT_EQ(1, facade.CurrentCondition().rotation);
    EXPECT_EQ(979, sdk.Calls().back().condition.areaRight); // area not turned
    // Code 4 is written to both working copies and to lastRotationSent without a call. That field
    // thus holds the last code asked for, which need not be one the library has received.
    helper.SetRotation(4);
    EXPECT_EQ(4, working.rotation);
    EXPECT_EQ(4, measure.rotation);
    EXPECT_EQ(1, sdk.CountOf("SetInstrumentCondition"));
    EXPECT_EQ(4, helper.lastRotationSent);
}

} // namespace
