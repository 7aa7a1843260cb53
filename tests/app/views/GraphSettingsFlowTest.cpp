/*
 * Drives the graph settings flow with fake pages that fail or report range changes on demand, and
 * checks which pages it asks, what it shows and what it sends to the view. Leaving a tab validates
 * its page, and a failure shows a message, applies the page's fix-up and keeps the tab. Ok
 * validates the current tab and then collects the pages of the view mode into the record; Apply
 * does the same, then sends commands to the view and stores the record. The last tests use real
 * list pages and the message table itself.
 */
#include "app/views/GraphSettingsFlow.h"
#include "app/core/ProjectSettings.h"
#include "app/views/GraphSettingsMessages.h"
#include "app/views/MarkListPageModel.h"
#include "app/views/ViewDisplaySettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zy {
namespace {

// A page that fails with a set code and records what the flow asks of it.
class FakePage : public GraphSettingsPage {
public:
    explicit FakePage(GraphPage kind) : m_kind(kind) {}
    GraphPage Kind() const override { return m_kind; }
    void Fill(const ViewDisplaySettings&) override {}
    int Validate(int& field) override {
        ++validated;
        field = failField;
        return failCode;
    }
    void FixUp(int field, int code) override { fixUps.push_back({field, code}); }
    int Collect(ViewDisplaySettings& record, DisplaySettingsRef*) override {
        (*order).push_back(m_kind);
        if (m_kind == GraphPage::Tone) record.colorMode = 1;
        return collectResult;
    }

    int failCode = 0;
    int failField = 0;
    int collectResult = 0;
    int validated = 0;
    std::vector<std::pair<int, int>> fixUps;
    std::vector<GraphPage>* order = nullptr;

private:
    GraphPage m_kind;
};

class RecordingView : public GraphSettingsView {
public:
    int ObservationCommand(int operation, long value) override {
        calls.push_back({operation, value});
        return 0;
    }
    std::vector<std::pair<int, long>> calls;
};

struct Flow : ::testing::Test {
    // The order must match the values of GraphPage, because Page and the flow's own page array use
    // the enum value as the index.
    std::vector<FakePage> pages{FakePage(GraphPage::Tone),          FakePage(GraphPage::ColorShift),
                                FakePage(GraphPage::Contour),       FakePage(GraphPage::Marks),
                                FakePage(GraphPage::TwoPointLines), FakePage(GraphPage::Spot),
                                FakePage(GraphPage::Chromaticity)};
    std::vector<GraphPage> collected;
    // Text 418 is absent, so a flow in mode 1 finds no title and shows no box.
    std::map<int, std::string> strings{
        {417, "Pseudo"}, {419, "Spot"}, {358, "Empty"}, {531, "%s to %s"}, {532, "%.4f..%.4f"}};
    struct Shown {
        int textId;
        std::string text;
        bool error;
    };
    std::vector<Shown> shown;
    std::vector<int> internalErrors;

    // The flow gets pointers to the fixture's pages and callbacks that capture the fixture, so it
    // must not outlive the test, and the page list must not grow afterwards.
    GraphSettingsFlow Make(int mode) {
        GraphSettingsFlow::Pages p{};
        for (std::size_t i = 0; i < pages.size(); ++i) {
            pages[i].order = &collected;
            p[i] = &pages[i];
        }
        GraphSettingsFlow::Messages m;
        m.text = [this](int id) -> std::optional<std::string> {
            const auto it = strings.find(id);
            if (it == strings.end()) return std::nullopt;
            return it->second;
        };
        m.show = [this](int id, const std::string& x, bool e) { shown.push_back({id, x, e}); };
        m.internalError = [this](int code) { internalErrors.push_back(code); };
        return GraphSettingsFlow(mode, p, m);
    }
    FakePage& Page(GraphPage kind) { return pages[static_cast<std::size_t>(kind)]; }
};

TEST_F(Flow, TabsPerViewModeStartWithTheTonePage) {
    using P = GraphPage;
    EXPECT_EQ(GraphSettingsFlow::TabsOf(0), (std::vector<P>{P::Tone, P::Contour}));
    EXPECT_EQ(GraphSettingsFlow::TabsOf(1), (std::vector<P>{P::Tone, P::Marks, P::TwoPointLines}));
    EXPECT_EQ(GraphSettingsFlow::TabsOf(2), (std::vector<P>{P::Tone, P::Spot, P::ColorShift}));
    EXPECT_EQ(GraphSettingsFlow::TabsOf(3), (std::vector<P>{P::Tone, P::Chromaticity}));
    EXPECT_FALSE(Make(0).PageOfTab(2).has_value());
    EXPECT_EQ(GraphSettingsFlow::TabTextId(P::ColorShift), 255);
}

// The result of TabChanged is the tab to show. After the failure it answers 0, the tab being left,
// although 1 was asked for; once the page validates, the same two calls answer 1.
TEST_F(Flow, FailedPageShowsItsMessageAppliesTheFixUpAndKeepsItsTab) {
    auto flow = Make(0);
    Page(GraphPage::Tone).failCode = 11;
    flow.TabChanging(0);
    EXPECT_EQ(flow.TabChanged(1), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].textId, 531);
    EXPECT_EQ(shown[0].text, "2 to 256");
    EXPECT_FALSE(shown[0].error);
    EXPECT_EQ(Page(GraphPage::Tone).fixUps, (std::vector<std::pair<int, int>>{{0, 11}}));
    Page(GraphPage::Tone).failCode = 0;
    flow.TabChanging(0);
    EXPECT_EQ(flow.TabChanged(1), 1);
}

TEST_F(Flow, NoBoxWithoutTitleOrTextButTheFixUpStill) {
    auto flow = Make(1); // title 418 does not load
    Page(GraphPage::Tone).failCode = 10;
    EXPECT_EQ(flow.ValidateTab(0), 10);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Page(GraphPage::Tone).fixUps.size(), 1u);
}

// In mode 2 tab 1 is the Spot page and tab 2 is ColorShift. The Spot page isn't even asked, so its
// failure code has no effect, while the same flow still stops on ColorShift.
TEST_F(Flow, SpotTabNeverBlocks) {
    auto flow = Make(2);
    Page(GraphPage::Spot).failCode = 10;
    EXPECT_EQ(flow.ValidateTab(1), 0);
    EXPECT_EQ(Page(GraphPage::Spot).validated, 0);
    Page(GraphPage::ColorShift).failCode = 14;
    EXPECT_EQ(flow.ValidateTab(2), 14);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "0.0001..0.9999");
    EXPECT_TRUE(shown[0].error);
}

// Collection follows the tab order of the mode, not the enum order, so Spot comes before
// ColorShift. When the current tab fails, no page is collected at all, which leaves the record
// untouched.
TEST_F(Flow, OkValidatesOnlyTheCurrentTabAndCollectsTheModesPagesInOrder) {
    auto flow = Make(2);
    Page(GraphPage::ColorShift).failCode = 15; // not the current tab: never asked
    Page(GraphPage::Tone).collectResult = kRangeLowerChanged;
    ViewDisplaySettings record;
    EXPECT_TRUE(flow.Ok(0, record, nullptr));
    EXPECT_EQ(collected, (std::vector<GraphPage>{GraphPage::Tone, GraphPage::Spot, GraphPage::ColorShift}));
    EXPECT_EQ(flow.RangeChangeCode(), kRangeLowerChanged);
    collected.clear();
    EXPECT_FALSE(flow.Ok(2, record, nullptr));
    EXPECT_TRUE(collected.empty());
}

// A mode without tabs has nothing to validate and so succeeds. No page reported a range change,
// yet Apply still sends command 5, now with kRangeBothChanged instead of the 0 that
// RangeChangeCode gives.
TEST_F(Flow, ModeOutsideTheTableCollectsNothing) {
    auto flow = Make(7);
    ViewDisplaySettings record;
    RecordingView view;
    EXPECT_TRUE(flow.Ok(0, record, nullptr));
    EXPECT_TRUE(collected.empty());
    EXPECT_EQ(flow.RangeChangeCode(), 0);
    EXPECT_TRUE(flow.Apply(0, record, nullptr, &view));
    ASSERT_EQ(view.calls.size(), 3u);
    EXPECT_EQ(view.calls[1], (std::pair<int, long>{5, kRangeBothChanged}));
}

TEST_F(Flow, ApplyTellsTheViewThenStores) {
    ProjectSettings settings;
    int modified = 0;
    // The callback counts how often the project is marked as modified; one Apply with a view must
    // do so once.
    DisplayProjectLink link{&settings, [&] { ++modified; }};
    ViewDisplaySettings record;
    record.contourLevels = 12;
    // The holder points at the very record that Apply collects into, so what is stored includes
    // the values just collected.
    DisplaySettingsRef holder{&record, 980, 980, &link};
    Page(GraphPage::Tone).collectResult = kRangeUpperChanged;
    RecordingView view;
    auto flow = Make(0);
    ASSERT_TRUE(flow.Apply(0, record, &holder, &view));
    EXPECT_EQ(view.calls, (std::vector<std::pair<int, long>>{{22, 0}, {5, kRangeUpperChanged}, {16, 0}}));
    EXPECT_EQ(record.colorModeMirror, 1);
    EXPECT_EQ(settings.display.blockA.contourLevels, 12);
    EXPECT_EQ(modified, 1);
    // without a view the record is collected, nothing sent or stored
    record.contourLevels = 20;
    ASSERT_TRUE(flow.Apply(0, record, &holder, nullptr));
    EXPECT_EQ(settings.display.blockA.contourLevels, 12);
}

TEST_F(Flow, ListPageThatCannotStoreShowsItsCodeAndKeepsTheEntries) {
    // Real list pages over a record with a mark and a line, but no shown data to convert them.
    ViewDisplaySettings record;
    record.markCount = 1;
    record.marks[0].imageX = 10;
    record.lineCount = 1;
    record.lines[0].imageX1 = 5;
    MarkListPageModel marks(GraphPage::Marks), lines(GraphPage::TwoPointLines);
    marks.Fill(record);
    lines.Fill(record);
    // The other entries stay null, the Tone page of tab 0 among them. The flow passes over a null
    // page, both when validating and when collecting.
    GraphSettingsFlow::Pages p{};
    p[static_cast<std::size_t>(GraphPage::Marks)] = &marks;
    p[static_cast<std::size_t>(GraphPage::TwoPointLines)] = &lines;
    GraphSettingsFlow::Messages m;
    m.internalError = [this](int code) { internalErrors.push_back(code); };
    GraphSettingsFlow flow(1, p, m);
    // Sizes of 0 leave the pages no scale to convert positions with. Each of the two pages reports
    // code 4, Ok still succeeds, and the entries in the record survive.
    DisplaySettingsRef noData{&record, 0, 0, nullptr};
    EXPECT_TRUE(flow.Ok(0, record, &noData));
    EXPECT_EQ(internalErrors, (std::vector<int>{4, 4}));
    EXPECT_EQ(record.markCount, 1);
    EXPECT_EQ(record.lineCount, 1);
    // with data shown they store, and nothing is reported
    internalErrors.clear();
    ProjectSettings settings;
    DisplayProjectLink link{&settings, [] {}};
    DisplaySettingsRef shown{&record, 980, 980, &link};
    EXPECT_TRUE(flow.Ok(0, record, &shown));
    EXPECT_TRUE(internalErrors.empty());
    // The shown data is measured at full size, so the image position 10 is also the full position.
    EXPECT_EQ(record.marks[0].fullX, 10);
}

// A code has meaning only together with its page: 11 gives 2 to 32 with the error icon on Contour,
// but 2 to 256 without it on Tone. The arguments fit the format they are used with, whole numbers
// for %s and decimals for %.1f. A text or title id of 0 means there is nothing to show.
TEST(GraphSettingsMessageTable, CodesMapToTextsArgumentsAndIcons) {
    const auto contour = GraphSettingsMessageFor(GraphPage::Contour, 11);
    EXPECT_EQ(contour.textId, 531);
    EXPECT_TRUE(contour.error);
    EXPECT_EQ(FormatGraphSettingsMessage(contour, "%s-%s"), "2-32");
    const auto ratio = GraphSettingsMessageFor(GraphPage::ColorShift, 16);
    EXPECT_EQ(ratio.textId, 675);
    EXPECT_EQ(FormatGraphSettingsMessage(ratio, "%.1f %.1f"), "1.0 100.0");
    EXPECT_EQ(GraphSettingsMessageFor(GraphPage::Tone, 23).text2, "100");
    EXPECT_EQ(GraphSettingsMessageFor(GraphPage::Chromaticity, 27).text1, "0.0001");
    EXPECT_EQ(GraphSettingsMessageFor(GraphPage::Marks, 21).textId, 0);
    EXPECT_EQ(GraphSettingsMessageFor(GraphPage::Tone, 99).textId, 0);
    EXPECT_EQ(GraphSettingsTitleId(3), 420);
    EXPECT_EQ(GraphSettingsTitleId(4), 0);
}

} // namespace
} // namespace zy
