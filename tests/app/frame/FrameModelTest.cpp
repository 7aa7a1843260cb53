/*
 * Checks the decision logic behind an application's main frame without creating a window: which
 * commands are enabled and run, how command ids convert, where a stored window goes, how docks and
 * status panes share width, and when size warnings appear. Many tests walk a local array of cases
 * whose trace or message identifies the failing row. Logic that acts on a view gets a recording
 * class, whose log lets the tests check the order of calls and the absence of calls.
 */
#include "app/core/CommandIds.h"
#include "app/frame/CommandRules.h"
#include "app/frame/CommandTable.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/SizeWarning.h"
#include "app/frame/StatusBarModel.h"
#include "app/frame/WindowPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using zy::CommandConditions;

TEST(CommandRules, EnableRulesThroughDispatch) {
    using zy::CommandRule;
    struct Case {
        const char* name;
        CommandRule rule;
        int id;
        CommandConditions conditions;
        bool enabled;
    };
    // The library connection, the frame flag and the project flag are separate facts. sdkOpen
    // enables disconnect but leaves FrameConnected unmet, and frameFlagOnly does the reverse, so a
    // rule that reads the wrong field fails a row.
    CommandConditions none;
    CommandConditions sdkOpen;
    sdkOpen.sdkConnected = 12345;
    CommandConditions frameFlagOnly;
    frameFlagOnly.frameConnected = true;
    CommandConditions projectFlagNoDocument;
    projectFlagNoDocument.projectConnected = true;
    CommandConditions documentNoFlag;
    documentNoFlag.activeDocument = true;
    CommandConditions both = projectFlagNoDocument;
    both.activeDocument = true;
    CommandConditions selected;
    selected.selectedDataFiles = 1;
    CommandConditions twoRecent;
    twoRecent.recentFiles = 2;
    const int connect = zy::cmd::InstrumentConnect;
    const int recent = zy::cmd::RecentFile1;
    // The recent-file rows compare the id's distance from RecentFile1 with recentFiles. With two
    // files, offset 1 passes (1 < 2) and offset 2 fails; with none, even offset 0 fails.
    const Case cases[] = {
        {"connect while nothing open", CommandRule::InstrumentClosed, connect, none, true},
        {"connect follows the library, not the frame flag", CommandRule::InstrumentClosed, connect,
         frameFlagOnly, true},
        {"connect while open", CommandRule::InstrumentClosed, connect, sdkOpen, false},
        {"disconnect while nothing open", CommandRule::InstrumentOpen, 0, frameFlagOnly, false},
        {"disconnect while open", CommandRule::InstrumentOpen, 0, sdkOpen, true},
        {"maintenance follows the frame flag", CommandRule::FrameConnected, 0, frameFlagOnly, true},
        {"maintenance without the flag", CommandRule::FrameConnected, 0, sdkOpen, false},
        {"measure without a document", CommandRule::ConnectedWithDocument, 0, projectFlagNoDocument, false},
        {"measure without a connection", CommandRule::ConnectedWithDocument, 0, documentNoFlag, false},
        {"measure with both", CommandRule::ConnectedWithDocument, 0, both, true},
        {"mura without a selection", CommandRule::DataSelected, 0, both, false},
        {"mura with a selection", CommandRule::DataSelected, 0, selected, true},
        {"second recent entry of two", CommandRule::RecentFileListed, recent + 1, twoRecent, true},
        {"third recent entry of two", CommandRule::RecentFileListed, recent + 2, twoRecent, false},
        {"the list's item with an empty list", CommandRule::RecentFileListed, recent, none, false},
        {"save without a document window", CommandRule::DocumentOpen, 0, projectFlagNoDocument, false},
        {"save with one", CommandRule::DocumentOpen, 0, documentNoFlag, true},
        {"a pane toggle is never disabled", CommandRule::PaneShown, 0, none, true},
        {"options always", CommandRule::Always, 0, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.enabled, zy::IsRuleMet(c.rule, c.id, c.conditions));
        // A fresh table for each row keeps handlers from carrying over. Counting the runs shows
        // that a disabled command leaves its handler uncalled, besides returning Disabled.
        zy::CommandTable table;
        table.SetConditions([&] { return c.conditions; });
        int runs = 0;
        table.Add(c.id, c.rule, [&] { ++runs; });
        EXPECT_EQ(c.enabled, table.IsEnabled(c.id));
        EXPECT_EQ(c.enabled ? zy::CommandTable::Result::Handled : zy::CommandTable::Result::Disabled,
                  table.Dispatch(c.id));
        EXPECT_EQ(c.enabled ? 1 : 0, runs);
    }
}

// An id with no row gives Unknown and a row with an empty handler gives NoHandler. Both differ
// from Disabled, so a forgotten registration cannot pass for a command that is greyed out for the
// moment.
TEST(CommandTable, UnknownIdsAndRowsWithoutAHandlerAreFailuresNotGreyItems) {
    zy::CommandTable table;
    int runs = 0;
    table.Add(zy::cmd::Options, zy::CommandRule::Always, [&] { ++runs; });
    table.Add(zy::cmd::UserCalibration, zy::CommandRule::Always, {});
    EXPECT_EQ(zy::CommandTable::Result::Handled, table.Dispatch(zy::cmd::Options));
    EXPECT_EQ(zy::CommandTable::Result::Unknown, table.Dispatch(12345));
    EXPECT_FALSE(table.IsEnabled(12345));
    EXPECT_EQ(zy::CommandTable::Result::NoHandler, table.Dispatch(zy::cmd::UserCalibration));
    // what the start-up check and the menu test report
    EXPECT_EQ((std::vector<int>{12345, zy::cmd::UserCalibration}),
              table.Unhandled({zy::cmd::Options, 12345, zy::cmd::UserCalibration}));
    EXPECT_EQ((std::vector<int>{zy::cmd::UserCalibration, zy::cmd::Options}), table.Ids());
    EXPECT_EQ(1, runs);
}

// The rule given to Add decides this, not a separate flag; an id without a row gives false.
TEST(CommandTable, OnlyPaneTogglesAreCheckItems) {
    zy::CommandTable table;
    table.Add(zy::cmd::ViewDataList, zy::CommandRule::PaneShown, [] {});
    table.Add(zy::cmd::MuraEvaluation, zy::CommandRule::DataSelected, [] {});
    EXPECT_TRUE(table.IsCheckItem(zy::cmd::ViewDataList));
    EXPECT_FALSE(table.IsCheckItem(zy::cmd::MuraEvaluation));
    EXPECT_FALSE(table.IsCheckItem(12345));
}

TEST(CommandTable, AHandlerMayReplaceItsOwnEntry) {
    zy::CommandTable table;
    std::vector<std::string> log;
    table.Add(1, zy::CommandRule::Always, [&] {
        log.push_back("first");
        // This replaces the row while its own handler is running, so Dispatch has to keep the
        // running callable alive until it returns; destroying it midway would be undefined
        // behaviour. The replacement takes effect from the next Dispatch.
        table.Add(1, zy::CommandRule::Always, [&] { log.push_back("second"); });
    });
    table.Dispatch(1);
    table.Dispatch(1);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), log);
}

TEST(FrameworkCommandIds, FileCommandsMapBothWays) {
    for (int id :
         {zy::cmd::FileNew, zy::cmd::FileOpen, zy::cmd::FileClose, zy::cmd::FileSave, zy::cmd::FileSaveAs,
          zy::cmd::RecentFile1, zy::cmd::RecentFile1 + 2, zy::cmd::RecentFile5, zy::cmd::AppAbout}) {
        SCOPED_TRACE(id);
        // Equal numbers would mean that the mapping was skipped. The round trip on the next line
        // also shows that no two of the listed ids share a framework id.
        EXPECT_NE(id, zy::ToFrameworkId(id));
        EXPECT_EQ(id, zy::FromFrameworkId(zy::ToFrameworkId(id)));
    }
    EXPECT_EQ(zy::cmd::Options, zy::ToFrameworkId(zy::cmd::Options));
    EXPECT_EQ(zy::cmd::Options, zy::FromFrameworkId(zy::cmd::Options));
    EXPECT_EQ(zy::ToFrameworkId(zy::cmd::RecentFile1) + 4, zy::ToFrameworkId(zy::cmd::RecentFile5));
}

TEST(FrameworkCommandIds, MenuItemIdsStayBelowTheFrameworkLimitAndMapBack) {
    for (int id : {zy::cmd::InstrumentConnect, zy::cmd::ViewCommandPane, zy::cmd::FileNew,
                   zy::cmd::RecentFile5, zy::cmd::AppExit, zy::cmd::MuraEvaluation, zy::cmd::HardwareManual,
                   // the panes' and the observation panel's context-menu commands come back too
                   32851, 32856, 32876}) {
        SCOPED_TRACE(id);
        // The literal ids from 32851 up are themselves above this limit of 32767, so they have to
        // be changed on the way in and restored on the way back.
        EXPECT_LT(zy::MenuItemId(id), 0x7FFF);
        EXPECT_GE(zy::MenuItemId(id), 0);
        EXPECT_EQ(id, zy::CommandFromMenuItem(zy::MenuItemId(id)));
    }
    EXPECT_EQ(5001, zy::CommandFromMenuItem(5001)); // the framework's own ids pass unchanged
}

TEST(WindowPlacement, StoredRectangleIsBroughtOntoTheDesktop) {
    const zy::PlacementRect desktop{0, 0, 1920, 1080};
    struct Case {
        zy::PlacementRect stored, expected;
    };
    // An edge that sticks out shifts the rectangle, keeping its size if it fits. A left edge of
    // -50 becomes 0 and the right gains 50, 1200 to 1250; a right edge of 2100 is 180 too far, so
    // the left goes from 800 to 620.
    const Case cases[] = {
        {{-50, -20, 1200, 900}, {0, 0, 1250, 920}},   {{800, 300, 2100, 1200}, {620, 180, 1920, 1080}},
        {{100, 100, 900, 700}, {100, 100, 900, 700}}, {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{-10, 0, 2500, 500}, {0, 0, 1920, 500}},    // the right rule overwrites the left rule's edges
        {{0, -100, 500, 1500}, {0, 0, 500, 1080}},   // bottom rule wins: top from stored values, at least 0
        {{-3000, 0, -2000, 500}, {0, 0, 1000, 500}}, // wholly off to the left: keeps its width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.left << "," << c.stored.top << "," << c.stored.right
                                        << "," << c.stored.bottom);
        const zy::PlacementRect r = zy::CorrectPlacement(c.stored, desktop);
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
    }
}

TEST(WindowPlacement, AStoredWindowKeepsItsSizeToTheTextsWithinTheWorkArea) {
    struct Case {
        const char* name;
        zy::PlacementRect stored;
        int storedDpi, dpi;
        zy::PlacementRect area, expected;
    };
    // The area called small starts at y 27, which catches code that assumes an origin of 0. It is
    // 741 high, so a stored height of 800 is cut to that and the top lands on 27.
    const zy::PlacementRect fullHd{0, 0, 1920, 1050}, large{0, 0, 2880, 1590}, small{0, 27, 1366, 768};
    // The size is scaled by dpi over storedDpi, while left and top stay unless the window must
    // move. From 96 to 144 a width of 1440 becomes 2160, so the right edge is 240 + 2160 = 2400.
    // The area wins over the minimum: at 144 the least height is 1107, but an area 1050 high cuts
    // it to 1050.
    const Case cases[] = {
        {"the same resolution: as stored", {100, 50, 1300, 850}, 96, 96, fullHd, {100, 50, 1300, 850}},
        {"96 to 144: grown to the texts", {240, 135, 1680, 945}, 96, 144, large, {240, 135, 2400, 1350}},
        {"none stored counts as 96", {240, 135, 1680, 945}, 0, 144, large, {240, 135, 2400, 1350}},
        {"144 to 96: shrunk to the texts", {0, 0, 2160, 1215}, 144, 96, fullHd, {0, 0, 1440, 810}},
        {"grown past the area: moved in, then cut to it",
         {0, 0, 1920, 1080},
         96,
         144,
         large,
         {0, 0, 2880, 1590}},
        {"below this resolution's minimum: enlarged",
         {50, 40, 1050, 740},
         144,
         144,
         fullHd,
         {50, 0, 1586, 1050}},
        {"a minimum larger than the screen: the work area",
         {0, 0, 1024, 738},
         96,
         144,
         small,
         {0, 27, 1366, 768}},
        {"past the area: enlarged to the minimum, moved in",
         {900, 600, 1900, 1400},
         96,
         96,
         small,
         {342, 27, 1366, 768}},
        {"left and above the area: moved in", {-200, -100, 900, 700}, 96, 96, fullHd, {0, 0, 1100, 800}},
    };
    for (const Case& c : cases) {
        const zy::PlacementRect r = zy::PlaceStoredWindow(c.stored, c.storedDpi, c.dpi, c.area);
        EXPECT_EQ(c.expected, r) << c.name << ": " << r.left << "," << r.top << "," << r.right << ","
                                 << r.bottom;
    }
    EXPECT_EQ((std::pair<int, int>{1536, 1107}), zy::MinimumFrameSize(144));
    EXPECT_EQ((std::pair<int, int>{1024, 738}), zy::MinimumFrameSize(96));
}

// The docks share what the view and one border leave. A client of 1500 less 1000 and 10 leaves 490
// against 590 wanted. The docks can spare 200 and 210 above the minimum, so the left gives 100 *
// 200 / 410 = 48, rounded down, and the right the other 52. Rounding both shares down would leave
// the total a pixel too wide.
TEST(WindowPlacement, TheDocksGiveWayToTheView) {
    struct Case {
        const char* name;
        // A dock at or below the minimum has nothing to spare. Beside a left dock of 60, the whole
        // shortage of 800 + 60 + 300 + 10 - 1024 = 146 falls on the right one, 300 to 154.
        int client, view, left, right;
        std::pair<int, int> expected;
    };
    // border 10, minimum 90
    const Case cases[] = {
        {"room enough: as they are", 1600, 900, 300, 300, {300, 300}},
        {"short by 100: each in proportion to its room", 1500, 1000, 290, 300, {242, 248}},
        {"short by more than the room: both at the minimum", 1024, 964, 250, 250, {90, 90}},
        {"a dock already below the minimum keeps its width", 1024, 800, 60, 300, {60, 154}},
        {"a hidden dock gives nothing", 1200, 1000, 0, 375, {0, 190}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, zy::DocksGivingWay(c.client, c.view, 10, c.left, c.right, 90)) << c.name;
}

TEST(StatusBar, PaneWidths) {
    // Widths are multiples of a twelfth, in shares of 2, 2, 1, 3, 2 and 2. 1000 / 12 rounds down
    // to 83, and the 4 pixels left over go to no pane. A total under 12 makes the unit, and so
    // each pane, 0.
    EXPECT_EQ((std::array<int, 6>{166, 166, 83, 249, 166, 166}), zy::StatusPaneWidths(1000));
    EXPECT_EQ((std::array<int, 6>{320, 320, 160, 480, 320, 320}), zy::StatusPaneWidths(1920));
    EXPECT_EQ((std::array<int, 6>{0, 0, 0, 0, 0, 0}), zy::StatusPaneWidths(5));
    // texts that need more take it from the progress pane, then from the connection pane, each down to
    // w12
    EXPECT_EQ((std::array<int, 6>{166, 146, 103, 249, 166, 166}),
              zy::StatusPaneWidths(1000, {0, 0, 103, 0, 100, 0}));
    EXPECT_EQ((std::array<int, 6>{166, 106, 83, 249, 196, 196}),
              zy::StatusPaneWidths(1000, {0, 0, 50, 0, 196, 196}));
    // The third pane gets 83 from the progress pane and 166 from the connection pane, 83 + 249 =
    // 332. Both givers are then down to one unit, so the fifth pane stays at 166 although it needs
    // 500.
    EXPECT_EQ((std::array<int, 6>{166, 83, 332, 83, 166, 166}),
              zy::StatusPaneWidths(1000, {0, 0, 500, 0, 500, 0}));
    // the connection text (model and serial) takes from the progress pane what the short texts leave,
    // and they take from it no more than its own text leaves
    const struct {
        const char* name;
        std::array<int, 6> need;
        std::array<int, 6> widths;
    } cases[] = {
        {"the connection text alone", {0, 0, 0, 290, 0, 0}, {170, 135, 85, 290, 170, 170}},
        {"after a short text", {0, 0, 120, 300, 0, 0}, {170, 90, 120, 300, 170, 170}},
        {"more than the progress pane has", {0, 0, 0, 400, 0, 0}, {170, 85, 85, 340, 170, 170}},
        {"a short text from what it leaves", {0, 0, 200, 200, 0, 0}, {170, 85, 200, 225, 170, 170}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.widths, zy::StatusPaneWidths(1024, c.need)) << c.name;
}

// One unit a byte: an ellipsis is three, a Japanese character three.
TEST(StatusBar, ANarrowConnectionPaneKeepsTheEndOfItsText) {
    const auto bytes = [](const std::string& text) { return static_cast<int>(text.size()); };
    const std::string text = "Model: ZY5K-2000 Serial No.: 21000001";
    EXPECT_EQ(text, zy::ElideFromStart(text, 100, bytes));
    EXPECT_EQ(text, zy::ElideFromStart(text, static_cast<int>(text.size()), bytes));
    // The whole text is 37 units. Of the 23 allowed, 3 go to the ellipsis and 20 to the tail,
    // exactly the length of the serial part.
    EXPECT_EQ("\u2026Serial No.: 21000001", zy::ElideFromStart(text, 23, bytes));
    EXPECT_EQ("\u202621000001", zy::ElideFromStart(text, 11, bytes));
    // The ellipsis alone needs 3 units, yet it is returned for a width of 2, so a caller cannot
    // count on the result fitting.
    EXPECT_EQ("\u2026", zy::ElideFromStart(text, 2, bytes));
    // Whole characters go: never half of a multi-byte one.
    EXPECT_EQ("\u2026\u756a\u53f7: 7", zy::ElideFromStart("\u88fd\u9020\u756a\u53f7: 7", 12, bytes));
}

// Logs the calls that change the bar. SetShown also updates the flag that IsShown returns, so the
// logic under test sees the effect of its own calls.
class RecordingBar : public zy::ProgressBarView {
public:
    bool IsShown() const override { return shown; }
    void SetShown(bool s) override {
        shown = s;
        log.push_back(s ? "show" : "hide");
    }
    void SetPosition(int p) override { log.push_back("pos " + std::to_string(p)); }
    bool shown = true;
    std::vector<std::string> log;
};

TEST(StatusBar, ProgressPositions) {
    struct Case {
        const char* name;
        bool shownBefore;
        int position;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"120 only returns the bar to 0", false, 120, {"pos 0"}},
        {"0 hides and waits", true, 0, {"hide", "pos 0", "sleep 200"}},
        {"50 shows, sets and waits", false, 50, {"show", "pos 50", "sleep 200"}},
        {"the style is written only when it differs", true, 50, {"pos 50", "sleep 200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBar bar;
        bar.shown = c.shownBefore;
        // The wait is written to the same log as the bar's calls, which checks its place after
        // them and spares the test a real delay.
        zy::ProgressPosition progress(bar, [&](int ms) { bar.log.push_back("sleep " + std::to_string(ms)); });
        progress.Set(c.position);
        EXPECT_EQ(c.log, bar.log);
    }
}

class RecordingWarning : public zy::SizeWarningView {
public:
    void Show(bool screen) override { log.push_back(screen ? "screen" : "window"); }
    void Remove() override { log.push_back("remove"); }
    std::vector<std::string> log;
};

TEST(SizeWarning, CreationDecidesTheFirstTextAndWarnings) {
    struct Case {
        const char* name;
        int ww, wh, sw, sh;
        int text;
        std::vector<std::string> log;
        bool screenLargeEnough;
    };
    // A side is too small when it is below 1024 or 738; the last row sits exactly on both and
    // passes. Window and screen are judged separately, and when both fail the screen warning is
    // shown last.
    const Case cases[] = {
        {"all large enough", 1200, 800, 1920, 1080, 61220, {}, true},
        {"window too small", 900, 700, 1920, 1080, 61373, {"window"}, true},
        {"screen of 1024 x 700", 1024, 700, 1024, 700, 61373, {"window", "screen"}, false},
        {"exactly the working size", 1024, 738, 1024, 738, 61220, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWarning view;
        zy::SizeWarning warning(view);
        EXPECT_EQ(c.text, warning.AtCreation(c.ww, c.wh, c.sw, c.sh));
        EXPECT_EQ(c.log, view.log);
        EXPECT_EQ(c.screenLargeEnough, warning.ScreenLargeEnough());
    }
}

TEST(SizeWarning, AFirstStartGrowsWithTheTextWithinTheWorkArea) {
    struct Case {
        const char* name;
        int dpi, areaWidth, areaHeight;
        std::pair<int, int> size;
    };
    // The size starts as three quarters of the work area, rounded down: 1050 gives 787. It is
    // raised to the minimum for the dpi and then held to the area, so at 144 a height of 1107
    // becomes 1050. The floor of 1024 x 738 still holds when the area is only 1000 x 700.
    const Case cases[] = {
        {"96 dpi, full HD", 96, 1920, 1050, {1440, 787}},
        {"144 dpi, full HD: the text's size, the height cut to the area", 144, 1920, 1050, {1536, 1050}},
        {"144 dpi, a large screen", 144, 3840, 2100, {2880, 1575}},
        {"a screen below the working size", 96, 1000, 700, {1024, 738}},
        {"no text resolution known", 0, 1280, 800, {1024, 738}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, zy::SizeWarning::FirstStartSize(c.dpi, c.areaWidth, c.areaHeight)) << c.name;
}

TEST(SizeWarning, DuringStartUpTheScreenWarningStays) {
    RecordingWarning view;
    zy::SizeWarning warning(view);
    warning.AtCreation(1024, 700, 1024, 700);
    // Creation on this screen has already logged both warnings; clearing them lets the empty check
    // below judge the two resizes alone.
    view.log.clear();
    warning.AfterResize(1024, 700); // start-up, small screen: no window warning over it
    warning.AfterResize(1100, 800); // and nothing removed during start-up
    EXPECT_TRUE(view.log.empty());
    // Until this call resizes neither warn nor clear; afterwards the same kinds of resize do both.
    warning.EndStartup();
    warning.AfterResize(1000, 700);
    warning.AfterResize(1100, 800);
    EXPECT_EQ((std::vector<std::string>{"window", "remove"}), view.log);
    EXPECT_FALSE(warning.IsShown());
}

TEST(SizeWarning, InteractiveResizeWarnsAndClears) {
    RecordingWarning view;
    zy::SizeWarning warning(view);
    warning.AtCreation(1200, 800, 1920, 1080);
    warning.EndStartup();
    warning.AfterInteractiveResize(400, 300, false); // no size change: nothing
    warning.AfterInteractiveResize(400, 300, true);
    warning.AfterInteractiveResize(1300, 900, true);
    warning.AfterInteractiveResize(1300, 900, true); // nothing left to remove
    EXPECT_EQ((std::vector<std::string>{"window", "remove"}), view.log);
}

} // namespace
