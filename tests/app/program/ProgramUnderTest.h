#pragma once

#include "gui/ChildProcess.h"
#include "gui/GuiTest.h"

#include "app/core/CZy2DProject.h"
#include "app/core/DataFile.h"
#include "app/core/MenuItemIds.h"
#include "app/core/SpotAdvanceSettingLists.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/program/ProgramRoot.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zy::test {

inline ProgramOptions ProgramOptionsOn(const std::filesystem::path& settings);

// The program as the application object builds it (ProgramRoot), on a settings file of its own
// under root: every folder the settings name exists there, and the language is the one asked for
// ("0409", "0411", "0804").
inline ProgramOptions WriteProgramSettings(const std::filesystem::path& root, const std::string& language,
                                           const std::filesystem::path& calibrationFolder) {
    namespace fs = std::filesystem;
    for (const char* folder : {"projects", "evaluation", "measurement", "usercalib", "mura"})
        fs::create_directories(root / folder);
    const fs::path settings = root / "settings.ini";
    std::ofstream out(settings);
    out << "[AppSetting]\n"
        << "Language=" << std::stoi(language, nullptr, 16) << "\n"
        << "Location=" << (root / "projects").string() << "\n"
        << "CalibDataPath=" << calibrationFolder.string() << "\n"
        << "EvalCondPath=" << (root / "evaluation").string() << "\n"
        << "MeasureCondPath=" << (root / "measurement").string() << "\n"
        << "UserCalibPath=" << (root / "usercalib").string() << "\n"
        << "MuraPath=" << (root / "mura").string() << "\n"
        << "CreateFolder=1\n";
    return ProgramOptionsOn(settings);
}

// The program's options on a settings file as it stands.
inline ProgramOptions ProgramOptionsOn(const std::filesystem::path& settings) {
    ProgramOptions options;
    options.programFolder = platform::ProgramFolder();
    options.settingsPath = settings;
    options.versionTitle = "ZY-Q41w Ver.test";
    // Boxes are shown as the user sees them; a test reads them (gui/MessageBoxCatcher.h).
    options.unattended = false;
    options.log = [](const std::string& step) { std::fprintf(stderr, "program: %s\n", step.c_str()); };
    return options;
}

// The program built on the settings file as it stands, its main window shown where it placed itself.
inline CMainFrame* StartOnSettings(ProgramRoot& program, const std::filesystem::path& settings) {
    if (!program.Build(ProgramOptionsOn(settings))) return nullptr;
    CMainFrame* frame = program.MainFrame();
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    guitest::ShowAndPaint(frame);
    return frame;
}

// The program built on fresh settings under root (calibration data in root/calib), its main window
// shown at `size`; null when the build failed.
inline CMainFrame* StartProgram(ProgramRoot& program, const std::filesystem::path& root,
                                const std::string& language, const wxSize& size);

// A measured data file of `serial`: a brightness ramp across the image, and down it by `downStep`
// a row, with one evaluation range.
inline void WriteRampData(const std::filesystem::path& path, int serial, float downStep) {
    DataFile file;
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < DataRecord::kPlaneValues; ++i) {
        const float v = 20.0f + float(i % 980) * 0.2f + float(i / 980) * downStep;
        planes[i] = v * 0.95f;
        planes[DataRecord::kPlaneValues + i] = v;
        planes[2 * DataRecord::kPlaneValues + i] = v * 1.08f;
    }
    file.SetPlanes(planes.data(), u"ramp");
    file.dataSettings.dataSize = 980;
    file.instrumentSerial = serial;
    file.evaluationCondition.rangeDef.ranges[0] = {100, 100, 600, 600};
    ASSERT_EQ(0, file.Save(path.string()));
}

// Planes for the evaluation condition dialog: X, Y and Z alike, 50 at the left edge and 0.1 more a
// column.
inline std::vector<float> ColumnRampPlanes() {
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = 50.0f + float(i % 980) * 0.1f;
    return planes;
}

// A measurement stored at 980 pixels whose condition has two ranges, (100, 100)-(399, 399) and
// (500, 500)-(799, 799), and a 3 x 3 grid of circles 41 pixels across.
inline void SetTwoRangesAndAGrid(DataRecord& data) {
    data.size = 980;
    data.dataSettings.dataSize = 980;
    EvaluationCondition& ec = data.evaluationCondition;
    ec.rangeDef.ranges = {tagEvalRangeRect{100, 100, 399, 399}, tagEvalRangeRect{500, 500, 799, 799}};
    ec.rangeDef.rangeCount = 2;
    ec.spotLayout.layoutKind = 1;
    ec.spotLayout.rows = 3;
    ec.spotLayout.columns = 3;
    ec.spotLayout.diameter = 41;
    ResetSpotAdvanceSettings(ec.advancedSettings, 2, 9);
}

// The main window on the screen at `size`, the application's top window.
inline void ShowMainFrame(CMainFrame* frame, const wxSize& size) {
    frame->SetSize(40, 40, size.x, size.y);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    guitest::ShowAndPaint(frame);
}

inline CMainFrame* StartProgram(ProgramRoot& program, const std::filesystem::path& root,
                                const std::string& language, const wxSize& size) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "calib");
    if (!program.Build(WriteProgramSettings(root, language, root / "calib"))) return nullptr;
    CMainFrame* frame = program.MainFrame();
    ShowMainFrame(frame, size);
    return frame;
}

// A menu item chosen as the user chooses it: the menus' states brought up to date by the window's
// rules first, a missing or disabled item refused. `orDispatch`: a command that no menu holds (one
// of the command pane or a toolbar) is run as its pane or toolbar runs it.
inline testing::AssertionResult ChooseMenuItem(CMainFrame& frame, int command, bool orDispatch = false) {
    // first: a refresh may put the other menu bar in place, and the items found before go with it
    frame.RefreshMenuBar();
    wxMenu* menu = nullptr;
    wxMenuItem* item = frame.GetMenuBar()->FindItem(MenuItemId(command), &menu);
    if (item == nullptr) {
        if (!orDispatch) return testing::AssertionFailure() << "no menu item for command " << command;
        frame.Dispatch(command);
        return testing::AssertionSuccess();
    }
    menu->UpdateUI(&frame);
    if (!item->IsEnabled()) return testing::AssertionFailure() << "menu item " << command << " is disabled";
    menu->SendEvent(MenuItemId(command), item->IsCheckable() ? !item->IsChecked() : -1);
    return testing::AssertionSuccess();
}

// Ends the program as the end of its main loop does, with any change of the open project
// discarded: the documents, then the main window, then the root's own shut-down.
inline void CloseProgram(ProgramRoot& program, wxWindow* mainWindow) {
    if (wxDocManager* docs = program.DocManager()) {
        for (wxDocument* document : docs->GetDocumentsVector())
            document->Modify(false);
        docs->CloseDocuments(true);
    }
    if (mainWindow != nullptr) {
        program.Project()->SetFrameMediator(nullptr);
        mainWindow->Destroy();
        guitest::WaitFor([mainWindow] { return !wxPendingDelete.Member(mainWindow); });
    }
    program.Shutdown();
}

// Runs this test program again on an X screen of its own (width x height at dpi, the toolkit's text
// scale to match), with variable=value in its environment and only the tests of filter.
inline guitest::ChildResult RunOnScreen(int width, int height, int dpi, const std::string& variable,
                                        const std::string& value, const std::string& filter, int timeoutMs) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string server = "-screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
                               "x24 -dpi " + std::to_string(dpi) + " -nolisten tcp";
    return guitest::RunChild({"/usr/bin/xvfb-run", "-a", "-s", server, "/usr/bin/env", variable + "=" + value,
                              dpi == 144 ? "GDK_DPI_SCALE=1.5" : "GDK_DPI_SCALE=1", self,
                              "--gtest_filter=" + filter},
                             timeoutMs);
}

// A ramp data file of serial (WriteRampData) in the open project, its row chosen in the data list and
// its data shown in the view; the list, or null after a recorded failure.
inline DataListWnd* ShowRampData(ProgramRoot& program, CMainFrame& frame, int serial) {
    wxDocument* document = program.DocManager()->GetCurrentDocument();
    auto* view = document != nullptr ? dynamic_cast<CZy2DwView*>(document->GetFirstView()) : nullptr;
    auto* list = dynamic_cast<DataListWnd*>(frame.GetDataPane(DataWndBase::DataList));
    if (view == nullptr || list == nullptr) {
        ADD_FAILURE() << "no open project with a data view and list";
        return nullptr;
    }
    std::string folder;
    program.Project()->GetProjectFolder(folder);
    WriteRampData(std::filesystem::path(folder) / "DATA0001.dzy", serial, 0.05f);
    frame.RescanDataFolder();
    if (!guitest::WaitFor([list] { return !list->RowTexts(0).empty(); })) {
        ADD_FAILURE() << "the data file not listed";
        return nullptr;
    }
    list->SelectRow(0);
    list->OpenSelectedData();
    if (!guitest::WaitFor([view] { return view->PanelHasData(); })) {
        ADD_FAILURE() << "the data not shown";
        return nullptr;
    }
    return list;
}

// A child run that ended well with its one test passed; else what it printed.
inline testing::AssertionResult ChildPassedOneTest(const guitest::ChildResult& child) {
    if (child.exitCode == 0 && child.output.find("[  PASSED  ] 1 test") != std::string::npos)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "exit " << child.exitCode << "\n" << child.output;
}

} // namespace zy::test
