/*
 * Runs DataViewOperations against a recording panel and toolbar and checks what it calls, in which
 * order, and what it leaves in the shared display settings. A load converts the scroll origin and
 * the data's ranges to the measured side and fills the spot list, which the range statistics
 * export later reads. Commands go through a table to panel and toolbar calls, and a failing call
 * ends the sequence and hands its code to the error callback. The fakes answer 0 unless told
 * otherwise, so the default path is the one where everything succeeds.
 */
#include "app/views/DataViewOperations.h"

#include "app/core/ColorImage.h"
#include "app/core/DataFile.h"
#include "app/views/ObservationCommand.h"
#include "app/views/ObservationPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using zy::DataViewOperations;
using Calls = std::vector<std::string>;

namespace {

// Logs every call by name; a call named in m_fail answers that code.
class RecordingPanel : public zy::ObservationPanel {
public:
    // Entries stay in call order and pile up until a test clears them, so clear this before
    // checking a second command.
    Calls calls;
    // The key is the full logged text. A call that logs its argument must be named with it, as in
    // "ExportValues(1)"; the bare name would match nothing and the call would answer 0.
    std::map<std::string, int> fail;
    bool hasImage = true;

// Takes parameter types only, so the arguments are dropped and the log shows the bare name. Calls
// whose argument matters to a test are written out by hand and put it into the logged text.
#define ZY_RECORD(name, ...)                                                                                 \
    int name(__VA_ARGS__) override {                                                                         \
        return Log(#name);                                                                                   \
    }
    void SetSuppressStore(bool suppress) override {
        calls.push_back(suppress ? "Suppress" : "Unsuppress");
    }
    int UpdateScaleRange(int reason) override {
        return Log("UpdateScaleRange(" + std::to_string(reason) + ")");
    }
    ZY_RECORD(CreatePaletteButtons, int)
    ZY_RECORD(SyncColorBar)
    int FillSpotList(int rebuild) override {
        return Log("FillSpotList(" + std::to_string(rebuild) + ")");
    }
    ZY_RECORD(BuildSpotTabs)
    ZY_RECORD(FillSpotResultList, int)
    ZY_RECORD(UpdateCrossSections)
    ZY_RECORD(InvalidateCrossSections)
    ZY_RECORD(LayoutCrossSections)
    ZY_RECORD(UpdateChromaticityDiagram)
    ZY_RECORD(UpdateChromaticityVisibility)
    ZY_RECORD(InvalidateScaleArea)
    ZY_RECORD(UpdateScaleEditState)
    ZY_RECORD(RefreshImage)
    ZY_RECORD(RebuildPalette)
    ZY_RECORD(RefreshContours)
    ZY_RECORD(ApplyRegionMode)
    ZY_RECORD(OnViewAreaChanged)
    ZY_RECORD(InvalidateImageMargins)
    ZY_RECORD(LayoutChromaticityDiagram)
    ZY_RECORD(LayoutLists)
    ZY_RECORD(ShowPanelParts, int)
    ZY_RECORD(CopyViewToClipboard, int)
    int ExportValues(int selection) override {
        return Log("ExportValues(" + std::to_string(selection) + ")");
    }
    int MoveFocus(bool previous) override {
        return Log(previous ? "MoveFocus(back)" : "MoveFocus");
    }
    void RepaintPanel() override {
        calls.push_back("RepaintPanel");
    }
    bool HasImageWindow() const override {
        return hasImage;
    }
    ZY_RECORD(SetImageZoom100)
    void RepaintImage() override {
        calls.push_back("RepaintImage");
    }
    ZY_RECORD(CreateImageBitmap, int)
    void ClearDragRect() override {
        calls.push_back("ClearDragRect");
    }
    ZY_RECORD(RebuildImage)
    ZY_RECORD(RebuildContours)
    ZY_RECORD(ClearMarkSelection)
    int GetVisibleImageRect(PixelRect& out) override {
        // Right and bottom are exclusive here. The export test expects the same area with
        // inclusive corners, so 110 and 120 become 109 and 119.
        out = {10, 20, 110, 120};
        return Log("GetVisibleImageRect");
    }
    ZY_RECORD(PublishVisibleRect)
    ZY_RECORD(SetDiagramZoom100)
    int SetChromaticityPlanes(zy::ColorImage&) override {
        return Log("SetChromaticityPlanes");
    }
#undef ZY_RECORD

private:
    // Records the call before looking up its answer, so a failing call still appears in the log as
    // the last one made.
    int Log(const std::string& name) {
        calls.push_back(name);
        const auto it = fail.find(name);
        return it != fail.end() ? it->second : 0;
    }
};

// Shares no log with the panel, so the order between a panel call and a toolbar call can't be
// checked. Its actions answer 0 and can't be made to fail.
class RecordingToolbar : public zy::ObservationToolbar {
public:
    Calls calls;
    int DoAction(int action) override {
        calls.push_back("DoAction(" + std::to_string(action) + ")");
        return 0;
    }
    void UpdateEnabling(bool enable) override { calls.push_back(enable ? "Enable" : "Disable"); }
    void SyncToggleLooks() override { calls.push_back("SyncToggleLooks"); }
    void ReleaseTools() override { calls.push_back("ReleaseTools"); }
    int MoveFocus(bool previous) override {
        calls.push_back(previous ? "MoveFocus(back)" : "MoveFocus");
        return 0;
    }
    bool RegionModeChanged() const override { return false; }
};

// Data of the given measured side with planes of a constant colour and two hand-made ranges.
std::unique_ptr<zy::DataFile> MakeData(int measured, float factor = 100.0f) {
    // The corners are inclusive on a 980 grid, so 0 to 979 covers the whole side. rangeCount is
    // set apart from the list and has to be changed together with it. A constant plane makes the
    // mean equal the maximum, which the statistics test relies on.
    auto data = std::make_unique<zy::DataFile>();
    data->dataSettings.dataSize = static_cast<std::int16_t>(measured);
    data->dataSettings.reflectance = factor;
    data->working.assign(3 * zy::DataRecord::kPlaneValues, 50.0f);
    data->evaluationCondition.rangeDef.ranges = {{0, 0, 979, 979}, {101, 201, 300, 400}};
    data->evaluationCondition.rangeDef.rangeCount = 2;
    return data;
}

class DataViewTest : public testing::Test {
protected:
    void SetUp() override {
        m_operations.SetServices(
            {&m_image, &m_panel, &m_toolbar, nullptr, 0, {}, [this](int code) { m_errors.push_back(code); }});
    }
    // Declared before the operations object, which is constructed from it and works on this same
    // instance: tests set the origin here before a load and read the spots here afterwards.
    zy::ViewDisplaySettings m_settings;
    DataViewOperations m_operations{m_settings};
    zy::ColorImage m_image;
    RecordingPanel m_panel;
    RecordingToolbar m_toolbar;
    std::vector<int> m_errors;
};

// The origin is first scaled back from the last measured side to the full size and then to the new
// side. 3 at 490 of 980 becomes 6 at full size, then 6 * 196 / 980 = 1.2, which rounds to 1. A
// last size of -1 means nothing was loaded before, so the origin is taken as a full-size position.
TEST(ScrollOrigin, ConvertsBetweenMeasuredSides) {
    struct Case {
        int lastN, lastM, n, m, in, out;
    } cases[] = {
        {-1, -1, 980, 490, 301, 151},                                // fresh view: halved, rounded half up
        {-1, -1, 980, 980, 301, 301}, {980, 490, 980, 196, 245, 98}, // (245 * 980 / 490) * 196 / 980 = 98
        {980, 490, 980, 196, 3, 1},   {980, 490, 980, 490, 77, 77},  // the same data again
        {980, 196, 980, 980, 10, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastM << "->" << c.m << " " << c.in);
        std::int32_t x = c.in, y = c.in;
        zy::ConvertScrollOrigin(x, y, c.lastN, c.lastM, c.n, c.m);
        EXPECT_EQ(c.out, x);
        EXPECT_EQ(c.out, y);
    }
}

// Both bounds belong to the accepted interval. A missing brightness gives the same unit as a
// non-zero one.
TEST(IlluminanceRules, FactorBoundsAndUnit) {
    EXPECT_FALSE(zy::AcceptIlluminanceFactor(0.005f));
    EXPECT_FALSE(zy::AcceptIlluminanceFactor(150.0f));
    EXPECT_TRUE(zy::AcceptIlluminanceFactor(0.01f));
    EXPECT_TRUE(zy::AcceptIlluminanceFactor(100.0f));
    EXPECT_EQ(1, zy::IlluminanceUnitFor(0));
    EXPECT_EQ(0, zy::IlluminanceUnitFor(5));
    EXPECT_EQ(0, zy::IlluminanceUnitFor(std::nullopt));
}

// At half size 301 becomes 150.5 and rounds up to 151. The range corners follow the same rule: 101
// gives 51 and 201 gives 101. The corner 979 would round to 490, one past the last pixel, so it is
// clamped to 489.
TEST_F(DataViewTest, LoadsHalfSizedDataWithHalvedClampedRanges) {
    m_settings.originX = 301;
    m_settings.originY = 100;
    auto data = MakeData(490);
    ASSERT_EQ(0, m_operations.LoadCurrentData(data.get(), 1, 0));
    EXPECT_EQ(490, m_image.Width());
    EXPECT_EQ(151, m_settings.originX);
    EXPECT_EQ(50, m_settings.originY);
    ASSERT_EQ(2u, m_settings.spots.size());
    const zy::SpotEntry& whole = m_settings.spots[0];
    EXPECT_EQ((std::array<int, 5>{1, 0, 0, 489, 489}),
              (std::array<int, 5>{whole.number, whole.left, whole.top, whole.right, whole.bottom}));
    const zy::SpotEntry& second = m_settings.spots[1];
    EXPECT_EQ((std::array<int, 4>{51, 101, 150, 200}),
              (std::array<int, 4>{second.left, second.top, second.right, second.bottom}));
    EXPECT_EQ(2u, m_image.Regions().size());
    EXPECT_EQ((Calls{"Enable"}), m_toolbar.calls);
    // The other panel calls of the load lie between these two, so nothing is stored while the
    // controls are being filled.
    EXPECT_EQ("Suppress", m_panel.calls.front());
    EXPECT_EQ("Unsuppress", m_panel.calls.back());
    EXPECT_EQ("ShowPanelParts", m_panel.calls[m_panel.calls.size() - 2]);

    // Loading the same data again keeps the origin.
    ASSERT_EQ(0, m_operations.LoadCurrentData(data.get(), 0, 0));
    EXPECT_EQ(151, m_settings.originX);
}

// The sizes are checked before anything is changed: the toolbar stays untouched, the origin stays
// 200 and the last size stays at its fresh value. A null pointer gives its own code, 4. Storing is
// switched on again after a failure too, otherwise later edits would stay suppressed.
TEST_F(DataViewTest, RefusesDataMeasuredLargerThanLoaded) {
    auto data = MakeData(980);
    data->size = 490;
    m_settings.originX = 200;
    EXPECT_EQ(7, m_operations.LoadCurrentData(data.get(), 0, 0));
    EXPECT_TRUE(m_toolbar.calls.empty());
    EXPECT_EQ(200, m_settings.originX);
    EXPECT_EQ(-1, m_operations.LastN()); // the refused sizes steer no later conversion
    EXPECT_EQ(4, m_operations.LoadCurrentData(nullptr, 0, 0));
    EXPECT_EQ("Unsuppress", m_panel.calls.back());
}

TEST_F(DataViewTest, IlluminanceFactorOutsideItsBoundsKeepsThePreviousOne) {
    // The cases build on each other because one operations object runs through them all. 0.005 and
    // 150 are refused and leave the 50 from the first load, so reordering the pairs changes the
    // expected values.
    for (auto [factor, kept] :
         {std::pair{50.0f, 50.0f}, {0.005f, 50.0f}, {150.0f, 50.0f}, {0.01f, 0.01f}, {100.0f, 100.0f}}) {
        auto data = MakeData(980, factor);
        ASSERT_EQ(0, m_operations.LoadCurrentData(data.get(), 0, 0));
        EXPECT_FLOAT_EQ(kept, m_operations.IlluminanceFactor()) << factor;
    }
    EXPECT_EQ(1, m_operations.IlluminanceUnit()); // Brightness 0
}

// The numbers beyond the table, 32 and -1, and the unused entry answer 0 without a call, so an
// unknown command is ignored rather than reported as an error.
TEST_F(DataViewTest, OperationTableCallsInOrderAndStopsAtTheFirstFailure) {
    struct Case {
        int operation;
        Calls panel;
        Calls toolbar;
    } cases[] = {
        {zy::OBS_IMAGE_ZOOM_100,
         {"SetImageZoom100", "OnViewAreaChanged", "UpdateCrossSections", "RepaintPanel"},
         {"DoAction(0)", "Enable"}},
        {zy::OBS_COPY_VIEW, {"CopyViewToClipboard"}, {}},
        {zy::OBS_EXPORT_RANGES, {"ExportValues(1)"}, {}},
        {zy::OBS_LAYOUT_CROSS_SECTIONS, {"LayoutCrossSections", "UpdateCrossSections"}, {}},
        {zy::OBS_REBUILD_CONTOURS, {"RebuildContours", "RepaintImage"}, {}},
        {zy::OBS_TOOL_CHANGED, {"UpdateChromaticityDiagram", "ClearMarkSelection"}, {}},
        {zy::OBS_TOOL_RELEASED, {}, {"ReleaseTools"}},
        {zy::OBS_TOGGLE_ZOOM_TARGET, {}, {"DoAction(17)"}},
        {zy::OBS_FOCUS_PANEL_PREVIOUS, {"MoveFocus(back)"}, {}},
        {zy::OBS_REPAINT_PANEL, {"RepaintPanel"}, {}},
        {zy::OBS_UNUSED_21, {}, {}},
        {32, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        m_panel.calls.clear();
        m_toolbar.calls.clear();
        EXPECT_EQ(0, m_operations.RunObservationCommand(c.operation, 0));
        EXPECT_EQ(c.panel, m_panel.calls);
        EXPECT_EQ(c.toolbar, m_toolbar.calls);
    }
    // The error list isn't cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(m_errors.empty());

    m_panel.calls.clear();
    // The first call of the sequence fails, so the log ends there. The code comes back as the
    // result and also reaches the error callback once.
    m_panel.fail["ApplyRegionMode"] = 5;
    EXPECT_EQ(5, m_operations.RunObservationCommand(zy::OBS_REGION_MODE_CHANGED, 0));
    EXPECT_EQ((Calls{"ApplyRegionMode"}), m_panel.calls);
    EXPECT_EQ((std::vector<int>{5}), m_errors);
}

TEST_F(DataViewTest, VisibleAreaExportWithoutABitmapReportsFourAndExportsNothing) {
    int exports = 0;
    // The comma expression counts the export and still answers 0, the success code.
    m_operations.GetServices().exportText = [&exports](const zy::DataTextRequest&) { return ++exports, 0; };
    m_panel.fail["GetVisibleImageRect"] = 4;
    m_operations.RunObservationCommand(zy::OBS_EXPORT_VISIBLE_AREA, 0);
    EXPECT_EQ(0, exports);
    EXPECT_EQ((std::vector<int>{4}), m_errors);

    m_panel.fail.clear();
    zy::DataTextRequest seen;
    m_operations.GetServices().exportText = [&seen](const zy::DataTextRequest& request) {
        seen = request;
        return 0;
    };
    m_operations.RunObservationCommand(zy::OBS_EXPORT_VISIBLE_AREA, 0);
    ASSERT_EQ(1u, seen.rects.size());
    EXPECT_EQ((PixelRect{10, 20, 109, 119}), seen.rects[0]);
}

// Loaded ranges start out checked, so clearing the first leaves just the second. It keeps its
// number 2 although it is now the first exported entry, and the statistics hold one row per
// exported entry.
TEST_F(DataViewTest, RangeStatisticsExportTakesTheCheckedEntries) {
    auto data = MakeData(980);
    ASSERT_EQ(0, m_operations.LoadCurrentData(data.get(), 0, 0));
    m_settings.spots[0].checked = 0;
    zy::DataTextRequest seen;
    m_operations.GetServices().exportText = [&seen](const zy::DataTextRequest& request) {
        seen = request;
        return 0;
    };
    m_operations.RunObservationCommand(zy::OBS_EXPORT_RANGE_STATISTICS, 0);
    EXPECT_EQ(1, seen.kind);
    ASSERT_EQ(1u, seen.entries.size());
    EXPECT_EQ(2, seen.entries[0].number);
    ASSERT_EQ(1u, seen.statistics.size());
    EXPECT_FLOAT_EQ(seen.statistics[0][2], seen.statistics[0][0]); // a flat plane: mean = maximum
}

} // namespace
