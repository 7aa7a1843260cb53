// The main window's texts whole, through the program's own road: a project of bright measured data
// opened from its file, its data shown in the Spot view mode, in each language at 96 dpi and in a
// child run at 144 dpi. Where a text can't be whole its tip shows it.
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"

#include "app/controls/MyFreezableListCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DpiScale.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CAboutDlg.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/MainStatusBar.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/views/window/CImgViewDlg.h"
#include "app/views/window/CObservationTabToolbarDlg.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

constexpr int kSerial = 21000001;

// The framework's save prompts answered No; the program's dialogs scripted in order.
class Answers : public ModalScript {
protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr) return wxID_NO;
        return ModalScript::Enter(dialog);
    }
};

// Bright measured data: luminances of six digits, a measured date and time, one evaluation range.
void WriteBrightData(const fs::path& path) {
    DataFile file;
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < DataRecord::kPlaneValues; ++i) {
        const float v = (20.0f + float(i % 980) * 0.2f + float(i / 980) * 0.1f) * 1234.5f;
        planes[i] = v * 0.95f;
        planes[DataRecord::kPlaneValues + i] = v;
        planes[2 * DataRecord::kPlaneValues + i] = v * 1.08f;
    }
    file.SetPlanes(planes.data(), u"bright");
    file.dataSettings.dataSize = 980;
    file.instrumentSerial = kSerial;
    file.evaluationCondition.rangeDef.ranges[0] = {100, 100, 600, 600};
    std::tm when{};
    when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 28, when.tm_hour = 23, when.tm_min = 58;
    when.tm_sec = 59;
    file.SetDateTime(when);
    ASSERT_EQ(0, file.Save(path.string()));
}

// A list whose columns reach past its room shows its scroll bar: the bar takes its height from the
// cells' area (an overlay bar, drawn over the cells only under the pointer, takes none).
bool ShowsItsScrollBar(wxGrid* list) {
    int columns = 0;
    for (int col = 0; col < list->GetNumberCols(); ++col)
        columns += list->GetColSize(col);
    if (columns + list->GetRowLabelSize() <= list->GetClientSize().x) return true; // nothing hidden
    wxWindow* cells = list->GetGridWindow();
    int width = 0, height = 0;
    list->GetVirtualSize(&width, &height);
    // the scroll bar lies below the cells: the cells' bottom ends above the list's own
    return cells->GetPosition().y + cells->GetSize().y + 8 <= list->GetSize().y;
}

class MainWindowTextsTest : public testing::TestWithParam<const char*> {
protected:
    MainWindowTextsTest() { guitest::UseChildFontResolution(); }
    void SetUp() override {
        fs::remove_all(m_root);
        ASSERT_EQ("", test::AttachSimulatedInstrument(m_root / "calib", kSerial,
                                                      "time_scale = 0\n[device]\nserial = 21000001\n"));
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(test::WriteProgramSettings(m_root, GetParam(), m_root / "calib")));
        m_frame = m_program->MainFrame();
        m_docs = m_program->DocManager();
        m_dpi = TextDpi(m_frame);
        // the first window on a 1920 x 1080 screen at 96 dpi; a large screen's at 144
        test::ShowMainFrame(m_frame, m_dpi > 96 ? wxSize(1880, 1000) : wxSize(1440, 810));
    }
    void TearDown() override { test::EndProgramRun(m_program.get(), m_frame, m_root); }

    void Choose(int command) {
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, command));
        guitest::WaitForPaint();
    }
    fs::path ProjectFile() const {
        wxDocument* document = m_docs->GetCurrentDocument();
        return document != nullptr ? fs::path(document->GetFilename().utf8_string()) : fs::path();
    }
    CZy2DwView* View() const {
        wxDocument* document = m_docs->GetCurrentDocument();
        return document != nullptr ? dynamic_cast<CZy2DwView*>(document->GetFirstView()) : nullptr;
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    void OpenData() {
        List()->SelectRow(0);
        List()->OpenSelectedData();
        guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); });
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(View()->PanelHasData());
    }
    // A new project with bright data, closed and opened again from its file, its data shown.
    void OpenBrightProject() {
        {
            Answers script;
            script.Then([](wxDialog& dialog) {
                wxCommandEvent click(wxEVT_BUTTON, ZyDialog::kIdOk);
                click.SetEventObject(dialog.FindWindow(ZyDialog::kIdOk));
                dialog.GetEventHandler()->ProcessEvent(click);
            });
            Choose(cmd::FileNew);
            ASSERT_EQ(0, script.Unexpected());
        }
        const fs::path file = ProjectFile();
        ASSERT_TRUE(fs::exists(file)) << file;
        ASSERT_NO_FATAL_FAILURE(WriteBrightData(file.parent_path() / "DATA0001.dzy"));
        {
            Answers script;
            Choose(cmd::FileClose);
            ASSERT_EQ(nullptr, m_docs->GetCurrentDocument());
            Choose(cmd::RecentFile1);
            ASSERT_EQ(0, script.Unexpected());
        }
        ASSERT_EQ(file, ProjectFile());
        guitest::WaitFor([this] { return List() != nullptr && !List()->RowTexts(0).empty(); });
        ASSERT_NO_FATAL_FAILURE(OpenData());
    }
    std::string Shot(const std::string& what) const {
        return "main-window-" + what + "-" + GetParam() + guitest::DpiSuffix();
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_main_texts_" + std::to_string(::getpid()));
    std::unique_ptr<ProgramRoot> m_program;
    CMainFrame* m_frame = nullptr;
    wxDocManager* m_docs = nullptr;
    int m_dpi = 96;
};

// The Spot view of a project opened from its file: the result table's row names whole in a first
// column at least S(110) wide, every value whole; the statistics table's too.
TEST_P(MainWindowTextsTest, TheSpotResultTableShowsItsRowNamesAndValuesWhole) {
    ASSERT_NO_FATAL_FAILURE(OpenBrightProject());
    ASSERT_EQ(0, View()->Toolbar()->SelectViewMode(2));
    guitest::WaitForPaint();
    CImgViewDlg* panel = View()->Panel();
    MyFreezableListCtrl* results = panel->ResultList();
    guitest::WaitFor([&] { return results->GetItemCount() > 0 && results->IsShownOnScreen(); });
    ASSERT_GT(results->GetItemCount(), 0);
    // where the panes leave the view too little room, the user closes the two on its right; the first
    // column then comes back to its whole width
    if (results->GetClientSize().x <= ScaleByDpi(110, m_dpi) * 2) {
        Choose(cmd::ViewDataPreview);
        Choose(cmd::ViewDataProperty);
        guitest::WaitFor([&] { return results->GetClientSize().x > ScaleByDpi(110, m_dpi) * 2; });
    }
    EXPECT_GE(results->GetColumnWidth(0), ScaleByDpi(110, m_dpi));
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutCells(results, "spot results"));
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutCells(panel->RegionList(), "statistics"));
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutTextFaults(m_frame));
    guitest::SaveScreenshot(m_frame, Shot("spot"));
}

// Limits of six digits: cut in the panel's narrow limit boxes, they show whole in the boxes' tips.
TEST_P(MainWindowTextsTest, SixDigitLimitsShowWholeInTheLimitBoxesOrTheirTips) {
    ASSERT_NO_FATAL_FAILURE(OpenBrightProject());
    CImgViewDlg* panel = View()->Panel();
    for (ZyEditBox* box : {panel->UpperEdit(), panel->LowerEdit()}) {
        const wxString value = box->GetValue();
        ASSERT_GE(value.length(), 8u) << value; // six digits, a point and a decimal
        if (box->IsTextCut())
            EXPECT_EQ(value, box->TextCtrl()->GetToolTipText());
        else
            EXPECT_LE(box->TextCtrl()->GetSizeFromTextSize(box->TextCtrl()->GetTextExtent(value).x).x,
                      box->TextCtrl()->GetSize().x);
    }
}

// The data list at the pane's first width: the date and time whole, the list scrolling sideways with
// its bar always shown.
TEST_P(MainWindowTextsTest, TheDataListShowsItsTextsWholeAtItsFirstWidth) {
    ASSERT_NO_FATAL_FAILURE(OpenBrightProject());
    MyListCtrl* list = List()->List();
    ASSERT_EQ(1, list->GetItemCount());
    EXPECT_EQ(std::vector<std::string>{}, guitest::CutCells(list, "data list"));
    EXPECT_TRUE(ShowsItsScrollBar(list)) << "a list wider than its room";
    guitest::SaveScreenshot(m_frame, Shot("data-panes"));
}

// The status bar as high as the tallest glyphs of its languages, every pane's text whole or whole in
// the pane's tip.
TEST_P(MainWindowTextsTest, TheStatusBarShowsItsTextsWholeOrInTips) {
    ASSERT_NO_FATAL_FAILURE(OpenBrightProject());
    MainStatusBar* bar = m_frame->GetMainStatusBar();
    const int line =
        bar->GetTextExtent(wxString::FromUTF8("\u6e2c\u5b9a\u5668\u3042\u308a\u5df2\u68c0\u6d4b")).y;
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(2, field));
    EXPECT_GE(field.height, line) << "a pane lower than its text";
    // a long status text, as an import shows it, and a long connection text
    const std::string status = "Importing data from D:\\measurements\\long folder name\\data... (1 of 120)";
    bar->SetPaneText(0, status);
    bar->SetPaneText(3, "ZY5K-2000 \u30b7\u30ea\u30a2\u30eb\u756a\u53f7 21000001 \u63a5\u7d9a\u4e2d USB 3.0 "
                        "(ZY-Q41w 5K-2000 serial number 21000001)");
    for (int pane : {0, 3}) {
        ASSERT_TRUE(bar->GetFieldRect(pane, field));
        const wxString tip = bar->TipAt(field.GetPosition() + wxPoint(4, field.height / 2));
        if (bar->IsPaneTextCut(pane))
            EXPECT_EQ(wxString::FromUTF8(bar->PaneText(pane)), tip) << pane;
        else
            EXPECT_TRUE(tip.empty()) << pane;
    }
    EXPECT_TRUE(bar->IsPaneTextCut(0)) << "the long text fits: the test shows nothing";
    guitest::SaveScreenshot(m_frame, Shot("status-bar"));
}

// In the window of a first start (1024 x 738 at 96 dpi, larger by the text resolution), the
// connection pane shows the model and the serial whole beside the other panes' texts.
TEST_P(MainWindowTextsTest, TheConnectionPaneShowsModelAndSerialWholeInTheFirstWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenBrightProject());
    MainStatusBar* bar = m_frame->GetMainStatusBar();
    const wxSize first(ScaleByDpi(1024, m_dpi), ScaleByDpi(738, m_dpi));
    m_frame->SetSize(first);
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return m_frame->GetSize() == first && bar->GetSize().x == m_frame->GetClientSize().x; }));
    const auto text = [this](int id) { return m_program->Language().String(id).value_or("?"); };
    const std::string connection =
        text(res::IDS_MODEL) + ": ZY5K-2000 " + text(res::IDS_SERIAL_NUMBER) + ": 21000001";
    // The bar lays its panes out as the text is set. Checked before any event runs: the program's own
    // connection indicator writes this pane too, and on a busy machine it came in between.
    bar->SetPaneText(3, connection);
    for (int pane = 2; pane < StatusPaneCount; ++pane)
        EXPECT_FALSE(bar->IsPaneTextCut(pane)) << pane << ": " << bar->PaneText(pane);
    EXPECT_EQ(connection, bar->GetStatusText(3).utf8_string());
    guitest::WaitForPaint();
    guitest::SaveScreenshot(m_frame, Shot("status-bar-first-window"));
}

// The About box drawn for the text's resolution: its product, copyright and version lines as large
// as the window's other texts.
TEST_P(MainWindowTextsTest, TheAboutBoxTextsFollowTheTextResolution) {
    EXPECT_EQ(m_dpi, m_program->TextResolution());
    const SplashTexts texts = m_program->SplashTextsOfThisRun();
    EXPECT_EQ(ScaleByDpi(std::string(GetParam()) == "0409" ? 10 : 11, m_dpi), texts.fontPixelHeight);
    auto* about = new CAboutDlg(m_frame, texts, "About", "OK", m_program->TextResolution());
    about->Show();
    guitest::ShowAndPaint(about);
    guitest::SaveScreenshot(about, Shot("about"));
    about->Destroy();
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowTextsTest, testing::Values("0409", "0411", "0804"));

} // namespace

TEST(MainWindowTextsAt144Dpi, AllWhole) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("Languages/MainWindowTextsTest.*", 600000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}
