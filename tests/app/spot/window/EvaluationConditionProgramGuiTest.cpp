// The evaluation-condition dialog as the program opens it (ProgramRoot's dialogs, its language
// library, menus and message boxes), driven with real keys and clicks through the X server.
#include "app/program/ProgramUnderTest.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/CListCtrlEx.h"
#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/SkinnedButton.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/frame/window/CMainFrame.h"
#include "app/program/ProgramDialogs.h"
#include "app/spot/window/ColorTableSetting.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/EvaluationRangeImageView.h"
#include "app/spot/window/EvaluationRangeSetting.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/spot/window/SpotImageView.h"
#include "app/spot/window/SpotInvalidPixelSetting.h"
#include "app/spot/window/SpotResultDisplay.h"
#include "app/spot/window/SpotSetting.h"
#include "app/spot/window/SpotUserCalibration.h"
#include "app/views/ImageViewState.h"
#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

int g_assertions = 0;

void CountAssertion(const wxString& file, int line, const wxString&, const wxString& cond,
                    const wxString& msg) {
    ++g_assertions;
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " at " << file.utf8_string() << ":" << line
                  << ": " << msg.utf8_string();
}

// The centre of an image rectangle (inclusive corners) in the view's client coordinates.
wxPoint CentreOnView(EvaluationRangeImageView* view, int left, int top, int right, int bottom) {
    ImageViewState& state = view->State();
    const wxPoint origin(state.m_squareLeft + ImageViewState::kMargin,
                         state.m_squareTop + ImageViewState::kMargin);
    const PixelRect r = state.ImageToClientRect(left, top, right + 1, bottom + 1);
    return origin + wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Click(wxWindow* window, const wxPoint& at) {
    guitest::MouseDown(window, at);
    guitest::MouseUp(window, at);
    guitest::WaitForPaint();
}

void PressButton(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

void PressOk(wxDialog& dialog) {
    PressButton(dialog, ZyDialog::kIdOk);
}

void PressCancel(wxDialog& dialog) {
    PressButton(dialog, ZyDialog::kIdCancel);
}

// The boxes the program shows while the dialog is up, caught before they are shown: their text and
// icon.
class ShownBoxes : public wxModalDialogHook {
public:
    struct Box {
        std::string text;
        long style = 0;
    };
    ShownBoxes() { Register(); }
    ~ShownBoxes() override { Unregister(); }
    std::vector<Box> boxes;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) return wxID_NONE;
        boxes.push_back({box->GetMessage().utf8_string(), box->GetMessageDialogStyle()});
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The program built as the application builds it (English), its main window up, and a measurement
// stored at 980 pixels with two ranges and a 3 x 3 grid of circles.
class EvaluationConditionProgramTest : public testing::Test {
protected:
    void SetUp() override {
        g_assertions = 0;
        m_previousHandler = wxSetAssertHandler(&CountAssertion);
        fs::remove_all(m_root);
        ProgramOptions options = test::WriteProgramSettings(m_root, Language(), m_root / "calib");
        // the boxes reach the screen as they do for the user
        options.unattended = false;
        options.printMessages = false;
        ASSERT_TRUE(m_program.Build(options));
        m_frame = m_program.MainFrame();
        m_frame->SetSize(0, 0, 800, 600);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        guitest::ShowAndPaint(m_frame);

        m_planes = test::ColumnRampPlanes();
        test::SetTwoRangesAndAGrid(m_data);
    }
    virtual std::string Language() const { return "0409"; }
    void TearDown() override {
        if (m_frame != nullptr) {
            m_program.Project()->SetFrameMediator(nullptr);
            m_frame->Destroy();
            guitest::Pump(50);
        }
        m_program.Shutdown();
        wxSetAssertHandler(m_previousHandler);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // The dialog run by the program's own launcher; step runs inside it and must end it, and the
    // dialogs it opens run `then`, in order.
    int Run(std::function<void(EvaluationConditionSetting&)> step, std::vector<ModalScript::Step> then = {},
            ShownBoxes* boxes = nullptr) {
        ModalScript script;
        if (boxes != nullptr) {
            // the boxes are caught before the script sees them
            boxes->Unregister();
            boxes->Register();
        }
        script.Then([step](wxDialog& dialog) { step(dynamic_cast<EvaluationConditionSetting&>(dialog)); });
        for (ModalScript::Step& next : then)
            script.Then(std::move(next));
        const int result =
            m_program.Dialogs()->RunEvaluationConditionDialog(m_settings, &m_data, m_planes.data());
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        return result;
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_evalprog_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_previousHandler = nullptr;
    ProjectSettings m_settings;
    DataFile m_data;
    std::vector<float> m_planes;
};

// Arrows move the selection one pixel per press and the selection stays (the view keeps the focus);
// Escape and Return pressed inside the range and spot pages neither end the dialog nor drop the edits,
// which OK then stores.
TEST_F(EvaluationConditionProgramTest, ArrowsNudgeAndEscapeOrReturnKeepTheDialogOnBothPages) {
    bool stillOpen[4] = {};
    int rangeLeft = 0;
    int rangeTops[2] = {};
    int spotLeft = -1;
    int spotLeftBefore = -1;
    std::string statusWithSpot;
    std::string statusAfterDelete;
    std::size_t spotsLeft = 0;
    const int result = Run([&](EvaluationConditionSetting& dialog) {
        guitest::WaitForPaint();
        EvaluationRangeSetting* ranges = dialog.RangeSetting();
        EvaluationRangeImageView* rangeView = ranges->View();
        Click(rangeView, CentreOnView(rangeView, 100, 100, 399, 399));
        ASSERT_TRUE(rangeView->Editor().IsRangeSelected(0));
        for (int i = 0; i < 3; ++i)
            guitest::Key(rangeView, WXK_RIGHT);
        guitest::WaitForPaint();
        rangeLeft = dialog.Model().Working().rangeDef.ranges[0].left;
        EXPECT_EQ(rangeView, wxWindow::FindFocus());
        EXPECT_TRUE(rangeView->Editor().IsRangeSelected(0));
        EXPECT_FALSE(rangeView->Editor().IsRangeSelected(1));
        EXPECT_TRUE(ranges->List()->IsItemSelected(0));
        // with the second range added by Shift+click both move, and both stay selected
        guitest::KeyDown(rangeView, WXK_SHIFT);
        Click(rangeView, CentreOnView(rangeView, 500, 500, 799, 799));
        guitest::KeyUp(rangeView, WXK_SHIFT);
        for (int i = 0; i < 3; ++i)
            guitest::Key(rangeView, WXK_DOWN);
        guitest::WaitForPaint();
        for (int i = 0; i < 2; ++i) {
            rangeTops[i] = dialog.Model().Working().rangeDef.ranges[std::size_t(i)].top;
            EXPECT_TRUE(rangeView->Editor().IsRangeSelected(i)) << i;
            EXPECT_TRUE(ranges->List()->IsItemSelected(i)) << i;
        }
        guitest::Key(rangeView, WXK_ESCAPE);
        stillOpen[0] = dialog.IsModal();
        guitest::Key(rangeView, WXK_RETURN);
        stillOpen[1] = dialog.IsModal();

        dialog.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        SpotSetting* spots = dialog.SpotsSetting();
        spots->Command(SpotSetting::kLayout); // the grid becomes nine explicit spots
        guitest::WaitForPaint();
        EvaluationCondition& working = dialog.Model().Working();
        ASSERT_EQ(0, working.spotLayout.layoutKind);
        SpotImageView* spotView = spots->View();
        tagEvalRangeRect first = working.rangeDef.ranges[0];
        SpotLayoutInstance instance(&working.spotLayout, first);
        const PixelRect spot = instance.GetSpotRect(4);
        spotLeftBefore = int(working.spotLayout.spots[4].vertices.front().x);
        Click(spotView, CentreOnView(spotView, spot.left, spot.top, spot.right, spot.bottom));
        ASSERT_TRUE(spotView->Spots().IsSpotSelected(4));
        for (int i = 0; i < 3; ++i)
            guitest::Key(spotView, WXK_RIGHT);
        guitest::WaitForPaint();
        spotLeft = int(working.spotLayout.spots[4].vertices.front().x);
        EXPECT_EQ(spotView, wxWindow::FindFocus());
        EXPECT_TRUE(spotView->Spots().IsSpotSelected(4));
        guitest::Key(spotView, WXK_ESCAPE);
        stillOpen[2] = dialog.IsModal();
        guitest::Key(spotView, WXK_RETURN);
        stillOpen[3] = dialog.IsModal();
        // Delete takes the spot and its values off the status line
        statusWithSpot = spots->StatusText().utf8_string();
        guitest::Key(spotView, WXK_DELETE);
        guitest::WaitForPaint();
        spotsLeft = working.spotLayout.spots.size();
        statusAfterDelete = spots->StatusText().utf8_string();
        PressOk(dialog);
    });
    EXPECT_NE(0, result);
    EXPECT_EQ(103, rangeLeft);
    EXPECT_EQ(103, rangeTops[0]);
    EXPECT_EQ(503, rangeTops[1]);
    EXPECT_EQ(103, m_data.evaluationCondition.rangeDef.ranges[0].left);
    EXPECT_EQ(503, m_data.evaluationCondition.rangeDef.ranges[1].top);
    EXPECT_EQ(spotLeftBefore + 3, spotLeft);
    for (bool open : stillOpen)
        EXPECT_TRUE(open);
    EXPECT_EQ(std::string::npos, statusWithSpot.find("-----")) << statusWithSpot;
    EXPECT_EQ(8u, spotsLeft);
    EXPECT_NE(std::string::npos, statusAfterDelete.find("-----")) << statusAfterDelete;
    EXPECT_EQ(0, g_assertions);
}

// The spot page's status line shows the values of the spot its selected row holds: after the first
// range was deleted on the range page, the row's spot lies in the new first range, and its values
// are shown when the spot page is back (the planes grow by 0.1 a column from 50).
TEST_F(EvaluationConditionProgramTest, TheSpotValuesFollowTheFirstRangeDeletedOnTheRangePage) {
    std::string before, after;
    double expectedBefore = 0, expectedAfter = 0;
    const auto centreLv = [](EvaluationCondition& c, int index) {
        SpotLayoutInstance instance(&c.spotLayout, c.rangeDef.ranges.at(0));
        const PixelRect r = instance.GetSpotRect(index);
        return 50.0 + 0.1 * ((r.left + r.right - 1) / 2.0);
    };
    Run([&](EvaluationConditionSetting& dialog) {
        guitest::WaitForPaint();
        EvaluationCondition& working = dialog.Model().Working();
        dialog.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        SpotSetting* spots = dialog.SpotsSetting();
        spots->List()->SelectItem(4);
        spots->SelectionFromList();
        before = spots->StatusText().utf8_string();
        expectedBefore = centreLv(working, 4);

        dialog.SelectPage(EvaluationConditionSetting::RangePage);
        guitest::WaitForPaint();
        EvaluationRangeImageView* rangeView = dialog.RangeSetting()->View();
        Click(rangeView, CentreOnView(rangeView, 100, 100, 399, 399));
        guitest::Key(rangeView, WXK_DELETE);
        guitest::WaitForPaint();
        EXPECT_EQ(1u, working.rangeDef.ranges.size());
        dialog.SelectPage(EvaluationConditionSetting::SpotPage);
        guitest::WaitForPaint();
        after = spots->StatusText().utf8_string();
        expectedAfter = centreLv(working, 4);
        PressCancel(dialog);
    });
    const auto lv = [](const std::string& status) {
        const std::size_t colon = status.find(':');
        return colon == std::string::npos ? -1.0 : std::strtod(status.c_str() + colon + 1, nullptr);
    };
    ASSERT_GT(expectedAfter - expectedBefore, 30.0);
    EXPECT_NEAR(expectedBefore, lv(before), 0.2) << before;
    EXPECT_NEAR(expectedAfter, lv(after), 0.2) << after;
    EXPECT_EQ(0, g_assertions);
}

// The range page's context menu, opened by a right click on the list, runs its commands: Copy puts
// the selected range on the clipboard (no toolkit assertion about the items' ids).
TEST_F(EvaluationConditionProgramTest, ContextMenuOfTheRangeListCopies) {
    bool copied = false;
    Run([&](EvaluationConditionSetting& dialog) {
        guitest::WaitForPaint();
        EvaluationRangeSetting* ranges = dialog.RangeSetting();
        MyFreezableListCtrl* list = ranges->List();
        list->SelectItem(0);
        guitest::WaitForPaint();
        const wxRect cell = list->CellToRect(0, 1);
        const wxPoint at =
            list->GetGridWindow()->ClientToScreen(wxPoint(cell.x + 4, cell.y + cell.height / 2));
        // the menu's own loop runs while it is open: its item is chosen by its mnemonic from there
        ranges->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
            event.Skip();
            wxTheApp->CallAfter([] { wxUIActionSimulator().Char('c'); });
        });
        wxUIActionSimulator input;
        input.MouseMove(at);
        guitest::WaitForPaint();
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        guitest::WaitFor([] {
            wxClipboardLocker locker;
            return wxTheClipboard->IsSupported(wxDataFormat("ZY-41QW_EVAL_FORMAT"));
        });
        if (wxTheClipboard->Open()) {
            copied = wxTheClipboard->IsSupported(wxDataFormat("ZY-41QW_EVAL_FORMAT"));
            wxTheClipboard->Close();
        }
        PressCancel(dialog);
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(0, g_assertions);
}

// Return in either list of the colour-value table presses OK, with a row selected or not.
TEST_F(EvaluationConditionProgramTest, ReturnInTheColorTableListsPressesOk) {
    for (int list = 0; list < 4; ++list) {
        SCOPED_TRACE(list);
        bool ended = false;
        Run(
            [&](EvaluationConditionSetting& dialog) {
                guitest::WaitForPaint();
                dialog.SelectPage(EvaluationConditionSetting::ResultPage);
                guitest::WaitForPaint();
                dialog.ResultDisplay()->OnColorTable();
                PressCancel(dialog);
            },
            {[&](wxDialog& d) {
                auto& table = dynamic_cast<ColorTableSetting&>(d);
                wxListBox* box = list % 2 == 0 ? table.Offer(list / 2) : table.Chosen(list / 2);
                const wxPoint row(10, 8);
                Click(box, row);
                guitest::Key(box, WXK_RETURN);
                guitest::WaitFor(
                    [&] { return !table.IsModal() || table.GetReturnCode() == ZyDialog::kIdOk; });
                ended = !table.IsModal() || table.GetReturnCode() == ZyDialog::kIdOk;
                if (table.IsModal()) PressCancel(table);
            }});
        EXPECT_TRUE(ended);
    }
}

// Escape and Return answer alike before and after a child dialog of the spot page: in the page's
// list they do nothing, on the tab row Escape cancels the dialog. The child's button does not keep
// its pressed look once the keyboard has moved on.
TEST_F(EvaluationConditionProgramTest, EscapeAndReturnAnswerAlikeBeforeAndAfterAChildDialog) {
    struct Case {
        const char* name;
        int button; // 0: no child dialog
        int childKey;
    };
    const Case cases[] = {
        {"no child dialog", 0, 0},
        {"new shape size, OK", SpotSetting::kIdNewShape, WXK_RETURN},
        {"new shape size, Escape", SpotSetting::kIdNewShape, WXK_ESCAPE},
        {"new layout, Escape", SpotSetting::kIdNewLayout, WXK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool childRan = false;
        bool openAfterListKeys = false;
        bool buttonPressedLook = false;
        std::vector<ModalScript::Step> children;
        if (c.button != 0)
            children.push_back([&](wxDialog& child) {
                childRan = true;
                guitest::WaitForPaint();
                guitest::Key(&child, c.childKey);
                if (guitest::WaitFor([&] { return !child.IsModal(); })) return;
                ADD_FAILURE() << "the child dialog stayed open";
                child.EndModal(ZyDialog::kIdCancel);
            });
        const int result = Run(
            [&](EvaluationConditionSetting& dialog) {
                guitest::WaitForPaint();
                dialog.SelectPage(EvaluationConditionSetting::SpotPage);
                guitest::WaitForPaint();
                SpotSetting* spots = dialog.SpotsSetting();
                wxWindow* button = c.button != 0 ? spots->FindWindow(c.button) : nullptr;
                if (button != nullptr) {
                    ASSERT_TRUE(button->IsEnabled());
                    Click(button, wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2));
                    ASSERT_TRUE(guitest::WaitFor([&] { return childRan; }));
                    guitest::WaitForPaint();
                }
                MyFreezableListCtrl* list = spots->List();
                Click(list->GetGridWindow(), wxPoint(20, list->GetDefaultRowSize() / 2));
                ASSERT_TRUE(guitest::WaitFor([&] { return list->IsDescendant(wxWindow::FindFocus()); }));
                guitest::Key(list, WXK_ESCAPE);
                guitest::Key(list, WXK_RETURN);
                openAfterListKeys = dialog.IsModal();
                if (auto* skinned = dynamic_cast<SkinnedButton*>(button))
                    // the pointer and the keyboard are on the list now
                    buttonPressedLook = skinned->IsSelected() || skinned->IsHover() ||
                                        (skinned->HasFocusFlag() && wxWindow::FindFocus() != skinned);
                if (!openAfterListKeys) return;
                dialog.Tabs()->SetFocus();
                ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == dialog.Tabs(); }));
                guitest::Key(dialog.Tabs(), WXK_ESCAPE);
                if (!guitest::WaitFor([&] { return !dialog.IsModal(); })) PressOk(dialog);
            },
            children);
        EXPECT_TRUE(openAfterListKeys) << "Escape or Return in the list ended the dialog";
        EXPECT_EQ(0, result) << "Escape on the tab row did not cancel";
        EXPECT_FALSE(buttonPressedLook) << "the button kept its pressed look";
    }
}

// The per-spot settings of the result page show their refusals on the screen through the program's
// message boxes, in the user's language and with the stop icon for bad calibration values; a refused
// tab change leaves the user in the editor of the offending cell.
TEST_F(EvaluationConditionProgramTest, SpotSettingsRefusalsReachTheScreenAndKeepTheOffendingCell) {
    ShownBoxes shown;
    bool cellEditorOpen = false;
    bool cellEditorFocused = false;
    int calibrationTab = -1;
    int refusedTab = -1;
    Run(
        [&](EvaluationConditionSetting& dialog) {
            guitest::WaitForPaint();
            dialog.SelectPage(EvaluationConditionSetting::ResultPage);
            guitest::WaitForPaint();
            SpotResultDisplay* page = dialog.ResultDisplay();
            ASSERT_GT(page->List()->GetItemCount(), 0);
            page->List()->SelectItem(0);
            guitest::WaitForPaint();
            page->OnAdvancedSettings();
            PressCancel(dialog);
        },
        {[&](wxDialog& d) {
            auto& settings = dynamic_cast<SpotAdvancedSettings&>(d);
            MyTabCtrl* tabs = settings.Tabs();
            const auto clickTab = [&](int tab) {
                const wxRect at = tabs->Layout().TabRect(tab, tabs->GetSelection());
                Click(tabs->Row(), wxPoint(at.x + at.width / 2, at.y + at.height / 2));
            };
            // the invalid-pixel threshold outside 0 to 100
            SpotInvalidPixelSetting* invalid = settings.InvalidPixelPage();
            invalid->Switch()->SetCheck(1);
            wxCommandEvent ticked(wxEVT_CHECKBOX, SpotInvalidPixelSetting::kIdSwitch);
            invalid->ProcessWindowEvent(ticked);
            invalid->ThresholdBox()->SetValue("150");
            clickTab(1);
            EXPECT_EQ(0, tabs->GetSelection());
            invalid->ThresholdBox()->SetValue("50");
            clickTab(1);
            calibrationTab = tabs->GetSelection();
            // a measured Lv below 0.05
            SpotUserCalibration* calibration = settings.CalibrationPage();
            calibration->Switch()->SetCheck(1);
            wxCommandEvent on(wxEVT_CHECKBOX, SpotUserCalibration::kIdSwitch);
            calibration->ProcessWindowEvent(on);
            calibration->Grid(0)->SetItemText(0, 0, "0.0100");
            clickTab(0);
            guitest::WaitFor([&] { return wxWindow::FindFocus() == calibration->CellEditor()->TextCtrl(); });
            cellEditorOpen = calibration->Grid(0)->GetModel().EditOpen();
            cellEditorFocused = wxWindow::FindFocus() == calibration->CellEditor()->TextCtrl();
            // values in their ranges that give no calibration (x + y above 1): the library refuses them
            calibration->CellEditor()->SetValue("160");
            calibration->SetFocus();
            guitest::WaitForPaint();
            calibration->Grid(0)->SetItemText(0, 1, "0.6000");
            calibration->Grid(0)->SetItemText(0, 2, "0.5000");
            clickTab(0);
            guitest::WaitForPaint();
            refusedTab = tabs->GetSelection();
            PressCancel(settings);
        }},
        &shown);
    EXPECT_EQ(1, calibrationTab);
    EXPECT_TRUE(cellEditorOpen);
    EXPECT_TRUE(cellEditorFocused);
    EXPECT_EQ(1, refusedTab);
    ASSERT_EQ(3u, shown.boxes.size());
    EXPECT_EQ("Please enter a number between 0 and 100.", shown.boxes[0].text);
    EXPECT_EQ(m_program.Language().String(res::IDS_ERR_USER_CALIBRATION).value_or("?"), shown.boxes[1].text);
    EXPECT_NE(0, shown.boxes[1].style & wxICON_ERROR);
    EXPECT_EQ(m_program.Language().String(res::IDS_SPOT_CALIB_REFUSED).value_or("?"), shown.boxes[2].text);
    EXPECT_NE(0, shown.boxes[2].style & wxICON_ERROR);
    EXPECT_EQ(0, g_assertions);
}

// Where the list shows a cell, in its client coordinates, from the columns' widths alone: the frozen
// first column at the left edge, the others from the left edge of the scrolled cell area.
wxPoint ShownCellCentre(MyFreezableListCtrl& list, int row, int col) {
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    list.GetScrollPixelsPerUnit(&unitX, &unitY);
    list.GetViewStart(&startX, &startY);
    int top = 0;
    for (int r = 0; r < row; ++r)
        top += list.GetRowSize(r);
    const int y = top - startY * unitY + list.GetRowSize(row) / 2;
    if (col == 0) return list.GetFrozenColGridWindow()->GetPosition() + wxPoint(list.GetColSize(0) / 2, y);
    int left = 0; // from the first column right of the frozen one
    for (int c = 1; c < col; ++c)
        left += list.GetColSize(c);
    const int x = left - startX * unitX + list.GetColSize(col) / 2;
    return list.GetGridWindow()->GetPosition() + wxPoint(x, y);
}

// A press on any cell of a spot row selects that row alone, in the frozen number column and in each
// column right of it, whichever row was selected before; Advanced Spot Settings then acts on it.
TEST_F(EvaluationConditionProgramTest, AClickOnEachColumnOfTheSpotResultsSelectsItsRow) {
    std::vector<std::string> missed;
    int columns = 0;
    Run([&](EvaluationConditionSetting& dialog) {
        dialog.SelectPage(EvaluationConditionSetting::ResultPage);
        SpotResultDisplay* page = dialog.ResultDisplay();
        MyFreezableListCtrl* list = page->List();
        ASSERT_TRUE(guitest::WaitFor([&] { return list->GetItemCount() > 2 && list->IsShownOnScreen(); }));
        columns = list->GetNumberCols();
        int row = 1;
        for (int col = 0; col < columns; ++col) {
            for (int k = 0; k < 2; ++k, row = 3 - row) {
                list->ScrollColumnIntoView(col);
                guitest::Pump(20);
                const wxPoint at = ShownCellCentre(*list, row, col);
                ASSERT_TRUE(wxRect(list->GetClientSize()).Contains(at)) << col;
                guitest::MouseDown(list, at);
                guitest::MouseUp(list, at);
                const bool selected = guitest::WaitFor(
                    [&] { return list->IsItemSelected(row) && list->GetSelectedCount() == 1; }, 2000);
                if (!selected || !page->AdvancedButton()->IsEnabled())
                    missed.push_back("row " + std::to_string(row) + " column " + std::to_string(col));
                if (col == 1 && k == 0) guitest::SaveScreenshot(&dialog, "spot-results-lv-click");
            }
        }
        PressCancel(dialog);
    });
    EXPECT_GT(columns, 3);
    EXPECT_EQ(std::vector<std::string>{}, missed);
    EXPECT_EQ(0, g_assertions);
}

// The range, spot and spot result lists of the dialog: a second click on the chosen row opens no
// editor (nothing typed there would be kept), and the keys move the selection with the keyboard's row,
// never emptying it, the picture following the range and spot lists.
class EvaluationConditionListKeysTest : public EvaluationConditionProgramTest {
protected:
    // its pictures are taken at 144 dpi too (a run with GDK_DPI_SCALE=1.5)
    EvaluationConditionListKeysTest() { guitest::UseChildFontResolution(); }
};

TEST_F(EvaluationConditionListKeysTest, KeysMoveTheSelectionOfEachListAndNoCellOpensAnEditor) {
    std::vector<std::string> faults;
    Run([&](EvaluationConditionSetting& dialog) {
        const char* names[] = {"ranges", "spots", "results"};
        for (int page : {EvaluationConditionSetting::RangePage, EvaluationConditionSetting::SpotPage,
                         EvaluationConditionSetting::ResultPage}) {
            dialog.SelectPage(page);
            MyFreezableListCtrl* list =
                page == EvaluationConditionSetting::RangePage  ? dialog.RangeSetting()->List()
                : page == EvaluationConditionSetting::SpotPage ? dialog.SpotsSetting()->List()
                                                               : dialog.ResultDisplay()->List();
            ASSERT_TRUE(
                guitest::WaitFor([&] { return list->GetItemCount() > 1 && list->IsShownOnScreen(); }));
            guitest::WaitForPaint();
            const std::string name = names[page];
            // the picture's choice, where the page has one
            const auto pictureRows = [&]() -> std::vector<int> {
                std::vector<int> rows;
                for (int i = 0; i < list->GetItemCount(); ++i) {
                    const bool chosen = page == EvaluationConditionSetting::RangePage
                                            ? dialog.RangeSetting()->View()->Editor().IsRangeSelected(i)
                                        : page == EvaluationConditionSetting::SpotPage
                                            ? dialog.SpotsSetting()->View()->Spots().IsSpotSelected(i)
                                            : list->IsItemSelected(i);
                    if (chosen) rows.push_back(i);
                }
                return rows;
            };
            const wxPoint at = ShownCellCentre(*list, 0, 1);
            guitest::Click(list, at);
            if (!guitest::WaitFor([&] { return list->GetSelectedItems() == std::vector<int>{0}; }))
                faults.push_back(name + ": the click chose no row");
            guitest::Pump(guitest::DoubleClickMs() + 100);
            guitest::Click(list, at);
            guitest::WaitForPaint();
            if (list->Editor() != nullptr) faults.push_back(name + ": a second click opened an editor");

            const int last = list->GetItemCount() - 1;
            const int up = std::max(0, last - list->RowsPerPage());
            const int down = std::min(up + list->RowsPerPage(), last);
            struct Step {
                const char* key;
                int code, modifiers, first, last;
            };
            const Step steps[] = {
                {"Down", WXK_DOWN, 0, 1, 1},
                {"Right", WXK_RIGHT, 0, 1, 1},
                {"Left", WXK_LEFT, 0, 1, 1},
                {"Up", WXK_UP, 0, 0, 0},
                {"End", WXK_END, 0, last, last},
                {"Home", WXK_HOME, 0, 0, 0},
                {"Shift+End", WXK_END, wxMOD_SHIFT, 0, last},
                {"Down after Shift", WXK_DOWN, 0, last, last},
                {"Page Up", WXK_PAGEUP, 0, up, up},
                {"Page Down", WXK_PAGEDOWN, 0, down, down},
                {"Shift+Home", WXK_HOME, wxMOD_SHIFT, 0, down},
                {"Shift+Right", WXK_RIGHT, wxMOD_SHIFT, 0, down},
            };
            for (const Step& step : steps) {
                guitest::Key(list->GetGridWindow(), step.code, step.modifiers);
                std::vector<int> expected;
                for (int r = step.first; r <= step.last; ++r)
                    expected.push_back(r);
                const bool moved = guitest::WaitFor(
                    [&] { return list->GetSelectedItems() == expected && pictureRows() == expected; }, 3000);
                if (!moved || list->Editor() != nullptr)
                    faults.push_back(name + " " + step.key + ": " + std::to_string(list->GetSelectedCount()) +
                                     " rows selected, " + std::to_string(pictureRows().size()) +
                                     " in the picture");
            }
            guitest::WaitForPaint();
            guitest::SaveScreenshot(&dialog, "evaluation-condition-" + name + "-rows-chosen-by-keys" +
                                                 guitest::DpiSuffix());
        }
        PressCancel(dialog);
    });
    EXPECT_EQ(std::vector<std::string>{}, faults);
    EXPECT_EQ(0, g_assertions);
}

// The widest values the data output allows (six digits, six decimals) in each language: every list
// of the three pages shows its cells and captions whole, the result page with every colour value and
// statistic. At 96 dpi and in a 144-dpi child run.
class EvaluationConditionTextsTest : public EvaluationConditionProgramTest,
                                     public testing::WithParamInterface<const char*> {
protected:
    EvaluationConditionTextsTest() { guitest::UseChildFontResolution(); }
    std::string Language() const override { return GetParam(); }
};

TEST_P(EvaluationConditionTextsTest, EveryListShowsTheWidestValuesWhole) {
    for (std::int16_t& decimals : m_program.Settings().DataOutput.decimals)
        decimals = 6;
    for (float& value : m_planes)
        value *= 2469.0f; // six digits
    std::vector<std::string> faults;
    std::string widest;
    Run([&](EvaluationConditionSetting& dialog) {
        const std::string names[] = {"ranges", "spots", "results"};
        for (int page : {EvaluationConditionSetting::RangePage, EvaluationConditionSetting::SpotPage,
                         EvaluationConditionSetting::ResultPage}) {
            dialog.SelectPage(page);
            if (page == EvaluationConditionSetting::ResultPage) {
                SpotResultDisplay* results = dialog.ResultDisplay();
                std::vector<std::int16_t> values(15), statistics(5);
                for (std::size_t i = 0; i < values.size(); ++i)
                    values[i] = std::int16_t(i);
                for (std::size_t i = 0; i < statistics.size(); ++i)
                    statistics[i] = std::int16_t(i);
                results->ApplyDisplayItems(values, statistics);
                ASSERT_TRUE(guitest::WaitFor([&] { return results->List()->GetItemCount() == 14; }));
                widest = results->List()->GetItemText(0, 2).utf8_string(); // Y of the first spot
            }
            guitest::ShowAndPaint(&dialog);
            for (const std::string& fault : guitest::CutListFaults(&dialog))
                faults.push_back(names[page] + " " + fault);
            guitest::SaveScreenshot(&dialog, "evaluation-condition-" + names[page] + "-widest-values-" +
                                                 GetParam() + guitest::DpiSuffix());
        }
        PressCancel(dialog);
    });
    EXPECT_TRUE(wxString::FromUTF8(widest).Matches("??????.??????")) << widest;
    EXPECT_EQ(std::vector<std::string>{}, faults);
    EXPECT_EQ(0, g_assertions);
}

INSTANTIATE_TEST_SUITE_P(Languages, EvaluationConditionTextsTest, testing::Values("0409", "0411", "0804"));

} // namespace

TEST(EvaluationConditionTextsAt144Dpi, EveryListShowsTheWidestValuesWhole) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("Languages/EvaluationConditionTextsTest.*", 600000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}
