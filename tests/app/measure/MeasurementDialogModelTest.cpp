/*
 * Drives the measurement dialog's model without a window: scripted pages answer its validations,
 * and condition files go to a temporary folder. Edits collect in a working copy. Apply and a
 * successful Start carry that copy into ProjectSettings and mark them changed, while Open replaces
 * values in the working copy alone. A page that refuses stops the command before anything is
 * written, so the tests look at the settings after refusals as well as after successes. The last
 * tests check key forwarding and size arithmetic, which need neither a model nor a page.
 */
#include "app/measure/MeasurementDialogModel.h"
#include "app/core/LensFocusTable.h"
#include "app/core/ProjectSettings.h"
#include "app/measure/ConditionFile.h"
#include "app/measure/MeasurePage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zy {
namespace {

using M = MeasurementDialogModel;

// Stands in for a real page: it gives the answer the test sets and counts what the model asks of
// it.
class ScriptedPage : public MeasurePage {
public:
    // Zero accepts. Any other value refuses, and PrepareFileCommand hands that same number back to
    // its caller.
    int answer = 0;
    int validations = 0;
    int refreshes = 0;
    int Validate(bool) override {
        ++validations;
        return answer;
    }
    void Refresh() override {
        ++refreshes;
        // Tests that only count refreshes leave the pointer null, so it has to be checked before
        // use.
        if (order) order->push_back(id);
    }
    void ReloadFiles() override { ++reloads; }
    int reloads = 0;
    int id = 0;
    // Shared by several pages and not owned: each appends its id, which gives the sequence across
    // pages that separate counters could not show.
    std::vector<int>* order = nullptr;
};

// The framework builds a new fixture for each test, so settings start from their defaults and the
// folder starts and ends with the test. The process id in its name keeps test programs running at
// the same time out of each other's files.
struct DialogModel : ::testing::Test {
    ProjectSettings settings;
    std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-szy-" + std::to_string(::getpid()));
    DialogModel() { std::filesystem::create_directories(folder); }
    ~DialogModel() override { std::filesystem::remove_all(folder); }
};

// Mode 2 opens the perform page even though page 1 is stored. Mode 0 follows the stored page, and
// a number past the three pages, here 5, falls back to the finder.
TEST_F(DialogModel, InitialPageByModeAndStoredPage) {
    settings.display.measurementPage.page = 1;
    EXPECT_EQ(M(settings, 2, {}, nullptr).InitialPage(), M::Perform);
    EXPECT_EQ(M(settings, 0, {}, nullptr).InitialPage(), M::Condition);
    settings.display.measurementPage.page = 5;
    EXPECT_EQ(M(settings, 0, {}, nullptr).InitialPage(), M::Finder);
}

// A callback result of 1 lets the condition through to the caller's struct. The second callback
// returns -1 without filling anything in, and the caller's 3 has to survive that.
TEST_F(DialogModel, ConstructionKeepsTheLibrarysCondition) {
    InstrumentCondition kept{};
    M model(
        settings, 0,
        [](InstrumentCondition* out) {
            out->exposureRow = 17;
            return 1;
        },
        &kept);
    EXPECT_EQ(kept.exposureRow, 17);
    InstrumentCondition untouched{};
    untouched.exposureRow = 3;
    M refused(
        settings, 0, [](InstrumentCondition*) { return -1; }, &untouched);
    EXPECT_EQ(untouched.exposureRow, 3);
}

TEST_F(DialogModel, ApplyTwiceAndCancelKeepsTheLastApply) {
    M model(settings, 0, {}, nullptr);
    model.WorkingCondition().exposureRow = 4;
    model.WorkingPageState().dataNameCounter = 12;
    ASSERT_TRUE(model.Apply(M::Condition));
    EXPECT_EQ(settings.measureCondition.exposureRow, 4);
    EXPECT_EQ(settings.display.measurementPage.dataNameCounter, 12);
    EXPECT_EQ(settings.display.measurementPage.page, M::Condition);
    EXPECT_NE(settings.changed, 0);
    // Cleared by hand so that the second Apply has to set the mark itself, even though it writes
    // equal values.
    settings.changed = 0;
    ASSERT_TRUE(model.Apply(M::Condition));
    EXPECT_EQ(settings.measureCondition.exposureRow, 4) << "the same values again";
    EXPECT_NE(settings.changed, 0);

    // edits after the last Apply stay in the working copy when the dialog is cancelled
    model.WorkingCondition().exposureRow = 9;
    EXPECT_EQ(settings.measureCondition.exposureRow, 4);

    // No page was attached for the Applies above, so nothing could refuse them. Now the condition
    // page refuses although the finder is given as the page in front, and the pending 9 must not
    // reach the settings, which stay at 4.
    ScriptedPage condition;
    condition.answer = 7;
    model.SetPage(M::Condition, &condition);
    EXPECT_FALSE(model.Apply(M::Finder));
    EXPECT_EQ(settings.measureCondition.exposureRow, 4);
}

TEST_F(DialogModel, StartDecisions) {
    struct Case {
        int perform, condition, current;
        M::StartResult result;
    };
    // The perform page's refusal outranks the condition page's: with 41 and 7 together the perform
    // page is shown. If it is already in front, its number field gets the focus instead. A refusal
    // by the condition page alone just keeps the dialog open.
    const Case cases[] = {
        {0, 0, M::Finder, M::StartResult::Started},
        {0, 7, M::Finder, M::StartResult::StayOpen},
        {41, 0, M::Finder, M::StartResult::ShowPerformPage},
        {41, 7, M::Condition, M::StartResult::ShowPerformPage},
        {41, 0, M::Perform, M::StartResult::FocusNumberField},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so a mark left by a started case cannot pass for one made
        // by the next.
        ProjectSettings fresh;
        M model(fresh, 0, {}, nullptr);
        ScriptedPage perform, condition;
        perform.answer = c.perform;
        condition.answer = c.condition;
        model.SetPage(M::Perform, &perform);
        model.SetPage(M::Condition, &condition);
        EXPECT_EQ(model.Start(c.current), c.result) << c.perform << " " << c.condition << " " << c.current;
        // Only a start that goes through may touch the project; the three other results leave it
        // unmarked.
        EXPECT_EQ(fresh.changed != 0, c.result == M::StartResult::Started);
    }
}

TEST_F(DialogModel, ConditionFilesRoundTripAndKeepTheLens) {
    M model(settings, 0, {}, nullptr);
    MeasureCondition& working = model.WorkingCondition();
    working.lens = 0;
    working.focusIndex = 7;
    working.exposureRow = 15;
    working.syncMode = 1;
    working.syncFrequency = 123.5;
    const std::string path = (folder / "MeasCond.szy").string();
    std::string error;
    ASSERT_EQ(model.Save(path, error), ConditionFile::kOk) << error;

    // Read back without the model, so the whole struct is compared before Open adjusts the focus
    // to the lens.
    MeasureCondition read;
    ASSERT_EQ(ConditionFile::Load(path, read), ConditionFile::kOk);
    EXPECT_EQ(read, working);

    ProjectSettings other;
    M opener(other, 0, {}, nullptr);
    opener.WorkingCondition().lens = 3; // fewer focus positions than lens 0's index 7
    ScriptedPage page;
    // Only the perform page is attached; Open has to cope with the other two being absent.
    opener.SetPage(M::Perform, &page);
    ASSERT_EQ(opener.Open(path, M::Finder), 0);
    EXPECT_EQ(opener.WorkingCondition().lens, 3);
    int expectedFocus = 7;
    // The expected index comes from the same table the program uses, so the test keeps holding if
    // the number of focus positions for lens 3 changes.
    LensFocusTable::ClampFocusDistanceIndex(3, expectedFocus);
    EXPECT_EQ(opener.WorkingCondition().focusIndex, expectedFocus);
    EXPECT_EQ(opener.WorkingCondition().exposureRow, 15);
    EXPECT_EQ(page.refreshes, 1);
    EXPECT_EQ(page.reloads, 1);
    EXPECT_EQ(other.measureCondition, MeasureCondition{}) << "the project waits for Apply";
}

// Every page reloads after Open and restarts the finder for its own view: the page in front goes last.
TEST_F(DialogModel, OpenReloadsThePageInFrontLast) {
    M writer(settings, 0, {}, nullptr);
    const std::string path = (folder / "Front.szy").string();
    std::string error;
    ASSERT_EQ(writer.Save(path, error), ConditionFile::kOk) << error;
    for (int front : {int(M::Finder), int(M::Condition), int(M::Perform)}) {
        ProjectSettings fresh;
        M model(fresh, 0, {}, nullptr);
        std::vector<int> order;
        ScriptedPage pages[M::PageCount];
        for (int i = 0; i < M::PageCount; ++i) {
            pages[i].id = i;
            pages[i].order = &order;
            model.SetPage(static_cast<M::Page>(i), &pages[i]);
        }
        ASSERT_EQ(model.Open(path, front), 0);
        ASSERT_EQ(order.size(), 3u);
        // Has to be checked before the sort below, which destroys the sequence. The sorted list
        // then proves that each page was refreshed exactly once.
        EXPECT_EQ(order.back(), front);
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    }
}

// The condition page is asked first. With only the perform page refusing, the result is its 41;
// once the condition page refuses too, its 7 comes back and the perform page's count stays at 1.
TEST_F(DialogModel, FileCommandsWaitForBothPages) {
    M model(settings, 0, {}, nullptr);
    ScriptedPage condition, perform;
    model.SetPage(M::Condition, &condition);
    model.SetPage(M::Perform, &perform);
    perform.answer = 41;
    EXPECT_EQ(model.PrepareFileCommand(), 41);
    condition.answer = 7;
    EXPECT_EQ(model.PrepareFileCommand(), 7);
    EXPECT_EQ(perform.validations, 1) << "the perform page is not asked after the condition page refused";
}

// The four bad paths all return the same kReadError, so only the FileRefusal tells a damaged file
// from a missing one, an empty one or a folder.
TEST_F(DialogModel, DamagedOrUnwritableFilesChangeNothing) {
    M model(settings, 0, {}, nullptr);
    model.WorkingCondition().exposureRow = 6;
    const std::string damaged = (folder / "bad.szy").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before Open
    // reads it.
    std::ofstream(damaged) << "not a condition";
    FileRefusal why;
    EXPECT_EQ(model.Open(damaged, M::Finder, &why), ConditionFile::kReadError);
    EXPECT_EQ(model.WorkingCondition().exposureRow, 6);
    // the refusal says why, for the message that names the file
    EXPECT_EQ(FileRefusal::Reason::Damaged, why.reason);
    EXPECT_EQ(model.Open((folder / "missing.szy").string(), M::Finder, &why), ConditionFile::kReadError);
    EXPECT_EQ(FileRefusal::Reason::Missing, why.reason);
    const std::string empty = (folder / "empty.szy").string();
    // Opening the stream for output is what creates the file; nothing is written, so its length
    // stays zero.
    std::ofstream(empty).flush();
    EXPECT_EQ(model.Open(empty, M::Finder, &why), ConditionFile::kReadError);
    EXPECT_EQ(FileRefusal::Reason::Empty, why.reason);
    EXPECT_EQ(model.Open(folder.string(), M::Finder, &why), ConditionFile::kReadError);
    EXPECT_EQ(FileRefusal::Reason::NotRegularFile, why.reason);

    std::string error;
    // Save does not create missing parent folders: it reports the failure with a text and leaves
    // the disk as it was.
    EXPECT_EQ(model.Save((folder / "no-such-folder" / "x.szy").string(), error),
              ConditionFile::kCannotCreate);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

// SwitchPage takes the page wanted first and the page being left second. A refusal takes two
// calls: the first answers backToCondition with nothing to show (-1), and the caller's reselection
// of the condition page makes the second. That one leaves the perform page, so the condition page
// is not validated again.
TEST_F(DialogModel, LeavingARefusingConditionPageComesBackWithoutReloading) {
    M model(settings, 0, {}, nullptr);
    ScriptedPage condition;
    model.SetPage(M::Condition, &condition);
    // the first show: the finder page reloads
    M::PageSwitch step = model.SwitchPage(M::Finder, M::Finder);
    EXPECT_EQ(step.hide, M::Finder);
    EXPECT_TRUE(step.refresh);

    condition.answer = 5;
    step = model.SwitchPage(M::Perform, M::Condition);
    EXPECT_TRUE(step.backToCondition);
    EXPECT_EQ(step.show, -1);
    // the step row selects the condition page again: shown as it was, not reloaded
    step = model.SwitchPage(M::Condition, M::Perform);
    EXPECT_FALSE(step.backToCondition);
    EXPECT_EQ(step.hide, M::Perform);
    EXPECT_FALSE(step.refresh);
    EXPECT_EQ(step.show, M::Condition);
    EXPECT_EQ(condition.validations, 1) << "one check, so one message";

    // The skipped reload holds for that one return only: the next accepted switch refreshes its
    // page as usual.
    condition.answer = 0;
    step = model.SwitchPage(M::Finder, M::Condition);
    EXPECT_EQ(step.hide, M::Condition);
    EXPECT_TRUE(step.refresh);
    EXPECT_EQ(step.show, M::Finder);
}

// Apply stores the shutter position in dialogWord4 and the working rotation in recordOption; a new
// model built on the same settings reads the position back.
TEST_F(DialogModel, CollectTakesTheShutterPositionAndRotation) {
    M model(settings, 0, {}, nullptr);
    model.ShutterPosition() = 7;
    model.WorkingCondition().rotation = 2;
    ASSERT_TRUE(model.Apply(M::Finder));
    EXPECT_EQ(settings.display.measurementPage.dialogWord4, 7);
    EXPECT_EQ(settings.display.measurementPage.recordOption, 2);
    EXPECT_EQ(M(settings, 0, {}, nullptr).ShutterPosition(), 7) << "the next dialog starts there";
}

// The flag decides for Space alone: with false it goes to the page, with true it stays with the
// control that needs it. Shift and Control go to the page even with true.
TEST(DialogModelKeys, SpaceStaysWithButtonsAndEditBoxes) {
    using K = M::Key;
    EXPECT_TRUE(M::ForwardsKeyToPage(K::Shift, true));
    EXPECT_TRUE(M::ForwardsKeyToPage(K::Control, true));
    EXPECT_TRUE(M::ForwardsKeyToPage(K::Space, false));
    EXPECT_FALSE(M::ForwardsKeyToPage(K::Space, true));
    EXPECT_FALSE(M::ForwardsKeyToPage(K::Other, false));
}

TEST(DialogModelSize, InitialPageSize) {
    // With these numbers the work area less the chrome is 1900 x 890, which is also the upper
    // bound. A stored window of 1000 x 700 loses only the 40 pixels of the panel, not the chrome,
    // and gives 1000 x 660.
    const ScreenRect desktop{0, 0, 1920, 1080};
    const ScreenRect work{0, 0, 1920, 1040}; // a 40-pixel panel at the bottom
    const std::array<int, 2> chrome{20, 150};
    // without a stored main window: the work area less the dialog around the pages
    EXPECT_EQ(M::InitialPageSize(std::nullopt, desktop, work, chrome), (std::array<int, 2>{1900, 890}));
    // a stored window less the margins outside the work area
    EXPECT_EQ(M::InitialPageSize(ScreenRect{100, 100, 1100, 800}, desktop, work, chrome),
              (std::array<int, 2>{1000, 660}));
    // off the desktop: moved on, the size kept
    EXPECT_EQ(M::InitialPageSize(ScreenRect{-50, -20, 950, 680}, desktop, work, chrome),
              (std::array<int, 2>{1000, 660}));
    // never more than the work area holds
    EXPECT_EQ(M::InitialPageSize(ScreenRect{0, 0, 1920, 1080}, desktop, work, chrome),
              (std::array<int, 2>{1900, 890}));
}

TEST(DialogModelSize, OpeningPageSizeShowsThePagesWholeWithinTheWorkArea) {
    struct Case {
        std::array<int, 2> first, whole, limit, opened;
    };
    // Each axis is worked out by itself: the whole size is cut to the limit, then the larger of
    // that and the first size wins. In the first row the width is max(1000, min(1300, 1340)) =
    // 1300 and the height max(600, min(580, 640)) = 600.
    const Case cases[] = {
        {{1000, 600}, {1300, 580}, {1340, 640}, {1300, 600}}, // wider pages: grown to them
        {{1000, 600}, {1500, 700}, {1340, 640}, {1340, 640}}, // as far as the work area
        {{1340, 640}, {1300, 580}, {1340, 640}, {1340, 640}}, // never smaller than the first size
        {{1000, 600}, {0, 0}, {1340, 640}, {1000, 600}},      // pages without a least size
        {{1400, 700}, {1500, 800}, {1340, 640}, {1400, 700}}, // a first size past the limit stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::OpeningPageSize(c.first, c.whole, c.limit), c.opened)
            << c.first[0] << "x" << c.first[1] << " " << c.whole[0] << "x" << c.whole[1];
}

TEST(DialogModelSize, MinimumSize) {
    // Comes to 882 x 738: the width adds 144 to the first argument, and the height equals it.
    EXPECT_EQ(M::MinimumSize(3 * 246, 60), (std::array<int, 2>{738 + 120 + 24, 738}));
}

} // namespace
} // namespace zy
