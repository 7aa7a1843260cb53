#include "ProgramUnderTest.h"
#include "gui/DpiChild.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyCMBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/ModalLoopStack.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/CZy2DProject.h"
#include "app/core/ColorImage.h"
#include "app/core/CommandIds.h"
#include "app/core/CurrentData.h"
#include "app/core/DataCatalog.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/document/CZy2DwDocTemplate.h"
#include "app/data/ColorGamutEngine.h"
#include "app/data/UserCalibFiles.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/DataViewHost.h"
#include "app/frame/window/DataWindowServices.h"
#include "app/frame/window/MainStatusBar.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/OptionsPathDlg.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/ExposureRangeImageView.h"
#include "app/measure/window/FinderView.h"
#include "app/measure/window/MeasureConditionPage.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/MesumentSyncFreq.h"
#include "app/measure/window/ProgressDialog.h"
#include "app/measure/window/upkeep/PeriodicCalibrationNotificationPostpone.h"
#include "app/program/AppMessages.h"
#include "app/program/MeasureCommands.h"
#include "app/program/ProgramDataServices.h"
#include "app/program/ProgramDialogs.h"
#include "app/program/ProgramDocuments.h"
#include "app/program/ProjectInstrumentOverSdk.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/PseudoColorView.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/DynamicLibrary.h"
#include "platform/Messaging.h"
#include "platform/ProgramFolder.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"
#include "shared/NotifyEvents.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/filehistory.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr int kSerial = 21000001;

// A combo box choice as the user's pick sends it.
void Choose(Measureparam_Detailed_Panel* panel, int id, int index) {
    CZyCMBox* box = panel->Combo(id);
    ASSERT_NE(box, nullptr);
    box->SetSelection(index);
    wxCommandEvent picked(wxEVT_COMBOBOX, id);
    picked.SetInt(index);
    picked.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(picked);
}

void Drag(wxWindow* view, const wxPoint& from, const wxPoint& to) {
    guitest::MouseDown(view, from);
    guitest::MouseTo(view, (from + to) / 2);
    guitest::MouseTo(view, to);
    guitest::MouseUp(view, to);
}

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// The user's road through the program's own objects: a new project, the connect dialog, F2, Start in
// the measurement dialog, the measurement progress on the simulated instrument, and the new data in
// the project.
class MeasurementRoadTest : public testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        zy5kcal::GeneratorOptions options;
        options.folder = (m_root / "calib").string();
        options.serial = kSerial;
        // lens 0 with every ND step: the exposure rows of a measurement use them
        options.lenses = {0};
        options.force = true;
        std::string error;
        ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error),
                  zy5kcal::CalibrationSetGenerator::Failed)
            << error;
        // ZY_ROAD_LANGUAGE (0411, 0804) takes the road's pictures in another language
        const char* language = std::getenv("ZY_ROAD_LANGUAGE");
        m_options = test::WriteProgramSettings(m_root, language ? language : "0409", m_root / "calib");
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_EQ(
            1, zy5ksim_load_scenario("time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = 21000001\n"));
        // a white panel lit from one side with a brighter round patch, so the data's pictures show
        // where they come from
        constexpr int side = 100;
        std::vector<float> x(side * side), y(x.size()), z(x.size());
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                const double d = std::hypot(r - 55.0, c - 40.0);
                const float lv = float(300.0 + 3.0 * (r + c) / 2.0 + (d < 18.0 ? 150.0 : 0.0));
                const std::size_t i = std::size_t(r) * side + c;
                y[i] = lv;
                x[i] = lv * 0.9505f;
                z[i] = lv * 1.089f;
            }
        ASSERT_EQ(1, zy5ksim_set_scene(kSerial, x.data(), y.data(), z.data(), side, side));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        // the program as the application object builds it
        ASSERT_TRUE(m_program.Build(m_options));
        m_project = m_program.Project();
        m_frame = m_program.MainFrame();
        m_docs = m_program.DocManager();
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_program.Settings().CalibDataPath.c_str()));
        test::ShowMainFrame(m_frame, wxSize(1200, 800));
    }
    // File > New through the menu item, the new-project dialog confirmed as it opens.
    void NewProject() {
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::FileNew));
        guitest::WaitFor([&] { return script.Done(); });
        ASSERT_EQ(0, script.Unexpected());
    }
    // F5: the connect dialog chooses the one instrument; the maintenance window it asks for stands
    // aside.
    void Connect() {
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
        guitest::WaitFor([] { return Zy2DSDK_IsConnectInstrument() == kSerial; });
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
    }
    void TearDown() override {
        // closed without the save question
        test::CloseProgram(m_program, m_frame);
        guitest::Pump(50);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_road_" + std::to_string(::getpid()));
    ProgramOptions m_options;
    ProgramRoot m_program;
    CZy2DProject* m_project = nullptr;
    wxDocManager* m_docs = nullptr;
    CMainFrame* m_frame = nullptr;
};

TEST_F(MeasurementRoadTest, ConnectF2PagesStartAndTheDataLandInTheProject) {
    NewProject();
    // the dialog's proposed name
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    while (projectFolder.size() > 1 && projectFolder.back() == '/')
        projectFolder.pop_back();
    const fs::path folder = fs::path(projectFolder);
    ASSERT_EQ(m_root / "projects", folder.parent_path());
    ASSERT_TRUE(fs::exists(folder / (folder.filename().string() + ".pzy")));
    ProjectSettings& settings = *m_project->GetSettings();
    settings.display.measurementPage.dataNameCounter = 1;

    // the maintenance window that a connection asks for stands aside: the second test counts it
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
    ModalScript script;
    // F5: the connect dialog chooses the one instrument
    script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
    guitest::WaitFor([] { return Zy2DSDK_IsConnectInstrument() == kSerial; });
    ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    m_frame->PollConnectedFlag();

    // F2: the finder page builds the instrument's dark-count table first (its progress ends by
    // itself); the dialog opens on the stored page with the live finder running. The user turns
    // the image, drags the measuring area, chooses a fixed shutter and the count, names the data
    // and starts; the posted 32803 runs the progress on the simulator's events.
    int page = -1;
    bool liveFinder = false, liveCondition = false, livePerform = false;
    int darkCountProgress = 0;
    bool progressShown = false;
    int measurementDialogs = 0;
    PixelRect area{};
    const auto onDialog = [&](wxDialog& dialog) {
        if (auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog)) {
            ++measurementDialogs;
            page = measurement->CurrentPage();
            auto* finder = dynamic_cast<MeasureFinderPage*>(measurement->PageWindow(0));
            ASSERT_NE(finder, nullptr);
            // three frames fetched after the first one
            const int first = finder->View()->FrameCount();
            liveFinder = guitest::WaitFor([&] { return finder->View()->FrameCount() >= first + 3; }, 10000);
            guitest::SaveScreenshot(measurement, "road-finder-page");
            wxWindow* rotation = measurement->FindWindow(MeasureFinderPage::IdRotation0 + 1);
            ASSERT_NE(rotation, nullptr);
            wxCommandEvent turned(wxEVT_RADIOBUTTON, MeasureFinderPage::IdRotation0 + 1);
            turned.SetEventObject(rotation);
            rotation->GetEventHandler()->ProcessEvent(turned);

            measurement->StepRow()->SetCurSel(1);
            guitest::WaitForPaint();
            auto* condition = dynamic_cast<MeasureConditionPage*>(measurement->PageWindow(1));
            ASSERT_NE(condition, nullptr);
            ASSERT_TRUE(condition->IsShown());
            ExposureRangeImageView* view = condition->View();
            const int before = view->FrameCount();
            liveCondition = guitest::WaitFor([&] { return view->FrameCount() >= before + 2; }, 10000);
            // the area tool drags the whole area's corner grips to a new measuring area
            const ImageViewState& shown = view->State();
            const wxPoint origin(shown.m_squareLeft + ImageViewState::kMargin,
                                 shown.m_squareTop + ImageViewState::kMargin);
            const PixelRect whole = shown.ImageToClientRect(0, 0, 979, 979);
            const PixelRect target = shown.ImageToClientRect(100, 100, 599, 599);
            Drag(view, origin + wxPoint(whole.left, whole.top), origin + wxPoint(target.left, target.top));
            Drag(view, origin + wxPoint(whole.right, whole.bottom),
                 origin + wxPoint(target.right, target.bottom));
            area = view->m_areaRect;

            Measureparam_Detailed_Panel* panel = condition->Panel();
            ASSERT_NE(panel, nullptr);
            Choose(panel, Measureparam_Detailed_Panel::IdExposureMode, 0); // fixed
            // 1/64 s behind ND 50 %: the panel's reads lie between 1,400 and 6,500 counts. A short row
            // behind the densest filter leaves them a few counts, and the colours step in stripes.
            Choose(panel, Measureparam_Detailed_Panel::IdShutter, 10);
            Choose(panel, Measureparam_Detailed_Panel::IdCount, 1); // 4
            guitest::SaveScreenshot(measurement, "road-condition-page");

            measurement->StepRow()->SetCurSel(2);
            guitest::WaitForPaint();
            auto* comment = dynamic_cast<wxTextCtrl*>(measurement->FindWindow(MeasurePerformPage::IdComment));
            ASSERT_NE(comment, nullptr);
            comment->SetValue("along the road");
            // the perform page's own live image with the measuring area
            auto* perform = dynamic_cast<MeasurePerformPage*>(measurement->Page(2));
            ASSERT_NE(perform, nullptr);
            ASSERT_NE(perform->View(), nullptr);
            const int performFrames = perform->View()->FrameCount();
            livePerform =
                guitest::WaitFor([&] { return perform->View()->FrameCount() >= performFrames + 2; }, 10000);
            EXPECT_EQ(area, perform->View()->m_areaRect);
            guitest::SaveScreenshot(measurement, "road-perform-page");
            Press(dialog, ZyDialog::kIdOk);
        } else if (dynamic_cast<MeasurementProgress*>(&dialog)) {
            progressShown = true;
        } else if (dynamic_cast<ProgressDialog*>(&dialog)) {
            ++darkCountProgress;
        } else {
            dialog.EndModal(ZyDialog::kIdCancel);
        }
    };
    for (int k = 0; k < 4; ++k)
        script.Then(onDialog);
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    EXPECT_EQ(page, 0);
    ASSERT_TRUE(
        guitest::WaitFor([&] { return progressShown && fs::exists(folder / "DATA0001.dzy"); }, 30000));
    guitest::WaitFor([&] { return m_project->GetDataManager()->GetCatalog()->Count() == 1; });

    EXPECT_EQ(1, measurementDialogs);
    EXPECT_EQ(1, darkCountProgress);
    EXPECT_TRUE(liveFinder);
    EXPECT_TRUE(liveCondition);
    EXPECT_TRUE(livePerform);
    EXPECT_EQ(0, script.Unexpected());
    // a drag over a picture at about half scale lands within two image pixels of its corners
    EXPECT_NEAR(100, area.left, 2);
    EXPECT_NEAR(100, area.top, 2);
    EXPECT_NEAR(599, area.right, 2);
    EXPECT_NEAR(599, area.bottom, 2);

    // the data in the project, its row selected and shown
    EXPECT_EQ(1u, m_project->GetDataManager()->GetCatalog()->Count());
    EXPECT_EQ(2, settings.display.measurementPage.dataNameCounter);
    EXPECT_NE(0, settings.changed);
    auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelectedPaths(), std::vector<std::string>{(folder / "DATA0001.dzy").string()});
    DataFile stored;
    ASSERT_EQ(1, stored.Load((folder / "DATA0001.dzy").string()));
    const MeasureCondition& measured = stored.measureCondition;
    EXPECT_EQ((PixelRect{area.left, area.top, area.right, area.bottom}),
              (PixelRect{measured.areaLeft, measured.areaTop, measured.areaRight, measured.areaBottom}));
    EXPECT_EQ(1, measured.rotation);
    EXPECT_EQ(0, measured.exposureMode);
    EXPECT_EQ(4, measured.accumulation);
    EXPECT_EQ(kSerial, stored.instrumentSerial);
    EXPECT_EQ(u"along the road", stored.dataName);
    // the white panel measured at its one chromaticity over its whole rise of luminance
    double xMin = 1.0, xMax = 0.0, yMin = 1.0, yMax = 0.0;
    std::size_t valid = 0;
    for (std::size_t i = 0; i < DataRecord::kPlaneValues; ++i) {
        const double X = stored.Plane(0)[i], Y = stored.Plane(1)[i], Z = stored.Plane(2)[i];
        if (!(X > 0.0 && Y > 0.0 && Z > 0.0)) continue; // a sentinel
        ++valid;
        xMin = std::min(xMin, X / (X + Y + Z)), xMax = std::max(xMax, X / (X + Y + Z));
        yMin = std::min(yMin, Y / (X + Y + Z)), yMax = std::max(yMax, Y / (X + Y + Z));
    }
    EXPECT_GT(valid, 250000u);
    EXPECT_NEAR(0.31272, xMin, 0.001);
    EXPECT_NEAR(0.31272, xMax, 0.001);
    EXPECT_NEAR(0.32900, yMin, 0.001);
    EXPECT_NEAR(0.32900, yMax, 0.001);
    DataFile* shown = m_project->GetDataManager()->GetCurrentDataFile();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(kSerial, shown->instrumentSerial);
    auto* property = dynamic_cast<DataPropertyWnd*>(m_frame->GetDataPane(DataWndBase::DataProperty));
    ASSERT_NE(property, nullptr);
    const std::string areaText = "(" + std::to_string(area.left) + ", " + std::to_string(area.top) + ")-(" +
                                 std::to_string(area.right) + ", " + std::to_string(area.bottom) + ")";
    EXPECT_NE(std::string::npos, property->CopyText().find(areaText)) << property->CopyText();
    EXPECT_NE(std::string::npos, property->CopyText().find(std::to_string(kSerial)));
    // the data view shows the measured data
    wxView* current = m_docs->GetCurrentView();
    if (current == nullptr && m_docs->GetCurrentDocument() != nullptr)
        current = m_docs->GetCurrentDocument()->GetFirstView();
    auto* dataView = dynamic_cast<CZy2DwView*>(current);
    ASSERT_NE(dataView, nullptr);
    EXPECT_TRUE(dataView->PanelHasData());
    EXPECT_EQ(980, m_program.DataServices()->colorImage.Width());
    guitest::SaveScreenshot(m_frame, "road-main-window");

    // The evaluation condition from the data list's menu, with the range library the program bound:
    // a range drawn on the range page, a 3 x 3 grid laid on the spot page, OK.
    const std::size_t rangesBefore = shown->evaluationCondition.rangeDef.ranges.size();
    std::size_t rangesDrawn = 0;
    // the measurement's script steps aside meanwhile (and comes back however the test ends)
    struct StepAside {
        ModalScript& script;
        explicit StepAside(ModalScript& s) : script(s) { script.Unregister(); }
        ~StepAside() { script.Register(); }
    } aside(script);
    ModalScript evaluation;
    evaluation.Then([&](wxDialog& dialog) {
        auto& setting = dynamic_cast<EvaluationConditionSetting&>(dialog);
        guitest::WaitForPaint();
        setting.RangeSetting()->Command(EvaluationRangeSetting::kDraw);
        EvaluationRangeImageView* view = setting.RangeSetting()->View();
        const ImageViewState& state = view->State();
        const wxPoint origin(state.m_squareLeft + ImageViewState::kMargin,
                             state.m_squareTop + ImageViewState::kMargin);
        const int edge = setting.Model().ShownSize();
        const PixelRect drawn = state.ImageToClientRect(edge / 5, edge / 5, edge / 2, edge / 2);
        Drag(view, origin + wxPoint(drawn.left, drawn.top), origin + wxPoint(drawn.right, drawn.bottom));
        guitest::WaitForPaint();
        rangesDrawn = setting.Model().Working().rangeDef.ranges.size();
        setting.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        guitest::SaveScreenshot(&setting, "road-evaluation-spots");
        setting.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
        Press(dialog, ZyDialog::kIdOk);
    });
    evaluation.Then([](wxDialog& layout) {
        auto& newLayout = dynamic_cast<NewLayout&>(layout);
        for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
            newLayout.Box(id)->TextCtrl()->ChangeValue(wxString());
            newLayout.Box(id)->TextCtrl()->WriteText("3");
        }
        Press(layout, ZyDialog::kIdOk);
    });
    list->RunMenuCommand(DataListWnd::MenuEvaluation);
    guitest::WaitFor([&] { return evaluation.Done(); });
    EXPECT_TRUE(evaluation.Done());
    EXPECT_EQ(0, evaluation.Unexpected());
    EXPECT_EQ(rangesBefore + 1, rangesDrawn);
    // the data file rewritten with the drawn range and the grid, and the shown data holds them
    DataFile rewritten;
    ASSERT_EQ(1, rewritten.Load((folder / "DATA0001.dzy").string()));
    for (const DataRecord* data :
         {static_cast<const DataRecord*>(&rewritten),
          static_cast<const DataRecord*>(m_project->GetDataManager()->GetCurrentDataFile())}) {
        ASSERT_NE(data, nullptr);
        const EvaluationCondition& condition = data->evaluationCondition;
        EXPECT_EQ(rangesBefore + 1, condition.rangeDef.ranges.size());
        EXPECT_EQ(1, condition.spotLayout.layoutKind);
        EXPECT_EQ(3, condition.spotLayout.rows);
        EXPECT_EQ(3, condition.spotLayout.columns);
        EXPECT_EQ(9u, condition.spotLayout.spots.size());
    }
    EXPECT_NE(0, settings.changed);
    // In spot mode the data view's picture draws the nine spot frames over the picture: it reads them
    // from the shown data, which the view hands to its picture after the evaluation.
    ViewDisplaySettings& display = dataView->DisplaySettings();
    ASSERT_NE(display.currentData, nullptr);
    EXPECT_EQ(display.currentData->dataFile, m_project->GetDataManager()->GetCurrentDataFile());
    display.viewMode = 2;
    display.colorShiftShown = 0;
    const wxImage framed = dataView->Panel()->Picture()->RenderBitmap().ConvertToImage();
    CurrentData* kept = display.currentData;
    display.currentData = nullptr;
    const wxImage bare = dataView->Panel()->Picture()->RenderBitmap().ConvertToImage();
    display.currentData = kept;
    ASSERT_TRUE(framed.IsOk() && bare.IsOk());
    int differing = 0;
    for (int y = 0; y < framed.GetHeight(); ++y)
        for (int x = 0; x < framed.GetWidth(); ++x)
            if (framed.GetRed(x, y) != bare.GetRed(x, y) || framed.GetGreen(x, y) != bare.GetGreen(x, y))
                ++differing;
    EXPECT_GT(differing, 100) << "the spot frames";
}

// A button of a page as the user's click sends it: to the button itself, whose page handles it.
void Click(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Keys in the measurement dialog opened by F2, pressed on the X server into the real pages: Shift,
// Ctrl and Space reach the live image's temporary tools without feeding themselves back into the
// dialog; a dialog opened over it keeps its own keys; arrows move the selected measuring area one
// pixel a press; Escape closes the open data-name list and leaves the dialog open.
TEST_F(MeasurementRoadTest, KeysOnTheMeasurementPagesNeitherCrashNorLeaveTheDialog) {
    NewProject();
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
    ModalScript script;
    script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
    guitest::WaitFor([] { return Zy2DSDK_IsConnectInstrument() == kSerial; });
    ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    m_frame->PollConnectedFlag();

    bool syncShown = false, syncTyped = false, stillOpen = false, listClosed = false, summaryVisible = false;
    int summaryRight = 0;
    PixelRect before{}, moved{};
    int selected = 0;
    wxString darkCountTitle;
    const auto modifiers = [](wxWindow* w) {
        for (int key : {WXK_SHIFT, WXK_CONTROL, WXK_SPACE})
            guitest::Key(w, key);
        guitest::Key(w, 'A', wxMOD_CONTROL);
        guitest::Key(w, WXK_SPACE, wxMOD_SHIFT);
        guitest::WaitForPaint();
    };
    script.Then([&](wxDialog& dialog) { darkCountTitle = dialog.GetTitle(); }); // ends by itself
    script.Then([&](wxDialog& dialog) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        ASSERT_NE(measurement, nullptr);
        // the finder page: a click into the live image, then the modifiers
        auto* finder = dynamic_cast<MeasureFinderPage*>(measurement->PageWindow(0));
        ASSERT_NE(finder, nullptr);
        ExposureRangeImageView* live = finder->View();
        const wxPoint middle(live->GetClientSize().x / 2, live->GetClientSize().y / 2);
        guitest::MouseDown(live, middle);
        guitest::MouseUp(live, middle);
        modifiers(live);
        // the sync dialog over it: Ctrl+A and the modifiers in its Hz box stay there
        Click(measurement->FindWindow(MeasureFinderPage::IdSyncButton));
        EXPECT_TRUE(syncShown);

        // the condition page: the measuring area made smaller, selected and moved by the arrows
        measurement->StepRow()->SetCurSel(1);
        guitest::WaitForPaint();
        auto* condition = dynamic_cast<MeasureConditionPage*>(measurement->PageWindow(1));
        ASSERT_NE(condition, nullptr);
        ExposureRangeImageView* view = condition->View();
        const ImageViewState& shown = view->State();
        const wxPoint origin(shown.m_squareLeft + ImageViewState::kMargin,
                             shown.m_squareTop + ImageViewState::kMargin);
        const PixelRect whole = shown.ImageToClientRect(0, 0, 979, 979);
        const PixelRect target = shown.ImageToClientRect(200, 200, 599, 599);
        Drag(view, origin + wxPoint(whole.left, whole.top), origin + wxPoint(target.left, target.top));
        Drag(view, origin + wxPoint(whole.right, whole.bottom),
             origin + wxPoint(target.right, target.bottom));
        const PixelRect centre = shown.ImageToClientRect(400, 400, 400, 400);
        guitest::MouseDown(view, origin + wxPoint(centre.left, centre.top));
        guitest::MouseUp(view, origin + wxPoint(centre.left, centre.top));
        guitest::WaitForPaint();
        before = view->m_areaRect;
        for (int k = 0; k < 3; ++k)
            guitest::Key(view, WXK_RIGHT);
        guitest::WaitForPaint();
        moved = view->m_areaRect;
        selected = view->m_areaSelected;
        for (int key : {WXK_DELETE, WXK_SPACE, WXK_DELETE})
            guitest::Key(view, key);
        modifiers(view);

        // the perform page: Escape on the open data-name list closes the list only
        measurement->StepRow()->SetCurSel(2);
        guitest::WaitForPaint();
        auto* name = dynamic_cast<CZyCMBox*>(measurement->FindWindow(MeasurePerformPage::IdName));
        ASSERT_NE(name, nullptr);
        name->SetFocus();
        name->Popup();
        guitest::WaitFor([&] { return name->IsPopupShown(); });
        guitest::Key(name, WXK_ESCAPE);
        guitest::WaitFor([&] { return !name->IsPopupShown(); });
        listClosed = !name->IsPopupShown();
        for (int key : {int(WXK_RIGHT), int('6'), int(WXK_SPACE)})
            guitest::Key(name, key);
        modifiers(name);
        stillOpen = measurement->IsShown() && measurement->IsModal();

        // at the dialog's smallest size the perform page scrolls to its parameter column's right edge
        measurement->SetSize(wxSize(882, 738));
        guitest::WaitForPaint();
        wxWindow* perform = measurement->PageWindow(2);
        wxWindow* summary = measurement->FindWindow(MeasurePerformPage::IdPanel);
        ASSERT_NE(summary, nullptr);
        const int visible = perform->GetClientSize().x;
        summaryRight = summary->GetRect().GetRight();
        guitest::SaveScreenshot(measurement, "measurement-perform-smallest");
        if (summaryRight >= visible) {
            const int range = perform->GetScrollRange(wxHORIZONTAL);
            wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, range - perform->GetScrollThumb(wxHORIZONTAL),
                                  wxHORIZONTAL);
            drag.SetEventObject(perform);
            perform->GetEventHandler()->ProcessEvent(drag);
            guitest::WaitForPaint();
            summaryRight = summary->GetRect().GetRight();
            guitest::SaveScreenshot(measurement, "measurement-perform-smallest-scrolled");
        }
        summaryVisible = summaryRight < visible;
        Press(dialog, ZyDialog::kIdCancel);
    });
    script.Then([&](wxDialog& dialog) {
        auto* sync = dynamic_cast<MesumentSyncFreq*>(&dialog);
        ASSERT_NE(sync, nullptr);
        syncShown = true;
        wxTextCtrl* hertz = sync->FrequencyBox()->TextCtrl();
        hertz->SetFocus();
        guitest::Key(hertz, 'A', wxMOD_CONTROL);
        guitest::Key(hertz, WXK_SHIFT);
        guitest::Key(hertz, WXK_CONTROL);
        guitest::WaitForPaint();
        syncTyped = sync->IsShown();
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    guitest::WaitFor([&] { return script.Done(); });
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(wxString::npos, darkCountTitle.find("{{")) << darkCountTitle;
    EXPECT_TRUE(syncShown);
    EXPECT_TRUE(syncTyped);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(summaryVisible) << summaryRight;
    // three presses, three pixels, and the area still selected
    EXPECT_EQ(before.left + 3, moved.left);
    EXPECT_EQ(before.right + 3, moved.right);
    EXPECT_EQ(before.top, moved.top);
    EXPECT_EQ(1, selected);
}

// Connect in the program against the simulated instrument: the library connects the chosen serial,
// both instrument panes of the status bar are refreshed from the project, and the maintenance window
// is asked for by a posted 32802, after the connect command has returned.
TEST_F(MeasurementRoadTest, ConnectRefreshesTheStatusPanesAndPostsMaintenance) {
    NewProject();
    ASSERT_NE(nullptr, m_project->GetSettings());
    // the maintenance window stands aside: only its request is counted
    int maintenanceRequests = 0;
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always,
                            [&maintenanceRequests] { ++maintenanceRequests; });
    MainStatusBar* status = m_frame->GetMainStatusBar();
    status->SetPaneText(2, "-");
    status->SetPaneText(3, "-");

    ModalScript script;
    script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
    EXPECT_EQ(0, maintenanceRequests); // posted, not sent
    EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    EXPECT_EQ(m_project->GetInstrumentPresenceText(), status->PaneText(2));
    EXPECT_EQ(m_project->GetConnectionStatusText(), status->PaneText(3));
    guitest::WaitFor([&] { return maintenanceRequests == 1; });
    EXPECT_EQ(1, maintenanceRequests);
    EXPECT_EQ(0, script.Unexpected());
}

// The instrument answers busy as it is connected: the user is told in a box on the screen, nothing is
// connected, and the next connect works.
TEST_F(MeasurementRoadTest, ABusyInstrumentAtConnectIsToldAndTheNextConnectWorks) {
    NewProject();
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
    ASSERT_EQ(1, zy5ksim_add_fault("match=FIN,0 nth=1 count=1 action=busy"));
    guitest::UseChildFontResolution();
    {
        guitest::MessageBoxCatcher boxes;
        boxes.WhileShown([](const guitest::ShownBox&, wxDialog&) {
            const wxImage screen = platform::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
            if (screen.IsOk())
                screen.SaveFile("screenshots/connect-busy-box" + guitest::DpiSuffix() + ".png",
                                wxBITMAP_TYPE_PNG);
        });
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
        EXPECT_EQ(0, script.Unexpected());
        ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
        EXPECT_EQ(m_program.Language().String(res::IDS_ERR_INSTRUMENT).value_or("?"), boxes.Shown()[0].text);
        EXPECT_TRUE(boxes.Shown()[0].onScreen);
    }
    EXPECT_NE(kSerial, Zy2DSDK_IsConnectInstrument());
    Connect();
}

// Whether the wait cursor was on as each dialog was first shown, in order.
class FirstShowCursor : public wxEventFilter {
public:
    FirstShowCursor() { wxEvtHandler::AddFilter(this); }
    ~FirstShowCursor() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
            dynamic_cast<wxDialog*>(event.GetEventObject()) != nullptr) {
            busy.push_back(wxIsBusy());
            names.push_back(typeid(*event.GetEventObject()).name());
        }
        return Event_Skip;
    }
    std::vector<bool> busy;
    std::vector<std::string> names;
};

// The condition page of the measurement dialog in front, and its Exposure Check button; null without.
wxWindow* ExposureCheckButton(MeasurementDialog& measurement) {
    measurement.StepRow()->SetCurSel(1);
    guitest::WaitForPaint();
    auto* condition = dynamic_cast<MeasureConditionPage*>(measurement.PageWindow(1));
    return condition != nullptr ? condition->Panel()->FindWindow(Measureparam_Detailed_Panel::IdCheckButton)
                                : nullptr;
}

// The button's click, as the button sends it.
void PressExposureCheck(wxWindow* check) {
    wxCommandEvent click(wxEVT_BUTTON, Measureparam_Detailed_Panel::IdCheckButton);
    click.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(click);
}

// F2 and the condition page's Exposure Check: the wait cursor is on from the key or click until
// the window they prepare is up, and off while that window waits for the user.
TEST_F(MeasurementRoadTest, F2AndExposureCheckShowTheWaitCursorUntilTheirWindowIsUp) {
    NewProject();
    Connect();
    guitest::MessageBoxCatcher boxes; // the check's result
    FirstShowCursor shows;
    std::vector<bool> offInLoop;
    bool checked = false;
    ModalScript script;
    for (int i = 0; i < 8; ++i) // the dark-count progress windows end by themselves
        script.Then([&](wxDialog& dialog) {
            offInLoop.push_back(guitest::WaitFor([] { return !wxIsBusy(); }, 10000));
            auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
            if (measurement == nullptr) return;
            wxWindow* check = ExposureCheckButton(*measurement);
            ASSERT_NE(check, nullptr);
            const std::size_t before = shows.busy.size();
            PressExposureCheck(check);
            checked = shows.busy.size() > before;
            Press(dialog, ZyDialog::kIdCancel);
        });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    EXPECT_TRUE(checked) << "the exposure check showed no window";
    EXPECT_FALSE(shows.busy.empty());
    EXPECT_EQ(std::vector<bool>(shows.busy.size(), true), shows.busy)
        << "a window came up without the wait cursor: " << testing::PrintToString(shows.names);
    EXPECT_EQ(std::vector<bool>(offInLoop.size(), true), offInLoop)
        << "a window waits for the user with the wait cursor";
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(0, script.Unexpected());
}

// Exposure Check with the instrument busy (every capture it starts stays busy): the check fails, and
// a box over the measurement dialog says so with the instrument's reason, where a check that ran
// always shows its result; the two can be told apart.
TEST_F(MeasurementRoadTest, AFailedExposureCheckIsTold) {
    guitest::UseChildFontResolution();
    NewProject();
    Connect();
    guitest::MessageBoxCatcher boxes;
    boxes.WhileShown([](const guitest::ShownBox& box, wxDialog&) {
        const wxImage screen = platform::GrabScreen(wxRect(box.screenRect).Inflate(24));
        fs::create_directories("screenshots/failed-writes");
        if (screen.IsOk())
            screen.SaveFile("screenshots/failed-writes/exposure-check" + guitest::DpiSuffix() + ".png",
                            wxBITMAP_TYPE_PNG);
    });
    wxWindow* dialogSeen = nullptr;
    bool checked = false;
    ModalScript script;
    for (int i = 0; i < 8; ++i) // the dark-count progress windows end by themselves
        script.Then([&](wxDialog& dialog) {
            auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
            if (measurement == nullptr) return;
            dialogSeen = &dialog;
            wxWindow* check = ExposureCheckButton(*measurement);
            ASSERT_NE(check, nullptr);
            ASSERT_EQ(1, zy5ksim_add_fault("match=MES,0 action=busy"));
            PressExposureCheck(check);
            zy5ksim_clear_faults();
            checked = true;
            Press(dialog, ZyDialog::kIdCancel);
        });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(checked);
    ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
    const std::string failed = m_program.Language().String(res::IDS_EXPOSURE_CHECK_FAILED).value_or("?");
    EXPECT_EQ(0u, boxes.Shown()[0].text.rfind(failed, 0)) << boxes.Shown()[0].text;
    EXPECT_GT(boxes.Shown()[0].text.size(), failed.size() + 1) << "no reason given";
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
    EXPECT_EQ(dialogSeen, boxes.Shown()[0].owner);
}

TEST(MeasurementRoadAt144Dpi, AFailedExposureCheckIsTold) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("MeasurementRoadTest.AFailedExposureCheckIsTold", 120000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The calls the user-interface thread made to the instrument since it was watched.
std::string WatchedCalls() {
    std::string calls(4096, '\0');
    calls.resize(std::size_t(std::min(zy5ksim_get_watched_calls(calls.data(), int(calls.size())), 4095)));
    return calls;
}

bool AnyDialogShown() {
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxDialog*>(w) != nullptr && w->IsShown()) return true;
    return false;
}

// F4 with a data file of the next name already there: box 124 over the progress window, which shows
// its own texts, no placeholder; once the box is answered the progress window closes, and then the
// measurement dialog comes up on the perform page with the number selected, to be corrected.
TEST_F(MeasurementRoadTest, F4OnAnExistingDataFileOpensThePerformPageWithTheNumberSelected) {
    NewProject();
    Connect();
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    auto& page = m_project->GetSettings()->display.measurementPage;
    page.dataNamePattern = u"DATA$N";
    page.dataNameCounter = 7;
    const fs::path existing = fs::path(projectFolder) / "DATA0007.dzy";
    std::ofstream(existing) << "kept";

    guitest::MessageBoxCatcher boxes;
    std::vector<wxString> behind;
    boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* progress = dynamic_cast<MeasurementProgress*>(w); progress && progress->IsShown()) {
                behind = {progress->GetTitle(), progress->TimeLine(), progress->StatusLine(),
                          progress->FindWindow(ZyDialog::kIdCancel)->GetLabel()};
                guitest::SaveScreenshot(progress, "progress-behind-data-exists");
            }
    });
    int measurementDialogs = 0, page2 = -1;
    bool progressStillUp = true, inFront = false, numberFocused = false;
    long from = -1, to = -1, last = -2;
    wxString number;
    const auto step = [&](wxDialog& dialog) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        if (measurement == nullptr) return; // the progress windows end by themselves
        ++measurementDialogs;
        progressStillUp = false;
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<MeasurementProgress*>(w) != nullptr && w->IsShown()) progressStillUp = true;
        page2 = measurement->CurrentPage();
        inFront = measurement->IsShown() && guitest::IsInFront(measurement);
        auto* box = dynamic_cast<ZyEditBox*>(measurement->FindWindow(MeasurePerformPage::IdNumber));
        ASSERT_NE(box, nullptr);
        numberFocused = guitest::WaitFor([&] { return wxWindow::FindFocus() == box->TextCtrl(); });
        box->TextCtrl()->GetSelection(&from, &to);
        last = box->TextCtrl()->GetLastPosition();
        number = box->TextCtrl()->GetValue();
        guitest::SaveScreenshot(measurement, "measurement-perform-data-exists");
        Press(dialog, ZyDialog::kIdCancel);
    };
    ModalScript script;
    for (int i = 0; i < 3; ++i) // the progress, the dark count, the measurement dialog
        script.Then(step);
    // F4's command (a key held through the nested loops would repeat on the X server)
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureRun));
    ASSERT_TRUE(guitest::WaitFor([&] { return measurementDialogs > 0 && !AnyDialogShown(); }, 30000));
    EXPECT_EQ(0, script.Unexpected());
    ASSERT_EQ(1u, boxes.Shown().size());
    const std::string told = m_program.Messages()->Text(124).value_or("?") + " - ";
    EXPECT_EQ(0u, boxes.Shown()[0].text.find(told)) << boxes.Shown()[0].text;
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("DATA0007.dzy"));
    ASSERT_EQ(4u, behind.size()) << "the progress window is up behind the box";
    for (const wxString& text : behind) {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(wxString::npos, text.find("{{")) << text;
    }
    EXPECT_EQ(1, measurementDialogs);
    EXPECT_FALSE(progressStillUp) << "the measurement dialog opens after the progress has closed";
    EXPECT_TRUE(inFront);
    EXPECT_EQ(2, page2) << "the perform page";
    EXPECT_TRUE(numberFocused);
    EXPECT_EQ("7", number);
    EXPECT_EQ(0, from);
    EXPECT_EQ(last, to) << "the whole number selected";
    EXPECT_TRUE(fs::exists(existing));
}

// A measurement (F4) into a project folder that cannot be written, then OK in the selected data's
// evaluation condition or data settings: the failure is told, and the selected data's file keeps
// its own measurement, never the one that failed; the screen shows that data the whole time.
TEST_F(MeasurementRoadTest, AMeasurementThatCannotBeWrittenNeverLandsInTheSelectedData) {
    NewProject();
    Connect();
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    const fs::path folder = projectFolder;
    auto& page = m_project->GetSettings()->display.measurementPage;
    page.dataNamePattern = u"DATA$N";
    page.dataNameCounter = 1;
    auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    ASSERT_NE(list, nullptr);
    DataManager& manager = *m_project->GetDataManager();
    // F4's command; its progress windows end by themselves, a measurement dialog is cancelled
    const auto measure = [&](const std::function<bool()>& over) {
        ModalScript script;
        for (int i = 0; i < 3; ++i)
            script.Then([](wxDialog& dialog) {
                if (dynamic_cast<MeasurementDialog*>(&dialog) != nullptr) Press(dialog, ZyDialog::kIdCancel);
            });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureRun));
        ASSERT_TRUE(guitest::WaitFor([&] { return over() && !AnyDialogShown(); }, 30000));
        guitest::Pump(20);
    };
    const fs::path first = folder / "DATA0001.dzy";
    measure([&] { return manager.GetCatalog()->Count() == 1 && fs::exists(first); });
    ASSERT_EQ(list->GetSelectedPaths(), std::vector<std::string>{first.string()});
    DataFile before;
    ASSERT_EQ(1, before.Load(first.string()));
    // the scene changes, so that another measurement differs from the first
    std::vector<float> dim(100 * 100, 50.0f);
    ASSERT_EQ(1, zy5ksim_set_scene(kSerial, dim.data(), dim.data(), dim.data(), 100, 100));

    const std::string lockFolder = "chattr +i '" + folder.string() + "' 2>/dev/null";
    const std::string unlockFolder = "chattr -i '" + folder.string() + "' 2>/dev/null";
    struct Case {
        const char* write;
        int command;
    };
    for (const Case& c : {Case{"evaluation condition", DataListWnd::MenuEvaluation},
                          Case{"data settings", DataListWnd::MenuDataSettings}}) {
        SCOPED_TRACE(c.write);
        // a folder made immutable: the only lock that holds for the superuser too
        if (std::system(lockFolder.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
        {
            // unlocked however the step ends, or the folder could never be removed
            struct Unlock {
                const std::string& command;
                ~Unlock() { EXPECT_EQ(0, std::system(command.c_str())); }
            } unlock{unlockFolder};
            guitest::MessageBoxCatcher boxes;
            measure([&] { return !boxes.Shown().empty(); });
            EXPECT_FALSE(boxes.Shown().empty()) << "the failure is told";
        }
        EXPECT_EQ(1u, manager.GetCatalog()->Count());
        EXPECT_EQ(first.string(), manager.GetCurrentDataPath());
        EXPECT_EQ(list->GetSelectedPaths(), std::vector<std::string>{first.string()});
        ASSERT_NE(nullptr, manager.GetCurrentDataFile());
        EXPECT_EQ(before.xyz, manager.GetCurrentDataFile()->xyz) << "the shown data is the selected one";

        ModalScript ok;
        ok.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        list->RunMenuCommand(c.command);
        guitest::WaitFor([&] { return ok.Done(); });
        EXPECT_TRUE(ok.Done());
        DataFile after;
        ASSERT_EQ(1, after.Load(first.string()));
        EXPECT_EQ(before.xyz, after.xyz) << "the selected data's file keeps its own planes";
        EXPECT_EQ(before.second, after.second);
        EXPECT_EQ(before.minute, after.minute);
    }
}

// Data settings that their files refuse (a read-only file; three data in a locked folder): one box
// for the command, naming every file with its reason, over a status bar that tells what holds; the
// files, the data shown, its properties and the dialog opened again hold what the files hold.
TEST_F(MeasurementRoadTest, RefusedDataSettingsAreToldInOneBoxNamingEveryFile) {
    NewProject();
    Connect();
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    const fs::path folder = projectFolder;
    const fs::path data = folder / "DATA0001.dzy";
    auto& page = m_project->GetSettings()->display.measurementPage;
    page.dataNamePattern = u"DATA$N";
    page.dataNameCounter = 1;
    DataManager& manager = *m_project->GetDataManager();
    {
        ModalScript script;
        for (int i = 0; i < 3; ++i)
            script.Then([](wxDialog& dialog) {
                if (dynamic_cast<MeasurementDialog*>(&dialog) != nullptr) Press(dialog, ZyDialog::kIdCancel);
            });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureRun));
        ASSERT_TRUE(guitest::WaitFor(
            [&] { return manager.GetCatalog()->Count() == 1 && fs::exists(data) && !AnyDialogShown(); },
            30000));
    }
    auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    ASSERT_NE(list, nullptr);
    MainStatusBar* bar = m_frame->GetMainStatusBar();
    ASSERT_NE(bar, nullptr);
    const auto text = [&](int id) { return m_program.Messages()->Text(id).value_or("?"); };
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string lockFolder = "chattr +i '" + folder.string() + "' 2>/dev/null";
    const std::string unlockFolder = "chattr -i '" + folder.string() + "' 2>/dev/null";

    struct Case {
        const char* what;
        int files;
        bool lockedFolder; // else the current data's file is read-only
    };
    for (const Case& c :
         {Case{"one read-only data", 1, false}, Case{"three data in a locked folder", 3, true}}) {
        SCOPED_TRACE(c.what);
        std::vector<fs::path> files{data};
        for (int i = 2; i <= c.files; ++i) {
            files.push_back(folder / ("DATA000" + std::to_string(i) + ".dzy"));
            fs::copy_file(data, files.back(), fs::copy_options::overwrite_existing);
        }
        list->RefreshFolder();
        guitest::Pump(20);
        for (int row = 0; row < c.files; ++row)
            list->List()->SelectItem(row, true);
        std::vector<std::string> selected = list->GetSelectedPaths();
        std::sort(selected.begin(), selected.end());
        ASSERT_EQ(selected.size(), files.size());
        ASSERT_EQ(data.string(), manager.GetCurrentDataPath());
        std::vector<std::string> before;
        for (const fs::path& file : files)
            before.push_back(bytesOf(file));

        // unlocked however the step ends, or the folder could never be removed
        bool locked = false;
        struct Unlock {
            std::function<void()> undo;
            ~Unlock() { undo(); }
        } unlock{[&] {
            if (locked) EXPECT_EQ(0, std::system(unlockFolder.c_str()));
            fs::permissions(data, fs::perms::owner_read | fs::perms::owner_write);
        }};
        if (c.lockedFolder) {
            // the only lock that holds for the superuser too
            if (std::system(lockFolder.c_str()) != 0) GTEST_SKIP() << "no immutable folders here";
            locked = true;
        } else {
            fs::permissions(data, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }

        guitest::MessageBoxCatcher boxes;
        std::vector<std::string> statusBehind, resolutionBehind;
        boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) {
            statusBehind.push_back(bar->PaneText(0));
            resolutionBehind.push_back(bar->PaneText(4));
            const wxImage screen = platform::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
            if (screen.IsOk())
                screen.SaveFile("screenshots/data-settings-refused-" + std::to_string(c.files) +
                                    guitest::DpiSuffix() + ".png",
                                wxBITMAP_TYPE_PNG);
        });
        {
            // its own scope: a script left behind would take the next dialog too
            ModalScript settings;
            settings.Then([](wxDialog& dialog) {
                auto* radio = dynamic_cast<CZyRDButton*>(dialog.FindWindow(839)); // 196 x 196
                ASSERT_NE(radio, nullptr);
                radio->SetCheck(1);
                wxCommandEvent chosen(wxEVT_RADIOBUTTON, 839);
                chosen.SetEventObject(radio);
                radio->GetEventHandler()->ProcessEvent(chosen);
                Press(dialog, ZyDialog::kIdOk);
            });
            list->RunMenuCommand(DataListWnd::MenuDataSettings);
            ASSERT_TRUE(guitest::WaitFor(
                [&] { return settings.Done() && !boxes.Shown().empty() && !AnyDialogShown(); }));
        }
        guitest::Pump(20);
        ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
        // the heading, then each file on a line of its own with the system's reason
        std::istringstream lines(boxes.Shown()[0].text);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(text(res::IDS_FILES_NOT_UPDATED), line);
        std::vector<std::string> named;
        while (std::getline(lines, line)) {
            const std::size_t dash = line.find(".dzy - ");
            ASSERT_NE(std::string::npos, dash) << line;
            EXPECT_GT(line.size(), dash + 7) << "a reason: " << line;
            named.push_back(line.substr(0, dash + 4));
        }
        std::sort(named.begin(), named.end());
        EXPECT_EQ(selected, named);
        // behind the box: the command over, the size that holds
        EXPECT_EQ(std::vector<std::string>{text(res::IDS_STATUS_READY)}, statusBehind);
        ASSERT_EQ(1u, resolutionBehind.size());
        EXPECT_NE(std::string::npos, resolutionBehind[0].find("980x980")) << resolutionBehind[0];

        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(before[i] == bytesOf(files[i])) << files[i] << ": the file as it was";
        ASSERT_NE(nullptr, manager.GetCurrentDataFile());
        EXPECT_EQ(980, manager.GetCurrentDataFile()->dataSettings.dataSize);
        EXPECT_EQ(manager.GetCurrentDataFile(), manager.GetCurrentData()->dataFile);
        // the dialog opened again shows the file's size
        bool fullSize = false;
        ModalScript again;
        again.Then([&](wxDialog& dialog) {
            auto* radio = dynamic_cast<CZyRDButton*>(dialog.FindWindow(837)); // 980 x 980
            fullSize = radio != nullptr && radio->GetCheck() == 1;
            Press(dialog, ZyDialog::kIdCancel);
        });
        list->RunMenuCommand(DataListWnd::MenuDataSettings);
        ASSERT_TRUE(guitest::WaitFor([&] { return again.Done(); }));
        EXPECT_TRUE(fullSize);
    }
}

// A calibration folder typed in the Options applies at once: the Connect dialog right after it
// shows what that folder holds (nothing yet: no lens usable, the folder named), as the next start
// with the folder stored shows it.
TEST_F(MeasurementRoadTest, ACalibrationFolderSetInTheOptionsAppliesAtOnceAsAtTheNextStart) {
    const fs::path chosen = m_root / "chosen" / "calibration";
    struct Seen {
        std::array<int, 5> statuses{};
        bool connectEnabled = true;
        std::vector<std::string> boxes;
    };
    const auto openConnect = [&](CMainFrame* frame) {
        Seen seen;
        guitest::MessageBoxCatcher boxes;
        ModalScript script;
        script.Then([&](wxDialog& dialog) {
            auto* connect = dynamic_cast<ConnectDialog*>(&dialog);
            if (connect != nullptr) {
                seen.statuses = connect->Model().StatusTexts(0);
                seen.connectEnabled = connect->Model().State().okEnabled;
            }
            Press(dialog, ZyDialog::kIdCancel);
        });
        EXPECT_EQ(CommandTable::Result::Handled, frame->Dispatch(cmd::InstrumentConnect));
        EXPECT_TRUE(guitest::WaitFor([&] { return script.Done() && !AnyDialogShown(); }));
        guitest::Pump(20);
        seen.boxes = boxes.Texts();
        return seen;
    };
    {
        ModalScript options;
        options.Then([&](wxDialog& dialog) {
            auto* typed = dynamic_cast<OptionsDlg*>(&dialog);
            ASSERT_NE(typed, nullptr);
            typed->PathPage()->Edit(0)->TextCtrl()->SetValue(chosen.string());
            Press(dialog, ZyDialog::kIdOk);
        });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::Options));
        ASSERT_TRUE(guitest::WaitFor([&] { return options.Done() && !AnyDialogShown(); }));
    }
    EXPECT_EQ(chosen.string(), m_program.Settings().CalibDataPath);
    EXPECT_TRUE(fs::is_directory(chosen)) << "made, as a start makes a stored folder";
    const Seen atOnce = openConnect(m_frame);
    test::CloseProgram(m_program, m_frame);
    m_frame = nullptr;

    ProgramRoot next;
    ASSERT_TRUE(next.Build(test::ProgramOptionsOn(m_options.settingsPath)));
    EXPECT_EQ(chosen.string(), next.Settings().CalibDataPath);
    test::ShowMainFrame(next.MainFrame(), wxSize(1200, 800));
    const Seen atNextStart = openConnect(next.MainFrame());
    test::CloseProgram(next, next.MainFrame());

    const int usable = res::IDS_CALIB_USABLE;
    EXPECT_EQ(0, std::count(atOnce.statuses.begin(), atOnce.statuses.end(), usable))
        << testing::PrintToString(atOnce.statuses);
    EXPECT_FALSE(atOnce.connectEnabled);
    ASSERT_EQ(1u, atOnce.boxes.size()) << testing::PrintToString(atOnce.boxes);
    EXPECT_NE(std::string::npos, atOnce.boxes[0].find(chosen.string())) << atOnce.boxes[0];
    EXPECT_EQ(atNextStart.statuses, atOnce.statuses);
    EXPECT_EQ(atNextStart.connectEnabled, atOnce.connectEnabled);
    EXPECT_EQ(atNextStart.boxes, atOnce.boxes);
}

// A start with a project whose folder holds a damaged data file, and an instrument due for its
// periodic calibration: the box that names the file is answered before the calibration notice
// opens, never with the notice over it.
TEST_F(MeasurementRoadTest, TheCalibrationNoticeAtAStartOpensAfterTheReadRefusal) {
    NewProject();
    wxDocument* document = m_docs->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    const std::string projectFile = document->GetFilename().utf8_string();
    ASSERT_TRUE(fs::exists(projectFile));
    std::ofstream(fs::path(projectFile).parent_path() / "DATA0001.dzy", std::ios::binary) << "cut short";
    for (wxDocument* open : m_docs->GetDocumentsVector())
        open->Modify(false);
    m_docs->CloseDocuments(true);
    // the instrument's periodic calibration is long due
    Zy2DSDK_Disable();
    zy5ksim_reset();
    ASSERT_EQ(1, zy5ksim_load_scenario("time_scale = 0\nvideo_frame_ms = 20\n[device]\nserial = 21000001\n"
                                       "periodic = 2019,4,16,12\n"));
    ASSERT_EQ(1, Zy2DSDK_Enable());
    ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_program.Settings().CalibDataPath.c_str()));

    // which loops run when the notice opens
    class LoopWatch : public wxModalDialogHook {
    public:
        LoopWatch() { Register(); }
        ~LoopWatch() override { Unregister(); }
        int boxesUp = 0;
        bool noticeSeen = false;
        bool noticeOverABox = false;

    protected:
        int Enter(wxDialog* dialog) override {
            if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) ++boxesUp;
            if (dynamic_cast<PeriodicCalibrationNotificationPostpone*>(dialog) != nullptr) {
                noticeSeen = true;
                noticeOverABox = noticeOverABox || boxesUp > 0;
            }
            return wxID_NONE;
        }
        void Exit(wxDialog* dialog) override {
            if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr) --boxesUp;
        }
    } watch;
    guitest::MessageBoxCatcher boxes;
    ModalScript script;
    for (int i = 0; i < 4; ++i)
        script.Then([](wxDialog& dialog) {
            if (dynamic_cast<ConnectDialog*>(&dialog) != nullptr)
                Press(dialog, ZyDialog::kIdOk);
            else
                dialog.EndModal(ZyDialog::kIdCancel);
        });
    m_project->RunStartSequence(true, projectFile);
    ASSERT_TRUE(guitest::WaitFor([&] { return watch.noticeSeen && !AnyDialogShown(); }, 30000))
        << "the notice of the due calibration";
    guitest::Pump(20);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("DATA0001.dzy")) << boxes.Shown()[0].text;
    EXPECT_FALSE(watch.noticeOverABox) << "the notice opened over the box";
}

// The measurement dialogs whose loop runs while the toolkit no longer counts them modal: nothing can
// end such a loop. Seen at idle passes with no other work queued, the loop is stopped so that the
// test reports it instead of hanging.
class EndlessLoopWatch : public wxModalDialogHook {
public:
    EndlessLoopWatch() {
        Register();
        wxTheApp->Bind(wxEVT_IDLE, &EndlessLoopWatch::OnIdle, this);
    }
    ~EndlessLoopWatch() override {
        wxTheApp->Unbind(wxEVT_IDLE, &EndlessLoopWatch::OnIdle, this);
        Unregister();
    }
    bool Seen() const { return m_seen; }

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<MeasurementDialog*>(dialog) != nullptr) m_running.emplace_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        std::erase_if(m_running, [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
    }

private:
    void OnIdle(wxIdleEvent& event) {
        event.Skip();
        const bool stale = !m_running.empty() && m_running.back().get() != nullptr &&
                           !m_running.back()->IsModal() && !m_running.back()->IsShown();
        // an ended dialog's loop returns within a few passes
        m_stalePasses = stale ? m_stalePasses + 1 : 0;
        if (m_stalePasses == 0) return;
        event.RequestMore();
        if (m_stalePasses < 200) return;
        m_seen = true;
        m_stalePasses = 0;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->Exit();
    }

    std::vector<wxWeakRef<wxDialog>> m_running;
    int m_stalePasses = 0;
    bool m_seen = false;
};

// The instrument pulled out after connecting, F2: the finder cannot start, each attempt's error is
// shown, and the measurement dialog, cancelled as it opens, ends; the user is back at the main window.
TEST_F(MeasurementRoadTest, F2WithTheInstrumentGoneEndsTheMeasurementDialog) {
    NewProject();
    Connect();
    ASSERT_EQ(1, Zy2DSDK_DisconnectInstrument());
    guitest::MessageBoxCatcher boxes;
    EndlessLoopWatch watch;
    int measurementDialogs = 0;
    ModalScript script;
    for (int i = 0; i < 8; ++i) // the dark-count progress windows end by themselves
        script.Then([&](wxDialog& dialog) {
            if (dynamic_cast<MeasurementDialog*>(&dialog) == nullptr) return;
            ++measurementDialogs;
            // a dialog still open when its loop runs is the user's to cancel
            if (dialog.IsModal() && dialog.IsShown()) Press(dialog, ZyDialog::kIdCancel);
        });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    EXPECT_FALSE(watch.Seen()) << "the measurement dialog's loop ran on after it had ended";
    EXPECT_EQ(1, measurementDialogs);
    EXPECT_FALSE(boxes.Shown().empty()) << "the failed start is told";
    EXPECT_EQ(0, script.Unexpected());
    ASSERT_TRUE(guitest::WaitFor([] { return !AnyDialogShown(); }, 10000));
    EXPECT_TRUE(m_frame->IsEnabled());
}

// The texts still waiting for their language (a text id in braces) on the windows now shown: titles and
// the labels of their shown controls.
std::vector<std::string> TextIdsOnScreen() {
    std::vector<std::string> found;
    const auto look = [&found](const wxString& text) {
        if (text.Contains("{{")) found.push_back(text.utf8_string());
    };
    for (wxWindow* top : wxTopLevelWindows) {
        if (!top->IsShown()) continue;
        look(top->GetLabel());
        std::vector<wxWindow*> pending(top->GetChildren().begin(), top->GetChildren().end());
        while (!pending.empty()) {
            wxWindow* w = pending.back();
            pending.pop_back();
            if (w->IsTopLevel() || !w->IsShown()) continue;
            look(w->GetLabel());
            pending.insert(pending.end(), w->GetChildren().begin(), w->GetChildren().end());
        }
    }
    return found;
}

// Looks at the screen each time a window of the program is shown.
class ShownWindowWatch : public wxEventFilter {
public:
    ShownWindowWatch() { wxEvtHandler::AddFilter(this); }
    ~ShownWindowWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) Look();
        return Event_Skip;
    }
    void Look() {
        for (std::string& text : TextIdsOnScreen())
            seen.push_back(std::move(text));
    }
    std::vector<std::string> seen;
};

// The instrument unplugged as the finder starts (its first video capture): the measurement dialog
// never shows a text id on any window, and the failed start is told once.
TEST_F(MeasurementRoadTest, F2WithTheInstrumentDroppedShowsNoTextIdAndTellsTheFailureOnce) {
    NewProject();
    Connect();
    ASSERT_EQ(1, zy5ksim_add_fault("match=MVF action=drop"));
    ShownWindowWatch watch;
    guitest::MessageBoxCatcher boxes;
    boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) { watch.Look(); });
    int measurementDialogs = 0;
    ModalScript script;
    for (int i = 0; i < 8; ++i) // the dark-count progress ends by itself
        script.Then([&](wxDialog& dialog) {
            watch.Look();
            if (dynamic_cast<MeasurementDialog*>(&dialog) == nullptr) return;
            ++measurementDialogs;
            if (dialog.IsModal() && dialog.IsShown()) Press(dialog, ZyDialog::kIdCancel);
        });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([] { return !AnyDialogShown(); }, 20000));
    guitest::Pump(100);
    EXPECT_EQ(std::vector<std::string>{}, watch.seen);
    EXPECT_LE(measurementDialogs, 1);
    EXPECT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(m_frame->IsEnabled());
}

// The instrument unplugged under the finder's first capture: once the program has learned of it
// (the measurement commands greyed), the status bar no longer tells an instrument present, nor its
// model and serial number.
TEST_F(MeasurementRoadTest, TheStatusBarTellsTheInstrumentGoneOnceItDrops) {
    NewProject();
    Connect();
    MainStatusBar* bar = m_frame->GetMainStatusBar();
    ASSERT_NE(bar, nullptr);
    const std::string present = m_project->LoadString(res::IDS_INSTRUMENT_PRESENT);
    const std::string absent = m_project->LoadString(res::IDS_INSTRUMENT_ABSENT);
    ASSERT_NE(present, absent);
    ASSERT_TRUE(guitest::WaitFor([&] {
        return bar->PaneText(2) == present &&
               bar->PaneText(3).find(std::to_string(kSerial)) != std::string::npos;
    })) << bar->PaneText(2)
        << " | " << bar->PaneText(3);

    ASSERT_EQ(1, zy5ksim_add_fault("match=MVF action=drop"));
    guitest::MessageBoxCatcher boxes;
    ModalScript script;
    for (int i = 0; i < 8; ++i)
        script.Then([&](wxDialog& dialog) {
            if (dynamic_cast<MeasurementDialog*>(&dialog) != nullptr && dialog.IsModal() && dialog.IsShown())
                Press(dialog, ZyDialog::kIdCancel);
        });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([] { return !AnyDialogShown(); }, 20000));
    ASSERT_TRUE(guitest::WaitFor([&] { return !m_frame->Commands().IsEnabled(cmd::MeasureDialog); }, 10000));
    EXPECT_TRUE(
        guitest::WaitFor([&] { return bar->PaneText(2) == absent && bar->PaneText(3).empty(); }, 10000))
        << bar->PaneText(2) << " | " << bar->PaneText(3);
    guitest::SaveScreenshot(m_frame, "status-bar-instrument-dropped");
}

// Open on the finder page, a condition file chosen: the page in front keeps the finder, its view gets
// new frames, and the fine-tuning rectangle of its open Fine tuning tab is still drawn.
TEST_F(MeasurementRoadTest, OpenOnTheFinderPageKeepsItsLiveImageAndFineTuningRectangle) {
    NewProject();
    Connect();
    const fs::path file = m_root / "measurement" / "Kept.szy";
    FileChoiceScript files;
    files.ThenChoose({file.string()});
    files.ThenChoose({file.string()});
    bool liveBefore = false, liveAfter = false, stillOpen = false;
    int overlayFlag = -1, overlayPixels = -1, conditionFrames = -1;
    ModalScript script;
    script.Then([](wxDialog&) {}); // the dark count's progress ends by itself
    script.Then([&](wxDialog& dialog) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        ASSERT_NE(measurement, nullptr);
        auto* finder = dynamic_cast<MeasureFinderPage*>(measurement->PageWindow(0));
        auto* condition = dynamic_cast<MeasureConditionPage*>(measurement->PageWindow(1));
        ASSERT_NE(finder, nullptr);
        ASSERT_NE(condition, nullptr);
        ExposureRangeImageView* live = finder->View();
        const int first = live->FrameCount();
        liveBefore = guitest::WaitFor([&] { return live->FrameCount() >= first + 3; }, 10000);
        // the Fine tuning tab, as its click chooses it
        finder->Tabs()->SetSelection(1);
        wxBookCtrlEvent opened(wxEVT_NOTEBOOK_PAGE_CHANGED, MeasureFinderPage::IdTabs, 1);
        opened.SetEventObject(finder->Tabs());
        finder->Tabs()->GetEventHandler()->ProcessEvent(opened);
        Press(dialog, MeasurementDialog::IdSave);
        Press(dialog, MeasurementDialog::IdOpen);
        stillOpen = measurement->IsShown() && finder->IsShown();
        const int opened0 = live->FrameCount();
        const int hidden0 = condition->View()->FrameCount();
        liveAfter = guitest::WaitFor([&] { return live->FrameCount() >= opened0 + 3; }, 10000);
        conditionFrames = condition->View()->FrameCount() - hidden0;
        overlayFlag = ExposureRangeImageView::s_showFineTuningOverlay;
        // the view drawn afresh: red frames round the rectangle's corners
        live->Refresh();
        live->Update();
        guitest::Pump(50);
        const wxImage shown = guitest::Grab(live);
        overlayPixels = 0;
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (shown.GetRed(x, y) > 200 && shown.GetGreen(x, y) < 60 && shown.GetBlue(x, y) < 60)
                    ++overlayPixels;
        guitest::SaveScreenshot(measurement, "measurement-finder-after-open");
        Press(dialog, ZyDialog::kIdCancel);
    });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([] { return !AnyDialogShown(); }, 20000));
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(files.Done());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(liveBefore);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(liveAfter) << "the finder page's live image stopped after Open";
    EXPECT_EQ(0, conditionFrames) << "the hidden condition page took the frames";
    EXPECT_EQ(1, overlayFlag);
    EXPECT_GT(overlayPixels, 100) << "the fine-tuning rectangle is drawn";
}

// A measurement condition saved under a bare name is written with ".szy", where its own open dialog
// lists it; a bare name whose ".szy" exists asks first, and No keeps that file.
TEST_F(MeasurementRoadTest, AConditionSavedByABareNameGetsItsExtensionAndAsksBeforeReplacing) {
    NewProject();
    Connect();
    const fs::path folder = m_root / "conditions";
    fs::create_directories(folder);
    const fs::path kept = folder / "keep.szy";
    const std::string line = "a line the user keeps\n";
    std::ofstream(kept) << line;
    FileChoiceScript files;
    files.ThenChoose({(folder / "fresh").string()});
    files.ThenChoose({(folder / "keep").string()});
    FileChoiceScript::Request again;
    files.Then([&](const FileChoiceScript::Request& request) {
        again = request;
        return std::vector<std::string>{};
    });
    guitest::MessageBoxCatcher boxes;
    boxes.Answer(wxID_NO);
    wxWindow* measurement = nullptr;
    ModalScript script;
    script.Then([](wxDialog&) {}); // the dark count's progress ends by itself
    script.Then([&](wxDialog& dialog) {
        measurement = &dialog;
        Press(dialog, MeasurementDialog::IdSave);
        Press(dialog, MeasurementDialog::IdSave);
        Press(dialog, ZyDialog::kIdCancel);
    });
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([] { return !AnyDialogShown(); }, 20000));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(files.Done());
    EXPECT_EQ(0, files.Unexpected());
    EXPECT_TRUE(fs::exists(folder / "fresh.szy"));
    EXPECT_FALSE(fs::exists(folder / "fresh"));
    ASSERT_EQ(1u, boxes.Shown().size()) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ("File '" + kept.string() + "' already exists, do you really want to overwrite it?",
              boxes.Shown()[0].text);
    EXPECT_EQ(measurement, boxes.Shown()[0].owner);
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(line, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(folder.string(), again.folder.utf8_string());
    EXPECT_EQ("keep.szy", again.name);
}

// The mean luminance of a stored measurement's valid pixels.
double MeanY(const fs::path& path) {
    DataFile stored;
    EXPECT_EQ(1, stored.Load(path.string())) << path;
    double sum = 0.0;
    std::size_t valid = 0;
    for (std::size_t i = 0; i < DataRecord::kPlaneValues; ++i) {
        const double X = stored.Plane(0)[i], Y = stored.Plane(1)[i], Z = stored.Plane(2)[i];
        if (!(X > 0.0 && Y > 0.0 && Z > 0.0)) continue; // a sentinel
        sum += Y;
        ++valid;
    }
    return valid > 0 ? sum / double(valid) : 0.0;
}

// A user calibration (a point calibration that halves the luminance) chosen on the condition page,
// Apply, Cancel: F2 shows it ticked at the next opening and the one after, the instrument stays
// connected, and both the measurement started there and the next Start Measurement are corrected.
TEST_F(MeasurementRoadTest, AChosenUserCalibrationIsKeptAtEveryOpeningAndCorrectsTheMeasurements) {
    NewProject();
    Connect();
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    const fs::path folder = fs::path(projectFolder).lexically_normal();
    ProjectSettings& settings = *m_project->GetSettings();
    settings.display.measurementPage.dataNamePattern = u"DATA$N";
    settings.display.measurementPage.dataNameCounter = 1;
    const auto measureRun = [&](const fs::path& file) {
        ModalScript progress;
        progress.Then([](wxDialog&) {}); // ends by itself with the data
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureRun));
        ASSERT_TRUE(guitest::WaitFor([&] { return fs::exists(file) && !AnyDialogShown(); }, 30000)) << file;
    };
    ASSERT_NO_FATAL_FAILURE(measureRun(folder / "DATA0001.dzy"));
    const double plain = MeanY(folder / "DATA0001.dzy");
    ASSERT_GT(plain, 1.0);

    UserCalibData halving;
    halving.type = UserCalibData::Point;
    halving.name = u"Half";
    halving.white.measured = {160.0, 0.3127, 0.3290};
    halving.white.reference = {80.0, 0.3127, 0.3290};
    const fs::path calibration = m_root / "Half.ucl";
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::SaveUserCalib(calibration.string(), halving, true, {}));
    FileChoiceScript files;
    files.ThenChoose({calibration.string()});

    std::vector<int> ticked;
    enum Step { ChooseAndApply, Look, Start };
    const auto onDialog = [&](wxDialog& dialog, Step step) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        if (measurement == nullptr) return; // the dark count's progress or the measurement's
        measurement->StepRow()->SetCurSel(1);
        guitest::WaitForPaint();
        auto* condition = dynamic_cast<MeasureConditionPage*>(measurement->PageWindow(1));
        ASSERT_NE(condition, nullptr);
        auto* box = dynamic_cast<CZyCKBox*>(
            condition->Panel()->FindWindow(Measureparam_Detailed_Panel::IdCalibrationCheck));
        ASSERT_NE(box, nullptr);
        if (step == ChooseAndApply) {
            Click(condition->Panel()->FindWindow(Measureparam_Detailed_Panel::IdCalibrationBrowse));
            Press(dialog, MeasurementDialog::IdApply);
        }
        ticked.push_back(box->IsChecked() && box->IsEnabled() ? 1 : 0);
        if (step != Start) return Press(dialog, ZyDialog::kIdCancel);
        measurement->StepRow()->SetCurSel(2);
        guitest::WaitForPaint();
        Press(dialog, ZyDialog::kIdOk);
    };
    for (const Step step : {ChooseAndApply, Look, Start}) {
        ModalScript script;
        for (int k = 0; k < 3; ++k)
            script.Then([&, step](wxDialog& dialog) { onDialog(dialog, step); });
        ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
        ASSERT_TRUE(guitest::WaitFor([&] { return !AnyDialogShown(); }, 30000));
        EXPECT_EQ(1, settings.measureCondition.userCalibration);
        EXPECT_EQ(calibration.string(),
                  ArchiveTextCodec::ToUtf8(settings.measureCondition.userCalibrationFile));
        EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
    }
    EXPECT_TRUE(files.Done());
    EXPECT_EQ((std::vector<int>{1, 1, 1}), ticked);
    ASSERT_TRUE(guitest::WaitFor([&] { return fs::exists(folder / "DATA0002.dzy"); }, 30000));
    ASSERT_NO_FATAL_FAILURE(measureRun(folder / "DATA0003.dzy"));
    for (const char* name : {"DATA0002.dzy", "DATA0003.dzy"}) {
        SCOPED_TRACE(name);
        DataFile stored;
        ASSERT_EQ(1, stored.Load((folder / name).string()));
        EXPECT_EQ(1, stored.measureCondition.userCalibration);
        EXPECT_NEAR(0.5, MeanY(folder / name) / plain, 0.03);
    }
}

// While the finder page runs its live image, after the library's finder has stopped under it (its
// frame events still on their way), and while a box is over the dialog, the user-interface thread
// makes no call to the instrument: the views fetch only a frame the running finder has made, and a
// stopped or covered finder keeps its last frame.
TEST_F(MeasurementRoadTest, TheUserInterfaceThreadNeverWaitsOnTheFinder) {
    NewProject();
    Connect();
    std::string whileRunning = "?", afterStop = "?", underBox = "?";
    int framesAfterStop = -1, framesUnderBox = -1, framesAfterBox = -1;
    bool boxShown = false;
    int measurementDialogs = 0;
    const auto step = [&](wxDialog& dialog) {
        auto* measurement = dynamic_cast<MeasurementDialog*>(&dialog);
        if (measurement == nullptr) return; // the dark count's progress ends by itself
        ++measurementDialogs;
        auto* finder = dynamic_cast<MeasureFinderPage*>(measurement->PageWindow(0));
        ASSERT_NE(finder, nullptr);
        ASSERT_TRUE(finder->IsShown());
        ExposureRangeImageView* live = finder->View();
        FinderView* driver = finder->Finder();
        // the events posted to the finder's window so far, and the fetches they queued, are handled
        const auto settle = [driver] {
            bool done = false;
            driver->CallAfter([driver, &done] { driver->CallAfter([&done] { done = true; }); });
            return guitest::WaitFor([&done] { return done; }, 10000);
        };
        const auto captures = [] {
            long long n = 0;
            zy5ksim_get_setting(kSerial, "captures", &n);
            return n;
        };

        ASSERT_TRUE(guitest::WaitFor([&] { return live->FrameCount() >= 1; }, 10000));
        zy5ksim_watch_thread();
        const int running = live->FrameCount();
        ASSERT_TRUE(guitest::WaitFor([&] { return live->FrameCount() >= running + 4; }, 20000));
        whileRunning = WatchedCalls();

        // the finder stopped under the page, as an error or another caller stops it; frame events
        // that were on their way arrive afterwards
        ASSERT_EQ(1, Zy2DSDK_StopFinder());
        ASSERT_TRUE(settle());
        zy5ksim_watch_thread();
        const int stopped = live->FrameCount();
        for (int i = 0; i < 3; ++i)
            platform::PostMessage(driver->Driver().Handle(), WM_INSTRUMENT_NOTIFY, NOTIFY_FINDER_FRAME, 0);
        ASSERT_TRUE(settle());
        afterStop = WatchedCalls();
        framesAfterStop = live->FrameCount() - stopped;

        // running again, then a box of the program over the dialog while the instrument keeps
        // taking frames
        ASSERT_EQ(1, Zy2DSDK_StartFinder());
        const int restarted = live->FrameCount();
        ASSERT_TRUE(guitest::WaitFor([&] { return live->FrameCount() >= restarted + 2; }, 20000));
        guitest::MessageBoxCatcher boxes;
        boxes.WhileShown([&](const guitest::ShownBox&, wxDialog&) {
            boxShown = true;
            ASSERT_TRUE(settle());
            zy5ksim_watch_thread();
            const int covered = live->FrameCount();
            const long long taken = captures();
            ASSERT_TRUE(guitest::WaitFor([&] { return captures() >= taken + 4; }, 20000));
            ASSERT_TRUE(settle());
            underBox = WatchedCalls();
            framesUnderBox = live->FrameCount() - covered;
        });
        m_program.Messages()->Show(0, "A box over the measurement dialog", MessageIcon::Information);
        // the box gone, the live image goes on
        const int uncovered = live->FrameCount();
        framesAfterBox = guitest::WaitFor([&] { return live->FrameCount() >= uncovered + 2; }, 20000) ? 2 : 0;
        Press(dialog, ZyDialog::kIdCancel);
    };
    ModalScript script;
    script.Then(step);
    script.Then(step);
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([&] { return measurementDialogs > 0 && !AnyDialogShown(); }, 30000));
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ("", whileRunning);
    EXPECT_EQ("", afterStop);
    EXPECT_EQ(0, framesAfterStop) << "a stopped finder keeps its last frame";
    EXPECT_TRUE(boxShown);
    EXPECT_EQ("", underBox);
    EXPECT_EQ(0, framesUnderBox) << "nothing drives the finder under a box";
    EXPECT_EQ(2, framesAfterBox);
}

// The control of a dialog that holds the keyboard once the dialog has settled after opening.
wxWindow* SettledFocus(wxDialog& dialog) {
    guitest::WaitFor([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr && focus != &dialog &&
               wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == &dialog;
    });
    guitest::WaitForPaint();
    return wxWindow::FindFocus();
}

// F2, Escape, F2, Return: every opening of the measurement dialog gives the keyboard to the same
// control, and Return there starts the measurement.
TEST_F(MeasurementRoadTest, EveryOpeningOfTheMeasurementDialogStartsOnReturn) {
    NewProject();
    Connect();
    std::string projectFolder;
    m_project->GetProjectFolder(projectFolder);
    const fs::path measured = fs::path(projectFolder) / "DATA0001.dzy";
    m_project->GetSettings()->display.measurementPage.dataNameCounter = 1;

    int focusId[2] = {0, 0};
    int openings = 0;
    bool progressShown = false;
    ModalScript script;
    for (int i = 0; i < 8; ++i) // the dark-count progress windows end by themselves
        script.Then([&](wxDialog& dialog) {
            if (dynamic_cast<MeasurementProgress*>(&dialog) != nullptr) progressShown = true;
            if (dynamic_cast<MeasurementDialog*>(&dialog) == nullptr || openings > 1) return;
            const int opening = openings++;
            wxWindow* focus = SettledFocus(dialog);
            focusId[opening] = focus != nullptr ? focus->GetId() : 0;
            if (opening == 1)
                guitest::SaveScreenshot(&dialog, "measurement-second-opening" + guitest::DpiSuffix());
            guitest::Key(&dialog, opening == 0 ? WXK_ESCAPE : WXK_RETURN);
            // a key that does not end it leaves the dialog to Cancel
            if (!guitest::WaitFor([&] { return !dialog.IsModal(); }, 5000))
                Press(dialog, ZyDialog::kIdCancel);
        });
    FileChoiceScript files;
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    ASSERT_TRUE(guitest::WaitFor([&] { return openings == 1 && !AnyDialogShown(); }, 30000));
    EXPECT_FALSE(fs::exists(measured));

    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::MeasureDialog));
    EXPECT_TRUE(guitest::WaitFor([&] { return fs::exists(measured); }, 30000)) << "Return did not measure";
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(focusId[0], focusId[1]) << "the second opening gave the keyboard elsewhere";
    EXPECT_EQ(0, files.Unexpected()) << "Return opened a file chooser";
    guitest::WaitFor([&] { return !AnyDialogShown(); }, 30000);
}

// Load Calibration Data by keyboard (Tab to it, Space, a folder chosen, the copy's progress): the
// keyboard comes back to the connect dialog, on its default button, and Return connects.
TEST_F(MeasurementRoadTest, TheConnectDialogTakesReturnAfterAnInstallByKeyboard) {
    NewProject();
    m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::Always, [] {});
    zy5kcal::GeneratorOptions options;
    options.folder = (m_root / "medium").string();
    options.serial = kSerial;
    options.lenses = {0};
    options.ndSteps = {0};
    options.force = true;
    std::string error;
    ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error), zy5kcal::CalibrationSetGenerator::Failed)
        << error;

    FileChoiceScript folders;
    folders.ThenChoose({(m_root / "medium").string()});
    wxWindow* load = nullptr;
    wxWindow* focusAfter = nullptr;
    wxWindow* defaultButton = nullptr;
    bool loadReached = false;
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        load = dialog.FindWindow(ConnectDialog::kLoadButton);
        defaultButton = dialog.FindWindow(ZyDialog::kIdOk);
        for (int k = 0; k < 12 && wxWindow::FindFocus() != load; ++k)
            guitest::Key(&dialog, WXK_TAB);
        loadReached = load != nullptr && wxWindow::FindFocus() == load;
        if (loadReached) {
            guitest::Key(load, WXK_SPACE);
            guitest::WaitFor([&] {
                return folders.Done() && load->IsEnabled() && !ModalLoopStack::Instance().Covered(dialog);
            });
            guitest::WaitForPaint();
            focusAfter = wxWindow::FindFocus();
            guitest::SaveScreenshot(&dialog, "connect-after-keyboard-install" + guitest::DpiSuffix());
            guitest::Key(&dialog, WXK_RETURN);
        }
        if (!guitest::WaitFor([&] { return !dialog.IsModal(); }, 5000)) Press(dialog, ZyDialog::kIdCancel);
    });
    script.Then([](wxDialog&) {}); // the copy's progress ends by itself
    ASSERT_EQ(CommandTable::Result::Handled, m_frame->Dispatch(cmd::InstrumentConnect));
    ASSERT_TRUE(loadReached);
    EXPECT_TRUE(folders.Done());
    EXPECT_EQ(defaultButton, focusAfter) << "the keyboard is not on the default button";
    guitest::WaitFor([] { return Zy2DSDK_IsConnectInstrument() == kSerial; });
    EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument()) << "Return did not connect";
    EXPECT_EQ(0, script.Unexpected());
}

} // namespace
