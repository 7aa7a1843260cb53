/*
 * Drives the evaluation condition dialog in one process, with a real range library, a real
 * temporary folder and a message recorder that never blocks. The fixture holds the data record,
 * the image planes and the file choice, and each test changes these before or after opening a
 * dialog, sends events to it and then compares the dialog's working copy with the stored
 * condition. The working copy is in shown pixels and reaches the stored data through
 * TransferDataFromWindow, so most tests look on both sides of that call. Layout and key tests
 * paint the dialog first, and two tests run again in a child process at 144 dpi.
 */
#include "app/spot/window/EvaluationConditionSetting.h"

#include "app/controls/CZyButton.h"
#include "app/controls/CZyDynamicTab.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ColorImage.h"
#include "app/core/DataFile.h"
#include "app/core/EvaluationCondition.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotShapes.h"
#include "app/core/UserMessages.h"
#include "app/res/LanguageLibrary.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotResultImageView.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ImageViewState.h"
#include "app/views/window/ImageView.h"
#include "gui/CaptionedButtons.h"
#include "gui/DpiChild.h"
#include "gui/EditBoxes.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"
#include "gui/StepRow.h"
#include "platform/DynamicLibrary.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <type_traits>
#include <unistd.h>

using namespace zy;

namespace {

// Stands in for real message boxes: Show answers Ok at once, so a message raised by a load or save
// cannot stop the test in a modal loop. The ids are kept in the order shown, which lets a test
// check both which message came and that no second one followed.
class RecordedMessages : public UserMessages {
public:
    std::vector<int> shown;
    std::optional<std::string> Text(int id) override { return "text" + std::to_string(id); }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }
};

// Compares the four edges and nothing else in the range, so two ranges that differ in another
// field still count as the same.
bool SameRange(const tagEvalRangeRect& r, int l, int t, int rr, int b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// A project and data stored at 980 pixels and shown at 490 (or 980), two ranges of a 3 x 3 grid over
// a graded image, evaluated through the real range library.
class EvaluationConditionSettingTest : public ::testing::Test {
protected:
    // The order matters: the library is loaded from the linked-in bind function, then its entry
    // points are bound, and just then can EntryPoints() hand the layout and spot value functions
    // to the two classes that call them. All of this is static state, set up once for the whole
    // suite.
    static void SetUpTestSuite() {
        s_library.Load("Zy2DEvalRange_Spot", reinterpret_cast<const void*>(&EvalRangeSpotLibrary::Bind));
        EvalRangeSpotLibrary::Bind(s_library);
        SpotLayoutInstance::BindLayoutCalculation(EvalRangeSpotLibrary::EntryPoints().gridLayout);
        ColorImage::BindSpotValuesCalculation(EvalRangeSpotLibrary::EntryPoints().spotValuesInvalidPixel);
        s_drawing.Load();
    }
    // Runs against the order of the set-up, so the two classes drop their function pointers before
    // the library they point into is unbound.
    static void TearDownTestSuite() {
        ColorImage::BindSpotValuesCalculation(nullptr);
        SpotLayoutInstance::BindLayoutCalculation(nullptr);
        EvalRangeSpotLibrary::Unbind();
    }

    // Rebuilds the data for each test: stored size 980, shown size 490, which makes one shown
    // pixel two stored ones. A test that needs another size changes it before it calls Open.
    void SetUp() override {
        std::filesystem::create_directories(m_folder);
        m_planes.resize(3 * DataRecord::kPlaneValues);
        // A ramp that starts over every 490 values, from 50.0 up to 50 + 489 * 0.2 = 147.8. No
        // value is zero, so spot results computed from it can be checked for being greater than
        // zero.
        for (std::size_t i = 0; i < m_planes.size(); ++i)
            m_planes[i] = 50.0f + float(i % 490) * 0.2f;
        m_data.size = 980;
        m_data.dataSettings.dataSize = 490;
        EvaluationCondition& ec = m_data.evaluationCondition;
        ec.rangeDef.ranges = {tagEvalRangeRect{100, 100, 301, 301}, tagEvalRangeRect{400, 400, 801, 801}};
        // The count is stored beside the vector and has to be kept equal to its size whenever a
        // test changes the ranges.
        ec.rangeDef.rangeCount = 2;
        ec.spotLayout.layoutKind = 1;
        ec.spotLayout.rows = 3;
        ec.spotLayout.columns = 3;
        ec.spotLayout.diameter = 51;
        // Two ranges with nine spots each, matching the two rectangles and the 3 x 3 grid above. A
        // test that changes either number resets these settings with the new pair.
        ResetSpotAdvanceSettings(ec.advancedSettings, 2, 9);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Opens a dialog on the fixture's members. The services keep pointers to them and the dialog
    // writes into m_data, so the dialog must not be used after the fixture is gone. Each caller
    // ends with Destroy().
    EvaluationConditionSetting* Open(const TextSource* texts = nullptr) {
        EvaluationConditionSetting::Services services;
        services.texts = texts;
        services.drawing = &s_drawing;
        services.output = &m_output;
        services.folder = m_folder.string();
        // Copied at this point, so the unit has to be chosen before Open; a later change of
        // m_unitChoice does not reach a dialog that is already open.
        services.unitChoice = m_unitChoice;
        // Takes the place of the file dialog. It reads m_chosen when it is called, so a test can
        // name a new file between two presses; an empty m_chosen makes it return false, as when no
        // file was picked.
        services.chooseFile = [this](wxWindow*, bool, const std::string&, std::string& path) {
            path = m_chosen;
            return !m_chosen.empty();
        };
        auto* dialog = new EvaluationConditionSetting(nullptr, std::move(services), m_messages, m_settings,
                                                      m_data, m_planes.data());
        dialog->SetPosition(wxPoint(20, 20));
        return dialog;
    }
    // Sends the click straight to the dialog and returns when the handlers have run. It does not
    // go through the button itself, so it would also reach the handler of a disabled button; the
    // enabled state is checked separately.
    static void Press(wxWindow* dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->ProcessWindowEvent(click);
    }

    // Static because the suite set-up fills them once, before the first fixture object exists, and
    // every test shares them.
    static platform::DynamicLibrary s_library;
    static views::DrawingLibrary s_drawing;
    // The process id keeps two test processes apart, such as the 144 dpi child and its parent,
    // since TearDown deletes the whole folder.
    std::filesystem::path m_folder =
        std::filesystem::path(::testing::TempDir()) / ("zy-evl-dialog-" + std::to_string(::getpid()));
    std::vector<float> m_planes;
    DataRecord m_data;
    ProjectSettings m_settings;
    DataOutputSettings m_output;
    RecordedMessages m_messages;
    std::string m_chosen;
    int m_unitChoice = 0; // the brightness unit, 0 illuminance units
};

platform::DynamicLibrary EvaluationConditionSettingTest::s_library;
views::DrawingLibrary EvaluationConditionSettingTest::s_drawing;

TEST_F(EvaluationConditionSettingTest, EditsInShownPixelsAndWritesBackOnlyOnOk) {
    EvaluationConditionSetting* dialog = Open();
    // A reference into the dialog's model, not a copy, so later changes made by the dialog show
    // through it and it ends with the dialog.
    EvaluationCondition& working = dialog->Model().Working();
    ASSERT_EQ(2u, working.rangeDef.ranges.size());
    // The stored 100, 100, 301, 301 halved: 100 / 2 = 50, and 301 / 2 = 150.5 goes up to 151.
    EXPECT_TRUE(SameRange(working.rangeDef.ranges[0], 50, 50, 151, 151));
    // Cancel: nothing written, launcher answer 0
    EXPECT_EQ(0, dialog->LauncherResult());
    EXPECT_TRUE(SameRange(m_data.evaluationCondition.rangeDef.ranges[0], 100, 100, 301, 301));

    // the result page: one tab per range, nine spot rows and five statistic rows
    dialog->SelectPage(EvaluationConditionSetting::ResultPage);
    EXPECT_TRUE(dialog->ResultDisplay()->IsShown());
    EXPECT_FALSE(dialog->PageWindow(EvaluationConditionSetting::RangePage)->IsShown());
    EXPECT_EQ(2u, dialog->ResultDisplay()->RangeTabs()->Captions().size());
    EXPECT_EQ(14u, dialog->ResultDisplay()->Rows().size());
    // a range clicked in the view becomes the listed one and the one the pages share
    SpotResultImageView* view = dialog->ResultView();
    // The notification carries just a code, so the index of the picked range is put into the view
    // first, where the handler looks for it. Sent the other way round, the handler would see the
    // old range.
    view->Spots().m_pickedRange = 1;
    wxCommandEvent picked(EVT_EDIT_VIEW_NOTIFY, SpotResultDisplay::kIdImageView);
    picked.SetInt(SVN_RANGE_PICKED);
    view->ProcessWindowEvent(picked);
    EXPECT_EQ(1, dialog->ResultDisplay()->RangeTabs()->GetCurSel());
    EXPECT_EQ(1, view->m_currentRange);
    EXPECT_TRUE(view->Editor().IsRangeSelected(1));
    EXPECT_EQ(std::vector<int>{1}, dialog->Model().SharedView().currentRangeList);

    // OK with nothing changed: 2 | 8, the condition converted back
    working.rangeDef.ranges[0] = tagEvalRangeRect{50, 50, 151, 151};
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ(10, dialog->LauncherResult());
    // The way back doubles the shown pixels: 50 * 2 = 100, but 151 * 2 = 302. The odd edge 301
    // therefore does not survive the round trip, and the expected values here differ from the
    // stored ones by one pixel.
    EXPECT_TRUE(SameRange(m_data.evaluationCondition.rangeDef.ranges[0], 100, 100, 302, 302));
    dialog->Destroy();
}

TEST_F(EvaluationConditionSettingTest, FilesOnlyFor980DataAndALoadClearsTheUndoHistories) {
    // The file buttons depend on the stored size, so this needs a dialog of its own, opened after
    // the change and destroyed before the size goes back to 980.
    m_data.size = 490;
    EvaluationConditionSetting* small = Open();
    EXPECT_FALSE(small->LoadButton()->IsEnabled());
    EXPECT_FALSE(small->SaveButton()->IsEnabled());
    small->Destroy();

    m_data.size = 980;
    // Shown and stored size are now equal, so ranges pass between file, working copy and data
    // without scaling.
    m_data.dataSettings.dataSize = 980;
    EvaluationConditionSetting* dialog = Open();
    EXPECT_TRUE(dialog->LoadButton()->IsEnabled());
    dialog->SelectPage(EvaluationConditionSetting::ResultPage);
    // a damaged file: the message, and nothing changes
    m_chosen = (m_folder / "damaged.evl").string();
    // The stream is a temporary and closes at the end of this statement, so the bytes are on disk
    // before the load button is pressed.
    std::ofstream(m_chosen, std::ios::binary) << "not a condition";
    Press(dialog, EvaluationConditionSetting::kIdLoad);
    EXPECT_EQ(std::vector<int>{EvaluationConditionModel::kUnreadableFileText}, m_messages.shown);
    EXPECT_EQ(2u, dialog->Model().Working().rangeDef.ranges.size());

    // saving without ranges writes the whole-image range and shows it
    dialog->Model().Working().rangeDef.ranges.clear();
    dialog->Model().Working().rangeDef.rangeCount = 0;
    dialog->Model().Working().advancedSettings.clear();
    m_chosen = (m_folder / "whole.evl").string();
    Press(dialog, EvaluationConditionSetting::kIdSave);
    ASSERT_EQ(1u, dialog->Model().Working().rangeDef.ranges.size());
    // The range made for the whole image ends at 978, not at the data size of 980.
    EXPECT_TRUE(SameRange(dialog->Model().Working().rangeDef.ranges[0], 0, 0, 978, 978));
    EXPECT_EQ(1u, dialog->ResultDisplay()->RangeTabs()->Captions().size());

    // a good file replaces the condition; the views forget what they could undo
    dialog->ResultView()->Editor().PushRangeUndoRecord(0, 0, 0, nullptr, PixelRect{0, 0, 10, 10});
    ASSERT_FALSE(dialog->ResultView()->Editor().RangeHistory().Empty());
    // m_chosen still names the file just saved, so this loads that one-range condition back.
    Press(dialog, EvaluationConditionSetting::kIdLoad);
    EXPECT_TRUE(dialog->ResultView()->Editor().RangeHistory().Empty());
    EXPECT_EQ(1u, dialog->Model().Working().rangeDef.ranges.size());
    // a load means the spots are evaluated again
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    // The mask keeps the two low bits, where 1 asks for a new evaluation and 2 stands for an
    // unchanged condition. Other bits, such as the 8 seen after a plain OK, are left out of the
    // comparison.
    EXPECT_EQ(1, dialog->LauncherResult() & 3);
    dialog->Destroy();
}

// The spot result page computes Ev as the data view does: with the data's reflectance and the chosen
// unit (a reflectance of 50 doubles Ev; the other unit divides it by the lux per foot-candle). The
// spot page's status line gets the same factor.
TEST_F(EvaluationConditionSettingTest, ResultPageEvFollowsTheDataReflectanceAndUnit) {
    // Opens a fresh dialog for each pair of values, because both are set before the dialog is
    // built. It returns 0 when there are no results, which the greater-than-zero checks below then
    // catch.
    const auto ev = [this](float reflectance, int unitChoice) {
        m_data.dataSettings.reflectance = reflectance;
        m_unitChoice = unitChoice;
        EvaluationConditionSetting* dialog = Open();
        dialog->SelectPage(EvaluationConditionSetting::ResultPage);
        const std::vector<RangeSpotResults>& results = dialog->ResultModel().Results();
        // Zero or a negative reflectance falls back to 100, so ev(0, 0) expects a factor of 100
        // and ev(50, 0) a factor of 50.
        EXPECT_EQ(dialog->Illuminance().factor, reflectance > 0.0f ? reflectance : 100.0f);
        // Index 4 of the nine spots is the middle of the 3 x 3 grid, whether the grid is counted
        // by rows or by columns.
        const float value = results.empty() || results[0].spots.empty()
                                ? 0.0f
                                : results[0].spots[4].values.value[SpotColorValues::Ev];
        dialog->Destroy();
        return double(value);
    };
    const double whole = ev(100.0f, 0);
    ASSERT_GT(whole, 0.0);
    EXPECT_NEAR(ev(50.0f, 0), 2.0 * whole, 1e-3 * whole);
    const double other = ev(50.0f, 1);
    ASSERT_GT(other, 0.0);
    // Dividing the larger by the smaller makes the check independent of which unit choice gives
    // the larger number. If whole is 300, the illuminance at reflectance 50 is 600 in one unit and
    // about 55.7 in the other, and 600 / 55.7 is close to 10.76 lux per foot-candle.
    EXPECT_NEAR(std::max(other, 2.0 * whole) / std::min(other, 2.0 * whole), 10.7639, 1e-2);
    // a reflectance the data view would not take: 100, as there
    EXPECT_NEAR(ev(0.0f, 0), whole, 1e-3 * whole);
}

// A loaded ".evl" is shown whole: the range page's boxes, its view in the loaded mode with the loaded
// search area, and an automatic condition extracted again on this data before OK stores it.
TEST_F(EvaluationConditionSettingTest, ALoadedConditionIsShownInItsModeAndExtractedAgain) {
    m_data.size = 980;
    m_data.dataSettings.dataSize = 980;
    // Writes a condition through the same archive code the program uses and returns the path. It
    // works on a copy because the serializer takes a condition it may change. A failed save is an
    // EXPECT, since an ASSERT cannot be used in a lambda that returns a value.
    const auto write = [this](const char* name, const EvaluationCondition& condition) {
        EvaluationCondition copy = condition;
        Archive ar = Archive::ForStoring();
        SerializeEvaluationCondition(ar, copy);
        std::error_code ec;
        const std::string path = (m_folder / name).string();
        EXPECT_TRUE(ArchiveFile::Save(path, ar, ec)) << ec.message();
        return path;
    };
    // automatic, with a search area and a range found on another picture
    EvaluationCondition automatic = m_data.evaluationCondition;
    automatic.rangeDef.rangeMode = 1;
    automatic.rangeDef.countX = automatic.rangeDef.countY = 1;
    automatic.rangeDef.extractPercent = 50.0f;
    automatic.rangeDef.autoArea = {0, 0, 980, 980};
    // A small range that extraction on this image should not find again. If it is still there
    // after the load, the condition was just copied from the file.
    automatic.rangeDef.ranges = {tagEvalRangeRect{10, 10, 30, 30}};
    automatic.rangeDef.rangeCount = 1;
    ResetSpotAdvanceSettings(automatic.advancedSettings, 1, 9);
    const std::string automaticFile = write("automatic.evl", automatic);
    // manual, two ranges
    EvaluationCondition manual = m_data.evaluationCondition;
    // The fixture's two ranges are kept while the counts say 3 by 2. In manual mode the counts
    // must not create ranges, so the list is expected to show two rows while the count box shows a
    // 3.
    manual.rangeDef.rangeMode = 0;
    manual.rangeDef.countX = 3;
    manual.rangeDef.countY = 2;
    manual.rangeDef.extractPercent = 25.0f;
    const std::string manualFile = write("manual.evl", manual);

    EvaluationConditionSetting* dialog = Open();
    guitest::ShowAndPaint(dialog);
    EvaluationRangeSetting* page = dialog->RangeSetting();
    EvaluationCondition& working = dialog->Model().Working();

    m_chosen = automaticFile;
    Press(dialog, EvaluationConditionSetting::kIdLoad);
    // Waits on the working copy, which the load replaces in place. The mode is checked again
    // below, so a wait that ends without the change still fails the test.
    guitest::WaitFor([&] { return working.rangeDef.rangeMode == 1; });
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(1, working.rangeDef.rangeMode);
    // The automatic mode is seen in three places that must agree: mode 1 in the condition, manual
    // mode 0 in the view's editor and a latched mode button.
    EXPECT_EQ(0, page->View()->Editor().ManualMode());
    EXPECT_TRUE(page->Tool(EvaluationRangeSetting::kMode)->IsLatched());
    ASSERT_FALSE(working.rangeDef.ranges.empty());
    EXPECT_FALSE(SameRange(working.rangeDef.ranges[0], 10, 10, 30, 30)) << "extracted again on this data";
    EXPECT_EQ(wxString::Format("%.1f%%", 50.0), page->PercentBox()->GetValue());

    m_chosen = manualFile;
    Press(dialog, EvaluationConditionSetting::kIdLoad);
    guitest::WaitFor([&] { return working.rangeDef.rangeMode == 0; });
    EXPECT_EQ(0, working.rangeDef.rangeMode);
    EXPECT_EQ(1, page->View()->Editor().ManualMode()) << "a drag now draws a range";
    EXPECT_FALSE(page->Tool(EvaluationRangeSetting::kMode)->IsLatched());
    ASSERT_EQ(2u, working.rangeDef.ranges.size());
    EXPECT_TRUE(SameRange(working.rangeDef.ranges[0], 100, 100, 301, 301));
    EXPECT_NE(wxString::npos, page->CountBox()->GetValue().Find("3"));
    EXPECT_EQ(wxString::Format("%.1f%%", 25.0), page->PercentBox()->GetValue());
    EXPECT_EQ(2, page->List()->GetItemCount());
    dialog->Destroy();
}

TEST_F(EvaluationConditionSettingTest, AGridLaidOnTheSpotPageReachesTheDataOnOk) {
    // one explicit spot to start from, so the grid is plainly the page's work
    EvaluationCondition& stored = m_data.evaluationCondition;
    stored.spotLayout.layoutKind = 0;
    tagSpotData_define spot;
    SetSpotCorners(&spot, 120, 120, 160, 160, 1);
    stored.spotLayout.spots = {spot};
    stored.spotLayout.spotCount = 1;
    // Two ranges with one spot each now, in step with the single spot; the fixture had set nine.
    ResetSpotAdvanceSettings(stored.advancedSettings, 2, 1);
    EvaluationConditionSetting* dialog = Open();
    guitest::ShowAndPaint(dialog);
    dialog->SelectPage(EvaluationConditionSetting::SpotPage);
    // The step is queued before the command, because the command opens a modal dialog and does not
    // return until that dialog is closed. The script acts on it from inside the modal loop.
    ModalScript script;
    script.Then([](wxDialog& layout) {
        // A cast to a reference throws if another dialog came up, so the step cannot go on with
        // the wrong window.
        auto& newLayout = dynamic_cast<NewLayout&>(layout);
        for (int id : {int(NewLayout::kIdRows), int(NewLayout::kIdColumns)}) {
            // ChangeValue empties the box without a text event; WriteText then enters the 3 as
            // typing would, with the event that the box's handlers wait for.
            newLayout.Box(id)->TextCtrl()->ChangeValue(wxString());
            newLayout.Box(id)->TextCtrl()->WriteText("3");
        }
        wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
        click.SetEventObject(layout.FindWindow(ZyDialog::kIdOk));
        layout.ProcessWindowEvent(click);
    });
    dialog->SpotsSetting()->Command(SpotSetting::kIdNewLayout);
    // Both checks are needed: the first shows that the step ran, the second that no further modal
    // dialog appeared.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(1, dialog->Model().Working().spotLayout.layoutKind);
    // nothing reaches the data before OK
    EXPECT_EQ(0, stored.spotLayout.layoutKind);

    ASSERT_TRUE(dialog->TransferDataFromWindow());
    // the spots changed: they are evaluated again
    EXPECT_EQ(1, dialog->LauncherResult() & 3);
    EXPECT_EQ(1, stored.spotLayout.layoutKind);
    EXPECT_EQ(3, stored.spotLayout.rows);
    EXPECT_EQ(3, stored.spotLayout.columns);
    // 3 rows by 3 columns give nine stored spots, and the advanced settings still hold one entry
    // for each of the two ranges.
    ASSERT_EQ(9u, stored.spotLayout.spots.size());
    ASSERT_EQ(2u, stored.advancedSettings.size());
    dialog->Destroy();
    // Destroy on a top-level window leaves the deletion to the event loop, so the loop is run
    // briefly to let it happen inside this test.
    guitest::Pump(10);
}

TEST_F(EvaluationConditionSettingTest, ShiftCtrlAndSpacePressesAndReleasesReachThePageInFront) {
    EvaluationConditionSetting* dialog = Open();
    guitest::ShowAndPaint(dialog);
    struct Count {
        int down = 0, up = 0;
    };
    // The map creates a zero count at the first look-up, so a view that received nothing reads as
    // 0.
    std::map<wxWindow*, Count> seen;
    // Counts the key events of one view. Skip passes each event on, so the view's own handlers
    // still run and the counting does not change what is tested.
    const auto watch = [&seen](wxWindow* view) {
        view->Bind(wxEVT_KEY_DOWN, [&seen, view](wxKeyEvent& e) { ++seen[view].down, e.Skip(); });
        view->Bind(wxEVT_KEY_UP, [&seen, view](wxKeyEvent& e) { ++seen[view].up, e.Skip(); });
    };
    wxWindow* rangeView = dialog->RangeSetting()->View();
    wxWindow* spotView = dialog->SpotsSetting()->View();
    watch(rangeView);
    watch(spotView);
    watch(dialog->ResultView());
    // keys typed on the step row, outside every page (a focused button would keep its Space)
    dialog->Tabs()->SetFocus();
    // The focus may arrive after SetFocus has returned, so the test waits for it and then asserts
    // it, as the key presses below are meant to start from the step row.
    guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog->Tabs(); });
    ASSERT_EQ(dialog->Tabs(), wxWindow::FindFocus());
    // A press is sent as a char hook, the event wxWidgets offers to a window's parents before the
    // key down, and a release as a key up. The views count a key down, so the dialog has to turn
    // the hook into one.
    const auto type = [dialog](wxEventType type, int key) {
        wxKeyEvent event(type);
        event.m_keyCode = key;
        event.SetEventObject(dialog->Tabs());
        dialog->Tabs()->GetEventHandler()->ProcessEvent(event);
    };
    for (int key : {int(WXK_SHIFT), int(WXK_CONTROL), int(WXK_SPACE)}) {
        type(wxEVT_CHAR_HOOK, key);
        type(wxEVT_KEY_UP, key);
    }
    // Three keys, each pressed and released once: one forwarded event per press and per release.
    EXPECT_EQ(3, seen[rangeView].down);
    EXPECT_EQ(3, seen[rangeView].up);
    // other keys stay where they are typed
    type(wxEVT_CHAR_HOOK, 'A');
    type(wxEVT_KEY_UP, WXK_DELETE);
    EXPECT_EQ(3, seen[rangeView].down);
    EXPECT_EQ(3, seen[rangeView].up);

    // the page in front gets them, the hidden ones nothing
    dialog->SelectPage(EvaluationConditionSetting::SpotPage);
    EXPECT_EQ(spotView, dialog->FrontView());
    type(wxEVT_KEY_UP, WXK_SHIFT);
    EXPECT_EQ(1, seen[spotView].up);
    EXPECT_EQ(3, seen[rangeView].up);
    dialog->SelectPage(EvaluationConditionSetting::ResultPage);
    type(wxEVT_CHAR_HOOK, WXK_CONTROL);
    type(wxEVT_KEY_UP, WXK_CONTROL);
    EXPECT_EQ(1, seen[dialog->ResultView()].down);
    EXPECT_EQ(1, seen[dialog->ResultView()].up);
    // a release on the view itself is not doubled
    wxKeyEvent own(wxEVT_KEY_UP);
    own.m_keyCode = WXK_SHIFT;
    own.SetEventObject(dialog->ResultView());
    dialog->ResultView()->GetEventHandler()->ProcessEvent(own);
    EXPECT_EQ(2, seen[dialog->ResultView()].up);
    EXPECT_EQ(1, seen[spotView].up);
    dialog->Destroy();
}

TEST_F(EvaluationConditionSettingTest, EachPageShowsTheSharedPartOfTheImageInItsWholeView) {
    EvaluationConditionSetting* dialog = Open();
    guitest::ShowAndPaint(dialog);
    ImageView* rangeView = dialog->RangeSetting()->View();
    ImageView* spotView = dialog->SpotsSetting()->View();
    // image pixels at the view area's corners
    const auto corners = [](ImageView* view) {
        const ImageViewState& s = view->State();
        int first[2], last[2];
        s.ClientToImage(first, s.m_squareLeft + s.m_margin, s.m_squareTop + s.m_margin);
        s.ClientToImage(last, s.m_squareLeft + s.m_margin + s.m_viewWidth,
                        s.m_squareTop + s.m_margin + s.m_viewHeight);
        return std::array<int, 4>{first[0], first[1], last[0], last[1]};
    };
    // Two image pixels of tolerance, because the views have different sizes and round the same
    // part differently.
    const auto expectSamePart = [&](const std::array<int, 4>& want, ImageView* view) {
        const std::array<int, 4> got = corners(view);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(want[std::size_t(i)], got[std::size_t(i)], 2) << i;
    };
    // Each page is brought to the front and painted once so that its view has its final size. The
    // range page comes last, as the pixel check below reads from it.
    for (int page : {int(EvaluationConditionSetting::SpotPage), int(EvaluationConditionSetting::RangePage)}) {
        dialog->SelectPage(page);
        guitest::WaitForPaint();
    }
    // the views differ in size (the spot view has a status line below it)
    ASSERT_NE(rangeView->State().m_viewWidth, spotView->State().m_viewWidth);
    const ImageViewState& range = rangeView->State();
    EXPECT_EQ(1.0f, range.m_zoom);
    EXPECT_EQ((PixelRect{0, 0, range.m_viewWidth, range.m_viewHeight}), range.m_imageRect);
    // no grey band inside the view area's bottom-right corner
    const wxPoint corner(range.m_squareLeft + range.m_margin + range.m_viewWidth - 3,
                         range.m_squareTop + range.m_margin + range.m_viewHeight - 3);
    EXPECT_NE(0x999999u, guitest::PixelAt(rangeView, corner));
    // The whole image is 490 pixels wide here, the shown size, although the data is stored at 980.
    expectSamePart({0, 0, 490, 490}, rangeView);

    // zoomed on the spot page, the range page shows the same part, and back
    dialog->SelectPage(EvaluationConditionSetting::SpotPage);
    guitest::WaitForPaint();
    // A square of 200 pixels out of 490 gives a zoom of about 490 / 200 = 2.45, clearly above the
    // 1.5 asked for below.
    spotView->State().ZoomToRect(100, 120, 300, 320);
    spotView->State().onZoomChanged(); // as the zoom tools send it
    // Taken before the page is changed, so both later comparisons are made against the same part,
    // and drift on the way there and back would show.
    const std::array<int, 4> zoomed = corners(spotView);
    ASSERT_GT(spotView->State().m_zoom, 1.5f);
    dialog->SelectPage(EvaluationConditionSetting::RangePage);
    guitest::WaitForPaint();
    expectSamePart(zoomed, rangeView);
    dialog->SelectPage(EvaluationConditionSetting::SpotPage);
    guitest::WaitForPaint();
    expectSamePart(zoomed, spotView);
    dialog->Destroy();
}

// The picture buttons of the dialog and its pages (drawn 30 or 40 pixels high for 96 dpi) grow with the
// texts, and nothing beside them on their window runs under them.
std::vector<std::string> ToolButtonFaults(wxWindow* top) {
    std::vector<std::string> faults;
    const int dpi = TextDpi(top);
    // Held in a std::function so that the lambda can call itself by name for nested windows.
    std::function<void(wxWindow*)> visit = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            // Skips the hidden window with everything inside it, so just the page in front is
            // measured and each page has to be selected in turn.
            if (!child->IsShown()) continue;
            visit(child);
            if (dynamic_cast<CZyButton*>(child) == nullptr) continue;
            const wxRect tool = child->GetRect();
            // The least height scales with the resolution: 30 pixels at 96 dpi, 30 * 144 / 96 = 45
            // at 144 dpi.
            if (tool.height < 30 * dpi / 96)
                faults.push_back("button " + std::to_string(child->GetId()) + " " +
                                 std::to_string(tool.height) + " pixels high");
            // Compares siblings, because their rectangles share the parent's coordinates. Two
            // picture buttons that touch each other are not reported.
            for (wxWindow* other : parent->GetChildren())
                if (other != child && other->IsShown() && dynamic_cast<CZyButton*>(other) == nullptr &&
                    other->GetRect().Intersects(tool))
                    faults.push_back("window " + std::to_string(other->GetId()) + " under button " +
                                     std::to_string(child->GetId()));
        }
    };
    visit(top);
    return faults;
}

TEST_F(EvaluationConditionSettingTest, Screenshots) {
    guitest::UseChildFontResolution();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        EvaluationConditionSetting* dialog = Open(&texts);
        guitest::ShowAndPaint(dialog);
        // Indexed by page number, so the order has to follow the dialog's pages 0, 1 and 2.
        const char* names[3] = {"ranges", "spots", "results"};
        for (int page = 0; page < 3; ++page) {
            dialog->SelectPage(page);
            EXPECT_TRUE(dialog->PageWindow(page)->IsShown());
            guitest::WaitForPaint();
            // Compared with an empty list instead of tested for emptiness, so a failure prints the
            // faults themselves.
            EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog))
                << names[page] << suffix;
            EXPECT_EQ(std::vector<std::string>{}, guitest::EditBoxFaults(dialog)) << names[page] << suffix;
            EXPECT_EQ(std::vector<std::string>{}, guitest::StepRowFaults(dialog->Tabs(), true))
                << names[page] << suffix;
            EXPECT_EQ(std::vector<std::string>{}, ToolButtonFaults(dialog)) << names[page] << suffix;
            guitest::SaveScreenshot(dialog, std::string("evaluation_condition_") + names[page] + "_" +
                                                suffix + guitest::DpiSuffix());
        }
        dialog->Destroy();
    });
}

TEST(EvaluationConditionSettingAt144Dpi, Screenshots) {
    // In the child process the test steps aside, so a child does not start another child.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    // The test is chosen by name, so this text has to be changed together with the fixture or the
    // test it names.
    const guitest::ChildResult child = guitest::RunAt144Dpi("EvaluationConditionSettingTest.Screenshots");
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace

// The pages' and the new layout's edit boxes that cannot be typed into, disabled or read-only, show a
// white field (the shared control colours), at 96 and 144 dpi.
TEST_F(EvaluationConditionSettingTest, EditBoxesThatCannotBeTypedIntoAreWhite) {
    // Checked while compiling, so a window that loses the shared colours is noticed even if none
    // of its locked boxes is on screen in this test.
    static_assert(std::is_base_of_v<SharedControlColors, EvaluationConditionSetting> &&
                  std::is_base_of_v<SharedControlColors, EvaluationRangeSetting> &&
                  std::is_base_of_v<SharedControlColors, SpotSetting> &&
                  std::is_base_of_v<SharedControlColors, NewLayout>);
    guitest::UseChildFontResolution();
    EvaluationConditionSetting* dialog = Open();
    dialog->InitDialog();
    guitest::ShowAndPaint(dialog);
    // Adds up the locked boxes found on both pages. An empty fault list also results when there
    // was nothing to look at, so the sum has to be above zero.
    int all = 0;
    for (int page : {int(EvaluationConditionSetting::RangePage), int(EvaluationConditionSetting::SpotPage)}) {
        SCOPED_TRACE(page);
        dialog->SelectPage(page);
        guitest::WaitForPaint();
        int boxes = 0;
        EXPECT_EQ(std::vector<std::string>{}, guitest::LockedEditBoxFaults(dialog, &boxes));
        all += boxes;
    }
    EXPECT_GT(all, 0);
    dialog->Destroy();
    // Opened on its own and not through the spot page, so no modal loop runs and its boxes can be
    // painted and examined directly.
    auto* layout = new NewLayout(nullptr, nullptr, m_messages, nullptr, 1, {0, 0, 980, 980}, 980,
                                 wxImage(980, 980), NewLayoutInputs{});
    layout->SetPosition(wxPoint(20, 20));
    layout->InitDialog();
    guitest::ShowAndPaint(layout);
    int boxes = 0;
    EXPECT_EQ(std::vector<std::string>{}, guitest::LockedEditBoxFaults(layout, &boxes));
    EXPECT_GT(boxes, 0);
    layout->Destroy();
}

TEST(EvaluationConditionSettingAt144Dpi, EditBoxesThatCannotBeTypedIntoAreWhite) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    // The child has its own exit code and output; the output is attached to the failure, as it
    // holds the messages that name the faulty boxes.
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("EvaluationConditionSettingTest.EditBoxesThatCannotBeTypedIntoAreWhite");
    EXPECT_EQ(0, child.exitCode) << child.output;
}
