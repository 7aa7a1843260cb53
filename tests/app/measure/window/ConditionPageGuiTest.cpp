#include "app/measure/window/LivePageFixture.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/TextResolution.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/RangeShapeEditor.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/QuietCalibrationTarget.h"
#include "gui/DpiChild.h"
#include "gui/EditBoxes.h"
#include "platform/ProgramFolder.h"

#include <wx/frame.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zy {
namespace {

constexpr int kSerial = 21000002;

class ConditionPageTest : public LivePageFixture {
protected:
    ConditionPageTest() : LivePageFixture(kSerial, "zy_condition_gui_") {}
    void SetUp() override {
        // measurements instant, finder frames at a camera's pace
        ASSERT_NO_FATAL_FAILURE(Start("time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = 21000002\n"));
    }
    MeasureConditionPage* MakePage(wxFrame*& frame) {
        frame = new wxFrame(nullptr, wxID_ANY, "condition", wxPoint(20, 20), wxSize(1040, 720));
        MeasureConditionPage::Context context;
        FillContext(context);
        context.panel.target = &m_target;
        auto* page = new MeasureConditionPage(frame, context);
        page->SetSize(frame->GetClientSize());
        frame->Show();
        guitest::WaitForPaint();
        page->LayoutControls();
        return page;
    }
    // Releases the focus slider with the thumb's centre at x.
    void ReleaseSliderAt(MeasureConditionPage* page, int x) {
        ValueSliderModel& slider = page->Slider()->Model();
        slider.m_thumbLeft = x - slider.m_thumbWidth / 2;
        slider.m_thumbRight = slider.m_thumbLeft + slider.m_thumbWidth;
        wxCommandEvent released(EVT_ZY_VALUE_SLIDER_RELEASED, MeasureConditionPage::IdSlider);
        page->GetEventHandler()->ProcessEvent(released);
    }

    QuietCalibrationTarget m_target;
};

TEST_F(ConditionPageTest, WholeAreaFocusReleaseAndAreaReset) {
    m_measure.focusIndex = 3;
    m_measure.rotation = 1;
    m_helper.lastRotationSent = 0;
    wxFrame* frame = nullptr;
    MeasureConditionPage* page = MakePage(frame);
    page->Refresh();
    page->Show();
    // the changed rotation went out once, before the finder started again
    EXPECT_EQ(1, m_facade.CurrentCondition().rotation);
    EXPECT_TRUE(page->Finder()->Driver().m_running);
    ASSERT_TRUE(guitest::WaitFor([&] { return page->View()->FrameCount() >= 2; }, 20000));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_EQ(0, m_cancels);

    const wxString width = wxString::FromUTF8(*m_language.String(953));
    const wxString height = wxString::FromUTF8(*m_language.String(954));
    EXPECT_EQ("(0,0)-(979,979) " + width + ":980 " + height + ":980", page->AreaText());
    EXPECT_FALSE(page->ToolButton(ConditionPageModel::kResetArea)->IsEnabled());
    EXPECT_EQ(TOOL_MEASURING_AREA, page->View()->State().m_toolMode);
    EXPECT_EQ(1, page->View()->m_showArea);
    ASSERT_NE(nullptr, page->Panel());
    EXPECT_EQ(wxString::FromUTF8(*m_language.String(17)), page->Panel()->SyncText());
    EXPECT_TRUE(page->Panel()->CountText().StartsWith("1"));
    EXPECT_TRUE(page->Panel()->ShutterEnabled()); // fixed exposure
    guitest::SaveScreenshot(frame, "condition-page");

    // lens 0: nine positions; just right of the middle of 3 and 4 chooses 4
    const ValueSliderModel& slider = page->Slider()->Model();
    EXPECT_EQ(8, slider.m_max);
    const int track = slider.m_width - 2 * ValueSliderModel::kMargin;
    ASSERT_GT(track, 80);
    ReleaseSliderAt(page, ValueSliderModel::kMargin + 3 * track / 8);
    EXPECT_EQ(0, m_applies);
    ReleaseSliderAt(page, ValueSliderModel::kMargin + (7 * track) / 16 + 1);
    EXPECT_EQ(4, page->Model().FocusIndex());
    EXPECT_EQ(4, m_working.focusIndex);
    EXPECT_EQ(1, m_applies);

    // an area the view changed, then the reset
    page->View()->m_areaRect = {100, 100, 599, 599};
    wxCommandEvent changed(ERV_SHAPE_CHANGED, MeasureConditionPage::IdView);
    page->View()->GetEventHandler()->ProcessEvent(changed);
    EXPECT_TRUE(page->AreaText().StartsWith("(100,100)-(599,599) "));
    EXPECT_EQ(599, m_working.areaBottom);
    EXPECT_TRUE(page->ToolButton(ConditionPageModel::kResetArea)->IsEnabled());
    EXPECT_EQ(2, m_applies);
    page->ResetArea();
    EXPECT_EQ(3, m_applies);
    EXPECT_EQ(ConditionPageModel::kWholeImage, page->View()->m_areaRect);
    EXPECT_FALSE(page->ToolButton(ConditionPageModel::kResetArea)->IsEnabled());
    EXPECT_EQ(979, m_measure.areaRight);

    EXPECT_EQ(0, page->Validate(true));
    EXPECT_EQ(4, m_measure.focusIndex);
    page->Hide();
    EXPECT_FALSE(page->Finder()->Driver().m_running);
}

// The tool row, grid and zoom handling the live pages share, run by this page's rules: the grid
// enables Apply and is kept for the other page; each zoom step leaves its placement for the other
// page; the zoom-out tool falls back to the area tool once the whole image shows again.
TEST_F(ConditionPageTest, ToolRowGridAndZoomFollowThePagesRules) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "condition", wxPoint(20, 20), wxSize(1040, 720));
    MeasureConditionPage::Context context;
    FillContext(context);
    ZoomPlacement placement;
    context.zoom = &placement;
    auto* page = new MeasureConditionPage(frame, context);
    page->SetSize(frame->GetClientSize());
    frame->Show();
    guitest::WaitForPaint();
    page->LayoutControls();
    page->Refresh();
    auto click = [page](int id) {
        CZyButton* button = page->ToolButton(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    ImageViewState& view = page->View()->State();
    const wxSize side = page->View()->GetClientSize();
    auto clickImage = [&] {
        view.LeftDown(side.x / 2, side.y / 2);
        view.LeftUp(side.x / 2, side.y / 2);
    };

    const int grid = m_viewState.grid;
    click(ConditionPageModel::kGrid);
    EXPECT_EQ(1, m_applies);
    EXPECT_NE(grid, m_viewState.grid);
    EXPECT_EQ(m_viewState.grid != 0, page->ToolButton(ConditionPageModel::kGrid)->IsLatched());

    click(ConditionPageModel::kZoomIn);
    clickImage();
    EXPECT_GT(view.m_zoom, 1.0f);
    EXPECT_EQ(0, view.m_toolMode);
    EXPECT_DOUBLE_EQ(view.m_displayedWidth, placement.width);
    EXPECT_GT(placement.width, side.x);
    EXPECT_TRUE(page->ToolButton(ConditionPageModel::kZoomOut)->IsEnabled());

    click(ConditionPageModel::kZoomOut);
    EXPECT_EQ(1, view.m_toolMode);
    clickImage();
    EXPECT_FLOAT_EQ(1.0f, view.m_zoom);
    EXPECT_EQ(ConditionPageModel::kAreaToolMode, view.m_toolMode);
    EXPECT_TRUE(page->ToolButton(ConditionPageModel::kAreaTool)->IsLatched());
    EXPECT_DOUBLE_EQ(view.m_displayedWidth, placement.width);
    EXPECT_EQ(1, m_applies);
}

// A page smaller than its content scrolls with the thumb: a drag to 37 moves the contents up by 37
// pixels (not by a line of 60), and back to 0 brings them home.
TEST_F(ConditionPageTest, ThumbDragScrollsToTheThumbsPosition) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "condition", wxPoint(20, 20), wxSize(1040, 720));
    MeasureConditionPage::Context context;
    FillContext(context);
    auto* page = new MeasureConditionPage(frame, context);
    page->SetSize(frame->GetClientSize());
    frame->Show();
    guitest::WaitForPaint();
    page->LayoutControls();
    // lower than the tool row, the image's least height and the area's line
    page->SetSize(wxSize(1000, 200));
    guitest::WaitForPaint();
    wxWindow* view = page->View();
    const int top = view->GetPosition().y;
    auto drag = [page](wxEventType type, int position) {
        wxScrollWinEvent event(type, position, wxVERTICAL);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    };
    drag(wxEVT_SCROLLWIN_THUMBTRACK, 37);
    EXPECT_EQ(top - 37, view->GetPosition().y);
    drag(wxEVT_SCROLLWIN_THUMBTRACK, 45);
    drag(wxEVT_SCROLLWIN_THUMBRELEASE, 45);
    EXPECT_EQ(top - 45, view->GetPosition().y);
    drag(wxEVT_SCROLLWIN_THUMBTRACK, 0);
    EXPECT_EQ(top, view->GetPosition().y);
}

// The focus scale's end label ("Infinity", "無限遠") stands at the slider's right edge: its ink keeps
// 12 free pixels of 96 dpi, scaled to the text resolution, before the group's frame; the longest shutter
// speed shows whole. Three languages, at 96 dpi and in a 144-dpi child run.
TEST_F(ConditionPageTest, FocusScaleLabelsKeepClearOfTheFrame) {
    guitest::UseChildFontResolution();
    for (const auto& [library, suffix] : {std::pair<const char*, const char*>{"libres0409.so", "en"},
                                          {"libres0411.so", "ja"},
                                          {"libres0804.so", "zh"}}) {
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / library));
        wxFrame* frame = nullptr;
        MeasureConditionPage* page = MakePage(frame);
        const int dpi = TextDpi(page);
        EXPECT_EQ(dpi, guitest::At144DpiChild() ? 144 : 96);
        page->Refresh();
        page->Show(); // loads the lens's scale
        ASSERT_TRUE(guitest::WaitFor([&] { return page->View()->FrameCount() >= 2; }, 20000));
        guitest::ShowAndPaint(frame);
        guitest::SaveScreenshot(frame,
                                std::string("condition-page-focus-scale-") + suffix + guitest::DpiSuffix());
        const wxRect group = page->FindWindow(MeasureConditionPage::IdFocusGroup)->GetRect();
        const wxRect slider = page->Slider()->GetRect();
        // the labels stand above the scale line, 42 pixels above the slider's bottom
        const wxImage shot = guitest::Grab(page);
        int inkRight = -1;
        for (int x = std::min(group.GetRight(), shot.GetWidth()) - 1;
             x > slider.GetLeft() + slider.width / 2 && inkRight < 0; --x)
            for (int y = slider.GetTop(); y < slider.GetBottom() - 42; ++y)
                if (shot.GetGreen(x, y) < 0xA0) {
                    inkRight = x;
                    break;
                }
        EXPECT_GE(inkRight, 0) << library;
        if (inkRight >= 0) {
            EXPECT_GE(group.GetRight() - inkRight - 1, 12 * dpi / 96) << library;
        }
        // no label runs over the slider's top edge (a cut glyph leaves ink on its first row)
        int inkOnTop = 0;
        for (int x = slider.GetLeft(); x <= slider.GetRight() && x < shot.GetWidth(); ++x)
            if (shot.GetGreen(x, slider.GetTop()) < 0xA0) ++inkOnTop;
        EXPECT_EQ(inkOnTop, 0) << library;
        // every shutter speed fits its box beside the drop button, on its own line where it must
        Measureparam_Detailed_Panel* panel = page->Panel();
        ASSERT_NE(panel, nullptr);
        CZyCMBox* shutter = panel->Combo(Measureparam_Detailed_Panel::IdShutter);
        ASSERT_NE(shutter, nullptr);
        ASSERT_GT(shutter->GetCount(), 0u);
        for (unsigned i = 0; i < shutter->GetCount(); ++i)
            EXPECT_LE(shutter->GetTextExtent(shutter->GetString(i)).x + shutter->GetSize().y,
                      shutter->GetSize().x)
                << library << " " << shutter->GetString(i);
        const wxRect label = panel->FindWindow(Measureparam_Detailed_Panel::IdShutterLabel)->GetRect();
        EXPECT_FALSE(label.Intersects(shutter->GetRect())) << library;
        EXPECT_LE(shutter->GetRect().GetRight(), panel->GetClientSize().x) << library;
        page->Hide();
        frame->Destroy();
        guitest::Pump();
    }
}

TEST(ConditionPageAt144Dpi, FocusScaleLabelsKeepClearOfTheFrame) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ConditionPageTest.FocusScaleLabelsKeepClearOfTheFrame");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The settings panel's edit boxes that cannot be typed into (the synchronisation "Off" field, the user
// calibration file while off), disabled or read-only, show a white field: the shared control colours.
TEST_F(ConditionPageTest, EditBoxesThatCannotBeTypedIntoAreWhite) {
    static_assert(std::is_base_of_v<SharedControlColors, Measureparam_Detailed_Panel>);
    guitest::UseChildFontResolution();
    wxFrame* frame = nullptr;
    MeasureConditionPage* page = MakePage(frame);
    page->Show();
    guitest::ShowAndPaint(frame);
    Measureparam_Detailed_Panel* panel = page->Panel();
    ASSERT_NE(panel, nullptr);
    guitest::SaveScreenshot(panel, std::string("condition-panel-locked-boxes") + guitest::DpiSuffix());
    int boxes = 0;
    EXPECT_EQ(std::vector<std::string>{}, guitest::LockedEditBoxFaults(panel, &boxes));
    EXPECT_GE(boxes, 2);
    page->Hide();
    frame->Destroy();
    guitest::Pump();
}

TEST(ConditionPageAt144Dpi, EditBoxesThatCannotBeTypedIntoAreWhite) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("ConditionPageTest.EditBoxesThatCannotBeTypedIntoAreWhite");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

TEST_F(ConditionPageTest, MacroLensesHaveAFixedFocus) {
    m_measure.lens = 4;
    m_measure.focusIndex = 5;
    wxFrame* frame = nullptr;
    MeasureConditionPage* page = MakePage(frame);
    // validated before it was ever shown: loaded without sending anything
    EXPECT_EQ(0, page->Validate(false));
    EXPECT_EQ(0, m_measure.focusIndex);
    EXPECT_FALSE(page->Slider()->IsEnabled());
    EXPECT_EQ(1, page->Slider()->GetPos());
    EXPECT_EQ(2, page->Slider()->Model().m_max);
    EXPECT_EQ(0, m_working.focusIndex);
}

} // namespace
} // namespace zy
