// The keyboard after a refused value and in the cells of the program's dialogs, opened as the program
// opens them: once the box is answered, the refused box has the focus with its whole text selected,
// so that what the user types next replaces it; Return and Escape in an open cell edit stay there.
#include "ProgramUnderTest.h"
#include "gui/DpiChild.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CustomPropertyGridCtrl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectSettings.h"
#include "app/data/DataOutputModel.h"
#include "app/data/window/DataOutputDlg.h"
#include "app/data/window/DataSetting.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataPropertyWnd.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/program/AppMessages.h"
#include "app/program/ProgramDialogs.h"
#include "app/spot/window/NewLayout.h"
#include "app/spot/window/SpotAdvancedSettings.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ViewDisplaySettings.h"
#include "app/views/window/CGraphSettingsDlg.h"
#include "app/views/window/CToneSetting.h"
#include "file_import/LegacyFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/combo.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

void Click(wxWindow* window, const wxPoint& at) {
    guitest::MouseTo(window, at);
    guitest::MouseDown(window, at);
    guitest::MouseUp(window, at);
}

// Keys typed as the user types them; true once `text` shows what they should have made of it.
bool TypeInto(wxTextCtrl* text, const char* keys, const wxString& expected) {
    wxUIActionSimulator().Text(keys);
    return guitest::WaitFor([&] { return text->GetValue() == expected; });
}

// The focus on window, or on the combo whose text field it is (the toolkit names the combo then).
bool WaitForFocus(wxWindow* window) {
    return guitest::WaitFor([window] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == window ||
               (focus == window->GetParent() && dynamic_cast<wxComboCtrl*>(focus) != nullptr);
    });
}

// The focus and the whole text of a refused box, once its box has been answered; then the keys typed
// replace the text. picture: the window's screenshot with the refused value selected, when named.
void ExpectRefusedTextReplaced(wxTextCtrl* text, const char* keys, const std::string& picture = {}) {
    ASSERT_TRUE(WaitForFocus(text)) << "focus on "
                                    << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "");
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(text->GetLastPosition(), to);
    if (!picture.empty()) {
        wxGetTopLevelParent(text)->Update(); // the selection painted
        guitest::SaveScreenshot(wxGetTopLevelParent(text), picture + guitest::DpiSuffix());
    }
    EXPECT_TRUE(TypeInto(text, keys, keys)) << "the box reads " << text->GetValue();
}

// A step that leaves its dialog closed also when one of its assertions stopped it early.
ModalScript::Step Ended(ModalScript::Step step) {
    return [step](wxDialog& dialog) {
        step(dialog);
        if (dialog.IsModal()) dialog.EndModal(ZyDialog::kIdCancel);
    };
}

// Types text into an edit box as the user does: focused, its text selected, then the keys.
bool TypeIntoBox(ZyEditBox* box, const char* keys) {
    box->TextCtrl()->SetFocus();
    if (!WaitForFocus(box->TextCtrl())) return false;
    box->TextCtrl()->SelectAll();
    return TypeInto(box->TextCtrl(), keys, keys);
}

// The program built as the application builds it, its main window on the screen.
class KeyboardRefusalsTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = test::StartProgram(m_program, m_root, "0409", wxSize(1000, 700));
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Choose(int command) {
        ASSERT_TRUE(test::ChooseMenuItem(*m_frame, command));
        guitest::WaitForPaint();
    }
    void NewProject() {
        ModalScript script;
        script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
        Choose(cmd::FileNew);
        ASSERT_EQ(0, script.Unexpected());
    }
    // A dialog the test builds runs modally as the program runs it, its boxes shown by the program's
    // message service; step runs inside it and ends it.
    void RunModal(ZyDialog& dialog, const ModalScript::Step& step) {
        ModalScript script;
        script.Then(Ended(step));
        dialog.SetPosition(wxPoint(60, 60));
        dialog.ShowModal();
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_keyboard_refusals_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
};

// Data settings: a value out of range refuses a click on another tab; the box keeps the focus with
// its text selected, so the next keys replace it.
TEST_F(KeyboardRefusalsTest, DataSettingsTabChangeRefusedFocusesTheValue) {
    struct Case {
        const char* name;
        int page;
        int box;
        const char* refused;
        const char* typed;
    };
    const Case cases[] = {
        {"reflectance out of range", 3, 853, "200", "50"},
        {"rows out of range", 2, 1029, "13", "5"},
        {"height not a number", 2, 1028, "", "12.125"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRecord record(DataRecord::NoPlanes{});
        record.dataSettings.imageCorrection = 1;
        guitest::MessageBoxCatcher boxes;
        bool stillOpen = false;
        ModalScript script;
        script.Then(Ended([&](wxDialog& dialog) {
            auto& data = dynamic_cast<DataSetting&>(dialog);
            auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(c.box));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(data.SelectPage(c.page));
            guitest::WaitForPaint();
            if (*c.refused != 0)
                ASSERT_TRUE(TypeIntoBox(box, c.refused));
            else
                box->SetValue("");
            wxWindow* row = data.Tabs()->Row();
            Click(row, data.Tabs()->Layout().TabRect(0, data.Tabs()->GetSelection()).GetPosition() +
                           wxPoint(8, 8));
            ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
            EXPECT_EQ(c.page, data.Tabs()->GetSelection());
            ExpectRefusedTextReplaced(box->TextCtrl(), c.typed, c.box == 853 ? "refused_reflectance" : "");
            stillOpen = dialog.IsModal();
        }));
        EXPECT_EQ(0, m_program.Dialogs()->RunDataSettingDialog(record, nullptr));
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(1u, boxes.Shown().size());
    }
}

// Spot advanced settings: a threshold out of range refuses the click on the calibration tab.
TEST_F(KeyboardRefusalsTest, SpotSettingsTabChangeRefusedFocusesTheThreshold) {
    LanguageTexts texts(m_program.Language());
    SpotAdvancedSettingsRecord record;
    record.invalidPixelOn = 1;
    SpotAdvancedSettings dialog(nullptr, record, &texts, *m_program.Messages());
    guitest::MessageBoxCatcher boxes;
    RunModal(dialog, [&](wxDialog&) {
        auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(849));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(TypeIntoBox(box, "200"));
        MyTabCtrl* tabs = dialog.Tabs();
        Click(tabs->Row(), tabs->Layout().TabRect(1, tabs->GetSelection()).GetPosition() + wxPoint(8, 8));
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        EXPECT_EQ(0, tabs->GetSelection());
        ExpectRefusedTextReplaced(box->TextCtrl(), "40");
    });
    EXPECT_EQ(1u, boxes.Shown().size());
}

// Graph settings: an upper limit below the lower one refuses OK; the upper limit is selected, so the
// keys typed next replace it instead of adding to it.
TEST_F(KeyboardRefusalsTest, GraphSettingsRefusedLimitIsReplacedByTheNextKeys) {
    views::DrawingLibrary drawing;
    ASSERT_EQ(0, drawing.Load());
    LanguageTexts texts(m_program.Language());
    ViewDisplaySettings record;
    record.quantity = 3;
    record.upperLimitAutomatic = 0;
    record.lowerLimitAutomatic = 0;
    record.upperLimit = 20.0f;
    record.lowerLimit = 5.0f;
    record.measuredMaximum = 20.0f;
    record.measuredMinimum = 5.0f;
    ProjectSettings settings;
    DisplayProjectLink link{&settings, [] {}};
    DisplaySettingsRef holder{&record, 980, 980, &link};
    CGraphSettingsDlg::Services services;
    services.pages.drawing = &drawing;
    services.activeView = []() -> GraphSettingsView* { return nullptr; };
    CGraphSettingsDlg dialog(nullptr, &texts, *m_program.Messages(), services);
    dialog.SetViewMode(0);
    dialog.SetSettings(&record, &holder);
    guitest::MessageBoxCatcher boxes;
    RunModal(dialog, [&](wxDialog&) {
        auto* upper = dynamic_cast<ZyEditBox*>(dialog.FindWindow(CToneSetting::kIdUpper));
        ASSERT_NE(upper, nullptr);
        ASSERT_TRUE(upper->IsEnabled());
        ASSERT_TRUE(TypeIntoBox(upper, "1"));
        Press(dialog, ZyDialog::kIdOk);
        ASSERT_EQ(1u, boxes.Shown().size());
        ExpectRefusedTextReplaced(upper->TextCtrl(), "30", "refused_upper_limit");
        EXPECT_TRUE(dialog.IsModal());
    });
}

// New layout: a box out of range refuses a click on a shape radio or a choice of the margin unit.
// The radio and the unit stay as they were, and the keys typed after the box replace the refused
// value in its box (they stayed on the clicked control and were lost).
TEST_F(KeyboardRefusalsTest, NewLayoutRefusalsAtAChoiceGiveTheKeysToTheRefusedBox) {
    LanguageTexts texts(m_program.Language());
    struct Case {
        const char* name;
        int field;
        const char* refused;
        std::function<void(NewLayout&)> choose;
    };
    const Case cases[] = {
        {"diameter 2, a click on Rectangle", NewLayout::kIdSize, "2",
         [](NewLayout& dialog) {
             wxWindow* rectangle = dialog.FindWindow(NewLayout::kIdRectangle);
             Click(rectangle, wxPoint(rectangle->GetClientSize().y / 2, rectangle->GetClientSize().y / 2));
         }},
        {"left margin 1 in fractions, Pixel chosen", NewLayout::kIdMarginLeft, "1",
         [](NewLayout& dialog) {
             auto* mode = dynamic_cast<wxComboCtrl*>(dialog.FindWindow(NewLayout::kIdMarginMode));
             ASSERT_NE(mode, nullptr);
             // chosen from the list as the mouse chooses it: the drop-down has the keyboard
             mode->SetFocus();
             guitest::WaitForPaint();
             auto* choice = dynamic_cast<wxItemContainer*>(mode);
             ASSERT_NE(choice, nullptr);
             choice->SetSelection(NewLayoutInputs::Pixels);
             wxCommandEvent chosen(wxEVT_COMBOBOX, NewLayout::kIdMarginMode);
             chosen.SetEventObject(mode);
             chosen.SetInt(NewLayoutInputs::Pixels);
             mode->GetEventHandler()->ProcessEvent(chosen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewLayoutInputs inputs;
        inputs.marginMode = NewLayoutInputs::Fractions;
        NewLayout dialog(m_frame, &texts, *m_program.Messages(), nullptr, 1, PixelRect{0, 0, 980, 980}, 980,
                         wxImage(980, 980), inputs);
        guitest::MessageBoxCatcher boxes;
        RunModal(dialog, [&](wxDialog&) {
            guitest::WaitForPaint();
            auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(c.field));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(TypeIntoBox(box, c.refused));
            c.choose(dialog);
            ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
            ExpectRefusedTextReplaced(box->TextCtrl(), "20");
            EXPECT_EQ(NewLayoutInputs::Circle, dialog.Inputs().shape);
            EXPECT_EQ(NewLayoutInputs::Fractions, dialog.Inputs().marginMode);
            EXPECT_EQ(1u, boxes.Shown().size());
        });
    }
}

// Data output settings: 7 decimals are refused with the box; the row's editor then takes the next
// keys, and a good value typed there is kept without a second box.
TEST_F(KeyboardRefusalsTest, DataOutputRefusedDecimalsTakeTheNextKeys) {
    guitest::MessageBoxCatcher boxes;
    int decimals = -1;
    ModalScript script;
    script.Then(Ended([&](wxDialog& dialog) {
        auto& output = dynamic_cast<DataOutputDlg&>(dialog);
        wxPGProperty* row = output.DecimalsRow(0);
        CustomPropertyGridCtrl* grid = output.Grid();
        // a click on the row's value opens its editor
        const wxRect rect = grid->GetPropertyRect(row, row);
        const wxPoint at(grid->GetClientSize().x * 3 / 4, rect.y + rect.height / 2);
        Click(grid->GetPanel() != nullptr ? grid->GetPanel() : grid, at);
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetEditorTextCtrl() != nullptr; }));
        wxTextCtrl* editor = grid->GetEditorTextCtrl();
        ASSERT_TRUE(WaitForFocus(editor));
        editor->SelectAll();
        ASSERT_TRUE(TypeInto(editor, "7", "7"));
        guitest::Key(&dialog, WXK_RETURN);
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        EXPECT_EQ(DataOutputModel::kRefusedDecimalsText, 61365);
        editor = grid->GetEditorTextCtrl();
        ASSERT_NE(editor, nullptr);
        ExpectRefusedTextReplaced(editor, "4");
        guitest::Key(&dialog, WXK_RETURN);
        guitest::WaitFor([&] { return row->GetValueAsString() == "4"; });
        EXPECT_EQ("4", row->GetValueAsString());
        EXPECT_TRUE(dialog.IsModal());
        Press(dialog, ZyDialog::kIdOk);
    }));
    Choose(cmd::DataOutputSettings);
    decimals = m_program.Settings().GetDataOutputSettings().decimals[0];
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(4, decimals);
}

// User calibration, Tools menu: in a matrix cell Escape drops only the value typed there and Return
// keeps it; neither closes the dialog or writes a file, nor does Escape after a value refused at OK.
// Escape outside an open edit cancels.
TEST_F(KeyboardRefusalsTest, CalibrationCellKeysStayInTheCell) {
    NewProject();
    const fs::path folder = m_program.Settings().UserCalibPath;
    const double before = m_program.Project()->GetSettings()->userCalibration.red.reference.lv;
    wxString old;
    bool openAfterEscape = false, openAfterReturn = false;
    wxString afterEscape, afterReturn, afterRefusal;
    bool openAfterRefusal = false;
    guitest::MessageBoxCatcher boxes;
    ModalScript script;
    script.Then([](wxDialog& d) {
        dynamic_cast<UserCalibTypeSelection&>(d).Choose(2);
        Press(d, ZyDialog::kIdOk);
    });
    script.Then(Ended([&](wxDialog& d) {
        wxTextCtrl* cell = dynamic_cast<UserCalibEdit&>(d).Cell(1, 0, 0);
        old = cell->GetValue();
        Click(cell, wxPoint(cell->GetSize().x / 2, cell->GetSize().y / 2));
        ASSERT_TRUE(WaitForFocus(cell));
        cell->SelectAll();
        ASSERT_TRUE(TypeInto(cell, "7", "7"));
        guitest::Key(cell, WXK_ESCAPE);
        guitest::WaitFor([&] { return cell->GetValue() == old; });
        openAfterEscape = d.IsModal();
        afterEscape = cell->GetValue();
        ASSERT_TRUE(openAfterEscape);
        cell->SelectAll();
        ASSERT_TRUE(TypeInto(cell, "8", "8"));
        guitest::Key(cell, WXK_RETURN);
        guitest::WaitFor([&] { return cell->GetValue() == "8.0000"; });
        openAfterReturn = d.IsModal();
        afterReturn = cell->GetValue();
        ASSERT_TRUE(openAfterReturn);
        // a value refused at OK opens its cell again: Escape drops only that value
        cell->SelectAll();
        ASSERT_TRUE(TypeInto(cell, "0.0499", "0.0499"));
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        Click(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
        ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 1; }));
        ASSERT_TRUE(WaitForFocus(cell));
        guitest::Key(cell, WXK_ESCAPE);
        guitest::WaitFor([&] { return cell->GetValue() == "8.0000"; });
        openAfterRefusal = d.IsModal();
        afterRefusal = cell->GetValue();
        ASSERT_TRUE(openAfterRefusal);
        // no edit open now: Escape is the dialog's Cancel
        guitest::Key(cell, WXK_ESCAPE);
        guitest::WaitFor([&] { return !d.IsModal(); });
    }));
    Choose(cmd::UserCalibration);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(old.utf8_string(), afterEscape.utf8_string());
    EXPECT_TRUE(openAfterReturn);
    EXPECT_EQ("8.0000", afterReturn.utf8_string());
    EXPECT_TRUE(openAfterRefusal) << "Escape after a refused value cancelled the dialog";
    EXPECT_EQ("8.0000", afterRefusal.utf8_string());
    EXPECT_EQ(1u, boxes.Shown().size());
    EXPECT_FALSE(fs::exists(folder / "Usercalib.ucl"));
    EXPECT_EQ(before, m_program.Project()->GetSettings()->userCalibration.red.reference.lv);
}

// Tools > Options: Ctrl+Tab and Ctrl+Shift+Tab switch the tabs from a control of a page and from
// the dialog's own buttons.
TEST_F(KeyboardRefusalsTest, CtrlTabSwitchesTheOptionsTabs) {
    std::vector<int> seen;
    ModalScript script;
    script.Then(Ended([&](wxDialog& d) {
        MyTabCtrl* tabs = dynamic_cast<OptionsDlg&>(d).Tabs();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(2, tabs->GetPageCount());
        // the first control of the folder page that takes the focus
        wxWindow* control = nullptr;
        for (wxWindow* child : tabs->GetPage(0)->GetChildren())
            if (control == nullptr && child->IsEnabled() && child->CanAcceptFocus()) control = child;
        ASSERT_NE(control, nullptr);
        control->SetFocus();
        guitest::WaitFor([&] { return wxWindow::FindFocus() == control; });
        const auto press = [&](int modifiers, int expected) {
            guitest::Key(&d, WXK_TAB, modifiers);
            guitest::WaitFor([&] { return tabs->GetSelection() == expected; });
            seen.push_back(tabs->GetSelection());
        };
        press(wxMOD_CONTROL, 1);
        press(wxMOD_CONTROL | wxMOD_SHIFT, 0);
        d.FindWindow(ZyDialog::kIdOk)->SetFocus();
        guitest::WaitFor([&] { return wxWindow::FindFocus() == d.FindWindow(ZyDialog::kIdOk); });
        press(wxMOD_CONTROL, 1);
        EXPECT_TRUE(d.IsModal());
    }));
    Choose(cmd::Options);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ((std::vector<int>{1, 0, 1}), seen);
}

// A project with two data imported through File > Import, the first one shown.
class KeyboardDataTest : public KeyboardRefusalsTest {
protected:
    void SetUp() override {
        KeyboardRefusalsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(NewProject());
        fs::create_directories(m_root / "older");
        for (const char* group : {"panel", "edge"})
            for (const char* plane : {"_X", "_Y", "_Z"})
                fixtures::WriteFile(m_root / "older" / (std::string(group) + plane + ".csv"),
                                    fixtures::BuildCsv(196, false, ',', [](int r, int c) {
                                        return std::to_string(10 + r + c);
                                    }));
        FileChoiceScript files;
        files.ThenChoose(
            {(m_root / "older" / "panel_X.csv").string(), (m_root / "older" / "edge_X.csv").string()});
        ModalScript none;
        Choose(cmd::ImportLegacy);
        ASSERT_TRUE(files.Done());
        ASSERT_EQ(0, none.Unexpected());
        ASSERT_EQ(2, List()->List()->GetNumberRows());
        List()->SelectRow(0);
        guitest::WaitFor([&] { return Properties()->HasPropertyText(); });
        ASSERT_TRUE(Properties()->HasPropertyText());
    }
    DataListWnd* List() const {
        return dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    }
    DataPropertyWnd* Properties() const {
        return dynamic_cast<DataPropertyWnd*>(m_frame->GetDataPane(DataWndBase::DataProperty));
    }
    static std::string ClipboardText() {
        wxClipboardLocker locker;
        if (!locker) return "(no clipboard)";
        wxTextDataObject data;
        if (!wxTheClipboard->GetData(data)) return "";
        return data.GetText().utf8_string();
    }
};

// Ctrl+C in the data properties copies them, as the context menu's Copy does.
TEST_F(KeyboardDataTest, CtrlCInThePropertiesCopiesThem) {
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTheClipboard->SetData(new wxTextDataObject("before"));
    }
    wxPropertyGrid* grid = Properties()->Grid();
    Click(grid, wxPoint(grid->GetClientSize().x / 2, grid->GetRowHeight() * 2 + grid->GetRowHeight() / 2));
    guitest::WaitFor(
        [&] { return grid->IsDescendant(wxWindow::FindFocus()) || wxWindow::FindFocus() == grid; });
    ASSERT_TRUE(grid->IsDescendant(wxWindow::FindFocus()) || wxWindow::FindFocus() == grid);
    guitest::Key(grid, 'C', wxMOD_CONTROL);
    std::string copied;
    guitest::WaitFor([&] { return (copied = ClipboardText()) != "before"; });
    std::string expected = Properties()->CopyText();
    EXPECT_EQ(expected, copied);
}

// The data list: Tab leaves the list with its row still selected and its data still shown; Space,
// a letter and Delete open no title editor, delete nothing and keep the selection; Ctrl+A selects
// every row, as a desktop list does, and opens no editor either.
TEST_F(KeyboardDataTest, DataListKeysKeepTheSelectionAndOpenNoEditor) {
    DataListCtrl* list = List()->List();
    list->GetGridWindow()->SetFocus();
    ASSERT_TRUE(WaitForFocus(list));
    guitest::Key(list->GetGridWindow(), WXK_TAB);
    guitest::WaitFor([&] { return wxWindow::FindFocus() != list; });
    EXPECT_EQ(std::vector<int>{0}, list->GetSelectedItems());
    EXPECT_TRUE(Properties()->HasPropertyText());
    struct Case {
        const char* name;
        int key;
        int modifiers;
        std::vector<int> selected;
    };
    const Case cases[] = {{"Space", WXK_SPACE, 0, {0}},
                          {"a letter", 'K', 0, {0}},
                          {"Delete", WXK_DELETE, 0, {0}},
                          {"Ctrl+A", 'A', wxMOD_CONTROL, {0, 1}}};
    // each key is read once its release has reached the list
    int releases = 0;
    list->GetGridWindow()->Bind(wxEVT_KEY_UP, [&releases](wxKeyEvent& event) {
        ++releases;
        event.Skip();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->GetGridWindow()->SetFocus();
        ASSERT_TRUE(WaitForFocus(list));
        const int before = releases;
        guitest::Key(list->GetGridWindow(), c.key, c.modifiers);
        ASSERT_TRUE(guitest::WaitFor([&] { return releases > before; }));
        EXPECT_EQ(nullptr, list->Editor());
        EXPECT_EQ(2, list->GetNumberRows());
        EXPECT_EQ(c.selected, list->GetSelectedItems());
        if (list->Editor() != nullptr) list->EndEdit();
    }
}

} // namespace
