/*
 * Runs the calibration dialogs as a user would, from choosing a type to the written file, and
 * checks their input rules, keyboard handling and drawing. A modal dialog blocks its caller, so
 * tests queue steps in a ModalScript beforehand; a step gets the open dialog, works on it and
 * closes it, after which ShowModal or the flow returns. Tests that need no modal loop show the
 * dialog directly and destroy it themselves. Messages are recorded instead of shown, and files go
 * to a folder of the test process. The last part photographs the dialogs in three languages and
 * repeats that at 144 DPI.
 */
#include "app/controls/CZyListCtrl.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/TextResolution.h"
#include "app/core/ProjectSettings.h"
#include "app/core/RecordHelpers.h"
#include "app/core/UserMessages.h"
#include "app/data/ColorGamutEngine.h"
#include "app/data/GamutEditRules.h"
#include "app/data/UserCalibFiles.h"
#include "app/data/window/CGamutCalChromaticityDiagram.h"
#include "app/data/window/CalibrationDialogLauncher.h"
#include "app/data/window/ColorGamutEdit.h"
#include "app/data/window/ColorGamutManage.h"
#include "app/data/window/UserCalibEdit.h"
#include "app/data/window/UserCalibTypeSelection.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/DrawingLibrary.h"
#include "gui/CaptionedButtons.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/ModalScript.h"
#include "platform/ProgramFolder.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace zy {
namespace {

// Stands in for the message boxes: it notes the message number and answers Ok at once, so a
// refused input does not open a box that nobody would close.
class RecordedMessages : public UserMessages {
public:
    explicit RecordedMessages(const LanguageLibrary& library) : m_library(library) {}
    std::vector<int> shown;
    std::optional<std::string> Text(int id) override { return m_library.String(id); }
    MessageAnswer Show(int id, const std::string&, MessageIcon, MessageButtons) override {
        shown.push_back(id);
        return MessageAnswer::Ok;
    }

private:
    const LanguageLibrary& m_library;
};

class CalibrationDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // Without the language library the dialogs have no texts, so the test stops here instead
        // of failing later at every label.
        ASSERT_TRUE(m_language.LoadPath(platform::ProgramFolder() / "libres0409.so"));
        m_drawing.Load();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The context points into the fixture (texts, engine, drawing, the record list), so a launcher
    // must not outlive the test that made it.
    CalibrationDialogLauncher Launcher() {
        CalibrationDialogLauncher::Context c;
        c.parent = [] { return static_cast<wxWindow*>(nullptr); };
        c.texts = &m_texts;
        c.engine = &m_engine;
        c.drawing = &m_drawing;
        c.calibrationFolder = m_folder.string();
        // the program hands the values to the SDK; here the library's own rules stand in for it
        c.applyUserCalibration = [this](const UserCalibData& record) {
            m_applied.push_back(record);
            return GamutEditRules::MatrixCalibrationAccepted(record);
        };
        return CalibrationDialogLauncher(std::move(c), m_messages);
    }
    // Hands the click straight to the dialog's handler, and the call returns when the handler is
    // done. It does not ask whether the button is enabled, so tests check that separately.
    static void Press(wxDialog& dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    // SetValue replaces the whole text and reports a change, unlike real keystrokes; tests about
    // typing, focus or selection use the simulator instead.
    static void Type(wxTextCtrl* box, const std::string& text) { box->SetValue(wxString::FromUTF8(text)); }
    // The editing dialog's services: the test's messages, every set of values accepted.
    UserCalibEdit::Services EditServices() {
        UserCalibEdit::Services services;
        services.messages = &m_messages;
        services.accept = [](const UserCalibData&) { return true; };
        return services;
    }
    // The editing dialog of `kind` over record, shown without a loop of its own at 40, 40; the test
    // destroys it.
    UserCalibEdit* ShownEdit(int kind, UserCalibData& record) {
        auto* edit = new UserCalibEdit(nullptr, &m_texts, kind, record, "", false, EditServices());
        edit->SetPosition(wxPoint(40, 40));
        edit->InitDialog();
        guitest::ShowAndPaint(edit);
        return edit;
    }

    fs::path m_folder = fs::temp_directory_path() / ("zy_calib_gui_" + std::to_string(::getpid()));
    // The order of these members matters: m_texts and m_messages take a reference to m_language,
    // so it has to be constructed before them and destroyed after them.
    LanguageLibrary m_language;
    LanguageTexts m_texts{m_language};
    RecordedMessages m_messages{m_language};
    ColorGamutEngine m_engine;
    views::DrawingLibrary m_drawing;
    std::vector<UserCalibData> m_applied;
};

// The whole flow: a new colour-gamut calibration with one gamut, created as Area.ccl and stored in
// the project's settings.
TEST_F(CalibrationDialogsTest, NewGamutListIsWrittenAndStored) {
    ProjectSettings settings;
    // Steps are used up in the order in which dialogs open: the type choice first, then the list
    // of gamuts.
    ModalScript script;
    script.Then([](wxDialog& d) {
        auto& type = dynamic_cast<UserCalibTypeSelection&>(d);
        type.Choose(4);
        Press(d, ZyDialog::kIdOk);
    });
    script.Then([&](wxDialog& d) {
        auto& manage = dynamic_cast<ColorGamutManage&>(d);
        EXPECT_FALSE(manage.FindWindow(ZyDialog::kIdOk)->IsEnabled()) << "an empty set cannot be created";
        // Queued from within the outer step because the gamut editor opens during the Press on Add
        // below. That Press returns only after this inner step has closed the editor, so the
        // checks after it see the finished list.
        script.Then([](wxDialog& e) {
            auto& edit = dynamic_cast<ColorGamutEdit&>(e);
            Type(edit.NameBox(), "Red");
            const float points[][2] = {{0.5f, 0.3f}, {0.7f, 0.3f}, {0.6f, 0.38f}};
            for (const auto& p : points) {
                // to_string writes six decimals, \"0.380000\" for instance; six characters,
                // \"0.3800\", leave the four decimals that the box accepts.
                Type(edit.XBox(), std::to_string(p[0]).substr(0, 6));
                Type(edit.YBox(), std::to_string(p[1]).substr(0, 6));
                edit.AddPoint();
            }
            EXPECT_EQ(3, edit.PointList()->GetItemCount());
            EXPECT_TRUE(edit.OkEnabled());
            Press(e, ZyDialog::kIdOk);
        });
        Press(d, ColorGamutManage::IdAdd);
        EXPECT_EQ(1, manage.List()->GetItemCount());
        EXPECT_TRUE(manage.FindWindow(ZyDialog::kIdOk)->IsEnabled());
        // The gamut alone has enabled Create; the name becomes the file name, with .ccl added, in
        // the calibration folder.
        Type(manage.NameBox(), "Area");
        Press(d, ZyDialog::kIdOk);
    });
    CalibrationDialogLauncher launcher = Launcher();
    EXPECT_EQ(0, RunUserCalibrationFlow(settings, launcher));
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_TRUE(m_messages.shown.empty());
    ASSERT_EQ(1, settings.colorGamuts.gamutCount);
    EXPECT_EQ(u"Red", settings.colorGamuts.gamuts[0].name);
    ColorGamutSet read;
    // Reading the file back separately shows that the stored settings and the written file agree.
    // The empty callbacks are enough for a load that succeeds.
    EXPECT_EQ(0, UserCalibFiles::LoadGamutSet((m_folder / "Area.ccl").string(), read, {}));
    EXPECT_EQ(settings.colorGamuts.gamuts, read.gamuts);
}

// A new RGB calibration named Lab: Lab.ucl in the calibration folder; a value out of range first
// keeps the dialog open with message 126.
TEST_F(CalibrationDialogsTest, NewRgbCalibrationIsCheckedAndWritten) {
    ProjectSettings settings;
    ModalScript script;
    script.Then([](wxDialog& d) {
        dynamic_cast<UserCalibTypeSelection&>(d).Choose(2);
        Press(d, ZyDialog::kIdOk);
    });
    script.Then([&](wxDialog& d) {
        auto& edit = dynamic_cast<UserCalibEdit&>(d);
        EXPECT_EQ(3, edit.Rows());
        Type(edit.NameBox(), "Lab");
        // Cell takes the list, the row and the column: list 1 holds the reference values, row 0 of
        // an RGB calibration is red and column 0 its lv, as the checks on red.reference.lv below
        // confirm. 0.0499 lies just under the accepted 0.05.
        Type(edit.Cell(1, 0, 0), "0.0499");
        Press(d, ZyDialog::kIdOk);
        // Still modal means that the refused OK did not close the dialog, so the same step can
        // correct the value and press again.
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(std::vector<int>{126}, m_messages.shown);
        Type(edit.Cell(1, 0, 0), "0.05");
        Press(d, ZyDialog::kIdOk);
    });
    CalibrationDialogLauncher launcher = Launcher();
    RunUserCalibrationFlow(settings, launcher);
    EXPECT_EQ(0, script.Unexpected());
    // The typed name carries no extension; the flow added it.
    EXPECT_TRUE(fs::exists(m_folder / "Lab.ucl"));
    EXPECT_EQ(UserCalibData::Rgb, settings.userCalibration.type);
    EXPECT_DOUBLE_EQ(0.05, settings.userCalibration.red.reference.lv);
    EXPECT_EQ(0, m_engine.LoadedSet().gamutCount) << "checking a matrix leaves the gamut engine alone";
    // only the values that passed the dialog's own check went to the library, once
    ASSERT_EQ(1u, m_applied.size());
    EXPECT_DOUBLE_EQ(0.05, m_applied[0].red.reference.lv);
}

// A value refused at OK opens its cell again: the first Escape puts back the cell's value from
// before that edit and leaves the dialog and everything else typed; only the next Escape cancels.
TEST_F(CalibrationDialogsTest, EscapeAfterARefusedValueDropsOnlyThatEdit) {
    UserCalibData record;
    // Lives on the stack, which is fine for a dialog that runs through ShowModal and is not
    // destroyed by hand.
    UserCalibEdit edit(nullptr, &m_texts, 2, record, "", false, EditServices());
    // Collected inside the step and compared after ShowModal has returned, so a failed check
    // cannot leave the dialog open.
    wxString before, afterEscape, name, other;
    bool openAfterEscape = false;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        guitest::WaitForPaint();
        Type(edit.NameBox(), "Lab");
        wxTextCtrl* cell = edit.Cell(1, 0, 0);
        wxTextCtrl* kept = edit.Cell(1, 1, 0);
        before = cell->GetValue();
        // Real clicks and keys are needed, because the rule is about which cell is being edited,
        // and setting a text from the program would not start an edit.
        guitest::Click(kept, wxPoint(10, 8));
        kept->SelectAll();
        wxUIActionSimulator().Text("0.25");
        guitest::Click(cell, wxPoint(10, 8));
        cell->SelectAll();
        wxUIActionSimulator().Text("0.0499");
        // Simulated keys arrive later through the event queue; going on before the text is
        // complete would press OK with half a number.
        guitest::WaitFor([&] { return cell->GetValue() == "0.0499"; });
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        guitest::Click(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
        // Both signs are awaited, the recorded message and the focus back in the refused cell,
        // since Escape acts on the cell that is being edited.
        guitest::WaitFor([&] { return !m_messages.shown.empty() && wxWindow::FindFocus() == cell; });
        guitest::Key(cell, WXK_ESCAPE);
        guitest::WaitFor([&] { return cell->GetValue() == before; });
        afterEscape = cell->GetValue();
        openAfterEscape = d.IsModal();
        name = edit.NameBox()->GetValue();
        other = kept->GetValue();
        guitest::Key(cell, WXK_ESCAPE);
        guitest::WaitFor([&] { return !d.IsModal(); });
        // If the second Escape had no effect, this ends the loop, so the test goes on instead of
        // waiting for ever.
        if (d.IsModal()) d.EndModal(ZyDialog::kIdCancel);
    });
    EXPECT_EQ(ZyDialog::kIdCancel, edit.ShowModal());
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(std::vector<int>{126}, m_messages.shown);
    EXPECT_TRUE(openAfterEscape) << "the first Escape cancelled the dialog";
    EXPECT_EQ(before, afterEscape);
    EXPECT_EQ("Lab", name);
    // The other cell's edit ended normally when the focus moved on, so its 0.25 was kept and shown
    // with four decimals.
    EXPECT_EQ("0.2500", other);
}

// The gamut's x and y boxes take numbers as the value cells do (digits, one decimal sign, four
// decimals, no sign) and keep them as typed: the point added is the number shown.
TEST_F(CalibrationDialogsTest, GamutCoordinateBoxesTakeNumbersWithFourDecimals) {
    ColorGamutSet set;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    ColorGamutEdit::Services services{&m_engine, &m_messages, &m_drawing};
    // The index -1 stands for a gamut that is not in the set yet; editing an existing one passes
    // its row, as a later test does with 0.
    auto* edit = new ColorGamutEdit(nullptr, &m_texts, set, -1, gamut, services);
    edit->SetPosition(wxPoint(40, 40));
    edit->InitDialog();
    guitest::ShowAndPaint(edit);
    struct Case {
        const char* typed;
        const char* shown;
    };
    // Refused characters are skipped and the rest goes on: in 0.1.23456 the second point is
    // dropped, 2, 3 and 4 fill up the four decimals, and 5 and 6 no longer fit. A comma is no
    // decimal sign, so 1,5x leaves 15.
    const Case cases[] = {{"0.1.23456", "0.1234"}, {"-0.5", "0.5"}, {"0.3e1", "0.31"}, {"1,5x", "15"}};
    wxTextCtrl* boxes[] = {edit->XBox(), edit->YBox()};
    for (const Case& c : cases)
        for (wxTextCtrl* box : boxes) {
            SCOPED_TRACE(c.typed);
            guitest::Click(box, wxPoint(10, 8));
            box->SelectAll();
            guitest::Key(box, WXK_BACK);
            // The box has to be empty first, or its old digits would count toward the four
            // decimals of the new text.
            guitest::WaitFor([&] { return box->IsEmpty(); });
            wxUIActionSimulator().Text(c.typed);
            guitest::WaitFor([&] { return box->GetValue() == c.shown; });
            EXPECT_EQ(c.shown, box->GetValue());
        }
    Type(edit->XBox(), "0.123456"); // the program's own text is held to the same rule
    // The text with six decimals was refused as a whole, not shortened, so the last case's 15 is
    // still there. Typed key by key below, the same number ends as 0.1234.
    EXPECT_EQ("15", edit->XBox()->GetValue());
    for (wxTextCtrl* box : boxes) {
        guitest::Click(box, wxPoint(10, 8));
        box->SelectAll();
        guitest::Key(box, WXK_BACK);
        guitest::WaitFor([&] { return box->IsEmpty(); });
        wxUIActionSimulator().Text(box == edit->XBox() ? "0.123456" : "0.3");
    }
    guitest::WaitFor([&] { return edit->YBox()->GetValue() == "0.3"; });
    edit->AddPoint();
    EXPECT_TRUE(m_messages.shown.empty());
    ASSERT_EQ(1u, edit->Working().points.size());
    // The point carries 0.1234, not 0.123456: what was dropped in the box does not come back in
    // the value.
    EXPECT_FLOAT_EQ(0.1234f, edit->Working().points[0].x);
    ASSERT_EQ(1, edit->PointList()->GetItemCount());
    // Column 1 of the point list shows x.
    EXPECT_EQ("0.1234", edit->PointList()->GetItemText(0, 1));
    edit->Destroy();
    // Lets wxWidgets finish the destruction before the fixture's texts and messages, which the
    // dialog was given, disappear.
    guitest::Pump(30);
}

// A cell takes one leading minus, one decimal sign and four decimals as they are typed, and shows its
// value as "%.4f" when the edit ends; text that is no number becomes 0.
TEST_F(CalibrationDialogsTest, CalibrationCellsTakeNumbersWithFourDecimals) {
    UserCalibData record;
    UserCalibEdit* edit = ShownEdit(1, record);
    struct Case {
        const char* typed;
        const char* whileTyped;
        const char* afterEdit;
    };
    // Three stages for each text. In --1.2.34567 the second minus and the second point are skipped
    // and 2345 fills the decimals; the finished edit shows the same. 12a,5 loses the letter and
    // the comma, becomes 125 and is then written as 125.0000. A lone minus is allowed while
    // typing, since a number may follow.
    const Case cases[] = {
        {"--1.2.34567", "-1.2345", "-1.2345"},
        {"12a,5", "125", "125.0000"},
        {"-", "-", "0.0000"},
        {".5", ".5", "0.5000"},
    };
    wxTextCtrl* cell = edit->Cell(0, 0, 0);
    wxTextCtrl* next = edit->Cell(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        guitest::MouseDown(cell, wxPoint(10, 8));
        guitest::MouseUp(cell, wxPoint(10, 8));
        cell->SelectAll();
        wxUIActionSimulator().Text(c.typed);
        guitest::WaitFor([&] { return cell->GetValue() == c.whileTyped; });
        EXPECT_EQ(c.whileTyped, cell->GetValue());
        // Clicking the neighbouring cell ends the edit, and that is the moment when the value is
        // written out with four decimals.
        guitest::MouseDown(next, wxPoint(10, 8));
        guitest::MouseUp(next, wxPoint(10, 8));
        guitest::WaitFor([&] { return cell->GetValue() == c.afterEdit; });
        EXPECT_EQ(c.afterEdit, cell->GetValue());
    }
    edit->Destroy();
    guitest::Pump(30);
}

// The editing dialog opens in a cell with its whole value selected: a number typed at once takes
// the value's place instead of going in front of it.
TEST_F(CalibrationDialogsTest, TheDialogOpensInACellWithItsWholeValueSelected) {
    UserCalibData record;
    UserCalibEdit edit(nullptr, &m_texts, 1, record, "", false, EditServices());
    wxString before, typed;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        wxTextCtrl* cell = nullptr;
        guitest::WaitFor([&] {
            cell = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
            // The focus may still be in another window while the dialog opens, so a text box
            // counts only if it belongs to this dialog.
            return cell != nullptr && wxGetTopLevelParent(cell) == &d;
        });
        // If no cell ever gets the focus, before stays empty and the check after the loop reports
        // it; the dialog is closed either way.
        if (cell != nullptr) {
            before = cell->GetValue();
            guitest::Key(cell, '1');
            guitest::WaitFor([&] { return cell->GetValue() != before; });
            typed = cell->GetValue();
        }
        d.EndModal(ZyDialog::kIdCancel);
    });
    edit.ShowModal();
    EXPECT_FALSE(before.empty()) << "the dialog does not open in a cell";
    // An unselected value would have kept its own digits next to the typed 1.
    EXPECT_EQ("1", typed) << "opened with " << before;
}

// A click that brings the keyboard into a cell selects its whole value, as the editor opens: typed
// digits take its place (40, never 4036.0000), and the cell the keyboard left shows no selection.
// A second click in the cell that has the keyboard places the caret.
TEST_F(CalibrationDialogsTest, AClickIntoACellSelectsItsWholeValue) {
    guitest::UseChildFontResolution();
    UserCalibData record;
    UserCalibEdit* edit = ShownEdit(2, record);
    wxTextCtrl* first = edit->Cell(0, 0, 0);
    wxTextCtrl* cell = edit->Cell(1, 1, 0);
    first->SetFocus();
    // Gives the first cell a selection that can be lost, otherwise the later check that it shows
    // none would prove nothing.
    first->SelectAll();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == first; }));
    const wxString before = cell->GetValue();
    // The middle of the cell: a plain click there would set the caret at one place and select
    // nothing.
    const wxPoint at(cell->GetClientSize().x / 2, cell->GetClientSize().y / 2);
    guitest::Click(cell, at);
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == cell; }));
    long from = 0, to = 0;
    cell->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    // The selection reaches from 0 to the length of the text, so the next key replaces the value
    // entirely.
    EXPECT_EQ(long(before.length()), to) << "the value is not selected whole";
    first->GetSelection(&from, &to);
    // Equal ends mean an empty selection, just a caret.
    EXPECT_EQ(from, to) << "the cell before keeps its selection";
    guitest::WaitForPaint();
    guitest::SaveScreenshot(edit, "user_calib_edit_click_selects" + guitest::DpiSuffix());
    wxUIActionSimulator().Text("40");
    guitest::WaitFor([&] { return cell->GetValue() == "40"; });
    EXPECT_EQ("40", cell->GetValue()) << "typed into " << before;
    // a click in the box that has the keys: the caret goes where the click was
    guitest::Click(cell, wxPoint(cell->GetClientSize().x - 6, at.y));
    guitest::WaitForPaint();
    cell->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    edit->Destroy();
    guitest::Pump(30);
}

// A refused OK of the editing dialog restores the set; the next OK still writes the right gamut.
TEST_F(CalibrationDialogsTest, GamutEditSurvivesARefusedOk) {
    ColorGamutSet set;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    gamut.name = u"G";
    gamut.points = {{0.2f, 0.2f}, {0.4f, 0.2f}, {0.3f, 0.4f}};
    gamut.pointCount = 3;
    AddColorGamut(&set, &gamut);
    // A copy to compare with while the dialog is still open, since the dialog works on the set it
    // was given.
    const ColorGamutSet before = set;
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& edit = dynamic_cast<ColorGamutEdit&>(d);
        Type(edit.CalibrationBox(1, 1), "0.7"); // calibrated x 0.7 with y 0.329: still fine
        Type(edit.CalibrationBox(1, 2), "0.4"); // x + y > 1: no factor
        Press(d, ZyDialog::kIdOk);
        EXPECT_TRUE(d.IsModal());
        EXPECT_EQ(std::vector<int>{19}, m_messages.shown);
        // Checked before the second OK: the refused attempt left no half-changed gamut in the
        // caller's set.
        EXPECT_EQ(before, set);
        // 0.7 + 0.2 = 0.9 stays below 1, so a factor exists and the same dialog can be accepted.
        Type(edit.CalibrationBox(1, 2), "0.2");
        Press(d, ZyDialog::kIdOk);
    });
    ColorGamutEdit::Services services{&m_engine, &m_messages, &m_drawing};
    auto* dialog = new ColorGamutEdit(nullptr, &m_texts, set, 0, set.gamuts[0], services);
    EXPECT_EQ(ZyDialog::kIdOk, dialog->ShowModal());
    dialog->Destroy();
    // Box (1, 1) is the white reference's x, and the accepted value landed in gamut 0, the one
    // that was opened.
    EXPECT_DOUBLE_EQ(0.7, set.gamuts[0].calibration.white.reference.x);
    EXPECT_EQ(1, m_engine.LoadedSet().gamutCount);
}

// The list's rules: Create needs a gamut and a name, 20 gamuts disable Add, deleting moves the
// selection to the row at the deleted index or the new last row; a set from a file shows its path
// read-only.
TEST_F(CalibrationDialogsTest, GamutListRules) {
    ColorGamutSet set;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    gamut.points = {{0.2f, 0.2f}, {0.4f, 0.2f}, {0.3f, 0.4f}};
    gamut.pointCount = 3;
    // Builds G0 to G19, the full 20; the numbers in the names later show which gamut moved up into
    // a deleted row.
    for (int i = 0; i < 20; ++i) {
        gamut.name = u"G" + ArchiveTextCodec::FromUtf8(std::to_string(i));
        AddColorGamut(&set, &gamut);
    }
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& manage = dynamic_cast<ColorGamutManage&>(d);
        EXPECT_EQ(20, manage.List()->GetItemCount());
        EXPECT_FALSE(manage.FindWindow(ColorGamutManage::IdAdd)->IsEnabled());
        // No row is selected at first, so there is nothing to edit.
        EXPECT_FALSE(manage.FindWindow(ColorGamutManage::IdEdit)->IsEnabled());
        EXPECT_EQ("/data/cal/Area.ccl", manage.NameBox()->GetValue());
        EXPECT_FALSE(manage.NameBox()->IsEditable());
        manage.SelectRow(19);
        manage.DeleteGamuts();
        EXPECT_EQ(19, manage.List()->GetItemCount());
        // 19 gamuts remain in rows 0 to 18. Row 19 no longer exists, so the selection moves up to
        // 18, and with a free place Add works again.
        EXPECT_EQ(std::vector<int>{18}, manage.List()->GetSelectedItems()) << "the new last row";
        EXPECT_TRUE(manage.FindWindow(ColorGamutManage::IdAdd)->IsEnabled());
        manage.SelectRow(3);
        manage.DeleteGamuts();
        EXPECT_EQ(std::vector<int>{3}, manage.List()->GetSelectedItems());
        // G3 is gone and G4 has moved up into row 3, so the selection now stands on a different
        // gamut with the same index.
        EXPECT_EQ(u"G4", manage.WorkingSet().gamuts[3].name);
        // 20 less the two deleted above leaves 18; deleting row 0 each time empties the list.
        for (int left = 18; left > 0; --left) {
            manage.SelectRow(0);
            manage.DeleteGamuts();
        }
        EXPECT_TRUE(manage.List()->GetSelectedItems().empty());
        // With nothing selected the diagram must not go on showing the last deleted gamut.
        EXPECT_TRUE(manage.Diagram()->View().Vertices().empty());
        EXPECT_FALSE(manage.FindWindow(ZyDialog::kIdOk)->IsEnabled());
        d.EndModal(ZyDialog::kIdCancel);
    });
    ColorGamutManage::Services services;
    services.engine = &m_engine;
    auto* dialog = new ColorGamutManage(nullptr, &m_texts, set, "/data/cal/Area.ccl", true, services);
    EXPECT_EQ(ZyDialog::kIdCancel, dialog->ShowModal());
    dialog->Destroy();
    // Deletions took place in the dialog's working set, and Cancel throws that away.
    EXPECT_EQ(20, set.gamutCount) << "Cancel leaves the caller's set alone";
    EXPECT_EQ(0, script.Unexpected());
}

// A set opened from a file: its one row is chosen from the keyboard (Down, Up, Space), which enables
// Edit and Delete; Tab from Delete goes on to Create, never to the diagram, which takes no input.
TEST_F(CalibrationDialogsTest, AnOpenedSetsRowIsChosenByKeysAndTheDiagramIsNoStop) {
    ColorGamutSet set;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    gamut.name = u"Red";
    gamut.points = {{0.55f, 0.30f}, {0.68f, 0.31f}, {0.62f, 0.37f}};
    gamut.pointCount = 3;
    AddColorGamut(&set, &gamut);
    ModalScript script;
    script.Then([&](wxDialog& d) {
        auto& manage = dynamic_cast<ColorGamutManage&>(d);
        CZyListCtrl* list = manage.List();
        wxWindow* edit = manage.FindWindow(ColorGamutManage::IdEdit);
        wxWindow* del = manage.FindWindow(ColorGamutManage::IdDelete);
        for (const int key : {int(WXK_DOWN), int(WXK_UP), int(WXK_SPACE)}) {
            // Clears the selection before each key, so that the key itself has to choose the row
            // and not the one pressed before it.
            manage.SelectRow(-1);
            EXPECT_FALSE(edit->IsEnabled());
            // The list is made of several windows; the inner grid window is the one that takes the
            // keys.
            list->GetGridWindow()->SetFocus();
            guitest::WaitFor([&] { return wxWindow::FindFocus() == list->GetGridWindow(); });
            guitest::Key(list, key);
            EXPECT_TRUE(guitest::WaitFor([&] { return list->GetSelectedItems() == std::vector<int>{0}; }))
                << "key " << key;
            // Without a chosen row the two buttons were disabled, and the key press alone has to
            // enable them.
            EXPECT_TRUE(edit->IsEnabled() && del->IsEnabled()) << "key " << key;
        }
        del->SetFocus();
        guitest::WaitFor([&] { return wxWindow::FindFocus() == del; });
        guitest::Key(del, WXK_TAB);
        wxWindow* create = manage.FindWindow(ZyDialog::kIdOk);
        // Create is enabled because the opened set already has a gamut and a name, so it can take
        // the focus.
        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == create; }))
            << "the focus went elsewhere";
        d.EndModal(ZyDialog::kIdCancel);
    });
    ColorGamutManage::Services services;
    services.engine = &m_engine;
    services.drawing = &m_drawing;
    auto* dialog = new ColorGamutManage(nullptr, &m_texts, set, "/data/cal/Area.ccl", true, services);
    EXPECT_EQ(ZyDialog::kIdCancel, dialog->ShowModal());
    dialog->Destroy();
    EXPECT_EQ(0, script.Unexpected());
}

// An existing file that does not read is not offered; OK needs a path for that choice.
TEST_F(CalibrationDialogsTest, TypeChoiceTestReadsTheChosenFile) {
    UserCalibTypeSelection::Services services;
    services.messages = &m_messages;
    std::string offered = (m_folder / "bad.ucl").string();
    // Captures offered by reference: changing the string later changes which file the next
    // SelectFile gets.
    services.chooseFile = [&] { return std::optional<std::string>(offered); };
    CalibrationDialogLauncher launcher = Launcher();
    // Reads into a scratch record, so trying out a file changes neither the settings nor the
    // dialog's data. It goes through the launcher, whose messages are recorded.
    services.testRead = [&](const std::string& path) {
        UserCalibData scratch;
        return launcher.LoadUserCalibFile(path, scratch) == 0;
    };
    auto* dialog = new UserCalibTypeSelection(nullptr, &m_texts, services);
    dialog->Choose(5);
    EXPECT_FALSE(dialog->FindWindow(ZyDialog::kIdOk)->IsEnabled());
    dialog->SelectFile();
    // bad.ucl was never written, hence the message for a missing file. The path stays empty and OK
    // stays disabled.
    EXPECT_EQ(std::vector<int>{971}, m_messages.shown);
    EXPECT_TRUE(dialog->Path().empty());
    EXPECT_FALSE(dialog->FindWindow(ZyDialog::kIdOk)->IsEnabled());
    offered = (m_folder / "Lab.ucl").string();
    // Creates the second file for real, after which the same button accepts it and OK becomes
    // available.
    ASSERT_EQ(0, UserCalibFiles::SaveUserCalib(offered, UserCalibData{}, false, {}));
    dialog->SelectFile();
    EXPECT_EQ(offered, dialog->Path());
    EXPECT_TRUE(dialog->FindWindow(ZyDialog::kIdOk)->IsEnabled());
    // the path box takes no typing and does not look as if it did: not on white as typed boxes are
    dialog->InitDialog();
    EXPECT_FALSE(dialog->PathBox()->IsEditable());
    EXPECT_EQ(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), dialog->PathBox()->GetBackgroundColour());
    // Another choice needs no file, so the path box is disabled along with it.
    dialog->Choose(1);
    EXPECT_FALSE(dialog->PathBox()->IsEnabled());
    dialog->Destroy();
}

// Takes the fixture's folder, messages and engine over and adds the language code as a parameter.
class CalibrationScreenshots : public CalibrationDialogsTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(CalibrationScreenshots, FourDialogs) {
    guitest::UseChildFontResolution();
    // Replaces the library that SetUp loaded. m_texts was built on the same object, so the dialogs
    // below pick up the new language without being given other texts.
    m_language.Unload();
    ASSERT_TRUE(
        m_language.LoadPath(platform::ProgramFolder() / (std::string("libres") + GetParam() + ".so")));
    const std::string suffix = std::string("_") + GetParam() + guitest::DpiSuffix();
    // Makes a step that checks, photographs and closes a dialog. The step runs long after shoot
    // has returned, so it keeps copies of the name and the suffix.
    auto shoot = [&](const std::string& name) {
        return [name, suffix](wxDialog& d) {
            d.SetPosition(wxPoint(40, 40));
            guitest::ShowAndPaint(&d);
            EXPECT_EQ(TextDpi(&d), guitest::At144DpiChild() ? 144 : 96);
            // Compared with an empty list instead of asking for emptiness, so a failure prints the
            // faults that were found.
            EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(&d)) << name + suffix;
            EXPECT_EQ(std::vector<std::string>{}, guitest::CutListFaults(&d)) << name + suffix;
            guitest::WaitForPaint();
            guitest::SaveScreenshot(&d, name + suffix);
            // Ends the dialog's loop; without it the ShowModal call further down would not return.
            d.EndModal(ZyDialog::kIdCancel);
        };
    };
    ColorGamutSet set;
    tagColorGamut gamut;
    ClearColorGamut(&gamut);
    gamut.name = u"Red";
    gamut.points = {{0.55f, 0.30f}, {0.68f, 0.31f}, {0.62f, 0.37f}, {0.56f, 0.36f}};
    gamut.pointCount = 4;
    AddColorGamut(&set, &gamut);
    gamut.name = u"Green";
    gamut.points = {{0.25f, 0.55f}, {0.32f, 0.55f}, {0.30f, 0.65f}};
    gamut.pointCount = 3;
    AddColorGamut(&set, &gamut);

    // Five steps for the five ShowModal calls below, in the same order; the calibration editor
    // appears twice, as a new record and as one from a file. A dialog added below needs its step
    // at the same place here.
    ModalScript script;
    script.Then([&](wxDialog& d) {
        // the existing file's path shown in its read-only box
        auto& type = dynamic_cast<UserCalibTypeSelection&>(d);
        type.Choose(5);
        type.SelectFile();
        shoot("user_calib_type")(d);
    });
    script.Then([&](wxDialog& d) {
        // the largest value a cell takes shows whole: its drawn text spans the text's whole width
        auto& edit = dynamic_cast<UserCalibEdit&>(d);
        d.SetPosition(wxPoint(40, 40));
        guitest::ShowAndPaint(&d);
        // A caret or a selection would add dark pixels or change colours in the picture that is
        // measured below.
        edit.NameBox()->SetFocus(); // no caret and no selection in the cells
        guitest::WaitFor([&] { return wxWindow::FindFocus() == edit.NameBox(); });
        for (int list = 0; list < 2; ++list) {
            wxTextCtrl* cell = edit.Cell(list, 0, 0);
            ASSERT_NE(cell, nullptr);
            // The white lv of 100000.0 set below is shown in row 0 of both lists, measured and
            // reference.
            EXPECT_EQ(GamutEditRules::kWidestValueText, cell->GetValue());
            const wxImage shot = guitest::GrabSettled(cell);
            // Starts from an impossible range: if no dark pixel is found, last - first + 1 is
            // negative and the check below fails.
            int first = shot.GetWidth(), last = -1;
            // Looks for text pixels in the middle half of the height, away from the cell's border.
            // Dark means that red, green and blue add up to less than 270, an average below 90.
            // Columns run from left to right, so the last hit is the right end.
            for (int x = 0; x < shot.GetWidth(); ++x)
                for (int y = shot.GetHeight() / 4; y < shot.GetHeight() * 3 / 4; ++y)
                    if (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 3 * 90) {
                        first = std::min(first, x);
                        last = x;
                    }
            // Three pixels are allowed for the space that the measured extent includes beside the
            // digits; a digit cut off would cost more.
            EXPECT_GE(last - first + 1, cell->GetTextExtent(cell->GetValue()).x - 3)
                << "list " << list << suffix << ": the value is cut";
        }
        shoot("user_calib_edit_wrgb")(d);
    });
    // from a file: the box holds the file's whole path, however long
    script.Then(shoot("user_calib_edit_file"));
    script.Then([&](wxDialog& d) {
        // Selecting a row puts its gamut into the diagram, so the picture shows the dialog in use.
        dynamic_cast<ColorGamutManage&>(d).SelectRow(0);
        shoot("color_gamut_manage")(d);
    });
    script.Then(shoot("color_gamut_edit"));
    {
        UserCalibTypeSelection::Services services;
        // No file is needed for the picture: the path is made up and testRead accepts it, which is
        // enough for the box to show it.
        services.chooseFile = [] {
            return std::optional<std::string>("/home/operator/UserCalibration/Lab.UCL");
        };
        services.testRead = [](const std::string&) { return true; };
        auto* d = new UserCalibTypeSelection(nullptr, &m_texts, services);
        d->ShowModal();
        d->Destroy();
    }
    UserCalibData record;
    record.white.measured.lv = 100000.0;
    // Measured and reference both get the large value, because the step for this dialog measures
    // one cell in each of the two lists.
    record.white.reference.lv = 100000.0;
    {
        UserCalibEdit::Services services;
        services.accept = [](const UserCalibData&) { return true; };
        auto* d = new UserCalibEdit(nullptr, &m_texts, 3, record, "", false, services);
        d->ShowModal();
        d->Destroy();
    }
    {
        UserCalibEdit::Services services;
        services.accept = [](const UserCalibData&) { return true; };
        const std::string path = "/home/operator/Documents/calibrations of the second line/kept for the "
                                 "yearly check/Display line two after the panel change of March 2026.ucl";
        // The flag marks a record from a file, and the name box then holds the path instead of a
        // name to be typed.
        auto* d = new UserCalibEdit(nullptr, &m_texts, 2, record, path, true, services);
        // Read before the dialog is shown: the text must be complete in the box even if the box is
        // too narrow to display it.
        EXPECT_EQ(path, d->NameBox()->GetValue().utf8_string());
        d->ShowModal();
        d->Destroy();
    }
    {
        ColorGamutManage::Services s;
        s.drawing = &m_drawing;
        auto* d = new ColorGamutManage(nullptr, &m_texts, set, "", false, s);
        d->ShowModal();
        d->Destroy();
    }
    {
        auto* d = new ColorGamutEdit(nullptr, &m_texts, set, 0, set.gamuts[0],
                                     {&m_engine, &m_messages, &m_drawing});
        d->ShowModal();
        // The dialog object still exists after its loop has ended and can be asked for its state
        // until Destroy is called.
        EXPECT_GT(d->Diagram()->View().IntegerZoom(), 100) << "the editor zooms onto the gamut";
        d->Destroy();
    }
    EXPECT_EQ(0, script.Unexpected());
}

// Each value completes a library name, 0409 gives libres0409.so, and also goes into the names of
// the pictures, so the languages do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, CalibrationScreenshots, ::testing::Values("0409", "0411", "0804"));

// Runs the picture tests above once more in a process of their own with 144 DPI. That process
// reports itself through At144DpiChild, and the skip keeps it from starting yet another child if
// this test is run there.
TEST(CalibrationDialogsAt144Dpi, FourDialogs) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child = guitest::RunAt144Dpi("Languages/CalibrationScreenshots.*", 120000);
    // The child's output is attached, because its failures would otherwise show up here as nothing
    // but an exit code.
    EXPECT_EQ(0, child.exitCode) << child.output;
}

} // namespace
} // namespace zy
