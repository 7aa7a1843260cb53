// Return and Escape pressed on the keyboard in the program's dialogs, opened as the program opens
// them: Return presses the default button from a control that does not use Return itself, Escape
// cancels.
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyListCtrl.h"
#include "app/controls/CZyTabFlow.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/DialogLaunchers.h"
#include "app/core/ProjectSettings.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/OptionsPathDlg.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/MeasurementDialogModel.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/measure/window/MeasurePerformPage.h"
#include "app/measure/window/MeasurementDialog.h"
#include "app/program/AppMessages.h"
#include "app/program/MeasurementPages.h"
#include "app/program/ProgramDialogs.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "platform/ProgramFolder.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/combo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// The two serials are written out again as plain numbers in the scenario text of StartInstruments.
// Change both places together, or the simulated devices and the calibration sets no longer match.
constexpr int kFirst = 21000001;
constexpr int kSecond = 21000002;

// An ASSERT in a helper leaves the helper and not its caller, so SetUp wraps the calls in
// ASSERT_NO_FATAL_FAILURE to stop there too.
void WriteCalibration(const fs::path& folder, int serial) {
    zy5kcal::GeneratorOptions options;
    options.folder = folder.string();
    options.serial = serial;
    options.ndSteps = {0};
    options.force = true;
    std::string error;
    ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error), zy5kcal::CalibrationSetGenerator::Failed)
        << error;
}

// Sends a real press and release at one point of the window, then waits for painting, so that a
// check right after it sees the click's effect.
void Click(wxWindow* window, const wxPoint& at) {
    guitest::MouseTo(window, at);
    guitest::MouseDown(window, at);
    guitest::MouseUp(window, at);
    guitest::WaitForPaint();
}

// The text goes to whatever control has the keyboard, not to a window named here, so the focus
// must be right before the call.
void Type(const char* text) {
    wxUIActionSimulator().Text(text);
    guitest::WaitForPaint();
}

class DialogKeysTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder name holds the process id, which the system can use again, so leftovers of an
        // earlier run are removed first.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        ASSERT_NO_FATAL_FAILURE(WriteCalibration(m_root / "calib", kFirst));
        ASSERT_NO_FATAL_FAILURE(WriteCalibration(m_root / "calib", kSecond));
        m_settings.CalibDataPath = (m_root / "calib").string();
        m_settings.SelectedLens = 0;
        // The dialogs are handed pointers to fixture members. m_dialogs is declared after these
        // members and therefore destroyed before them.
        m_dialogs.SetInstrumentContext(&m_facade, &m_settings, &m_language);
        StartupDialogContext context;
        context.texts = &m_texts;
        context.settings = &m_settings;
        m_dialogs.SetStartupDialogContext(std::move(context));
    }
    void TearDown() override {
        // Destroy on a top level window normally queues it for deletion in idle time, so the list
        // can be walked here. The pump that follows gives the event loop time to delete the
        // windows.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        // With an error code the removal reports a failure here instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // Two attached instruments, none connected.
    void StartInstruments() {
        // Both connect cases run in the same fixture without a TearDown between them. Disabling
        // and resetting first drops the connection made by the first case, and the Escape case can
        // then expect 0 connected instruments.
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_EQ(1, zy5ksim_load_scenario("time_scale = 0\n[device]\nserial = 21000001\n[device]\nserial = "
                                           "21000002\nvariant = 0\n"));
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(m_settings.CalibDataPath.c_str()));
    }
    // The measurement dialog on its data page, the program's own page (the live pages need an
    // instrument and are not what is pressed here).
    int RunMeasurementDialog() {
        // Runs the dialog modally and returns its ShowModal result, so the measurement cases
        // compare with ZyDialog ids and not with the 0 or 1 of the ProgramDialogs cases.
        MeasurementDialog::Services services;
        services.texts = &m_texts;
        services.getCondition = [](InstrumentCondition*) { return 0; };
        services.stopFinder = [] { return 1; };
        // Entry 2 alone is taken from the program's factories, and the same index 2 is the last
        // argument of the dialog below. The two have to stay equal.
        services.pages[2] = MeasurementPageFactories({m_root.string(), m_root.string(), nullptr})[2];
        services.mainWindowRect = ScreenRect{0, 0, 1000, 700};
        fs::create_directories(m_root / "project");
        MeasurementDialog dialog(nullptr, std::move(services), m_messages, m_project,
                                 (m_root / "project").string(), 2);
        dialog.SetPosition(wxPoint(20, 20));
        return dialog.ShowModal();
    }

    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path m_root = fs::temp_directory_path() / ("zy_dialog_keys_" + std::to_string(::getpid()));
    // Members are constructed in the order of declaration: m_language has to come before the
    // texts, messages and dialogs built on it, and m_sdk before m_facade.
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    AppMessages m_messages{m_language, false};
    ApplicationSettings m_settings;
    ProjectSettings m_project;
    LinkedInstrumentSdk m_sdk;
    InstrumentFacade m_facade{m_sdk};
    ProgramDialogs m_dialogs{[]() -> wxWindow* { return nullptr; }, m_messages};
    NewProjectRecord m_record;
};

TEST_F(DialogKeysTest, ReturnPressesTheDefaultButtonAndEscapeCancels) {
    // One row of the table. prepare and check may be null and are then skipped; open blocks until
    // the dialog closes, and keys runs meanwhile.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<int()> open;
        // runs in the dialog: puts the focus where the user would, presses the keys
        ModalScript::Step keys;
        // What open must return. Both connect cases expect 0, so there it is check, looking at the
        // connected serial, that tells Return from Escape.
        int result;
        std::function<void()> check;
    };
    // The key is captured by value because the returned step outlives this call.
    const auto pressKey = [](int key) { return [key](wxDialog& dialog) { guitest::Key(&dialog, key); }; };
    const auto clickSecondRow = [](wxDialog& dialog) {
        CZyListCtrl* list = static_cast<ConnectDialog&>(dialog).DeviceList();
        const int row = list->GetDefaultRowSize();
        // Aims at the middle of the second row: with rows 20 high, y is 20 + 10 = 30, inside 20 to
        // 40. The click goes to the grid's inner window, which holds the rows.
        Click(list->GetGridWindow(), wxPoint(20, row + row / 2));
        EXPECT_EQ(std::vector<int>{1}, list->GetSelectedItems());
        // The focus may be on the list itself or on a child of it; IsDescendant accepts both and
        // is false when nothing has the focus.
        EXPECT_TRUE(list->IsDescendant(wxWindow::FindFocus()));
    };
    const auto newProject = [this] {
        // The record is rebuilt for each opening, so the name from one case does not reach the
        // next.
        m_record = NewProjectRecord{"", m_root.string(), 1};
        return m_dialogs.RunNewProjectDialog(m_record);
    };
    const auto nameField = [](wxDialog& dialog) {
        // The cast gives null for a missing window as well as for one of another type, so callers
        // check once.
        return dynamic_cast<wxComboCtrl*>(dialog.FindWindow(MeasurePerformPage::IdName));
    };

    // The steps capture local helpers by reference and the fixture by pointer, so the table must
    // not outlive this test body.
    const Case cases[] = {
        {"connect: the second instrument's row focused", [this] { StartInstruments(); },
         [this] { return m_dialogs.RunConnectDialog(m_project); },
         [&](wxDialog& dialog) {
             clickSecondRow(dialog);
             guitest::Key(&dialog, WXK_RETURN);
         },
         0, [] { EXPECT_EQ(kSecond, Zy2DSDK_IsConnectInstrument()); }},
        {"connect: Escape from the list", [this] { StartInstruments(); },
         [this] { return m_dialogs.RunConnectDialog(m_project); },
         [&](wxDialog& dialog) {
             clickSecondRow(dialog);
             guitest::Key(&dialog, WXK_ESCAPE);
         },
         0, [] { EXPECT_EQ(0, Zy2DSDK_IsConnectInstrument()); }},
        {"measurement: a data name typed", nullptr, [this] { return RunMeasurementDialog(); },
         [&](wxDialog& dialog) {
             wxComboCtrl* name = nameField(dialog);
             // A failed ASSERT here leaves just this step. The loop below then finds the dialog
             // still open, reports it and closes it.
             ASSERT_NE(name, nullptr);
             Click(name, wxPoint(10, name->GetSize().y / 2));
             // m_project is shared by the cases, so the field may already hold a name; selecting
             // everything makes the typed text replace it.
             name->SelectAll();
             Type("KEYS$N");
             guitest::Key(&dialog, WXK_RETURN);
         },
         ZyDialog::kIdOk,
         [this] { EXPECT_EQ(u"KEYS$N", m_project.display.measurementPage.dataNamePattern); }},
        {"measurement: a title refused at Return keeps the keys, Escape cancels", nullptr,
         [this] { return RunMeasurementDialog(); },
         [&](wxDialog& dialog) {
             wxComboCtrl* name = nameField(dialog);
             ASSERT_NE(name, nullptr);
             Click(name, wxPoint(10, name->GetSize().y / 2));
             name->SelectAll();
             // The catcher has to exist before Return is pressed, as the refusal shows a message
             // box that it records.
             guitest::MessageBoxCatcher boxes;
             Type("T|x");
             // Makes sure the refusal below is about this very title and not about a typing
             // failure.
             ASSERT_EQ("T|x", name->GetValue());
             guitest::Key(&dialog, WXK_RETURN);
             ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
             // the number box is off for a title without a number: the title takes the keys
             wxTextCtrl* text = name->GetTextCtrl();
             EXPECT_TRUE(guitest::WaitFor([&] {
                 wxWindow* focus = wxWindow::FindFocus();
                 return focus == text || focus == name;
             })) << "the keyboard on "
                 << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0);
             long from = 0, to = 0;
             text->GetSelection(&from, &to);
             EXPECT_TRUE(from == 0 && to == text->GetLastPosition()) << "the refused title is not selected";
             // Typed without a click, this proves both focus and selection: with the caret merely
             // at the end, the field would read "T|xMended$N".
             Type("Mended$N");
             EXPECT_EQ("Mended$N", name->GetValue());
             // Still the one box from Return: typing the mended title raised no second one.
             EXPECT_EQ(1u, boxes.Shown().size());
             // the mended title is not refused any more: another step and back, the number takes the keys
             CZyTabFlow* steps = static_cast<MeasurementDialog&>(dialog).StepRow();
             // Takes the steps as equally wide and clicks the middle of one: with steps of 100,
             // page 2 is clicked at x = 250.
             const int step = steps->GetClientSize().x / MeasurementDialogModel::PageCount;
             for (int page : {MeasurementDialogModel::Finder, MeasurementDialogModel::Perform}) {
                 Click(steps, wxPoint(page * step + step / 2, steps->GetClientSize().y / 2));
                 ASSERT_TRUE(guitest::WaitFor([&] { return steps->GetCurSel() == page; })) << page;
             }
             auto* number = static_cast<ZyEditBox*>(dialog.FindWindow(MeasurePerformPage::IdNumber));
             ASSERT_NE(number, nullptr);
             // The keyboard belongs to the text control inside the edit box, so that is what is
             // compared, not the box itself.
             EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == number->TextCtrl(); }))
                 << "the keyboard on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetId() : 0);
             guitest::Key(&dialog, WXK_ESCAPE);
         },
         ZyDialog::kIdCancel, nullptr},
        {"measurement: Return in the comment is a new line, Escape cancels", nullptr,
         [this] { return RunMeasurementDialog(); },
         [&](wxDialog& dialog) {
             auto* comment = static_cast<wxTextCtrl*>(dialog.FindWindow(MeasurePerformPage::IdComment));
             ASSERT_NE(comment, nullptr);
             Click(comment, wxPoint(10, 10));
             // Letters on both sides of Return show where the line break lands.
             Type("a");
             guitest::Key(&dialog, WXK_RETURN);
             Type("b");
             EXPECT_TRUE(dialog.IsModal());
             EXPECT_EQ("a\nb", comment->GetValue());
             guitest::Key(&dialog, WXK_ESCAPE);
         },
         ZyDialog::kIdCancel, nullptr},
        {"new project: a name typed", nullptr, newProject,
         [](wxDialog& dialog) {
             // Nothing is clicked first, so the case also depends on the dialog opening with the
             // keyboard in the name box.
             Type("Keys");
             guitest::Key(&dialog, WXK_RETURN);
         },
         1,
         [this] {
             // Compares the end of the name, which leaves room for text standing before what was
             // typed. The project file repeats the full name, as in Keys/Keys.pzy.
             EXPECT_TRUE(m_record.projectName.ends_with("Keys")) << m_record.projectName;
             EXPECT_TRUE(fs::exists(m_root / m_record.projectName / (m_record.projectName + ".pzy")));
         }},
        {"new project: no name, OK disabled: Return does nothing, Escape cancels", nullptr, newProject,
         [](wxDialog& dialog) {
             auto* name = static_cast<ZyEditBox*>(dialog.FindWindow(394));
             name->TextCtrl()->SelectAll();
             guitest::Key(&dialog, WXK_DELETE);
             ASSERT_TRUE(name->GetValue().empty());
             // The case means something only while OK is disabled, so this is checked before
             // Return is pressed.
             ASSERT_FALSE(dialog.FindWindow(ZyDialog::kIdOk)->IsEnabled());
             guitest::Key(&dialog, WXK_RETURN);
             EXPECT_TRUE(dialog.IsModal());
             EXPECT_EQ(name->TextCtrl(), wxWindow::FindFocus());
             guitest::Key(&dialog, WXK_ESCAPE);
         },
         0, nullptr},
        {"options: opens in its first box, Return is OK", nullptr,
         [this] { return m_dialogs.RunOptionsDialog(); },
         [](wxDialog& dialog) {
             auto* first = static_cast<ZyEditBox*>(dialog.FindWindow(OptionsPathDlg::kEditIds[0]));
             ASSERT_NE(first, nullptr);
             EXPECT_EQ(first->TextCtrl(), wxWindow::FindFocus());
             // Moves the caret behind the existing path, so that "/keys" is appended and does not
             // replace a selection.
             first->TextCtrl()->SetInsertionPointEnd();
             Type("/keys");
             guitest::Key(&dialog, WXK_RETURN);
         },
         1, [this] { EXPECT_EQ((m_root / "calib").string() + "/keys", m_settings.CalibDataPath); }},
        {"options: Escape", nullptr, [this] { return m_dialogs.RunOptionsDialog(); }, pressKey(WXK_ESCAPE), 0,
         [this] { EXPECT_EQ((m_root / "calib").string(), m_settings.CalibDataPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare) c.prepare();
        // Stops the whole test when prepare failed. The flag covers the test so far, so a fatal
        // failure in an earlier case's keys ends the run here as well.
        if (HasFatalFailure()) return;
        ModalScript script;
        // The step is registered before open, because open does not return until the dialog has
        // closed.
        script.Then([&](wxDialog& dialog) {
            c.keys(dialog);
            // a case that failed before its keys closed the dialog leaves it open: close it
            if (dialog.IsModal()) {
                ADD_FAILURE() << "the keys left the dialog open";
                dialog.EndModal(ZyDialog::kIdCancel);
            }
        });
        const int result = c.open();
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(0, script.Unexpected());
        if (c.check) c.check();
        // The options case ended with Return leaves "/keys" on the path. Restoring it gives the
        // next case the folder that its check expects.
        m_settings.CalibDataPath = (m_root / "calib").string();
    }
}

} // namespace
