// Every dialog of the program opened three times through its own command: once on the defaults,
// then twice on stored values that differ from them. Both later openings show the same values, and
// each stored value shows where the dialog shows it: none is dropped between the record and the
// controls, at the first opening or at the second.
#include "ProgramUnderTest.h"
#include "SimulatedInstrument.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/CZyYSlider.h"
#include "app/controls/ColorSwatchButton.h"
#include "app/controls/ZyDialog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/CommandRules.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/measure/window/MeasureFinderPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/measure/window/MeasurementProgress.h"
#include "app/measure/window/Measureparam_Detailed_Panel.h"
#include "app/measure/window/ProgressDialog.h"
#include "app/spot/window/EvaluationConditionSetting.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotSetting.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CImgViewDlg.h"
#include "sdk/Zy2DSDK.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// Runs one program instance through a table of dialog cases and compares text snapshots of their
// controls. SetUp brings the program to a state where the cases can open their dialogs: instrument
// connected, project created, one data file listed and shown. Each case supplies an opener, a
// store step and the texts it expects; the openers go through InDialog, which scripts the modal
// dialogs, and hand the wanted window to a callback that takes a snapshot with ShownIn. The cases
// share the program, its settings and its project, so what one case stores is still there for the
// next.
constexpr int kSerial = 21000001;

// Delivers the click synchronously: when the handler opens another modal dialog, this call returns
// only after that one has closed. If no window under `window` has the id, the event goes to
// `window` itself, so its own handler for the id can still answer.
void Press(wxWindow& window, int id) {
    wxWindow* button = window.FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    (button != nullptr ? button : &window)->GetEventHandler()->ProcessEvent(click);
}

// What a dialog's controls show, by the control's id and kind (a running number where an id repeats).
using Shown = std::map<std::string, std::string>;

// Hidden pages count too: a tab not chosen still holds what it shows when chosen.
void Collect(wxWindow* window, Shown& shown, std::map<std::string, int>& seen) {
    std::ostringstream value;
    bool has = true;
    // The first matching type decides how a window is read, so the order of the branches matters
    // where a class fits more than one of them.
    if (auto* list = dynamic_cast<wxGrid*>(window)) {
        // the headings too: a list's chosen columns show there
        const int columns = list->GetNumberCols();
        // Cells are joined with "|" and a row ends with a newline, so an expected text can name
        // neighbouring cells in order. With the headings No., y and Lv the line is "No.|y|Lv" and
        // a newline.
        for (int column = 0; column < columns; ++column)
            value << list->GetColLabelValue(column).utf8_string() << (column + 1 < columns ? "|" : "\n");
        for (int row = 0; row < list->GetNumberRows(); ++row)
            for (int column = 0; column < columns; ++column)
                value << list->GetCellValue(row, column).utf8_string() << (column + 1 < columns ? "|" : "\n");
    } else if (auto* grid = dynamic_cast<wxPropertyGrid*>(window)) {
        // One "label=value" line per property, which lets an expectation pin a whole row by
        // putting newlines around it.
        for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it)
            value << (*it)->GetLabel().utf8_string() << "=" << (*it)->GetValueAsString().utf8_string()
                  << "\n";
    } else if (auto* tick = dynamic_cast<CZyCKBox*>(window)) {
        // The enabled state is part of the text, so a box that is greyed at only one of two
        // openings makes the snapshots differ. "checked disabled" still satisfies an expectation
        // of "checked", since Shows looks for a substring.
        value << (tick->IsChecked() ? "checked" : "clear") << (window->IsEnabled() ? "" : " disabled");
    } else if (auto* option = dynamic_cast<CZyRDButton*>(window)) {
        value << (option->GetCheck() == 1 ? "checked" : "clear");
    } else if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
        value << (box->GetValue() ? "checked" : "clear");
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
        value << (radio->GetValue() ? "checked" : "clear");
    } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
        value << choice->GetStringSelection().utf8_string();
    } else if (auto* entry = dynamic_cast<wxTextEntry*>(window)) {
        value << entry->GetValue().utf8_string();
    } else if (auto* slider = dynamic_cast<CZyYSlider*>(window)) {
        value << slider->GetPos();
    } else if (auto* swatch = dynamic_cast<ColorSwatchButton*>(window)) {
        value << swatch->Color().GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    } else {
        // Panels, labels and other windows without a value get no entry of their own, but their
        // children are still visited below.
        has = false;
    }
    if (has) {
        // a control made without an id of its own is known by its place among its kind
        const std::string kind = wxString(window->GetClassInfo()->GetClassName()).utf8_string();
        // Automatic ids in wxWidgets are negative and can change from one dialog instance to the
        // next. Folding them all to -1 keeps the keys of two openings comparable.
        std::string key = window->GetId() >= 0 ? std::to_string(window->GetId()) + " " + kind : "-1 " + kind;
        // Counts how often this key has come up: the first control keeps the plain key, the second
        // gets " #1", the third " #2". Without the suffix a later control would overwrite an
        // earlier one in the map. The numbers follow the order of the children, so two snapshots
        // match only if the controls were created in the same order.
        const int n = seen[key]++;
        if (n > 0) key += " #" + std::to_string(n);
        shown[key] = value.str();
    }
    // a combo box's own text field is the box's, a table's editor the table's
    if (dynamic_cast<wxTextEntry*>(window) != nullptr || dynamic_cast<wxPropertyGrid*>(window) != nullptr ||
        dynamic_cast<wxGrid*>(window) != nullptr)
        return;
    // Dialogs and other top-level windows can be children of a window too; they are skipped
    // because their contents do not belong to this one.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) Collect(child, shown, seen);
}

// The counters start afresh with each snapshot, so the same control gets the same suffix every
// time.
Shown ShownIn(wxWindow* window) {
    Shown shown;
    std::map<std::string, int> seen;
    Collect(window, shown, seen);
    return shown;
}

// Gives one line per difference from a to b: entries that vanished or changed in a's key order,
// then those only b has. The result is empty when both are equal.
std::string Describe(const Shown& a, const Shown& b) {
    std::string out;
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end())
            out += key + ": \"" + value + "\" then gone\n";
        else if (it->second != value)
            out += key + ": \"" + value + "\" then \"" + it->second + "\"\n";
    }
    for (const auto& [key, value] : b)
        if (a.find(key) == a.end()) out += key + ": new \"" + value + "\"\n";
    return out;
}

// The members are public because the openers and store steps are lambdas and a free function that
// reach them through a DialogReopeningTest reference, not as members of the class.
class DialogReopeningTest : public testing::Test {
public:
    // The order is binding: the simulated instrument is started before the program is built, the
    // project has to exist before data can be written to its folder, and a row has to be listed
    // before it can be selected and opened.
    void SetUp() override {
        fs::remove_all(m_root);
        ASSERT_EQ("", test::StartSimulatedInstrument(m_root / "calib", kSerial));
        ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
        m_program = std::make_unique<ProgramRoot>();
        ASSERT_TRUE(m_program->Build(options));
        m_frame = m_program->MainFrame();
        m_frame->SetSize(20, 20, 1200, 820);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        guitest::ShowAndPaint(m_frame);
        // Assertions inside a called function or lambda only leave that function.
        // ASSERT_NO_FATAL_FAILURE is what makes such a failure stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(
            InDialog([this] { Choose(cmd::FileNew); }, [](wxDialog& d) { Press(d, ZyDialog::kIdOk); }));
        // the maintenance window a connection asks for stands aside
        m_frame->Commands().Add(cmd::MaintenanceInfo, CommandRule::FrameConnected, [] {});
        ASSERT_NO_FATAL_FAILURE(InDialog([this] { Choose(cmd::InstrumentConnect); },
                                         [](wxDialog& d) { Press(d, ZyDialog::kIdOk); }));
        // The SDK call is expected to give the serial number of the connected instrument, not just
        // a yes or no, so this also proves it is the simulated one.
        ASSERT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        m_frame->PollConnectedFlag();
        ASSERT_NO_FATAL_FAILURE(test::WriteRampData(ProjectFolder() / "DATA0001.dzy", kSerial, 0.05f));
        m_frame->RescanDataFolder();
        guitest::WaitFor([this] { return List() != nullptr && !List()->RowTexts(0).empty(); });
        ASSERT_NE(List(), nullptr);
        List()->SelectRow(0);
        List()->OpenSelectedData();
        // The view and its data may arrive after the open call has returned, so events are
        // processed until the panel reports data.
        guitest::WaitFor([this] { return View() != nullptr && View()->PanelHasData(); });
        ASSERT_NE(View(), nullptr);
    }
    // GoogleTest calls this even when SetUp stopped at a fatal failure, so the program and frame
    // pointers may still be null here.
    void TearDown() override { test::EndProgramRun(m_program.get(), m_frame, m_root); }

    void Choose(int command) {
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, command, true));
        guitest::WaitForPaint();
    }
    // The path is normalised because ShowStoredData compares paths as exact strings with those the
    // list and the data manager report.
    fs::path ProjectFolder() const {
        std::string folder;
        m_program->Project()->GetProjectFolder(folder);
        return fs::path(folder).lexically_normal();
    }
    // Null while the pane is missing or is of another type; SetUp waits on this before it uses the
    // list.
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    // Null when there is no document manager, no current document, or when the document's first
    // view is of another type.
    CZy2DwView* View() const {
        wxDocManager* docs = m_program->DocManager();
        if (docs == nullptr || docs->GetCurrentDocument() == nullptr) return nullptr;
        return dynamic_cast<CZy2DwView*>(docs->GetCurrentDocument()->GetFirstView());
    }
    // A reference to the project's own settings, not a copy, so a store step changes them in
    // place. It needs a current project, which SetUp creates.
    ProjectSettings& Settings() const { return *m_program->Project()->GetSettings(); }
    // A copy of the shown data stored with other values, listed and chosen in its place.
    void ShowStoredData(const std::function<void(DataFile&)>& change) {
        // The source is the untouched first file every time, so changes made for one case do not
        // carry over into the copy made for another.
        const fs::path from = ProjectFolder() / "DATA0001.dzy";
        // The counter is raised first: the first call makes it 1 and writes DATA0002.dzy, the
        // second DATA0003.dzy. The fixed zeros leave room for one digit, so the four-digit pattern
        // holds for up to eight copies.
        const fs::path to = ProjectFolder() / ("DATA000" + std::to_string(++m_storedData + 1) + ".dzy");
        DataFile data;
        // Load reports success with 1 and Save with 0, so the two checks are not interchangeable.
        ASSERT_EQ(1, data.Load(from.string()));
        change(data);
        ASSERT_EQ(0, data.Save(to.string()));
        m_frame->RescanDataFolder();
        // After n copies the list has n + 1 rows, numbered 0 to n, so text in row n means the
        // rescan has picked up the new file.
        ASSERT_TRUE(guitest::WaitFor([this] { return !List()->RowTexts(m_storedData).empty(); }));
        // Rows are tried one by one and compared by path, so nothing depends on how the list is
        // sorted. The assertion after the loop catches the case where no row matched.
        for (int row = 0; row <= m_storedData; ++row) {
            List()->SelectRow(row);
            if (List()->GetSelectedPaths() == std::vector<std::string>{to.string()}) break;
        }
        ASSERT_EQ(std::vector<std::string>{to.string()}, List()->GetSelectedPaths());
        List()->OpenSelectedData();
        ASSERT_TRUE(guitest::WaitFor(
            [&] { return m_program->Project()->GetDataManager()->GetCurrentDataPath() == to.string(); }));
    }

    // The dialogs `open` brings up in turn, each given the next step once it is on the screen, then
    // cancelled when the step left it open. Progress windows end by themselves; message boxes are
    // the catcher's.
    void InDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& step,
                  std::vector<std::function<void(wxDialog&)>> nested = {}) {
        // wxWidgets calls Enter before a modal dialog is shown. Returning wxID_NONE lets it open
        // as usual; another value becomes the result of ShowModal and the dialog never appears.
        struct Script : wxModalDialogHook {
            std::vector<std::function<void(wxDialog&)>> steps;
            int unexpected = 0;
            int Enter(wxDialog* dialog) override {
                // These windows pass without using up a step, so a case lists only the dialogs it
                // has to answer itself.
                if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr ||
                    dynamic_cast<ProgressDialog*>(dialog) != nullptr ||
                    dynamic_cast<MeasurementProgress*>(dialog) != nullptr)
                    return wxID_NONE;
                // A dialog nobody planned for is cancelled unseen and counted. If it were let
                // through, its modal loop would wait for an answer that never comes.
                if (steps.empty()) {
                    ++unexpected;
                    return wxID_CANCEL;
                }
                // At this point the dialog is not on the screen yet, so the step is queued and
                // runs inside the dialog's own modal loop. The step is moved into the queued call,
                // which therefore does not depend on the list any more.
                dialog->CallAfter([dialog, once = std::move(steps.front())] {
                    guitest::ShowAndPaint(dialog);
                    guitest::WaitForPaint();
                    once(*dialog);
                    // Cancel is pressed only if the step has not already ended the dialog. Should
                    // the press leave it open, EndModal closes it directly, so the opener can
                    // return.
                    if (dialog->IsModal()) Press(*dialog, ZyDialog::kIdCancel);
                    if (dialog->IsModal()) dialog->EndModal(ZyDialog::kIdCancel);
                });
                // Removed now rather than after the step has run: a step may open a further
                // dialog, and that one must find its own step at the front.
                steps.erase(steps.begin());
                return wxID_NONE;
            }
            void Exit(wxDialog*) override {}
        } script;
        // Steps are matched to dialogs purely by the order in which they open, so the outer
        // dialog's step comes first and the nested ones follow.
        script.steps.push_back(step);
        for (auto& s : nested)
            script.steps.push_back(std::move(s));
        // The hook is a local object that wxWidgets calls through a global list, so it has to be
        // unregistered before this function returns. `open` normally blocks in the modal loops
        // until the scripted dialogs are closed.
        script.Register();
        open();
        guitest::WaitForPaint();
        script.Unregister();
        EXPECT_EQ(0, script.unexpected);
        // Steps left over mean fewer dialogs came up than planned. The check is not fatal, so the
        // caller goes on and can report more.
        EXPECT_TRUE(script.steps.empty()) << "a dialog did not open";
    }

    // The process id in the name keeps runs that happen at the same time out of each other's
    // folder.
    fs::path m_root = fs::temp_directory_path() / ("zy_dialog_reopening_" + std::to_string(::getpid()));
    std::unique_ptr<ProgramRoot> m_program;
    // Taken from m_program in SetUp and not owned here.
    CMainFrame* m_frame = nullptr;
    guitest::MessageBoxCatcher m_boxes;
    // The number of copies ShowStoredData has made, which is also the index of the last row in the
    // list.
    int m_storedData = 0;
};

// A dialog of the table: how the user opens it (its values read in `look`), what the test stores
// for it, and what controls then show (by id, -1 any control without an id of its own; the shown
// text holds the expected one).
struct Reopened {
    const char* name;
    // Has to call `look` exactly once per run, because the test counts three snapshots for three
    // openings.
    std::function<void(DialogReopeningTest&, const std::function<void(wxWindow*)>& look)> open;
    // Runs once, between the first and the second opening, while no dialog of the case is open.
    std::function<void(DialogReopeningTest&)> store;
    // An id may appear more than once; each pair is checked on its own and may be met by a
    // different control.
    std::vector<std::pair<int, std::string>> showing;
};

// The space after the id keeps 88 from matching a key that starts with "888 ", while repeated
// controls with a "#1" suffix still match. The value only has to contain the expected text, so
// "/conditions" matches a full path ending in it.
bool Shows(const Shown& shown, int id, const std::string& expected) {
    const std::string prefix = std::to_string(id) + " ";
    for (const auto& [key, value] : shown)
        if (key.compare(0, prefix.size(), prefix) == 0 && value.find(expected) != std::string::npos)
            return true;
    return false;
}

// The page number is captured by value because the returned opener outlives this call. `look` can
// be held by reference, since InDialog runs the step before the opener returns.
std::function<void(DialogReopeningTest&, const std::function<void(wxWindow*)>&)> MeasurementPage(int page) {
    return [page](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
        t.InDialog([&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::MeasureDialog, true)); },
                   [page, &look](wxDialog& d) {
                       // The cast is unchecked and relies on the measurement command bringing up
                       // this dialog first. Only the chosen page is handed on, so controls outside
                       // it are not compared.
                       auto& measurement = static_cast<MeasurementDialog&>(d);
                       measurement.StepRow()->SetCurSel(page);
                       guitest::WaitForPaint();
                       look(measurement.PageWindow(page));
                   });
    };
}

} // namespace

TEST_F(DialogReopeningTest, StoredValuesShowAtTheFirstAndTheSecondOpening) {
    // Both calibration files are written before the table runs, because the first two cases store
    // their paths in the measurement condition.
    const fs::path calibration = m_root / "Half.ucl";
    UserCalibData half;
    half.type = UserCalibData::Point;
    half.white.reference.lv = 80.0;
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::SaveUserCalib(calibration.string(), half, true, {}));

    const fs::path gamuts = m_root / "Gamuts.ccl";
    ColorGamutSet set;
    tagColorGamut red;
    ClearColorGamut(&red);
    red.name = u"Red";
    // The point count is a field of its own beside the points, so the two have to be kept in step:
    // three points, count 3.
    red.points = {{0.5f, 0.3f}, {0.7f, 0.3f}, {0.6f, 0.35f}};
    red.pointCount = 3;
    AddColorGamut(&set, &red);
    ASSERT_EQ(UserCalibFiles::kOk, UserCalibFiles::SaveGamutSet(gamuts.string(), set, true, {}));

    // The order of the cases matters, as the program keeps running between them. The gamut case,
    // for example, opens first on the condition the case before it stored, and the evaluation
    // cases start from the data file opened last.
    const std::vector<Reopened> table = {
        {"measurement-condition",
         MeasurementPage(1),
         [calibration](DialogReopeningTest& t) {
             MeasureCondition& m = t.Settings().measureCondition;
             m.userCalibrationFile = ArchiveTextCodec::FromUtf8(calibration.string());
             m.userCalibration = 1;
             m.exposureMode = 0;
             m.exposureRow = 7;
             m.accumulation = 16;
             m.correctionMode = 1;
             m.singleFilter = 1;
             m.filterPair = 1;
         },
         {{Measureparam_Detailed_Panel::IdCalibrationCheck, "checked"},
          {Measureparam_Detailed_Panel::IdCalibrationFile, "Half.ucl"},
          {Measureparam_Detailed_Panel::IdExposureMode, "Fixed"},
          {Measureparam_Detailed_Panel::IdCount, "16 times"},
          {Measureparam_Detailed_Panel::IdType, "Y"},
          {Measureparam_Detailed_Panel::IdSmear, "Normal"}}},
        {"measurement-condition-gamuts",
         MeasurementPage(1),
         [gamuts](DialogReopeningTest& t) {
             // Only the file changes its value here: the case before has already set
             // userCalibration to 1, so the file name is what tells the two cases apart.
             MeasureCondition& m = t.Settings().measureCondition;
             m.userCalibrationFile = ArchiveTextCodec::FromUtf8(gamuts.string());
             m.userCalibration = 1;
         },
         {{Measureparam_Detailed_Panel::IdCalibrationCheck, "checked"},
          {Measureparam_Detailed_Panel::IdCalibrationFile, "Gamuts.ccl"}}},
        {"measurement-finder",
         MeasurementPage(0),
         [](DialogReopeningTest& t) { t.Settings().measureCondition.rotation = 2; },
         {{MeasureFinderPage::IdRotation0 + 2, "checked"}}},
        {"measurement-perform",
         MeasurementPage(2),
         [](DialogReopeningTest& t) {
             // The pattern is expected as typed, "Run$N", not with the counter filled in; the
             // counter 41 has a control of its own.
             t.Settings().display.measurementPage.dataNamePattern = u"Run$N";
             t.Settings().display.measurementPage.dataNameCounter = 41;
         },
         {{157, "Run$N"}, {166, "41"}}},
        {"measurement-sync",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             // The sync dialog opens from inside the first step: pressing the button blocks there
             // until the nested step has taken its snapshot and the dialog has been cancelled.
             t.InDialog([&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::MeasureDialog, true)); },
                        [](wxDialog& d) {
                            auto& measurement = static_cast<MeasurementDialog&>(d);
                            measurement.StepRow()->SetCurSel(0);
                            guitest::WaitForPaint();
                            Press(*measurement.PageWindow(0), MeasureFinderPage::IdSyncButton);
                        },
                        {[&look](wxDialog& d) { look(&d); }});
         },
         [](DialogReopeningTest& t) {
             // The frequency is expected with four decimals, so 50.0 has to read "50.0000".
             t.Settings().measureCondition.syncMode = 1;
             t.Settings().measureCondition.syncFrequency = 50.0;
         },
         {{888, "checked"}, {890, "50.0000"}}},
        {"graph-settings",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { t.View()->Panel()->RunCommand(cmd::PanelGraphSettings); },
                        [&look](wxDialog& d) { look(&d); });
         },
         [](DialogReopeningTest& t) {
             // These settings belong to the view, not to the project. The automatic upper limit is
             // switched off along with setting 250, and the case expects both a clear box and
             // "250.00".
             ViewDisplaySettings& s = t.View()->DisplaySettings();
             s.upperLimitAutomatic = 0;
             s.upperLimit = 250.0f;
             s.tones = 64;
         },
         {{182, "64"}, {196, "clear"}, {197, "250.00"}}},
        {"user-calibration-edit",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             // Two dialogs come up in turn: the type selection, ended with OK, and then the
             // editor, of which the snapshot is taken.
             t.InDialog([&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::UserCalibration, true)); },
                        [](wxDialog& d) {
                            static_cast<UserCalibTypeSelection&>(d).Choose(2);
                            Press(d, ZyDialog::kIdOk);
                        },
                        {[&look](wxDialog& d) { look(&d); }});
         },
         [](DialogReopeningTest& t) {
             // The fields in the editor have no ids of their own, so both values are looked for
             // among all controls keyed -1.
             t.Settings().userCalibration.red.reference.lv = 42.5;
             t.Settings().userCalibration.green.measured.x = 0.3;
         },
         {{-1, "42.5000"}, {-1, "0.3000"}}},
        {"data-output",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog(
                 [&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::DataOutputSettings, true)); },
                 [&look](wxDialog& d) { look(&d); });
         },
         [](DialogReopeningTest& t) {
             // These belong to the application, not the project. The expected "\nX=3\n" has
             // newlines on both sides, so neither "X=35" nor a longer label ending in X would pass
             // for it.
             DataOutputSettings& s = t.m_program->Settings().DataOutput;
             s.decimals[0] = 3;
             s.imageCopy = 1;
             s.overText = "High";
         },
         {{21313, "High"}, {21317, "checked"}, {21319, "\nX=3\n"}}},
        {"options",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::Options, true)); },
                        [&look](wxDialog& d) { look(&d); });
         },
         [](DialogReopeningTest& t) {
             // Flipping the flags makes them differ from whatever they were, but the expected
             // texts name one fixed outcome. They fit only the present starting values, so a
             // change to those needs a change to the expectations.
             ApplicationSettings& s = t.m_program->Settings();
             s.ShowOnStartup = s.ShowOnStartup != 0 ? 0 : 1;
             s.Brightness = s.Brightness != 0 ? 0 : 1;
             // The root folder's name varies with the process id, so the expectation names only
             // the last part of the path.
             s.MeasureCondPath = (t.m_root / "conditions").string();
         },
         {{OptionsDlg::kIdShowOnStartup, "checked"}, {441, "/conditions"}, {958, "checked"}, {959, "clear"}}},
        {"new-project",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             // The snapshot leaves the dialog open and InDialog then cancels it, so no new project
             // replaces the one whose data the later cases use.
             t.InDialog([&t] { ASSERT_TRUE(test::ChooseMenuItem(*t.m_frame, cmd::FileNew, true)); },
                        [&look](wxDialog& d) { look(&d); });
         },
         [](DialogReopeningTest& t) {
             ApplicationSettings& s = t.m_program->Settings();
             s.CreateFolder = s.CreateFolder != 0 ? 0 : 1;
             s.Location = (t.m_root / "elsewhere").string();
             fs::create_directories(s.Location);
         },
         {{NewProjectDlg::kIdFolder, "/elsewhere"}, {NewProjectDlg::kIdOwnFolder, "clear"}}},
        {"data-settings",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { t.List()->RunMenuCommand(DataListWnd::MenuDataSettings); },
                        [&look](wxDialog& d) { look(&d); });
         },
         [](DialogReopeningTest& t) {
             // These values are stored in the data file itself, so changing them takes a changed
             // copy that is opened in place of the data shown.
             t.ShowStoredData([](DataFile& data) {
                 data.dataSettings.reflectance = 80.0f;
                 data.dataSettings.invalidPixelExclusion = 1;
                 data.dataSettings.invalidPixelThreshold = 7.5f;
             });
         },
         {{846, "checked"}, {849, "7.50"}, {853, "80.00"}}},
        {"evaluation-ranges",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { t.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
                        [&look](wxDialog& d) {
                            // The page is selected and painted before the snapshot. The whole
                            // dialog is then read, its other pages included.
                            static_cast<EvaluationConditionSetting&>(d).SelectPage(
                                EvaluationConditionSetting::RangePage);
                            guitest::WaitForPaint();
                            look(&d);
                        });
         },
         [](DialogReopeningTest& t) {
             t.ShowStoredData([](DataFile& data) {
                 data.evaluationCondition.rangeDef.extractPercent = 45.0f;
                 data.evaluationCondition.rangeDef.autoArea = {100, 120, 700, 720};
             });
         },
         {{175, "45.0%"}}},
        {"evaluation-results",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { t.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
                        [&look](wxDialog& d) {
                            static_cast<EvaluationConditionSetting&>(d).SelectPage(
                                EvaluationConditionSetting::ResultPage);
                            guitest::WaitForPaint();
                            look(&d);
                        });
         },
         [](DialogReopeningTest& t) {
             // Each list has its own count. The values 5, 3, 4 must head the columns as y, Lv, x,
             // and the statistics 2, 0 must give the rows Average, then Maximum. Neither list is
             // ascending, so a dialog that sorted them would fail the check.
             DisplayItemLists& lists = t.Settings().display.itemLists;
             lists.chosenValues = {5, 3, 4}; // y, Lv, x
             lists.chosenValueCount = 3;
             lists.chosenStatistics = {2, 0};
             lists.chosenStatisticCount = 2;
         },
         {{100, "No.|y|Lv|x|"}, {100, "Average|----|----|----||\nMaximum|"}}},
        {"spot-new-layout",
         [](DialogReopeningTest& t, const std::function<void(wxWindow*)>& look) {
             t.InDialog([&t] { t.List()->RunMenuCommand(DataListWnd::MenuEvaluation); },
                        [](wxDialog& d) {
                            auto& setting = static_cast<EvaluationConditionSetting&>(d);
                            setting.SelectPage(EvaluationConditionSetting::SpotPage);
                            guitest::WaitForPaint();
                            // The command opens the layout dialog from inside this step, so its
                            // snapshot is the nested step's work and the evaluation dialog is
                            // cancelled afterwards.
                            setting.SpotsSetting()->Command(SpotSetting::kIdNewLayout);
                        },
                        {[&look](wxDialog& d) { look(&d); }});
         },
         [](DialogReopeningTest& t) {
             t.ShowStoredData([](DataFile& data) {
                 // The new layout dialog is expected to start from the stored grid: rows 4,
                 // columns 6, and the left margin 12 shown as "12.00".
                 SpotLayoutDef& layout = data.evaluationCondition.spotLayout;
                 layout.rows = 4;
                 layout.columns = 6;
                 layout.gridShape = 2;
                 layout.marginLeft = 12.0f;
             });
         },
         {{NewLayout::kIdRows, "4"}, {NewLayout::kIdColumns, "6"}, {384, "checked"}, {385, "12.00"}}},
    };

    for (const Reopened& row : table) {
        SCOPED_TRACE(row.name);
        std::vector<Shown> openings;
        const auto look = [&openings](wxWindow* window) {
            // A failure here leaves only this callback. The missing snapshot then shows up in the
            // count of three below.
            ASSERT_NE(window, nullptr);
            openings.push_back(ShownIn(window));
        };
        // A fatal failure in any of these four steps ends the whole test, so the remaining cases
        // do not run; by then the shared program may be in a state they do not expect.
        ASSERT_NO_FATAL_FAILURE(row.open(*this, look));
        ASSERT_NO_FATAL_FAILURE(row.store(*this));
        ASSERT_NO_FATAL_FAILURE(row.open(*this, look));
        ASSERT_NO_FATAL_FAILURE(row.open(*this, look));
        // Guards the indexing below: 0 is the opening before the store step, 1 and 2 are those
        // after it.
        ASSERT_EQ(3u, openings.size());
        // a dialog ended with Cancel leaves the instrument as it found it
        EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument());
        // Compares every recorded control, so a value lost at the second opening is caught even if
        // the case does not list it under `showing`.
        EXPECT_EQ(openings[1], openings[2]) << "between the openings:\n"
                                            << Describe(openings[1], openings[2]);
        // Prints what the store step changed in the dialog. It decides nothing, but helps to find
        // the ids and texts for a case's expectations.
        std::fprintf(stderr, "reopening: %s: stored values shown:\n%s", row.name,
                     Describe(openings[0], openings[1]).c_str());
        for (const auto& [id, expected] : row.showing)
            for (int opening : {1, 2})
                EXPECT_TRUE(Shows(openings[opening], id, expected))
                    << "opening " << opening << ": control " << id << " does not show \"" << expected << "\"";
    }
}
