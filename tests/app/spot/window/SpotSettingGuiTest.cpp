/*
 * Runs the spot settings page in a real dialog and checks that the evaluation condition, the spot
 * list, the tool buttons, the image view and the status line agree. Each test builds the fixture,
 * may still change the condition or the planes, and then opens the page. From there it acts
 * through commands and list rows, and reads the results back from the page and from the condition
 * they share. A row selected in the list is carried over to the view and the status line by a
 * separate call.
 */
#include "app/spot/window/SpotSetting.h"

#include "app/controls/CZyButton.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/EvaluationConditionLists.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/MessageIdRecorder.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotImageView.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace zy;

namespace {

// The page is given addresses of this object's members, so the object has to stay in place and
// outlive the window. Tests may go on editing the condition while the page is open.
struct SpotPage {
    platform::DynamicLibrary library;
    MessageIdRecorder messages;
    EvaluationCondition condition;
    DisplayItemLists items;
    EvaluationConditionModel::SharedViewState shared;
    // Three planes of 980 x 980 = 960400 values lie one after another: the second starts at index
    // 960400, the third at 1920800.
    std::vector<float> planes = std::vector<float>(3 * 960400, 100.0f);
    int changed = 0;
    wxDialog* owner = nullptr;
    SpotSetting* page = nullptr;

    // A 3 x 3 grid of circles in `ranges` ranges.
    explicit SpotPage(int ranges = 2) {
        // The order counts: the library is loaded, its entry points are bound from it, and then
        // the grid calculation is taken from those entry points.
        library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(library);
        SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
        condition.rangeDef.ranges.clear();
        for (int r = 0; r < ranges; ++r) {
            // Ranges run in rows of 20 at a pitch of 48 pixels: r = 21 gives column 1 of row 1, so
            // x = y = 58.
            const auto x = std::int16_t(10 + (r % 20) * 48), y = std::int16_t(10 + (r / 20) * 48);
            condition.rangeDef.ranges.push_back(
                tagEvalRangeRect{x, y, std::int16_t(x + 299), std::int16_t(y + 299)});
        }
        if (ranges > 2) // many ranges: small ones
            for (auto& range : condition.rangeDef.ranges) {
                // An extent of 40 stays below the pitch of 48, so neighbours do not overlap, and
                // the last column ends at 922 + 40 = 962, inside the 980 pixel picture. An extent
                // of 299 would leave it.
                range.right = std::int16_t(range.left + 40);
                range.bottom = std::int16_t(range.top + 40);
            }
        condition.rangeDef.rangeCount = std::int16_t(ranges);
        condition.spotLayout.layoutKind = 1;
        // The settings are laid out for the number of ranges and the nine spots of the grid; a
        // test with another number of spots has to reset them before opening the page.
        ResetSpotAdvanceSettings(condition.advancedSettings, ranges, 9);
        MakeEvaluationConditionConsistent(condition);
        // the second picture is shown: pictureChoice 0
        for (std::size_t i = 0; i < 960400; ++i)
            planes[i + 2 * 960400] = 80.0f;
    }
    // Kept apart from the constructor so that a test can first set up its own spots or luminance.
    // It returns after the page has been shown and painted.
    void Open() {
        owner = new wxDialog(nullptr, wxID_ANY, "page", wxPoint(40, 40), wxSize(960, 640));
        ConditionPageBindings b;
        b.condition = &condition;
        b.xyzPlanes = planes.data();
        b.displayItems = &items;
        b.grayPicture = wxImage(980, 980);
        b.colorPicture = wxImage(980, 980);
        b.shared = &shared;
        b.conditionChanged = &changed;
        b.unitChoice = 1;
        page = new SpotSetting(owner, b, messages);
        page->SetSize(owner->GetClientSize());
        owner->Show();
        page->ShowPage();
        guitest::WaitForPaint();
    }
    // Destroying a top-level window is deferred, so events are pumped before the calculation and
    // the library are unbound; otherwise the page could still be alive without them. The owner is
    // null if the page was not opened.
    ~SpotPage() {
        if (owner != nullptr) owner->Destroy();
        guitest::Pump(10);
        SpotLayoutInstance::BindLayoutCalculation(nullptr);
        EvalRangeSpotLibrary::Unbind();
    }
};

} // namespace

TEST(SpotSetting, GridLayoutAllowsOnlyConversionWhichGivesNineExplicitSpots) {
    SpotPage f;
    f.Open();
    for (int id : {SpotSetting::kCircle, SpotSetting::kRectangle, SpotSetting::kPolygon, SpotSetting::kUndo})
        EXPECT_FALSE(f.page->Tool(id)->IsEnabled()) << id;
    EXPECT_TRUE(f.page->Tool(SpotSetting::kLayout)->IsLatched());
    ASSERT_EQ(9, f.page->List()->GetItemCount());
    // Copy, paste and delete change nothing of a grid.
    f.page->List()->SelectItem(0);
    f.page->Command(SpotSetting::kIdCopy);
    f.page->Command(SpotSetting::kIdPaste);
    f.page->Command(SpotSetting::kDelete);
    EXPECT_EQ(1, f.condition.spotLayout.layoutKind);
    EXPECT_TRUE(f.condition.spotLayout.spots.empty());

    // The same button that stands latched for a grid turns it into explicit spots: layoutKind goes
    // from 1 to 0, and the nine computed spots are stored in the condition.
    f.page->Command(SpotSetting::kLayout);
    EXPECT_EQ(0, f.condition.spotLayout.layoutKind);
    EXPECT_EQ(9, f.condition.spotLayout.spotCount);
    EXPECT_EQ(9u, f.condition.spotLayout.spots.size());
    EXPECT_FALSE(f.page->Tool(SpotSetting::kLayout)->IsLatched());
    for (int id : {SpotSetting::kCircle, SpotSetting::kRectangle, SpotSetting::kPolygon})
        EXPECT_TRUE(f.page->Tool(id)->IsEnabled()) << id;
    ASSERT_EQ(9, f.page->List()->GetItemCount());
    // The list shows the coordinate rounded to the nearest pixel: adding 0.5 and cutting off turns
    // 12.6 into 13.
    const tagPoint first = f.condition.spotLayout.spots[0].vertices.front();
    EXPECT_EQ(wxString::Format("%d", int(first.x + 0.5f)), f.page->List()->GetItemText(0, 1));
    EXPECT_EQ(1, f.changed);
}

TEST(SpotSetting, OneSelectedRowShowsItsValuesTwoShowDashes) {
    SpotPage f;
    f.Open();
    f.page->Command(SpotSetting::kLayout);
    // No row is selected after the conversion, so the status line has dashes in place of values.
    EXPECT_NE(wxString::npos, f.page->StatusText().find(":-----"));
    f.page->List()->SelectItem(4);
    f.page->SelectionFromList();
    EXPECT_EQ(4, f.page->ShownSpot());
    EXPECT_TRUE(f.page->View()->Spots().IsSpotSelected(4));
    EXPECT_EQ(wxString::npos, f.page->StatusText().find("-----")) << f.page->StatusText();
    EXPECT_TRUE(f.page->Tool(SpotSetting::kDelete)->IsEnabled());
    // The second argument adds row 5 to the selection instead of replacing row 4. With two spots
    // selected there is no single spot to show, hence -1 and the dashes.
    f.page->List()->SelectItem(5, true);
    f.page->SelectionFromList();
    EXPECT_EQ(-1, f.page->ShownSpot());
    EXPECT_NE(wxString::npos, f.page->StatusText().find(":-----"));
    // Delete removes both selected spots and their list rows.
    f.page->Command(SpotSetting::kDelete);
    EXPECT_EQ(7u, f.condition.spotLayout.spots.size());
    EXPECT_EQ(7, f.page->List()->GetItemCount());
    EXPECT_TRUE(f.page->Tool(SpotSetting::kUndo)->IsEnabled());
}

TEST(SpotSetting, With101RangesTheDrawingToolsStopAt25Spots) {
    // The constructor makes a grid, so the explicit spots, their count and the matching settings
    // have to be in place before the page opens and decides which tools to enable.
    SpotPage f(101);
    f.condition.spotLayout.layoutKind = 0;
    for (int i = 0; i < 25; ++i) {
        tagSpotData_define spot;
        // All 25 spots may be identical, since the test depends on their number and not on their
        // position.
        SetSpotCorners(&spot, 1, 1, 6, 6, 1);
        f.condition.spotLayout.spots.push_back(spot);
    }
    f.condition.spotLayout.spotCount = 25;
    ResetSpotAdvanceSettings(f.condition.advancedSettings, 101, 25);
    f.Open();
    for (int id : {SpotSetting::kCircle, SpotSetting::kRectangle, SpotSetting::kPolygon})
        EXPECT_FALSE(f.page->Tool(id)->IsEnabled()) << id;
    // Deleting one spot leaves 24, one below the limit, and the drawing tools come back.
    f.page->List()->SelectItem(24);
    f.page->SelectionFromList();
    f.page->Command(SpotSetting::kDelete);
    for (int id : {SpotSetting::kCircle, SpotSetting::kRectangle, SpotSetting::kPolygon})
        EXPECT_TRUE(f.page->Tool(id)->IsEnabled()) << id;
}

TEST(SpotSetting, ZoomInAtItsLimitFallsBackToTheSelectTool) {
    SpotPage f;
    f.Open();
    f.page->Command(SpotSetting::kZoomIn);
    EXPECT_EQ(TOOL_ZOOM_IN, f.page->View()->State().m_toolMode);
    EXPECT_EQ(1, f.shared.toolCode);
    // The zoom is set directly and the view's event is sent by hand, which reaches the limit of 32
    // times without a series of clicks. The page reacts to the event, not to the assignment.
    f.page->View()->State().m_zoom = 32.0f;
    wxCommandEvent zoomed(IVN_ZOOM_CHANGED, SpotSetting::kIdView);
    f.page->View()->ProcessWindowEvent(zoomed);
    EXPECT_EQ(TOOL_EDIT_SPOTS, f.page->View()->State().m_toolMode);
    EXPECT_FALSE(f.page->Tool(SpotSetting::kZoomIn)->IsEnabled());
    EXPECT_TRUE(f.page->Tool(SpotSetting::kZoomOut)->IsEnabled());
    EXPECT_EQ(0, f.shared.toolCode);
}

// A polygon closed with a double click leaves nothing chosen: no row, no spot, no values of the
// spot chosen before and no Delete, so that the next Delete cannot remove that spot.
TEST(SpotSetting, AFinishedPolygonLeavesNoSpotSelected) {
    SpotPage f;
    f.Open();
    guitest::ShowAndPaint(f.owner);
    f.page->Command(SpotSetting::kLayout);
    ASSERT_EQ(9, f.page->List()->GetItemCount());
    f.page->List()->SelectItem(2);
    f.page->SelectionFromList();
    ASSERT_EQ(2, f.page->ShownSpot());
    ASSERT_TRUE(f.page->Tool(SpotSetting::kDelete)->IsEnabled());
    f.page->Command(SpotSetting::kPolygon);
    SpotImageView* view = f.page->View();
    ASSERT_EQ(TOOL_POLYGON, view->State().m_toolMode);
    // Turns an image pixel into a client point of the view: the corner of the picture square, the
    // margin inside it, then the pixel's own corner. The extra 1 moves the point off the pixel's
    // edge.
    const auto at = [view](int x, int y) {
        ImageViewState& s = view->State();
        const PixelRect r = s.ImageToClientRect(x, y, x, y);
        return wxPoint(s.m_squareLeft + ImageViewState::kMargin + r.left + 1,
                       s.m_squareTop + ImageViewState::kMargin + r.top + 1);
    };
    // the view's clicks as its mouse handlers hand them on
    SpotEditor& editor = view->Spots();
    for (const wxPoint p : {at(60, 60), at(200, 70), at(130, 200)}) {
        editor.ButtonDown(p.x, p.y, false);
        editor.ButtonUp(p.x, p.y, true);
    }
    // The third corner has already been clicked at this place, as happens in a real double click.
    // The polygon is closed here and becomes the tenth spot.
    editor.DoubleClick(at(130, 200).x, at(130, 200).y);
    ASSERT_TRUE(guitest::WaitFor([&] { return f.condition.spotLayout.spots.size() == 10; }));
    // The result is not tested here, because the expectation below reports the actual number of
    // rows if the wait runs out.
    guitest::WaitFor([&] { return f.page->List()->GetItemCount() == 10; });
    EXPECT_EQ(10, f.page->List()->GetItemCount());
    EXPECT_TRUE(f.page->List()->GetSelectedItems().empty());
    EXPECT_TRUE(view->Spots().m_selectedSpots.empty());
    EXPECT_EQ(-1, f.page->ShownSpot());
    EXPECT_NE(wxString::npos, f.page->StatusText().find(":-----")) << f.page->StatusText();
    EXPECT_FALSE(f.page->Tool(SpotSetting::kDelete)->IsEnabled());
    // Delete, pressed now, removes nothing
    f.page->Command(SpotSetting::kDelete);
    EXPECT_EQ(10u, f.condition.spotLayout.spots.size());
}

namespace {

// The luminance grows by one a column: a spot's Lv is 100 plus the column of its centre.
void RampPlanes(SpotPage& f) {
    for (std::size_t i = 0; i < 960400; ++i)
        f.planes[960400 + i] = 100.0f + float(i % 980);
}

// Computes the expected value from the condition, independently of the page. Spot bounds are
// relative to the first range and their right side is exclusive: bounds 0 to 10 in a range
// starting at 10 give 100 + 10 + 4.5 = 114.5. Without such a spot the result is -1.
double RampLv(EvaluationCondition& condition, int index) {
    const tagEvalRangeRect first = condition.rangeDef.ranges.at(0);
    SpotLayoutInstance instance(&condition.spotLayout, first);
    const tagSpotData_define* spot = instance.GetSpot(index);
    if (spot == nullptr) return -1.0;
    const PixelRect b = GetSpotBounds(spot, 1.0f);
    return 100.0 + first.left + (b.left + b.right - 1) / 2.0;
}

// The first value of the status line, Lv; none for dashes.
std::optional<double> ShownLv(const wxString& status) {
    const std::string text = status.utf8_string();
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.compare(colon + 1, 5, "-----") == 0) return std::nullopt;
    // The conversion stops at the first character that is not part of a number, so the values
    // after Lv do not matter.
    return std::strtod(text.c_str() + colon + 1, nullptr);
}

} // namespace

// A change of the spots under a selected row (a new layout, another first range, an undo) shows
// the values of the spot the row holds now, never those of the spot it held before.
TEST(SpotSetting, TheStatusLineFollowsTheSpotOfTheSelectedRowThroughEveryChange) {
    const struct {
        const char* change;
        int row;
        std::function<void(SpotPage&)> run;
        std::function<void(SpotPage&)> before = nullptr; // with the row selected, before the change
    } cases[] = {
        {"new layout of 3 x 2, OK", 1,
         [](SpotPage& f) {
             // The script has to exist before the command, which does not return until the modal
             // dialog is closed.
             ModalScript script;
             script.Then([](wxDialog& dialog) {
                 auto& layout = dynamic_cast<NewLayout&>(dialog);
                 ZyEditBox* columns = layout.Box(NewLayout::kIdColumns);
                 // ChangeValue empties the box without a text event; WriteText then enters the
                 // digit as typing would, with one.
                 columns->TextCtrl()->ChangeValue(wxString());
                 columns->TextCtrl()->WriteText("2");
                 wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
                 click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
                 dialog.ProcessWindowEvent(click);
             });
             f.page->Command(SpotSetting::kIdNewLayout);
             EXPECT_TRUE(script.Done());
         }},
        {"first range deleted on the range page, page shown again", 4,
         [](SpotPage& f) {
             // The range, its settings and the count are changed together to stay in step. The
             // range that remains starts at x = 58 instead of 10, which moves the spots 48 columns
             // along the ramp.
             f.condition.rangeDef.ranges.erase(f.condition.rangeDef.ranges.begin());
             f.condition.advancedSettings.erase(f.condition.advancedSettings.begin());
             f.condition.rangeDef.rangeCount = 1;
             f.page->ShowPage();
         }},
        {"deleted spot brought back by Undo", 0, [](SpotPage& f) { f.page->Command(SpotSetting::kUndo); },
         [](SpotPage& f) {
             // Row 0 is deleted and selected again, so it holds the former second spot until Undo
             // puts the first one back.
             f.page->Command(SpotSetting::kDelete);
             f.page->List()->SelectItem(0);
             f.page->SelectionFromList();
         }},
    };
    for (const auto& c : cases) {
        SpotPage f;
        RampPlanes(f);
        f.Open();
        f.page->Command(SpotSetting::kLayout); // nine explicit spots
        f.page->List()->SelectItem(c.row);
        f.page->SelectionFromList();
        if (c.before) c.before(f);
        const double before = RampLv(f.condition, c.row);
        ASSERT_TRUE(ShownLv(f.page->StatusText())) << c.change;
        EXPECT_NEAR(before, *ShownLv(f.page->StatusText()), 1.5) << c.change;

        c.run(f);
        guitest::Pump(10);
        const std::vector<int> rows = f.page->List()->GetSelectedItems();
        ASSERT_EQ(std::vector<int>{c.row}, rows) << c.change;
        const double now = RampLv(f.condition, c.row);
        // Old and new values must lie more than 10 apart. With a tolerance of 1.5 below, a value
        // left over from the old spot cannot pass.
        ASSERT_GT(std::abs(now - before), 10.0) << c.change << ": the row holds another spot";
        const std::optional<double> shown = ShownLv(f.page->StatusText());
        ASSERT_TRUE(shown) << c.change << ": " << f.page->StatusText();
        EXPECT_NEAR(now, *shown, 1.5) << c.change << ": " << f.page->StatusText();
        EXPECT_EQ(c.row, f.page->ShownSpot()) << c.change;
    }
}
