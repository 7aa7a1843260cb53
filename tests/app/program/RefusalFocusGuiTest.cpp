// After a refusal the keyboard is in the refused field, its text selected, or in its cell opened
// again; after a refused command it is back where it was, or on the dialog's main button. Each
// field is refused by a real click on OK or Apply, its box answered, then keys typed:
// they must reach the field. On a display where a window manager activates the windows, as on a
// user's desktop.
#include "ProgramUnderTest.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CEditInplace.h"
#include "app/controls/CListCtrlEdit.h"
#include "app/controls/CZyListCtrl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/ProjectSettings.h"
#include "app/data/window/DataSetting.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/measure/window/ConnectDialog.h"
#include "app/mura/window/CMuraDetailDialog.h"
#include "app/program/AppMessages.h"
#include "app/program/ProgramDialogs.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CChromaticityDiagram.h"
#include "app/views/window/CColorShift.h"
#include "app/views/window/CContour.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CToneSetting.h"
#include "app/views/window/GraphSettingsLauncher.h"
#include "app/views/window/MarkListPageWindow.h"
#include "extlibs/zy5kcal/CalibrationSetGenerator.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/combo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// A real click in the middle of a control.
void ClickOn(wxWindow* window) {
    guitest::Click(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}

std::string FocusName() {
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr) return "nothing";
    return wxString(focus->GetClassInfo()->GetClassName()).utf8_string() + " " +
           std::to_string(focus->GetId()) + " \"" + focus->GetLabel().utf8_string() + "\"";
}

// The text field of an edit box or a drop-down box.
wxTextCtrl* TextOf(wxWindow* control) {
    if (auto* box = dynamic_cast<ZyEditBox*>(control)) return box->TextCtrl();
    if (auto* combo = dynamic_cast<wxComboCtrl*>(control)) return combo->GetTextCtrl();
    return nullptr;
}

// The keyboard in text, or in the combo whose text field it is (the toolkit names the combo then).
bool HasKeys(wxTextCtrl* text) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus == text ||
           (focus != nullptr && focus == text->GetParent() && dynamic_cast<wxComboCtrl*>(focus));
}

// Text typed into an edit box as a user types it: the box focused, its text selected, then the keys.
testing::AssertionResult TypeInto(wxTextCtrl* text, const char* keys) {
    text->SetFocus();
    if (!guitest::WaitFor([text] { return HasKeys(text); }))
        return testing::AssertionFailure() << "the box never had the keyboard: " << FocusName();
    text->SelectAll();
    wxUIActionSimulator().Text(keys);
    if (!guitest::WaitFor([&] { return text->GetValue() == keys; }))
        return testing::AssertionFailure() << "the box reads " << text->GetValue().utf8_string();
    return testing::AssertionSuccess();
}

// What a refusal must leave: the keyboard in text with all of it selected, so the keys typed next
// replace it.
void ExpectKeysReach(wxTextCtrl* text, const char* keys) {
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(guitest::WaitFor([text] { return HasKeys(text); })) << "the keyboard is on " << FocusName();
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(text->GetLastPosition(), to) << "the refused text is not selected";
    wxUIActionSimulator().Text(keys);
    EXPECT_TRUE(guitest::WaitFor([&] { return text->GetValue() == keys; }))
        << "typed " << keys << ", the field reads " << text->GetValue().utf8_string() << ", the keyboard on "
        << FocusName();
}

// Boxes answered with OK once the window manager has made them active, as a user answers them: the
// keyboard comes back to the dialog from the box. (Return sent through the X server is not taken
// reliably by a box that the window manager has just activated, so the box's own OK is pressed.)
void AnswerWhenActive(guitest::MessageBoxCatcher& boxes) {
    boxes.WhileShown([](const guitest::ShownBox&, wxDialog& box) {
        static const auto active = guitest::GtkCall<int (*)(void*)>("gtk_window_is_active");
        ASSERT_TRUE(active != nullptr && box.m_widget != nullptr);
        EXPECT_TRUE(guitest::WaitFor([&box] { return active(box.m_widget) != 0; }))
            << "the box never had the keyboard";
    });
}

// A step that leaves its dialog closed also when one of its assertions stopped it early.
ModalScript::Step Ended(ModalScript::Step step) {
    return [step](wxDialog& dialog) {
        step(dialog);
        if (dialog.IsModal()) dialog.EndModal(ZyDialog::kIdCancel);
    };
}

// Opens a dialog with open, shows its page with prepare, types refused into the edit box field and
// clicks OK: one box, the dialog still up, and the keys typed next reach the field.
void RefuseAtClickedOk(const std::function<void()>& open, const std::function<void(wxDialog&)>& prepare,
                       int field, const char* refused, const char* typed) {
    guitest::MessageBoxCatcher boxes;
    AnswerWhenActive(boxes);
    bool openAfter = false;
    ModalScript script;
    script.Then(Ended([&](wxDialog& dialog) {
        prepare(dialog);
        auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(field));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(TypeInto(box->TextCtrl(), refused));
        ClickOn(dialog.FindWindow(ZyDialog::kIdOk));
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        ExpectKeysReach(box->TextCtrl(), typed);
        openAfter = dialog.IsModal();
    }));
    open();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(1u, boxes.Shown().size());
}

class RefusalFocusTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = test::StartProgram(m_program, m_root, "0409", wxSize(1000, 700));
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_refusal_focus_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
};

// Graph settings: every validated field of every page, refused at OK and at Apply. A box keeps the
// keyboard with the page's mended value selected; a mark's or a line's cell opens again with the
// refused value selected. Each box answered once it has the keyboard, and again by a Return typed
// ahead, as the box comes up: the box ends before the window manager has given it the keyboard, which
// the dialog then loses to the box after the box has gone; the cell opened again must not take that for
// the user leaving it (its end would refuse the same value again).
TEST_F(RefusalFocusTest, GraphSettingsRefusalsKeepTheKeyboardInTheField) {
    views::DrawingLibrary drawing;
    ASSERT_EQ(0, drawing.Load());
    LanguageTexts texts(m_program.Language());
    struct Case {
        const char* name;
        int mode;
        int tab;
        GraphPage page;
        int field; // the box typed into; 0: the first coordinate cell of the list
        const char* refused;
        int button;
    };
    const int ok = ZyDialog::kIdOk;
    const int apply = CGraphSettingsDlg::kIdApply;
    const Case cases[] = {
        {"upper limit below the lower, OK", 0, 0, GraphPage::Tone, CToneSetting::kIdUpper, "1", ok},
        {"upper limit below the lower, Apply", 0, 0, GraphPage::Tone, CToneSetting::kIdUpper, "1", apply},
        {"grid pitch out of range, OK", 0, 0, GraphPage::Tone, CToneSetting::kIdPitch, "200", ok},
        {"grid pitch out of range, Apply", 0, 0, GraphPage::Tone, CToneSetting::kIdPitch, "200", apply},
        {"contour levels, OK", 0, 1, GraphPage::Contour, CContour::kIdLevels, "40", ok},
        {"contour levels, Apply", 0, 1, GraphPage::Contour, CContour::kIdLevels, "40", apply},
        {"mark cell, OK", 1, 1, GraphPage::Marks, 0, "999", ok},
        {"mark cell, Apply", 1, 1, GraphPage::Marks, 0, "999", apply},
        {"line cell, OK", 1, 2, GraphPage::TwoPointLines, 0, "999", ok},
        {"line cell, Apply", 1, 2, GraphPage::TwoPointLines, 0, "999", apply},
        {"reference x, OK", 2, 2, GraphPage::ColorShift, CColorShift::kIdReference1, "0", ok},
        {"reference y, Apply", 2, 2, GraphPage::ColorShift, CColorShift::kIdReference2, "0", apply},
        {"arrow ratio, Apply", 2, 2, GraphPage::ColorShift, CColorShift::kIdRatio, "0", apply},
        {"shift limit, Apply", 2, 2, GraphPage::ColorShift, CColorShift::kIdLimit, "0", apply},
        {"diagram grid pitch, OK", 3, 1, GraphPage::Chromaticity, 991, "0", ok},
        {"diagram grid pitch, Apply", 3, 1, GraphPage::Chromaticity, 991, "0", apply},
    };
    GraphSettingsLaunch launch;
    launch.text = [&texts](int id) {
        return texts.String(static_cast<unsigned>(id)).value_or(std::string());
    };
    launch.drawing = &drawing;
    launch.hasActiveView = [] { return false; };
    // every row with its box answered once active, then by a Return typed ahead
    std::vector<std::pair<const Case*, bool>> rows;
    for (const bool returnAhead : {false, true})
        for (const Case& c : cases)
            rows.emplace_back(&c, returnAhead);
    for (const auto& [row, returnAhead] : rows) {
        const Case& c = *row;
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(returnAhead ? "box answered by a Return typed ahead" : "box answered once active");
        ViewDisplaySettings record;
        record.viewMode = static_cast<std::int16_t>(c.mode);
        record.quantity = 3;
        record.upperLimitAutomatic = 0;
        record.lowerLimitAutomatic = 0;
        record.upperLimit = 20.0f;
        record.lowerLimit = 5.0f;
        record.measuredMaximum = 20.0f;
        record.measuredMinimum = 5.0f;
        record.gridPitchAutomatic = 0;
        record.contoursShown = 1;
        record.colorShiftShown = 1;
        record.referenceMode = 1;
        record.circleShown = 1;
        record.diagramGridShown = 1;
        record.markCount = 1;
        record.marks[0].imageX = 10;
        record.marks[0].imageY = 20;
        record.lineCount = 1;
        record.lines[0] = {10, 20, 10, 20, 30, 40, 30, 40, 0};
        ProjectSettings settings;
        DisplayProjectLink link{&settings, [] {}};
        DisplaySettingsRef holder{&record, 980, 980, &link};
        guitest::MessageBoxCatcher boxes;
        AnswerWhenActive(boxes);
        bool openAfter = false;
        ModalScript script;
        script.Then(Ended([&](wxDialog& d) {
            auto& dialog = dynamic_cast<CGraphSettingsDlg&>(d);
            dialog.Tabs()->SetSelection(c.tab);
            GraphSettingsPageWindow* page = dialog.Page(c.page);
            ASSERT_NE(page, nullptr);
            guitest::WaitForPaint();
            wxTextCtrl* field = nullptr;
            if (c.field != 0) {
                wxWindow* box = page->FindWindow(c.field);
                ASSERT_NE(box, nullptr);
                ASSERT_TRUE(box->IsEnabled());
                field = TextOf(box);
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(TypeInto(field, c.refused));
            } else {
                CListCtrlEdit* list = dynamic_cast<MarkListPageWindow*>(page)->List();
                list->SetFocus();
                ASSERT_TRUE(list->EditCellLabel(0, 1));
                ASSERT_TRUE(
                    guitest::WaitFor([list] { return list->Editor() != nullptr && list->IsEditing(); }));
                ASSERT_TRUE(TypeInto(list->Editor()->TextCtrl(), c.refused));
            }
            if (returnAhead) boxes.AnswerAheadByKey(WXK_RETURN);
            ClickOn(dialog.FindWindow(c.button));
            ASSERT_TRUE(guitest::WaitFor([&] { return !boxes.Shown().empty() && !boxes.Looking(); }));
            ASSERT_EQ(1u, boxes.Shown().size());
            if (returnAhead) ASSERT_TRUE(boxes.Shown()[0].endedUnread) << "the Return did not answer the box";
            if (field == nullptr) {
                CListCtrlEdit* list = dynamic_cast<MarkListPageWindow*>(page)->List();
                EXPECT_TRUE(guitest::WaitFor([list] {
                    return list->Editor() != nullptr && list->IsEditing();
                })) << "the refused cell is not open";
                if (list->Editor() == nullptr) return;
                field = list->Editor()->TextCtrl();
            }
            ExpectKeysReach(field, "7");
            openAfter = dialog.IsModal();
        }));
        RunGraphSettingsDialog(m_frame, launch, *m_program.Messages(), record, holder);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(1u, boxes.Shown().size());
    }
}

// The other dialogs' fields refused at a clicked OK: the keys typed after the box reach the field.
TEST_F(RefusalFocusTest, OtherDialogsRefusalsAtOkKeepTheKeyboardInTheField) {
    LanguageTexts texts(m_program.Language());
    UserMessages& messages = *m_program.Messages();
    const auto dataSettings = [this] {
        DataRecord record(DataRecord::NoPlanes{});
        record.dataSettings.imageCorrection = 1;
        m_program.Dialogs()->RunDataSettingDialog(record, nullptr);
    };
    const auto spotSettings = [&] {
        SpotAdvancedSettingsRecord record;
        record.invalidPixelOn = 1;
        SpotAdvancedSettings dialog(m_frame, record, &texts, messages);
        dialog.ShowModal();
    };
    const auto muraDetail = [&] {
        MuraSettingsRecord record;
        CMuraDetailDialog dialog(m_frame, record, &texts, messages);
        dialog.ShowModal();
    };
    struct Case {
        const char* name;
        std::function<void()> run;
        int page; // a data settings page to show first; -1: none
        int field;
        const char* refused;
        const char* typed;
    };
    const Case cases[] = {
        {"data settings reflectance", dataSettings, 3, 853, "200", "50"},
        {"data settings rows", dataSettings, 2, 1029, "13", "5"},
        {"spot invalid-pixel threshold", spotSettings, -1, 849, "200", "40"},
        {"mura operation width", muraDetail, -1, 1047, "0", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto showPage = [&](wxDialog& dialog) {
            if (c.page >= 0) ASSERT_TRUE(dynamic_cast<DataSetting&>(dialog).SelectPage(c.page));
            guitest::WaitForPaint();
        };
        RefuseAtClickedOk(c.run, showPage, c.field, c.refused, c.typed);
    }
}

// File > New: a name the project cannot take, or a folder that is none, refused at a clicked OK; the
// box answered, the keys typed next replace the refused text.
TEST_F(RefusalFocusTest, NewProjectRefusalsKeepTheKeyboardInTheField) {
    std::ofstream(m_root / "plain") << "a file";
    struct Case {
        const char* name;
        int field;
        const char* refused;
        const char* typed;
    };
    const std::string underFile = (m_root / "plain" / "sub").string();
    const Case cases[] = {
        {"a bar in the name", NewProjectDlg::kIdName, "a|b", "Panel"},
        {"a full stop in the name", NewProjectDlg::kIdName, "x.y", "Panel"},
        {"a folder under a file", NewProjectDlg::kIdFolder, underFile.c_str(), "/tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefuseAtClickedOk([this] { ASSERT_TRUE(test::ChooseMenuItem(*m_frame, cmd::FileNew)); },
                          [](wxDialog&) {}, c.field, c.refused, c.typed);
    }
}

// Connect: a calibration install refused (an installed file the user made read-only) leaves the
// keyboard where the user can connect with Return, not on Cancel.
TEST_F(RefusalFocusTest, ARefusedInstallLeavesReturnToConnect) {
    constexpr int kSerial = 21000001;
    const fs::path calib = m_root / "calib";
    const fs::path medium = m_root / "medium";
    for (const fs::path& folder : {calib, medium}) {
        zy5kcal::GeneratorOptions options;
        options.folder = folder.string();
        options.serial = kSerial;
        options.lenses = {0};
        options.force = true;
        std::string error;
        ASSERT_NE(zy5kcal::CalibrationSetGenerator(options).Run(error),
                  zy5kcal::CalibrationSetGenerator::Failed)
            << error;
    }
    fs::path locked;
    for (const fs::directory_entry& entry : fs::directory_iterator(calib / std::to_string(kSerial)))
        if (entry.is_regular_file() && (locked.empty() || entry.path() < locked)) locked = entry.path();
    ASSERT_FALSE(locked.empty());
    fs::permissions(locked, fs::perms(0444));
    Zy2DSDK_Disable();
    zy5ksim_reset();
    ASSERT_EQ(1, zy5ksim_load_scenario("time_scale = 0\n[device]\nserial = 21000001\n"));
    ASSERT_EQ(1, Zy2DSDK_Enable());
    ApplicationSettings application;
    application.CalibDataPath = calib.string();
    application.SelectedLens = 0;
    ASSERT_EQ(1, Zy2DSDK_SetCalibrationFolderPath(application.CalibDataPath.c_str()));
    LanguageTexts texts(m_program.Language());
    LinkedInstrumentSdk sdk;
    InstrumentFacade facade{sdk};
    ProjectSettings project;
    const std::string mountTable = "/dev/sr0 " + medium.string() + " iso9660 ro 0 0\n";
    ConnectDialog dialog(m_frame, facade, project, application, *m_program.Messages(), &texts,
                         CalibrationMedium([mountTable] { return mountTable; }));
    guitest::MessageBoxCatcher boxes;
    AnswerWhenActive(boxes);
    std::string focusAfter;
    ModalScript script;
    script.Then(Ended([&](wxDialog& d) {
        wxWindow* load = d.FindWindow(ConnectDialog::kLoadButton);
        ASSERT_TRUE(load->IsEnabled());
        ClickOn(load);
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        ASSERT_TRUE(guitest::WaitForPaint());
        focusAfter = FocusName();
        // Return as the user presses it to connect
        guitest::Key(&d, WXK_RETURN);
        guitest::WaitFor([&] { return !d.IsModal(); });
    }));
    script.Then([](wxDialog&) {}); // the refused install's progress ends by itself
    dialog.SetPosition(wxPoint(60, 60));
    dialog.Run();
    fs::permissions(locked, fs::perms(0644));
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(kSerial, Zy2DSDK_IsConnectInstrument()) << "Return after the refusal did not connect; the "
                                                         "keyboard was on "
                                                      << focusAfter;
}

} // namespace
