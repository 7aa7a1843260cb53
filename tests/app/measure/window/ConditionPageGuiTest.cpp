#include "gui/GuiTest.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/LanguageTexts.h"
#include "app/core/MeasureCondition.h"
#include "app/core/UserCalibrationTarget.h"
#include "app/measure/FinderBuffers.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/MeasureViewState.h"
#include "app/measure/MeasurementParameterHelper.h"
#include "app/measure/RangeShapeEditor.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace zy {
namespace {

namespace fs = std::filesystem;

constexpr int kSerial = 21000002;

// Where a ticked calibration would go; nothing is ticked here.
class QuietTarget : public UserCalibrationTarget {
public:
    int SetUserCalibrationData(const UserCalibrationData&) override { return 1; }
    void ClearGamutSet() override {}
    int CheckGamutSet(const ColorGamutSet&) override { return 1; }
    int SetGamutSet(const ColorGamutSet&) override { return 1; }
    int ComputeGamutFactors() override { return 1; }
};

class ConditionPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        m_drawing.Load();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        zy5kcal::GeneratorOptions options;
        options.folder = m_root.string();
        options.serial = kSerial;
        options.ndSteps = {0};
        options.force = true;
        std::string error;
        ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error),
                  zy5kcal::CalibrationSetGenerator::Failed)
            << error;
        // measurements instant, finder frames at a camera's pace
        ASSERT_EQ(
            1, zy5ksim_load_scenario("time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = 21000002\n"));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_root.string().c_str()));
        ASSERT_GE(m_facade.UpdateInstrumentList(), 1);
        ASSERT_EQ(1, Zy2DSDK_ConnectInstrument(0));
        m_facade.SetConnectedIndex(0);
        ASSERT_EQ(1, m_facade.SendCondition(InstrumentFacade::InitialCondition()));

        m_working = m_facade.CurrentCondition();
        m_measure.exposureMode = 0;
        m_helper.facade = &m_facade;
        m_helper.workingCondition = &m_working;
        m_helper.workingMeasure = &m_measure;
        m_helper.shutterPosition = &m_position;
        m_helper.shutterCount = &m_count;
        m_helper.lastResult = &m_lastResult;
        MeasureViewState::Instance() = MeasureViewState{};
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump();
        Zy2DSDK_Disable();
        zy5ksim_reset();
        fs::remove_all(m_root);
    }
    MeasureConditionPage* MakePage(wxFrame*& frame) {
        frame = new wxFrame(nullptr, wxID_ANY, "condition", wxPoint(20, 20), wxSize(1040, 720));
        MeasureConditionPage::Context context;
        context.helper = &m_helper;
        context.buffers = &m_buffers;
        context.texts = &m_texts;
        context.drawing = &m_drawing;
        context.showError = [this](int code) { m_errors.push_back(code); };
        context.cancelDialog = [this] { ++m_cancels; };
        context.enableApply = [this] { ++m_applies; };
        context.sleep = [](int ms) { wxMilliSleep(static_cast<unsigned long>(ms / 10)); };
        context.panel.target = &m_target;
        auto* page = new MeasureConditionPage(frame, context);
        page->SetSize(frame->GetClientSize());
        frame->Show();
        guitest::Pump();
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

    fs::path m_root = fs::temp_directory_path() / ("zy_condition_gui_" + std::to_string(::getpid()));
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    views::DrawingLibrary m_drawing;
    LinkedInstrumentSdk m_sdk;
    InstrumentFacade m_facade{m_sdk};
    InstrumentCondition m_working{};
    MeasureCondition m_measure;
    std::int32_t m_position = 10, m_count = 0, m_lastResult = 1;
    MeasurementParameterHelper m_helper;
    FinderBuffers m_buffers;
    QuietTarget m_target;
    std::vector<int> m_errors;
    int m_cancels = 0;
    int m_applies = 0;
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
    ASSERT_TRUE(guitest::WaitFor([&] { return page->View()->FrameCount() >= 2; }, 5000));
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
