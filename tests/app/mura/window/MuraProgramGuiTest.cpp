#include "app/program/ProgramUnderTest.h"
#include "gui/FileChoiceScript.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/FileChooser.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/MuraSettingsProfile.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/SettingsFile.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/DataListCtrl.h"
#include "app/frame/window/DataListWnd.h"
#include "app/frame/window/DataWndBase.h"
#include "app/mura/window/CMuraDialog.h"
#include "app/mura/window/CMuraImageView.h"
#include "app/mura/window/CMuraProcessingOptions.h"
#include "app/mura/window/CMuraProgress.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "extlibs/zy5kusba/Zy5kSim.h"
#include "sdk/Zy2DSDK.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

void Press(wxWindow& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// The message boxes the program builds, read as they are about to be shown: their text, the
// window that owns them and their icon, then answered with OK. Registered after a ModalScript, it
// sees every dialog first and leaves the others to the script.
class MessageBoxReader : public wxModalDialogHook {
public:
    struct Box {
        std::string text;
        wxWindow* owner = nullptr;
        long style = 0;
    };
    MessageBoxReader() { Register(); }
    ~MessageBoxReader() override { Unregister(); }
    std::vector<Box> boxes;
    // The other dialogs that have ended since, for comparison only.
    std::vector<const wxDialog*> ended;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr) return wxID_NONE;
        boxes.push_back({box->GetMessage().utf8_string(), dialog->GetParent(), box->GetMessageDialogStyle()});
        return wxID_OK;
    }
    void Exit(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialogBase*>(dialog) == nullptr) ended.push_back(dialog);
    }
};

// A grey field with a bright blob.
void WriteBlobData(const fs::path& path) {
    std::vector<float> planes(3 * DataRecord::kPlaneValues);
    for (int y = 0; y < 980; ++y)
        for (int x = 0; x < 980; ++x) {
            const double r2 = (x - 600.0) * (x - 600.0) + (y - 400.0) * (y - 400.0);
            const float gain = static_cast<float>(1.0 + 0.05 * std::exp(-r2 / (2 * 40.0 * 40.0)));
            const std::size_t i = std::size_t(y) * 980 + std::size_t(x);
            planes[i] = 47.52f * gain;
            planes[DataRecord::kPlaneValues + i] = 50.0f * gain;
            planes[2 * DataRecord::kPlaneValues + i] = 54.45f * gain;
        }
    DataFile data;
    data.SetDefaults();
    data.SetPlanes(planes.data(), u"blob");
    ASSERT_EQ(data.Save(path.string()), 0);
}

// The program built as the application builds it, showing its real boxes (not unattended), with
// a project whose two data files are selected in the data list.
class MuraProgramTest : public testing::Test {
protected:
    void SetUp() override {
        g_assertions = 0;
        m_previousHandler = wxSetAssertHandler(&CountAssertion);
        fs::remove_all(m_root);
        fs::create_directories(m_root / "calib");
        Zy2DSDK_Disable();
        zy5ksim_reset();
        ASSERT_EQ(1, Zy2DSDK_Enable());
        ProgramOptions options = test::WriteProgramSettings(m_root, "0409", m_root / "calib");
        options.unattended = false;
        m_settingsPath = options.settingsPath;
        ASSERT_TRUE(m_program.Build(options));
        m_frame = m_program.MainFrame();
        m_frame->SetSize(40, 40, 1200, 800);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        guitest::ShowAndPaint(m_frame);
        {
            ModalScript script;
            script.Then([](wxDialog& dialog) { Press(dialog, ZyDialog::kIdOk); });
            Choose(cmd::FileNew);
            ASSERT_EQ(0, script.Unexpected());
        }
        std::string folder;
        m_program.Project()->GetProjectFolder(folder);
        m_project = fs::path(folder);
        WriteBlobData(m_project / "DATA0000.dzy");
        WriteBlobData(m_project / "DATA0001.dzy");
        m_frame->RescanDataFolder();
        guitest::WaitForPaint();
        auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
        ASSERT_NE(list, nullptr);
        list->SelectRow(0);
        list->List()->SelectItem(1, true);
        guitest::WaitFor([&] { return m_frame->SelectedDataPaths().size() == 2u; });
        ASSERT_EQ(2u, m_frame->SelectedDataPaths().size());
    }
    void TearDown() override {
        test::CloseProgram(m_program, m_frame);
        Zy2DSDK_Disable();
        zy5ksim_reset();
        wxSetAssertHandler(m_previousHandler);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void Choose(int command) {
        wxMenu* menu = nullptr;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(MenuItemId(command), &menu);
        ASSERT_NE(item, nullptr) << command;
        menu->SendEvent(MenuItemId(command), -1);
        guitest::WaitForPaint();
    }
    std::string Text(int id) const { return m_program.Language().String(id).value_or(""); }
    // The settings file as it is on the disk now.
    MuraSettingsRecord StoredMuraSettings() const {
        SettingsFile file(m_settingsPath);
        EXPECT_TRUE(file.Load());
        MuraSettingsRecord record;
        ReadMuraSettings(file.Config(), record);
        return record;
    }
    std::string StoredText(const std::string& key) const {
        SettingsFile file(m_settingsPath);
        EXPECT_TRUE(file.Load());
        return file.Config()
            .Read(wxString::FromUTF8("/" + std::string(kMuraSettingsSection) + "/" + key), "")
            .utf8_string();
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_mura_program_" + std::to_string(::getpid()));
    fs::path m_settingsPath;
    fs::path m_project;
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
    wxAssertHandler_t m_previousHandler = nullptr;
};

// Data > Mura Evaluation: each refusal of the window and its dialogs is a box of the program's own
// with its string and icon, and leaves the window that raised it open; OK then stores the settings
// in the settings file at once, and the window opened again shows them.
TEST_F(MuraProgramTest, RefusalsShowTheirBoxesAndOkStoresTheSettings) {
    const fs::path damaged = m_root / "Damaged.mura";
    { std::ofstream(damaged) << "not settings"; }
    {
        ModalScript script;
        MessageBoxReader unexpected; // a box not read below would wait for an answer for ever
        FileChoiceScript files;
        files.ThenChoose({damaged.string()});
        CMuraDialog* mura = nullptr;
        bool checked = false;
        fs::path gone;
        script.Then([&](wxDialog& dialog) {
            mura = dynamic_cast<CMuraDialog*>(&dialog);
            ASSERT_NE(mura, nullptr);
            // after the first evaluation
            mura->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
                event.Skip();
                if (checked || mura->Results() == nullptr) return;
                checked = true;
                mura->CallAfter([&] {
                    MessageBoxReader reader;
                    auto* threshold = wxDynamicCast(mura->FindWindow(1080), ZyEditBox);
                    ASSERT_NE(threshold, nullptr);
                    // a threshold out of range: the window stays
                    EXPECT_TRUE(threshold->SetValue("5"));
                    Press(*mura, ZyDialog::kIdOk);
                    EXPECT_TRUE(mura->IsModal());
                    EXPECT_TRUE(threshold->SetValue("0.25"));
                    // the other data file gone when stepped to, then a settings file that does not load
                    const bool first = mura->DataList().CurrentIndex() == 0;
                    gone = mura->DataList().Paths()[first ? 1 : 0];
                    fs::remove(gone);
                    Press(*mura, first ? CMuraDialog::kNext : CMuraDialog::kPrevious);
                    Press(*mura, CMuraDialog::kOpenSettings);
                    ASSERT_EQ(reader.boxes.size(), 3u);
                    const MessageBoxReader::Box& range = reader.boxes[0];
                    EXPECT_EQ(range.text, "Please enter a number between 0.0000001 and 4.9999999.");
                    EXPECT_TRUE(range.style & wxICON_WARNING);
                    const MessageBoxReader::Box& missing = reader.boxes[1];
                    EXPECT_EQ(missing.text, Text(res::IDS_FILE_MISSING) + " - " + gone.string());
                    EXPECT_TRUE(missing.style & wxICON_ERROR);
                    const MessageBoxReader::Box& refused = reader.boxes[2];
                    EXPECT_EQ(refused.text, Text(res::IDS_FILE_UNREADABLE) + " - " + damaged.string());
                    EXPECT_TRUE(refused.style & wxICON_ERROR);
                    EXPECT_TRUE(mura->IsModal());
                    EXPECT_EQ(mura->DataList().Paths().size(), 1u);
                    // OK ends the window
                    Press(*mura, ZyDialog::kIdOk);
                });
            });
        });
        // the processing options refuse a width out of range over themselves, then take a good one
        std::vector<MessageBoxReader::Box> optionBoxes;
        script.Then([&](wxDialog& options) {
            auto* width = wxDynamicCast(options.FindWindow(CMuraProcessingOptions::kWidthEdit), ZyEditBox);
            ASSERT_NE(width, nullptr);
            MessageBoxReader reader;
            EXPECT_TRUE(width->SetValue("10000.01"));
            Press(options, ZyDialog::kIdOk);
            EXPECT_TRUE(options.IsModal());
            optionBoxes = reader.boxes;
            ASSERT_EQ(optionBoxes.size(), 1u);
            EXPECT_TRUE(width->SetValue("1000"));
            Press(options, ZyDialog::kIdOk);
        });
        script.Then([](wxDialog&) {}); // the first run's progress ends by itself
        script.Then([](wxDialog&) {}); // the run after the step to the remaining file
        Choose(cmd::MuraEvaluation);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(0, script.Unexpected());
        EXPECT_EQ(0, files.Unexpected());
        EXPECT_TRUE(unexpected.boxes.empty());
        ASSERT_EQ(optionBoxes.size(), 1u);
        EXPECT_EQ(optionBoxes[0].text, "Please enter a number between 0.01 and 10000.00.");
    }

    // stored when the window closed, before the program ends: seven decimals and a point
    EXPECT_EQ(StoredText("LEdgeThreshold"), "0.2500000");
    EXPECT_EQ(StoredText("OperationWidth"), "1000.0000000");
    EXPECT_EQ(StoredMuraSettings().LEdgeThreshold, 0.25);

    // opened again on the remaining file, the window shows them
    auto* list = dynamic_cast<DataListWnd*>(m_frame->GetDataPane(DataWndBase::DataList));
    m_frame->RescanDataFolder();
    guitest::WaitForPaint();
    list->SelectRow(0);
    guitest::WaitForPaint();
    std::string shown;
    ModalScript again;
    MessageBoxReader none;
    again.Then([](wxDialog&) {});
    again.Then([&shown](wxDialog& options) {
        shown = wxDynamicCast(options.GetParent()->FindWindow(1080), ZyEditBox)->GetValue().utf8_string();
        Press(options, ZyDialog::kIdCancel);
    });
    Choose(cmd::MuraEvaluation);
    EXPECT_EQ(0, again.Unexpected());
    EXPECT_TRUE(none.boxes.empty());
    EXPECT_EQ(shown, "0.25");
    EXPECT_EQ(0, g_assertions);
}

// The settings saved under a bare name whose ".mura" file exists: the toolkit's question over the
// window, and No keeps the file and opens the save dialog again on it.
TEST_F(MuraProgramTest, SavingTheSettingsOverAFileByItsBareNameAsksFirst) {
    const fs::path kept = m_root / "keep.mura";
    const std::string line = "a line the user keeps\n";
    std::ofstream(kept) << line;
    ModalScript script;
    FileChoiceScript files;
    files.ThenChoose({(m_root / "keep").string()});
    FileChoiceScript::Request again;
    files.Then([&](const FileChoiceScript::Request& request) {
        again = request;
        return std::vector<std::string>{};
    });
    guitest::MessageBoxCatcher boxes;
    boxes.Answer(wxID_NO);
    CMuraDialog* mura = nullptr;
    bool saved = false;
    script.Then([&](wxDialog& dialog) {
        mura = dynamic_cast<CMuraDialog*>(&dialog);
        ASSERT_NE(mura, nullptr);
        // after the first evaluation
        mura->Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            event.Skip();
            if (saved || mura->Results() == nullptr) return;
            saved = true;
            mura->CallAfter([&] {
                Press(*mura, CMuraDialog::kSaveSettings);
                Press(*mura, ZyDialog::kIdCancel);
            });
        });
    });
    script.Then([](wxDialog& options) { Press(options, ZyDialog::kIdOk); });
    script.Then([](wxDialog&) {}); // the run's progress ends by itself
    Choose(cmd::MuraEvaluation);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(files.Done());
    EXPECT_EQ(0, files.Unexpected());
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("File '" + kept.string() + "' already exists, do you really want to overwrite it?",
              boxes.Shown()[0].text);
    EXPECT_EQ(mura, boxes.Shown()[0].owner);
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(line, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(m_root.string(), again.folder.utf8_string());
    EXPECT_EQ("keep.mura", again.name);
    EXPECT_FALSE(fs::exists(m_root / "keep"));
    EXPECT_EQ(0, g_assertions);
}

// Input queued for the mura window once its processing options have ended with Cancel (a user who
// presses Escape and clicks on Next at once, a busy machine) reaches a window that has ended: it
// steps to nothing and opens no progress over it, neither while the window's loop ends nor once its
// command has returned (a window left for later deletion took such input after the list it steps
// through had gone, and was deleted under the progress it had opened).
TEST_F(MuraProgramTest, InputQueuedBehindTheEndReachesNothing) {
    // queues the click as a loop ends: the options' (the mura window's code goes on) or the mura
    // window's own (its command goes on)
    class ClickAfterLoop : public wxModalDialogHook {
    public:
        ClickAfterLoop() { Register(); }
        ~ClickAfterLoop() override { Unregister(); }
        bool afterOptions = true;
        wxWindow* next = nullptr;

    protected:
        int Enter(wxDialog*) override { return wxID_NONE; }
        void Exit(wxDialog* dialog) override {
            const bool options = dynamic_cast<CMuraProcessingOptions*>(dialog) != nullptr;
            const bool mura = dynamic_cast<CMuraDialog*>(dialog) != nullptr;
            if (next != nullptr && (afterOptions ? options : mura))
                wxQueueEvent(next, new wxCommandEvent(wxEVT_BUTTON, CMuraDialog::kNext));
        }
    };
    for (const bool afterOptions : {true, false}) {
        SCOPED_TRACE(afterOptions ? "queued as the options end" : "queued as the window ends");
        ClickAfterLoop click;
        click.afterOptions = afterOptions;
        ModalScript script;
        MessageBoxReader boxes;
        script.Then([](wxDialog&) {});
        script.Then([&](wxDialog& options) {
            click.next = options.GetParent()->FindWindow(CMuraDialog::kNext);
            ASSERT_NE(click.next, nullptr);
            EXPECT_TRUE(click.next->IsEnabled());
            Press(options, ZyDialog::kIdCancel);
        });
        Choose(cmd::MuraEvaluation);
        guitest::WaitForPaint();
        EXPECT_EQ(0, script.Unexpected()) << "a window that had ended opened a dialog";
        EXPECT_TRUE(boxes.boxes.empty());
    }
    EXPECT_EQ(0, g_assertions);
}

// Settings files whose values each pass the file's reader but cannot be evaluated together (a trim
// rectangle with no width, an operation width of 0) are refused with the box of a file that does
// not load; the window keeps its trim, its sizes and its text. A run that fails leaves no viewport
// rectangle on the data view.
TEST_F(MuraProgramTest, SettingsFilesThatCannotBeEvaluatedAreRefused) {
    MuraSettingsRecord noWidth;
    noWidth.TrimLeft = 900;
    noWidth.TrimRight = 100;
    MuraSettingsRecord noHeight;
    noHeight.TrimTop = 500;
    noHeight.TrimBottom = 499;
    MuraSettingsRecord zeroSize;
    zeroSize.OperationWidth = 0;
    const std::vector<fs::path> files = {m_root / "NoWidth.mura", m_root / "NoHeight.mura",
                                         m_root / "ZeroSize.mura"};
    ASSERT_EQ(SaveMuraSettingsFile(files[0], noWidth), 0);
    ASSERT_EQ(SaveMuraSettingsFile(files[1], noHeight), 0);
    ASSERT_EQ(SaveMuraSettingsFile(files[2], zeroSize), 0);
    const fs::path work = m_root / "work";
    m_program.Settings().MuraPath = work.string();
    ModalScript script;
    MessageBoxReader unexpected;
    FileChoiceScript choices;
    // the open button's tip is put away while its file dialog is up, and comes back after
    wxWindow* openButton = nullptr;
    bool tipWhileChoosing = true;
    choices.Then([&](const FileChooser::Request&) {
        tipWhileChoosing = openButton->GetToolTip() != nullptr;
        return std::vector<std::string>{files[0].string()};
    });
    for (std::size_t k = 1; k < files.size(); ++k)
        choices.ThenChoose({files[k].string()});
    std::string tipAfter;
    bool checked = false;
    std::vector<MessageBoxReader::Box> boxes;
    std::string textBefore, textAfter;
    MuraSettingsRecord before, after;
    MuraTrimRect viewportAfterFailure{-1, -1, -1, -1};
    script.Then([&](wxDialog& dialog) {
        auto* mura = dynamic_cast<CMuraDialog*>(&dialog);
        ASSERT_NE(mura, nullptr);
        mura->Bind(wxEVT_IDLE, [&, mura](wxIdleEvent& event) {
            event.Skip();
            if (checked || mura->Results() == nullptr) return;
            checked = true;
            mura->CallAfter([&, mura] {
                MessageBoxReader reader;
                textBefore = mura->FindWindow(CMuraDialog::kTrimText)->GetLabel().utf8_string();
                before = mura->Settings();
                openButton = mura->FindWindow(CMuraDialog::kOpenSettings);
                // clicked with the mouse, as the user does
                for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                    wxMouseEvent mouse(type);
                    mouse.SetEventObject(openButton);
                    openButton->GetEventHandler()->ProcessEvent(mouse);
                }
                tipAfter = openButton->GetToolTipText().utf8_string();
                for (std::size_t k = 1; k < files.size(); ++k)
                    Press(*mura, CMuraDialog::kOpenSettings);
                boxes = reader.boxes;
                textAfter = mura->FindWindow(CMuraDialog::kTrimText)->GetLabel().utf8_string();
                after = mura->Settings();
                // a run that fails (its work folder is now a file) draws no viewport
                fs::remove_all(work);
                { std::ofstream(work) << "x"; }
                Press(*mura, CMuraDialog::kRecalculate);
                viewportAfterFailure = mura->View(0)->m_viewportRect;
                mura->EndModal(ZyDialog::kIdCancel);
            });
        });
    });
    script.Then([](wxDialog& options) { Press(options, ZyDialog::kIdOk); });
    script.Then([](wxDialog&) {}); // the first run's progress ends by itself
    script.Then([](wxDialog&) {}); // the failed run's progress
    Choose(cmd::MuraEvaluation);
    ASSERT_TRUE(checked);
    EXPECT_EQ(0, script.Unexpected());
    EXPECT_EQ(0, choices.Unexpected());
    ASSERT_GE(boxes.size(), files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        EXPECT_EQ(boxes[k].text, Text(res::IDS_FILE_UNREADABLE) + " - " + files[k].string());
        EXPECT_TRUE(boxes[k].style & wxICON_ERROR);
    }
    EXPECT_FALSE(tipWhileChoosing);
    EXPECT_EQ(tipAfter, Text(res::IDS_MURA_TIP_OPEN));
    EXPECT_EQ(textAfter, textBefore);
    EXPECT_EQ(textAfter.find("-799"), std::string::npos);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(viewportAfterFailure.left, 0);
    EXPECT_EQ(viewportAfterFailure.right, 0);
    EXPECT_EQ(viewportAfterFailure.top, 0);
    EXPECT_EQ(viewportAfterFailure.bottom, 0);
    EXPECT_EQ(0, g_assertions);
}

// A work folder that cannot be made: its box with the folder's path, and the run ends without
// results.
TEST_F(MuraProgramTest, AWorkFolderThatCannotBeMadeIsShownAndTheRunEnds) {
    { std::ofstream(m_root / "file") << "x"; }
    const fs::path work = m_root / "file" / "work";
    m_program.Settings().MuraPath = work.string();
    ModalScript script;
    MessageBoxReader reader;
    const wxDialog* progress = nullptr;
    bool cleared = false;
    script.Then([&](wxDialog& dialog) {
        auto* mura = dynamic_cast<CMuraDialog*>(&dialog);
        ASSERT_NE(mura, nullptr);
        // ended once the failed run is over
        mura->Bind(wxEVT_IDLE, [&, mura](wxIdleEvent& event) {
            event.Skip();
            if (progress == nullptr || !mura->IsModal()) return;
            if (std::find(reader.ended.begin(), reader.ended.end(), progress) == reader.ended.end()) return;
            cleared = mura->Results() == nullptr && mura->GridValue(1092, 1) == "-";
            mura->EndModal(ZyDialog::kIdCancel);
        });
    });
    script.Then([](wxDialog& options) { Press(options, ZyDialog::kIdOk); });
    script.Then([&](wxDialog& dialog) { progress = &dialog; }); // ends by itself
    Choose(cmd::MuraEvaluation);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(0, script.Unexpected());
    ASSERT_EQ(reader.boxes.size(), 1u);
    EXPECT_EQ(reader.boxes[0].text, Text(res::IDS_FOLDER_CREATE_FAILED) + "\n" + work.string());
    EXPECT_TRUE(reader.boxes[0].style & wxICON_ERROR);
    EXPECT_NE(progress, nullptr);
    EXPECT_EQ(0, g_assertions);
}

} // namespace
