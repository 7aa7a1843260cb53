/*
 * Drives the range page the way a user would, through tool commands, list selection and real mouse
 * clicks, then checks that the list, the image view's editor, the tool buttons and the bound
 * condition agree. RangePage supplies a condition with two manual ranges and an image with six
 * bright patches, so manual and extracted results are easy to tell apart. A test may change the
 * condition between constructing RangePage and calling Open, which hands the page pointers to the
 * struct's members. Some effects arrive through events, so those checks wait for them first.
 */
#include "app/spot/window/EvaluationRangeSetting.h"

#include "app/controls/CZyButton.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotShapes.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/MessageIdRecorder.h"
#include "gui/GuiTest.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

using namespace zy;

namespace {

// Bright 100 x 80 patches on a dark luminance plane: `columns` side by side, `rows` down.
std::vector<float> PatchPlanes(int columns, int rows) {
    // Three planes of 980 x 980 = 960400 values lie one after the other.
    std::vector<float> planes(3 * 960400, 2.0f);
    // The offset 960400 places the patches in the second plane; the other two stay at 2.0. Patch r
    // = 1, c = 2 starts at x = 560, y = 300.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 100; ++x)
                    planes[960400 + std::size_t(100 + r * 200 + y) * 980 + std::size_t(60 + c * 250 + x)] =
                        500.0f;
    return planes;
}

// A factory that yields no extractor, which is not the same as passing a null factory: with null,
// the mode button still extracts six ranges.
EvalRangeExtractorInterface* NoExtractor() {
    return nullptr;
}

// The page works on pointers into this struct, so it must neither be moved nor go away while the
// page exists. The library is declared first and is therefore destroyed last.
struct RangePage {
    platform::DynamicLibrary library;
    MessageIdRecorder messages;
    EvaluationCondition condition;
    DisplayItemLists items;
    EvaluationConditionModel::SharedViewState shared;
    std::vector<float> planes = PatchPlanes(3, 2);
    int changed = 0;
    wxDialog* owner = nullptr;
    EvaluationRangeSetting* page = nullptr;

    RangePage() {
        library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(library);
        // Corners are inclusive: the first range is 100 x 200 pixels, the second 300 x 200.
        condition.rangeDef.ranges = {tagEvalRangeRect{10, 20, 109, 219},
                                     tagEvalRangeRect{300, 300, 599, 499}};
        condition.rangeDef.countX = 3;
        condition.rangeDef.countY = 2;
        condition.rangeDef.extractPercent = 50.0f;
        condition.spotLayout.layoutKind = 1;
        // Two ranges with nine spots each, matching the two ranges above.
        ResetSpotAdvanceSettings(condition.advancedSettings, 2, 9);
        // Runs after the fields are filled, since it works across them. A test that changes spots
        // or layout afterwards calls it again before Open.
        MakeEvaluationConditionConsistent(condition);
    }
    // Kept apart from the constructor so that a test can alter the condition before the page reads
    // it.
    void Open(RangeExtractionRun::Factory factory = nullptr) {
        owner = new wxDialog(nullptr, wxID_ANY, "page", wxPoint(40, 40), wxSize(960, 640));
        ConditionPageBindings b;
        b.condition = &condition;
        b.imageSize = 980;
        b.xyzPlanes = planes.data();
        b.displayItems = &items;
        b.grayPicture = wxImage(980, 980);
        b.colorPicture = wxImage(980, 980);
        b.shared = &shared;
        b.conditionChanged = &changed;
        // The page is a child of the dialog and is deleted along with it, so the struct keeps
        // plain pointers and destroys only the owner.
        page = new EvaluationRangeSetting(owner, b, messages, factory);
        page->SetSize(owner->GetClientSize());
        owner->Show();
        guitest::WaitForPaint();
    }
    ~RangePage() {
        // Destroy only schedules the deletion of a top-level window. The pump lets it happen while
        // the condition, planes and counter still exist, and before the library is unbound.
        if (owner != nullptr) owner->Destroy();
        guitest::Pump(10);
        EvalRangeSpotLibrary::Unbind();
    }
};

} // namespace

TEST(EvaluationRangeSetting, ManualPageListsRangesAndDeletesTheSelectedOne) {
    RangePage f;
    f.Open();
    MyFreezableListCtrl* list = f.page->List();
    ASSERT_EQ(7, list->GetColumnCount());
    ASSERT_EQ(2, list->GetItemCount());
    // Row number, left, top, right, bottom, width, height. Inclusive corners give a width of 109 -
    // 10 + 1 = 100 and a height of 219 - 20 + 1 = 200.
    const char* row0[7] = {"1", "10", "20", "109", "219", "100", "200"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(row0[c], list->GetItemText(0, c)) << c;
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kDraw)->IsEnabled());
    EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kDelete)->IsEnabled());
    EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kZoomOut)->IsEnabled());
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kSelect)->IsLatched());
    EXPECT_EQ("3  2", f.page->CountBox()->GetValue()); // no language library: no "x"
    EXPECT_EQ("50.0%", f.page->PercentBox()->GetValue());

    // A row selected in the list selects its range and reaches the shared list and the delete button.
    list->SelectItem(1);
    // The selection travels from the list to the editor through events, so wait for it before
    // checking the shared list and the button.
    guitest::WaitFor([&] { return f.page->View()->Editor().IsRangeSelected(1); });
    EXPECT_TRUE(f.page->View()->Editor().IsRangeSelected(1));
    EXPECT_EQ(std::vector<int>{1}, f.shared.currentRangeList);
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kDelete)->IsEnabled());
    f.page->Command(EvaluationRangeSetting::kDelete);
    guitest::WaitFor([&] { return f.condition.rangeDef.ranges.size() == 1u; });
    ASSERT_EQ(1u, f.condition.rangeDef.ranges.size());
    EXPECT_EQ(1, f.condition.rangeDef.rangeCount);
    EXPECT_EQ(1, list->GetItemCount());
    // One deletion counts as one change; selecting the row before it added nothing.
    EXPECT_EQ(1, f.changed);
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kUndo)->IsEnabled());
    // With one range not covering the image, the whole-image button fits it.
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kWhole)->IsEnabled());
}

// A page too low for its rows brings the list's scroll bar: the seven columns leave it its room, so the
// last (the height) stays whole beside it; with room for every row they fill the list's width.
TEST(EvaluationRangeSetting, TheColumnsLeaveTheScrollBarItsRoom) {
    RangePage f;
    f.Open();
    MyFreezableListCtrl* list = f.page->List();
    // Summed anew at each call, because the widths are expected to follow the page's size.
    const auto columns = [list] {
        int sum = 0;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            sum += list->GetColumnWidth(c);
        return sum;
    };
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    for (const int height : {640, 260}) {
        SCOPED_TRACE(height);
        f.owner->SetClientSize(960, height);
        f.page->SetSize(f.owner->GetClientSize());
        guitest::WaitForPaint();
        // Height the content needs: the header plus every row. It is compared with the client
        // height to tell whether the list must scroll.
        int rows = list->GetColLabelSize();
        for (int r = 0; r < list->GetNumberRows(); ++r)
            rows += list->GetRowSize(r);
        const bool overflow = rows > list->GetClientSize().y;
        // Guards the test itself: 640 must leave room for both rows and 260 must not, or one of
        // the two cases would go untested.
        EXPECT_EQ(height == 260, overflow) << "the page's height does not make the case";
        // A visible scroll bar is already excluded from the client width. Its width is subtracted
        // only when the rows overflow and the bar isn't shown yet, so it is never counted twice.
        const int room = list->GetClientSize().x - (overflow && !list->HasScrollbar(wxVERTICAL) ? bar : 0);
        EXPECT_LE(columns(), room);
        // Up to seven pixels may stay unused, one for each column.
        EXPECT_GE(columns(), room - 7) << "the columns fill the list's width";
    }
}

// A right click on a row that is not selected selects that row alone before the menu opens, so
// that the menu's Copy acts on it; a right click on a selected row keeps the selection.
TEST(EvaluationRangeSetting, RightClickOnARowSelectsItForTheMenu) {
    RangePage f;
    f.Open();
    MyFreezableListCtrl* list = f.page->List();
    list->SelectItem(0);
    guitest::WaitFor([&] { return f.shared.currentRangeList == std::vector<int>{0}; });
    ASSERT_EQ(std::vector<int>{0}, f.shared.currentRangeList);
    const auto rightClick = [&](int row) {
        wxWindow* cells = list->GetGridWindow();
        const wxRect rect = list->CellToRect(row, 2);
        // CellToRect answers in unscrolled grid coordinates, while the mouse needs a position in
        // the visible cell window. The point lies 4 pixels inside the cell's left edge, halfway
        // down.
        const wxPoint at = list->CalcScrolledPosition(rect.GetPosition()) + wxPoint(4, rect.height / 2);
        guitest::MouseTo(cells, at);
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        // Waits for the row to be selected and returns whether that happened in time.
        return guitest::WaitFor([&] { return list->IsItemSelected(row); });
    };
    ASSERT_TRUE(rightClick(1));
    // Row 1 must replace row 0, not join it, in the list, the editor and the shared list alike.
    EXPECT_FALSE(list->IsItemSelected(0));
    EXPECT_FALSE(f.page->View()->Editor().IsRangeSelected(0));
    EXPECT_TRUE(f.page->View()->Editor().IsRangeSelected(1));
    EXPECT_EQ(std::vector<int>{1}, f.shared.currentRangeList);
    // both selected: a right click on one of them keeps both
    list->SelectItem(0);
    guitest::WaitForPaint();
    ASSERT_TRUE(rightClick(0));
    EXPECT_TRUE(list->IsItemSelected(1));
}

TEST(EvaluationRangeSetting, ModeButtonExtractsAndACancelledExtractionKeepsManualMode) {
    {
        // This page lives in its own block because its destructor unbinds the library. If it
        // lasted until the end of the test, it would still be open when the second page binds the
        // library again.
        RangePage f;
        f.Open(NoExtractor); // the extraction cannot start: it ends as cancelled
        const auto before = f.condition.rangeDef.ranges;
        f.page->Command(EvaluationRangeSetting::kMode);
        EXPECT_EQ(0, f.condition.rangeDef.rangeMode);
        EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kMode)->IsLatched());
        EXPECT_EQ(before.size(), f.condition.rangeDef.ranges.size());
        EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kDraw)->IsEnabled());
    }
    RangePage f;
    f.Open();
    // The results are checked without a wait, so Command has to return only once the extraction is
    // over.
    f.page->Command(EvaluationRangeSetting::kMode);
    EXPECT_EQ(1, f.condition.rangeDef.rangeMode);
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kMode)->IsLatched());
    // The 3 x 2 patches replace the two manual ranges; the first patch starts at x = 60.
    ASSERT_EQ(6u, f.condition.rangeDef.ranges.size());
    EXPECT_EQ(60, f.condition.rangeDef.ranges[0].left);
    EXPECT_EQ(6, f.page->List()->GetItemCount());
    // The advanced settings grow with the ranges, from two entries to six, and the new last one
    // has nine spots like the earlier ones.
    ASSERT_EQ(6u, f.condition.advancedSettings.size());
    EXPECT_EQ(9u, f.condition.advancedSettings[5].spots.size());
    EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kDraw)->IsEnabled());
    // Back to manual mode: the ranges stay and drawing is allowed again.
    f.page->Command(EvaluationRangeSetting::kMode);
    EXPECT_EQ(0, f.condition.rangeDef.rangeMode);
    EXPECT_EQ(6u, f.condition.rangeDef.ranges.size());
    EXPECT_TRUE(f.page->Tool(EvaluationRangeSetting::kDraw)->IsEnabled());
}

TEST(EvaluationRangeSetting, PolygonSpotLocksManualMode) {
    RangePage f;
    // Starts in automatic mode on purpose, so that opening the page has something to correct.
    f.condition.rangeDef.rangeMode = 1;
    f.condition.spotLayout.layoutKind = 0;
    tagSpotData_define polygon;
    polygon.shape = tagSpotData_define::Polygon;
    polygon.vertices = {{5, 5}, {40, 8}, {20, 40}};
    polygon.vertexCount = 3;
    f.condition.spotLayout.spots = {polygon};
    // The spots were replaced after the constructor had reconciled the condition, so it is done
    // again.
    MakeEvaluationConditionConsistent(f.condition);
    f.Open();
    EXPECT_EQ(0, f.condition.rangeDef.rangeMode);
    EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kMode)->IsEnabled());
    EXPECT_FALSE(f.page->Tool(EvaluationRangeSetting::kMode)->IsLatched());
    EXPECT_EQ(1, f.page->View()->Editor().ManualMode());
    // the mode step was recorded once, for the one real change
    EXPECT_EQ(1u, f.page->View()->Editor().RangeHistory().RecordCount());
    // Showing the page again finds manual mode already set and must not add a second history step.
    f.page->ShowPage();
    EXPECT_EQ(1u, f.page->View()->Editor().RangeHistory().RecordCount());
}

// The automatic extraction rescales the user's explicit spots to its first range; Undo gives back
// the manual ranges and the spots as the user left them.
TEST(EvaluationRangeSetting, UndoOfTheExtractionGivesBackTheSpots) {
    RangePage f;
    tagSpotData_define circle, rectangle;
    SetSpotCorners(&circle, 7, 31, 93, 117, tagSpotData_define::Ellipse);
    SetSpotCorners(&rectangle, 12, 140, 61, 191, tagSpotData_define::Rectangle);
    f.condition.spotLayout.layoutKind = 0;
    f.condition.spotLayout.spots = {circle, rectangle};
    // Two explicit spots now stand in place of the nine, so the settings are rebuilt for two
    // ranges with two spots each.
    ResetSpotAdvanceSettings(f.condition.advancedSettings, 2, 2);
    MakeEvaluationConditionConsistent(f.condition);
    // Copies, not references, taken after the condition was made consistent: the page changes the
    // originals, and these are what Undo must restore.
    const std::vector<tagEvalRangeRect> ranges = f.condition.rangeDef.ranges;
    const std::vector<tagSpotData_define> spots = f.condition.spotLayout.spots;
    f.Open();
    f.page->Command(EvaluationRangeSetting::kMode);
    ASSERT_EQ(6u, f.condition.rangeDef.ranges.size());
    // Makes sure there is something to undo. The first manual range is 100 x 200 and the first
    // patch 100 x 80, so it is the height that differs and y that shows the rescaling.
    ASSERT_NE(spots[0].vertices[1].y, f.condition.spotLayout.spots[0].vertices[1].y) << "rescaled";

    f.page->Command(EvaluationRangeSetting::kUndo);
    EXPECT_EQ(0, f.condition.rangeDef.rangeMode);
    ASSERT_EQ(ranges.size(), f.condition.rangeDef.ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const tagEvalRangeRect& r = f.condition.rangeDef.ranges[i];
        EXPECT_EQ(ranges[i].left, r.left);
        EXPECT_EQ(ranges[i].top, r.top);
        EXPECT_EQ(ranges[i].right, r.right);
        EXPECT_EQ(ranges[i].bottom, r.bottom);
    }
    ASSERT_EQ(spots.size(), f.condition.spotLayout.spots.size());
    // Both spots were set by two corners, so comparing vertices 0 and 1 covers them completely.
    for (std::size_t i = 0; i < spots.size(); ++i)
        for (std::size_t v = 0; v < 2; ++v) {
            EXPECT_EQ(spots[i].vertices[v].x, f.condition.spotLayout.spots[i].vertices[v].x) << i;
            EXPECT_EQ(spots[i].vertices[v].y, f.condition.spotLayout.spots[i].vertices[v].y) << i;
        }
    // Undo must also bring the settings back to one entry for each manual range.
    EXPECT_EQ(2u, f.condition.advancedSettings.size());
}
