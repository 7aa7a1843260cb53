/*
 * Works the start, new project and options dialogs as a user would and checks the choices,
 * records, messages and folders that result. ShowModal blocks, so the steps are queued in a
 * ModalScript first, run inside the dialog's loop and end it; the results are read once ShowModal
 * has returned. Choosing, making and handing on folders goes through service callbacks, which the
 * tests fill with recording lambdas, while new projects are made on disk in a temporary folder.
 * The layout and screenshot tests show the dialogs without a modal loop, once in each language.
 */
#include "gui/CaptionedButtons.h"
#include "gui/CutTexts.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/Languages.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyBTButton.h"
#include "app/controls/CZyCKBox.h"
#include "app/controls/CZyRDButton.h"
#include "app/controls/DialogControlColors.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/TextResolution.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/ApplicationSettings.h"
#include "app/core/OptionsRecord.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/frame/window/OptionsDlg.h"
#include "app/frame/window/OptionsPathDlg.h"
#include "app/frame/window/OptionsUnitDlg.h"
#include "app/frame/window/StartDlg.h"
#include "app/res/LanguageLibrary.h"

#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <type_traits>
#include <unistd.h>

namespace zy {
namespace {

// the start dialog takes the shared control colours (it has no edit box of its own)
static_assert(std::is_base_of_v<SharedControlColors, StartDlg>);

namespace fs = std::filesystem;

// Serves texts from a fixed table. An id that is not in it yields no text, so the dialogs also run
// with most of their texts absent.
class TableTexts : public TextSource {
public:
    explicit TableTexts(std::map<unsigned, std::string> table) : m_table(std::move(table)) {}
    std::optional<std::string> String(unsigned id) const override {
        auto it = m_table.find(id);
        if (it == m_table.end()) return std::nullopt;
        return it->second;
    }
    UiLanguage Language() const override { return UiLanguage::English; }

private:
    std::map<unsigned, std::string> m_table;
};

class TempFolder {
public:
    // The process id keeps test processes that run side by side apart. Two of these objects alive
    // in one process would share the folder, and the second would empty it for the first.
    TempFolder() : m_path(fs::temp_directory_path() / ("zy_dialogs_" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// The dialog's own handling of a button, as a click reports it.
void Press(wxWindow& dialog, int id) {
    // Goes straight to the dialog's handlers, past mouse, focus and the button's enabled state. It
    // therefore also works for a disabled button; use Click where that matters.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.ProcessWindowEvent(event);
}

// A real click through the X server.
void Click(wxWindow* window) {
    // The middle of the window, which has to be on screen for the click to land.
    const wxPoint centre(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
    guitest::MouseDown(window, centre);
    guitest::MouseUp(window, centre);
}

// Text as typed: the box's own control changes, and the box tells its owner.
void Type(ZyEditBox* box, const wxString& text) {
    // SetValue sends a text event, which ChangeValue would not; the dialog needs it to react, for
    // example by enabling OK.
    box->TextCtrl()->SetValue(text);
}

template <typename T> T* Find(wxWindow& dialog, int id) {
    // Null if the id is absent or belongs to another type of control. The callers use the result
    // unchecked, so id and type have to match.
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

class StartupDialogs : public testing::Test {
protected:
    void TearDown() override {
        // Also catches dialogs left open by a test that stopped halfway at a failed ASSERT.
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        guitest::Pump(30);
    }
    // 61257 is the name the new project dialog proposes; 45 is the caption of the start dialog's
    // New button.
    TableTexts m_texts{{{61257, "Project"}, {45, "New"}, {46, "Open"}}};
};

TEST_F(StartupDialogs, StartDialogShowsRecentFilesAndEndsWithTheChoice) {
    const std::string longPath = "/p/abcdefghijklmnopqrstuvwxyz.pzy";
    const std::vector<std::string> recent{longPath, "/q/Short.pzy"};
    struct Case {
        int id;
        int choice;
    };
    // New gives 1, open gives 2, and a recent file gives 3 plus its place in the list, so the
    // second one gives 4.
    for (const Case c : {Case{StartDlg::kIdNewProject, 1}, Case{StartDlg::kIdOpenProject, 2},
                         Case{StartDlg::kIdFirstRecent, 3}, Case{StartDlg::kIdFirstRecent + 1, 4}}) {
        // A new dialog for each case, so that no earlier choice can carry over.
        StartDlg dialog(nullptr, &m_texts, recent);
        ModalScript script;
        script.Then([&](wxDialog& d) {
            // One case goes through a real mouse click, the others through the button event alone.
            if (c.id == StartDlg::kIdNewProject)
                Click(d.FindWindow(c.id));
            else
                Press(d, c.id);
        });
        EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdOk) << c.id;
        EXPECT_EQ(dialog.Choice(), c.choice) << c.id;
        EXPECT_EQ(script.Unexpected(), 0);
    }

    StartDlg dialog(nullptr, &m_texts, recent);
    // Folder and extension are dropped, and of the 26 letters the first 24 stay, followed by three
    // dots. The whole path remains available as the tooltip.
    EXPECT_EQ(dialog.RecentButton(0)->GetLabel(), "abcdefghijklmnopqrstuvwx...");
    EXPECT_EQ(dialog.RecentButton(0)->GetToolTipText(), longPath);
    EXPECT_EQ(dialog.RecentButton(1)->GetLabel(), "Short");
    // Five buttons exist, but only as many are shown as there are recent files, here two.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.RecentButton(i)->IsShown(), i < 2) << i;
    EXPECT_EQ(dialog.FindWindow(StartDlg::kIdNewProject)->GetLabel(), "New");
    ModalScript script;
    // One step for each ShowModal below: the first run ends with OK, the second with Escape.
    script.Then([](wxDialog& d) { Press(d, ZyDialog::kIdOk); });
    script.Then([](wxDialog& d) { guitest::Key(&d, WXK_ESCAPE); });
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(dialog.Choice(), 0); // OK alone chooses nothing
    EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdCancel);
}

TEST_F(StartupDialogs, NewProjectDialogMakesTheProjectBeforeItCloses) {
    TempFolder temp;
    std::vector<int> errors, systemErrors;
    NewProjectDlg::Services services;
    services.showError = [&](int id) { errors.push_back(id); };
    services.showSystemError = [&](const std::string&, int error) { systemErrors.push_back(error); };
    // The chooser has to start from the folder in the box, even though that folder does not exist.
    services.chooseFolder = [&](wxWindow*, const std::string& start, std::string& chosen) {
        EXPECT_EQ(start, (temp.Path() / "missing").string());
        chosen = temp.Path().string();
        return true;
    };
    // The location is missing on disk and the own folder box is off, which together lead to the
    // system error tested first.
    const NewProjectRecord before{"Old", (temp.Path() / "missing").string(), 0};
    NewProjectDlg dialog(nullptr, &m_texts, before, services);
    // Held by pointer so that it can be dropped before the second dialog's script is set up.
    auto script = std::make_unique<ModalScript>();
    script->Then([&](wxDialog& d) {
        auto* name = Find<ZyEditBox>(d, NewProjectDlg::kIdName);
        auto* folder = Find<ZyEditBox>(d, NewProjectDlg::kIdFolder);
        auto* own = Find<CZyCKBox>(d, NewProjectDlg::kIdOwnFolder);
        wxWindow* ok = d.FindWindow(ZyDialog::kIdOk);
        // The name box proposes the text of id 61257 and not the record's "Old", with the caret at
        // the end.
        EXPECT_EQ(name->GetValue(), "Project");
        EXPECT_EQ(name->TextCtrl()->GetInsertionPoint(), name->TextCtrl()->GetLastPosition());
        EXPECT_EQ(folder->TextCtrl()->GetToolTipText(), before.location);
        EXPECT_FALSE(own->IsChecked());

        // A name of blanks alone counts as no name, so OK goes grey.
        Type(name, "  \t");
        EXPECT_FALSE(ok->IsEnabled());
        Type(name, "Panel");
        EXPECT_TRUE(ok->IsEnabled());
        // Missing folder and no folder of its own: the system's message, nothing made.
        Press(d, ZyDialog::kIdOk);
        EXPECT_EQ(systemErrors, std::vector<int>{ENOENT});
        EXPECT_TRUE(d.IsModal());
        EXPECT_TRUE(fs::is_empty(temp.Path()));

        Press(d, NewProjectDlg::kIdBrowse);
        EXPECT_EQ(folder->GetValue(), temp.Path().string());
        EXPECT_EQ(folder->TextCtrl()->GetToolTipText(), temp.Path().string());
        // A dot, a slash and a backslash are each refused with message 32. The dialog stays open
        // after each, so three messages add up.
        for (const char* bad : {"v1.2", "a/b", "a\\b"}) {
            Type(name, bad);
            Press(d, ZyDialog::kIdOk);
        }
        EXPECT_EQ(errors, (std::vector<int>{32, 32, 32}));
        EXPECT_TRUE(fs::is_empty(temp.Path()));

        Click(own); // ticked at the press
        // The blanks around the name are cut off, so folder and file are both called "Road".
        Type(name, "  Road ");
        Click(ok);
    });
    ASSERT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    EXPECT_EQ(dialog.Record().projectName, "Road");
    EXPECT_EQ(dialog.Record().location, temp.Path().string());
    EXPECT_EQ(dialog.Record().createFolder, 1);
    // The project file already exists when ShowModal returns, and it is empty.
    EXPECT_EQ(fs::file_size(temp.Path() / "Road" / "Road.pzy"), 0u);
    script.reset();

    // The same again: the folder is taken; Escape then leaves with the record as it was.
    errors.clear();
    // The record now has the own folder option on, so typing "Road" again meets the folder made
    // above and gives message 61358.
    NewProjectDlg again(nullptr, &m_texts, dialog.Record(), services);
    ModalScript second;
    second.Then([&](wxDialog& d) {
        Type(Find<ZyEditBox>(d, NewProjectDlg::kIdName), "Road");
        Press(d, ZyDialog::kIdOk);
        EXPECT_EQ(errors, std::vector<int>{61358});
        wxTextCtrl* name = Find<ZyEditBox>(d, NewProjectDlg::kIdName)->TextCtrl();
        name->SetFocus();
        // The key goes to the text control that has the focus, and Escape still has to close the
        // dialog from there.
        guitest::Key(name, WXK_ESCAPE);
    });
    EXPECT_EQ(again.ShowModal(), ZyDialog::kIdCancel);
    EXPECT_EQ(again.Record().projectName, "Road");
}

TEST_F(StartupDialogs, OptionsOkWritesAsTypedAndCancelOrEscapeWritesNothing) {
    ApplicationSettings settings;
    settings.Brightness = 5;
    settings.CalibDataPath = "/cal";
    settings.MeasureCondPath = "/measure";
    settings.EvalCondPath = "/eval";
    settings.UserCalibPath = "/user";
    std::vector<std::string> sent;
    OptionsDlg::Services services;
    // The result contains the start folder, so it shows which box's path the chooser was given.
    services.chooseFolder = [](wxWindow*, const std::string& start, std::string& chosen) {
        chosen = start + "/chosen";
        return true;
    };
    services.sendCalibrationFolder = [&](const std::string& folder) {
        sent.push_back(folder);
        return 1;
    };

    const OptionsRecord original = OptionsRecord::FromSettings(settings);
    // Cancel and Escape on either page leave the record and send nothing.
    for (int way = 0; way < 3; ++way) {
        OptionsDlg dialog(nullptr, &m_texts, original, services);
        ModalScript script;
        script.Then([&](wxDialog&) {
            Type(dialog.PathPage()->Edit(0), "/elsewhere");
            dialog.Tabs()->SetSelection(1);
            dialog.UnitPage()->Radio(1)->SetCheck(1);
            if (way == 0) {
                Press(dialog, ZyDialog::kIdCancel);
            } else {
                // The page is brought to the front before its control takes the focus and the key.
                dialog.Tabs()->SetSelection(way == 1 ? 0 : 1);
                wxWindow* target = way == 1 ? static_cast<wxWindow*>(dialog.PathPage()->Edit(0))
                                            : dialog.UnitPage()->Radio(1);
                target->SetFocus();
                guitest::Key(target, WXK_ESCAPE);
            }
        });
        EXPECT_EQ(dialog.ShowModal(), ZyDialog::kIdCancel) << way;
    }
    EXPECT_TRUE(sent.empty());

    OptionsDlg dialog(nullptr, &m_texts, original, services);
    ModalScript script;
    script.Then([&](wxDialog& d) {
        EXPECT_EQ(dialog.UnitPage()->Radio(0)->GetCheck(), 1); // "Brightness" 5 is the first unit
        EXPECT_EQ(dialog.UnitPage()->Radio(1)->GetCheck(), 0);
        EXPECT_EQ(dialog.PathPage()->Edit(1)->GetValue(), "/measure");
        // Cleared on purpose: an empty folder is stored and also handed on, as the last check
        // shows.
        Type(dialog.PathPage()->Edit(0), "");
        Type(dialog.PathPage()->Edit(2), " /typed ");
        // Sent to the page and not to the dialog, since the browse buttons belong to the page. Row
        // 3 holds "/user", so the chooser makes it "/user/chosen".
        Press(*dialog.PathPage(), OptionsPathDlg::kBrowseIds[3]);
        Find<CZyCKBox>(d, OptionsDlg::kIdShowOnStartup)->SetCheck(1);
        Click(d.FindWindow(ZyDialog::kIdOk));
    });
    ASSERT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    // The dialog changes only its record; the settings take the values here.
    dialog.Record().ApplyTo(settings);
    // Brightness went in as 5 and comes out as 1, the value written for the first unit.
    EXPECT_EQ(settings.Brightness, 1);
    EXPECT_EQ(settings.CalibDataPath, "");
    EXPECT_EQ(settings.MeasureCondPath, "/measure");
    EXPECT_EQ(settings.EvalCondPath, " /typed ");
    EXPECT_EQ(settings.UserCalibPath, "/user/chosen");
    EXPECT_EQ(settings.ShowOnStartup, 1);
    // Only the calibration folder is handed on, and only once. The cancelled runs before added
    // nothing.
    EXPECT_EQ(sent, std::vector<std::string>{""});
}

// Blanks name no folder: a folder of blanks is taken as an empty one (never made, never handed on
// as " "). A calibration folder that cannot be made keeps the dialog open with the keyboard in it and
// hands nothing on; made, it is handed to the library at once.
TEST_F(StartupDialogs, OptionsTakeBlanksAsNoFolderAndRefuseACalibrationFolderThatCannotBeMade) {
    ApplicationSettings settings;
    settings.CalibDataPath = "/cal";
    settings.MeasureCondPath = "/measure";
    settings.EvalCondPath = "/eval";
    settings.UserCalibPath = "/user";
    std::vector<std::string> sent, asked;
    // Read by the callback through a reference, so the script can switch the answer while the
    // dialog is open.
    bool canMake = false;
    OptionsDlg::Services services;
    services.sendCalibrationFolder = [&](const std::string& folder) {
        sent.push_back(folder);
        return 1;
    };
    services.makeCalibrationFolder = [&](const std::string& folder) {
        asked.push_back(folder);
        return canMake;
    };
    OptionsDlg dialog(nullptr, &m_texts, OptionsRecord::FromSettings(settings), services);
    bool stayedOpen = false, keysInTheFolder = false;
    {
        // its own scope: a script left behind would take the next dialog too
        ModalScript script;
        script.Then([&](wxDialog& d) {
            Type(dialog.PathPage()->Edit(0), "/cannot/be/made");
            // Leaves the folder page, so the refusal has to bring that page back before the
            // keyboard can be in its box.
            dialog.Tabs()->SetSelection(1);
            Press(d, ZyDialog::kIdOk);
            guitest::WaitForPaint();
            stayedOpen = d.IsModal();
            // The focus may arrive later than the call that asks for it, so it is waited for.
            keysInTheFolder = guitest::WaitFor(
                [&] { return wxWindow::FindFocus() == dialog.PathPage()->Edit(0)->TextCtrl(); });
            canMake = true;
            Type(dialog.PathPage()->Edit(0), "/made");
            Press(d, ZyDialog::kIdOk);
            // If the dialog is still open after the folder could be made, the failure is noted and
            // the dialog ended, or ShowModal would block the whole run.
            if (!d.IsModal()) return;
            ADD_FAILURE() << "a folder that can be made is refused";
            d.EndModal(ZyDialog::kIdCancel);
        });
        ASSERT_EQ(dialog.ShowModal(), ZyDialog::kIdOk);
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(keysInTheFolder);
    // The library was asked about both folders but was handed only the one that could be made.
    EXPECT_EQ((std::vector<std::string>{"/cannot/be/made", "/made"}), asked);
    EXPECT_EQ(std::vector<std::string>{"/made"}, sent);
    EXPECT_EQ("/made", dialog.Record().calibDataPath);

    struct Case {
        const char* typed;
        const char* stored;
    };
    // Only a text made up wholly of blanks becomes empty; " /typed " keeps the blanks around it.
    // The loop relies on canMake having been left true by the script above, or the last case would
    // be refused.
    for (const Case& c : {Case{" ", ""}, Case{" \t  ", ""}, Case{"", ""}, Case{" /typed ", " /typed "}}) {
        // Prints the text in quotes, so a failing case of blanks can be told from the others.
        SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
        asked.clear();
        sent.clear();
        OptionsDlg typed(nullptr, &m_texts, OptionsRecord::FromSettings(settings), services);
        ModalScript blanks;
        blanks.Then([&](wxDialog& d) {
            // The same text goes into all four rows, so the rule is checked for each folder.
            for (int row = 0; row < 4; ++row)
                Type(typed.PathPage()->Edit(row), wxString::FromUTF8(c.typed));
            Press(d, ZyDialog::kIdOk);
        });
        ASSERT_EQ(typed.ShowModal(), ZyDialog::kIdOk);
        const OptionsRecord& record = typed.Record();
        for (const std::string* folder :
             {&record.calibDataPath, &record.measureCondPath, &record.evalCondPath, &record.userCalibPath})
            EXPECT_EQ(c.stored, *folder);
        // An empty folder is still handed on, once.
        EXPECT_EQ(std::vector<std::string>{c.stored}, sent);
        // Making a folder is asked for only when there is a name, so the blank cases leave this
        // list empty.
        EXPECT_EQ(std::string(c.stored).empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.stored},
                  asked);
    }
}

OptionsRecord LongFolders() {
    // Long paths with a blank in them, to put the edit boxes and the layout under strain.
    OptionsRecord options;
    options.calibDataPath = "/home/user/Documents/TOLVIRA NEMSKO/ZY-Q41w/CalibrationData";
    options.measureCondPath = "/home/user/Documents/TOLVIRA NEMSKO/ZY-Q41w/MeasurementCond";
    options.evalCondPath = "/home/user/Documents/TOLVIRA NEMSKO/ZY-Q41w/EvaluationCond";
    options.userCalibPath = "/home/user/Documents/TOLVIRA NEMSKO/ZY-Q41w/UserCalibration";
    options.showOnStartup = 1;
    return options;
}

// No text of the options dialog is cut, runs under another control or past its page, on either
// page, in the three languages: at 96 dpi, and at 144 dpi in a child run (where the Japanese "show
// at start" box ran under OK).
TEST_F(StartupDialogs, OptionsCutNoTextInThreeLanguages) {
    guitest::UseChildFontResolution();
    const OptionsRecord options = LongFolders();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        // Made with new and shown without a modal loop, so the checks run here directly and
        // Destroy ends it.
        auto* dialog = new OptionsDlg(nullptr, &texts, options, {});
        dialog->SetPosition(wxPoint(40, 40));
        // Lets the dialog set itself up before it is painted and measured.
        dialog->InitDialog();
        guitest::ShowAndPaint(dialog);
        // A failed ASSERT leaves only this lambda, so the next language still runs and TearDown
        // removes the dialog.
        ASSERT_EQ(TextDpi(dialog), guitest::At144DpiChild() ? 144 : 96);
        for (int tab = 0; tab < dialog->Tabs()->GetPageCount(); ++tab) {
            dialog->Tabs()->SetSelection(tab);
            wxWindow* page = dialog->Tabs()->GetPage(tab);
            // The page has to be on screen before its controls can be judged.
            EXPECT_TRUE(guitest::WaitFor([&] { return page->IsShownOnScreen(); }));
            // Comparing with an empty list, and not just a count, prints the faults themselves
            // when the check fails.
            EXPECT_EQ(std::vector<std::string>{}, guitest::CutTextFaults(dialog)) << suffix << " tab " << tab;
            EXPECT_EQ(std::vector<std::string>{}, guitest::CaptionedButtonFaults(dialog))
                << suffix << " tab " << tab;
            EXPECT_EQ(std::vector<std::string>{}, guitest::OutsidePageFaults(page))
                << suffix << " tab " << tab;
            guitest::SaveScreenshot(dialog, "options_dialog_tab" + std::to_string(tab) + "_" + suffix +
                                                guitest::DpiSuffix());
        }
        dialog->Destroy();
        guitest::Pump(30);
    });
}

TEST(StartupDialogsAt144Dpi, OptionsCutNoTextInThreeLanguages) {
    // Keeps a child process from starting a child of its own.
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("StartupDialogs.OptionsCutNoTextInThreeLanguages");
    // The child's output is attached, since its failed checks do not show up in this process
    // otherwise.
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The three dialogs in each language, for review.
TEST_F(StartupDialogs, ScreenshotsInTheThreeLanguages) {
    // Paths with blanks, brackets and Japanese characters, so the recent file buttons have to cope
    // with all of them.
    const std::vector<std::string> recent{"/home/user/Projects/Display panel A-17 (evening run).pzy",
                                          "/home/user/Projects/Road.pzy",
                                          "/home/user/Projects/表示パネル.pzy"};
    const OptionsRecord options = LongFolders();
    guitest::ForEachLanguage([&](LanguageTexts& texts, const char* suffix) {
        // Leaves the dialog on screen, so the caller can still measure it or turn to another page
        // before destroying it.
        auto shoot = [&](ZyDialog* dialog, const std::string& name) {
            dialog->SetPosition(wxPoint(40, 40));
            dialog->InitDialog();
            guitest::ShowAndPaint(dialog);
            guitest::SaveScreenshot(dialog, name + "_" + suffix);
        };
        auto* start = new StartDlg(nullptr, &texts, recent);
        shoot(start, "start_dialog");
        start->Destroy();
        auto* create = new NewProjectDlg(nullptr, &texts,
                                         {"", "/home/user/Documents/TOLVIRA NEMSKO/ZY-Q41w/Project", 1}, {});
        shoot(create, "new_project_dialog");
        // the browse button stands whole inside the panel, its right edge under the name box's
        const wxRect browse = create->FindWindow(NewProjectDlg::kIdBrowse)->GetRect();
        // The positions are read after the dialog has been shown, when its layout is in place for
        // this language.
        const wxRect name = create->FindWindow(NewProjectDlg::kIdName)->GetRect();
        EXPECT_EQ(browse.GetRight(), name.GetRight()) << suffix;
        // At least 9 pixels have to remain between the button and the dialog's right edge.
        EXPECT_LT(browse.GetRight(), create->GetClientSize().x - 9) << suffix;
        EXPECT_GT(browse.x, create->FindWindow(NewProjectDlg::kIdFolder)->GetRect().GetRight()) << suffix;
        create->Destroy();
        auto* dialog = new OptionsDlg(nullptr, &texts, options, {});
        shoot(dialog, "options_dialog_folders");
        dialog->Tabs()->SetSelection(1);
        // The new page has to be painted before the second picture, or it could still show the
        // first.
        guitest::WaitForPaint();
        guitest::SaveScreenshot(dialog, std::string("options_dialog_unit_") + suffix);
        dialog->Destroy();
        guitest::Pump(30);
    });
}

} // namespace
} // namespace zy
