/*
 * Drives DetailedParameterModel without a real dialog or instrument and checks what it stores,
 * sends and shows. A scripted SDK records the library calls, a recording target notes the
 * calibration calls, and callbacks in Services stand in for texts, file reading and dialogs. The
 * model works on the measure and working records through pointers held by the helper, so a test
 * fills the records, calls a handler and reads the same records back. Exact call lists are
 * compared, so an extra or reordered call fails a test as surely as a missing one.
 */
#include "app/measure/DetailedParameterModel.h"

#include "ScriptedInstrumentSdk.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserCalibrationTarget.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderDriver.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/MeasurementParameterHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using zy::DetailedParameterModel;
using zy::test::ScriptedInstrumentSdk;

namespace {

// Logs each call by name and answers 1, so a test can compare the whole sequence. ClearGamutSet is
// logged too: an expected list without it also proves that it was not called.
struct RecordingTarget : zy::UserCalibrationTarget {
    std::vector<std::string> log;
    int SetUserCalibrationData(const UserCalibrationData&) override {
        log.push_back("SetUserCalibrationData");
        return 1;
    }
    void ClearGamutSet() override { log.push_back("ClearGamutSet"); }
    int CheckGamutSet(const zy::ColorGamutSet&) override {
        log.push_back("CheckGamutSet");
        return 1;
    }
    int SetGamutSet(const zy::ColorGamutSet&) override {
        log.push_back("SetGamutSet");
        return 1;
    }
    int ComputeGamutFactors() override {
        log.push_back("ComputeGamutFactors");
        return 1;
    }
};

// Member order matters: facade and driver are initialised from sdk and buffers, so those two must
// be declared first. The model comes last and is created in the constructor body, once the helper
// and the services are filled.
struct DetailedPanelFixture : ::testing::Test {
    ScriptedInstrumentSdk sdk;
    // Texts are given as "#" plus their id, so expected strings name the id and do not depend on
    // any translation.
    zy::InstrumentFacade facade{
        sdk, std::make_unique<zy::InstrumentParameterLists>(
                 [](int id) -> std::optional<std::string> { return "#" + std::to_string(id); })};
    InstrumentCondition working = zy::InstrumentFacade::InitialCondition();
    zy::MeasureCondition measure;
    std::int32_t position = 5, count = 0, lastResult = 1;
    zy::MeasurementParameterHelper helper;
    zy::FinderBuffers buffers;
    // There are no views here, and the one callback supplied does nothing, so a finder restart in
    // these tests neither waits nor reports.
    zy::FinderDriver driver{sdk, buffers.Buffer(1), nullptr, {[](int) {}, {}, {}, {}, {}}};
    RecordingTarget target;
    int applies = 0, cancels = 0, projectCleared = 0;
    std::vector<std::string> messages;
    std::vector<std::string> reads;
    // Any value but 0 makes the calibration reader below fail with that code.
    int readResult = 0;
    // The kind the reader reports on success, whatever the path is.
    std::int16_t fileKind = zy::UserCalibData::Wrgb;
    // Starts at -1 so that a recorded 0 proves the working calibration was really set to none, not
    // merely left alone.
    int workingKind = -1;
    std::string workingText;
    zy::CheckProgressModel::ExposureCheckResult check;
    DetailedParameterModel::Services services;
    std::optional<DetailedParameterModel> model;

    DetailedPanelFixture() {
        helper.facade = &facade;
        helper.workingCondition = &working;
        helper.workingMeasure = &measure;
        helper.shutterPosition = &position;
        helper.shutterCount = &count;
        helper.lastResult = &lastResult;
        services.text = [](int id) { return "#" + std::to_string(id); };
        // On failure the reader posts its own message and leaves the record's type untouched. A
        // test that finds exactly one message therefore also shows that the model added none.
        services.readCalibration = [this](const std::string& path, zy::UserCalibData& record,
                                          zy::ColorGamutSet&) {
            reads.push_back(path);
            if (readResult != 0)
                messages.push_back("971 - " + path);
            else
                record.type = fileKind;
            return readResult;
        };
        services.loadCalibrationPath = [](const std::string&) { return 1; };
        services.setWorkingCalibration = [this](int kind, const std::string& text) {
            workingKind = kind;
            workingText = text;
        };
        services.clearProjectCalibration = [this] { ++projectCleared; };
        services.enableApply = [this] { ++applies; };
        services.cancelDialog = [this] { ++cancels; };
        // Hands out the value check has at the moment of the call, so a test can change it between
        // two checks.
        services.runExposureCheck = [this](zy::CheckProgressModel::ExposureCheckResult& result) {
            result = check;
            return true;
        };
        services.showInformation = [this](const std::string& text) { messages.push_back(text); };
        services.runSyncDialog = [](int* flag, double* hertz) {
            *flag = 1;
            *hertz = 50.0;
            return true;
        };
        // Held in an optional so that a test can destroy the model and build a new one over the
        // same records.
        model.emplace(helper, driver, target, services);
    }
    std::vector<std::string> Names() const { return sdk.CallNames(); }
};

} // namespace

TEST(DetailedPanelRules, CountsTypesAndCheckTexts) {
    // Leading blanks and trailing words are ignored, and the number must lie between 1 and 256: "
    // 16 times" gives 16.
    EXPECT_EQ(16, DetailedParameterModel::ParseCount(" 16 times"));
    EXPECT_EQ(256, DetailedParameterModel::ParseCount("256"));
    // Both neighbours of the range, empty text, a leading letter, a minus sign and a number too
    // large for 32 bits all give no value.
    for (const char* bad : {"0", "257", "300", "", "x4", "-4", "99999999999"})
        EXPECT_FALSE(DetailedParameterModel::ParseCount(bad).has_value()) << bad;
    // LeadingCount does not refuse: text without a number gives 0, 300 passes although it is above
    // 256, and a huge number stops at 32767.
    EXPECT_EQ(0, DetailedParameterModel::LeadingCount("none"));
    EXPECT_EQ(300, DetailedParameterModel::LeadingCount("300"));
    EXPECT_EQ(32767, DetailedParameterModel::LeadingCount("99999999999"));

    // Entry 0 means no single filter. With the filter on, the entry is one above the pair, so pair
    // 1 gives 2. A pair of 5 or a flag of 3 falls back to entry 0.
    EXPECT_EQ(0, DetailedParameterModel::TypeEntry(0, 1));
    EXPECT_EQ(2, DetailedParameterModel::TypeEntry(1, 1));
    EXPECT_EQ(0, DetailedParameterModel::TypeEntry(1, 5));
    EXPECT_EQ(0, DetailedParameterModel::TypeEntry(3, 0));

    // Row 12 is found by the value stored in the entry, not by position, as the list has just two
    // entries. The unlisted row 7 takes the first entry's text, and -1 gives dashes.
    const std::vector<zy::ParameterChoice> list = {{0, "1/8000"}, {12, "1/60"}};
    EXPECT_EQ("P: 1500\nR: 1/60", DetailedParameterModel::ExposureCheckText(1500, 12, list, "P", "R"));
    EXPECT_EQ("P: 3\nR: 1/8000", DetailedParameterModel::ExposureCheckText(3, 7, list, "P", "R"));
    EXPECT_EQ("P: 3\nR: ----", DetailedParameterModel::ExposureCheckText(3, -1, list, "P", "R"));
    // The extension is compared with case, so ".CCL" is not taken for a gamut list.
    EXPECT_TRUE(DetailedParameterModel::IsGamutList("/a/b.ccl"));
    EXPECT_FALSE(DetailedParameterModel::IsGamutList("/a/b.CCL"));
}

TEST_F(DetailedPanelFixture, LoadShowsTheRecordsAndRepairsOddValues) {
    measure.exposureMode = 1;
    measure.exposureRow = 12;
    measure.accumulation = 16;
    measure.singleFilter = 1;
    // Pair 9 and correction mode 5 are outside the choices. Loading turns the filter off and sets
    // the pair to 1 in the record itself, and shows smear entry 0.
    measure.filterPair = 9;
    measure.correctionMode = 5;
    model->LoadFromCondition(true);
    const auto& c = model->State();
    // Showing a condition makes no library call.
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ("#17", c.syncText);
    EXPECT_EQ(12, c.shutterIndex);
    EXPECT_EQ(1, c.exposureModeIndex);
    EXPECT_FALSE(c.shutterEnabled); // automatic: no shutter, no exposure check
    EXPECT_FALSE(c.calibrationEnabled);
    // The count is followed by text 15, which is why the number has to be read back from the front
    // of the control's text.
    EXPECT_EQ("16#15", c.countText);
    EXPECT_EQ(0, c.typeIndex);
    EXPECT_EQ(0, measure.singleFilter);
    EXPECT_EQ(1, measure.filterPair);
    EXPECT_EQ(0, c.smearIndex);

    // multi-exposure disables the shutter too; fixed enables it
    model->OnExposureModeChanged(2);
    EXPECT_FALSE(model->State().shutterEnabled);
    model->OnExposureModeChanged(0);
    EXPECT_TRUE(model->State().shutterEnabled);
}

TEST_F(DetailedPanelFixture, FixedModeSendsTheConditionOnceAndTheSameShutterNothing) {
    measure.exposureMode = 1;
    measure.exposureRow = 6;
    model->LoadFromCondition(true);
    model->OnExposureModeChanged(1);
    EXPECT_TRUE(Names().empty());
    model->OnExposureModeChanged(0);
    // The finder is stopped before the condition is sent and started again afterwards, with the
    // dark count query and the notified party in between.
    EXPECT_EQ((std::vector<std::string>{"StopFinder", "SetInstrumentCondition", "GetIsRefreshDarkCount",
                                        "SetNotifiedParty", "StartFinder"}),
              Names());
    // Call 1 is SetInstrumentCondition; it carries the new mode together with the row already
    // chosen.
    EXPECT_EQ(0, sdk.Calls()[1].condition.exposureMode);
    EXPECT_EQ(6, sdk.Calls()[1].condition.exposureRow);
    EXPECT_EQ(-1, helper.lastShutterSent);
    EXPECT_EQ(1, applies);

    sdk.ClearCalls();
    // Row 6 is already in force, so the finder is not disturbed. Row 9 differs, so it reaches both
    // records and the finder is restarted.
    model->OnShutterChanged(6);
    EXPECT_TRUE(Names().empty());
    model->OnShutterChanged(9);
    EXPECT_EQ(2, sdk.CountOf("StopFinder") + sdk.CountOf("StartFinder"));
    EXPECT_EQ(9, measure.exposureRow);
    EXPECT_EQ(9, working.exposureRow);
    EXPECT_EQ(2, applies);
}

TEST_F(DetailedPanelFixture, ExposureCheckReportsAndLeavesFixedMode) {
    measure.exposureMode = 1;
    model->LoadFromCondition(true);
    // A first value of 0 gives the fixed text 990 instead of the two-line report. The mode still
    // changes from 1 to 0, in the record and in the control.
    check = {0, 0};
    model->OnExposureCheck();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("#990", messages[0]);
    EXPECT_EQ(0, measure.exposureMode);
    EXPECT_EQ(0, model->State().exposureModeIndex);

    check = {1500, 12};
    model->OnExposureCheck();
    std::vector<zy::ParameterChoice> list;
    facade.ParameterLists().GetList(zy::InstrumentParameterLists::kExposureList, list);
    // Guards the list[12] access below; a shorter list ends the test here.
    ASSERT_GT(list.size(), 12u);
    EXPECT_EQ("#128: 1500\n#129: " + list[12].text, messages[1]);

    check = {20, -1};
    model->OnExposureCheck();
    EXPECT_EQ("#128: 20\n#129: ----", messages[2]);

    // a failed check has told the user itself
    check = {-1, 0};
    model->OnExposureCheck();
    EXPECT_EQ(3u, messages.size());
}

TEST_F(DetailedPanelFixture, DeletedCalibrationFileIsReportedOnceAndClearedEverywhere) {
    measure.userCalibrationFile = u"/gone/UserCalib.ucl";
    measure.userCalibration = 1;
    readResult = 44;
    // Binding reads the file, fails and clears its name from the record, so the load that follows
    // finds nothing to read. That is why one read and one message are expected after both calls.
    EXPECT_EQ(DetailedParameterModel::kFailed, model->BindParameters());
    model->LoadFromCondition(true);
    EXPECT_EQ((std::vector<std::string>{"971 - /gone/UserCalib.ucl"}), messages);
    EXPECT_EQ(1u, reads.size());
    EXPECT_TRUE(measure.userCalibrationFile.empty());
    EXPECT_EQ(0, measure.userCalibration);
    EXPECT_FALSE(model->State().calibrationEnabled || model->State().calibrationChecked);
    EXPECT_TRUE(model->State().calibrationName.empty());
    EXPECT_EQ(1, projectCleared);
    EXPECT_EQ(0, workingKind);
    EXPECT_TRUE(target.log.empty());
}

TEST_F(DetailedPanelFixture, ChosenFilesGiveTheirKindsAndATickedOneIsSent) {
    // The reader would report Wrgb here, so the ColorGamut kind has to come from the ".ccl" name.
    EXPECT_EQ(0, model->OnCalibrationFileChosen("/cal/Gamuts.ccl"));
    EXPECT_EQ(zy::UserCalibData::ColorGamut, workingKind);
    EXPECT_EQ("/cal/Gamuts.ccl", workingText);
    EXPECT_EQ("Gamuts.ccl", model->State().calibrationName);
    EXPECT_TRUE(model->State().calibrationChecked);
    EXPECT_EQ(1, applies);
    EXPECT_TRUE(target.log.empty()); // nothing is sent at the choice

    // Unticking adds nothing to the log. Ticking a gamut list checks it, sets it and computes its
    // factors before the calibration data is sent.
    model->OnCalibrationClicked(false);
    model->OnCalibrationClicked(true);
    EXPECT_EQ((std::vector<std::string>{"CheckGamutSet", "SetGamutSet", "ComputeGamutFactors",
                                        "SetUserCalibrationData"}),
              target.log);
    EXPECT_EQ(1, working.userCalibration);

    EXPECT_EQ(0, model->OnCalibrationFileChosen("/cal/UserCalib.ucl"));
    EXPECT_EQ(zy::UserCalibData::Wrgb, workingKind);
    readResult = 44;
    // A failed choice also drops the kind left by the file chosen before it.
    EXPECT_EQ(DetailedParameterModel::kFailed, model->OnCalibrationFileChosen("/cal/Broken.ucl"));
    EXPECT_EQ(0, workingKind);
}

TEST_F(DetailedPanelFixture, TypeSmearCountAndSynchronisation) {
    model->LoadFromCondition(true);
    model->OnTypeSelected(2); // "Y"
    EXPECT_EQ(1, measure.singleFilter);
    EXPECT_EQ(1, measure.filterPair);
    // Choosing entry 0 turns the filter off but keeps the pair.
    model->OnTypeSelected(0);
    EXPECT_EQ(0, measure.singleFilter);
    EXPECT_EQ(1, measure.filterPair);
    model->OnSmearSelected(2);
    EXPECT_EQ(2, measure.correctionMode);
    EXPECT_EQ(3, applies);

    model->OnCountLeft("16");
    EXPECT_EQ(16, measure.accumulation);
    // A typed 0 is stored as 0 here, although ParseCount refuses it.
    model->OnCountLeft("0");
    EXPECT_EQ(0, measure.accumulation);
    EXPECT_EQ("0", model->State().countText);
    // The argument is the position in the list, not the count: entry 4 is 256.
    model->OnCountSelected(4);
    EXPECT_EQ(256, measure.accumulation);
    // the controls shown again keep the chosen count
    EXPECT_EQ(256, zy::DetailedParameterModel::LeadingCount(model->State().countText));

    model->OnSyncButton();
    EXPECT_EQ("50.0000", model->State().syncText);
    std::vector<zy::ParameterChoice> list;
    facade.ParameterLists().GetList(zy::InstrumentParameterLists::kSyncList, list);
    EXPECT_EQ(list, model->State().shutterChoices);
    EXPECT_EQ(1, working.syncMode);
    EXPECT_EQ(50.0, working.syncFrequency);

    // Sets the controls without their handlers, so ReadControls alone must carry them into the
    // record: entry 3 becomes pair 2.
    model->State().typeIndex = 3;
    model->State().smearIndex = 1;
    EXPECT_EQ(0, model->ReadControls(false));
    EXPECT_EQ(1, measure.singleFilter);
    EXPECT_EQ(2, measure.filterPair);
    EXPECT_EQ(1, measure.correctionMode);
}

// A condition stored with its calibration ticked, of either kind, opened as the condition page opens
// it (bound, then shown), twice: it is sent to the library and shown ticked both times, and the
// condition read back keeps it.
TEST_F(DetailedPanelFixture, AStoredTickedCalibrationIsSentAndShownTickedAtEveryOpening) {
    struct Case {
        const char16_t* file;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {u"/cal/UserCalib.ucl", {"SetUserCalibrationData"}},
        {u"/cal/Gamuts.ccl",
         {"CheckGamutSet", "SetGamutSet", "ComputeGamutFactors", "SetUserCalibrationData"}},
    };
    for (const Case& c : cases) {
        // Copies character by character, which is enough because these paths are plain ASCII.
        const std::string name(c.file, c.file + std::char_traits<char16_t>::length(c.file));
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(name + " opening " + std::to_string(opening));
            // Kept apart from measure, which the model may change, so the file name can be
            // compared at the end.
            const zy::MeasureCondition stored = [&] {
                zy::MeasureCondition m;
                m.userCalibrationFile = c.file;
                m.userCalibration = 1;
                return m;
            }();
            measure = stored;
            // Cleared before each opening, so the 1 expected below must have been set by this
            // opening.
            working.userCalibration = 0;
            target.log.clear();
            // Each opening gets a new model, so no control state survives from the one before;
            // helper, driver and target stay the same.
            model.reset();
            model.emplace(helper, driver, target, services);
            EXPECT_EQ(0, model->BindParameters());
            model->LoadFromCondition(true);
            // The log covers binding and loading together, so the calibration must be sent once,
            // not once by each.
            EXPECT_EQ(c.sent, target.log);
            EXPECT_TRUE(model->State().calibrationEnabled);
            EXPECT_TRUE(model->State().calibrationChecked);
            EXPECT_EQ(1, measure.userCalibration);
            EXPECT_EQ(1, working.userCalibration);
            // Reading the controls back must lose neither the tick nor the file name.
            EXPECT_EQ(0, model->ReadControls(true));
            EXPECT_EQ(1, measure.userCalibration);
            EXPECT_EQ(stored.userCalibrationFile, measure.userCalibrationFile);
        }
    }
}
