// The program's message boxes as the user meets them: each one on the screen, owned by the window that
// raised it, which is still in front once the box is closed; and the guard of every window test,
// which fails a test whose program prints a user message instead of showing it.
#include "ProgramUnderTest.h"
#include "gui/DpiChild.h"
#include "gui/GuiTest.h"
#include "gui/MessageBoxCatcher.h"
#include "gui/ModalScript.h"

#include "app/controls/CZyCKBox.h"
#include "app/controls/MyTabCtrl.h"
#include "app/controls/ZyDialog.h"
#include "app/controls/ZyEditBox.h"
#include "app/core/CZy2DProject.h"
#include "app/core/CommandIds.h"
#include "app/core/DataFile.h"
#include "app/core/DataManager.h"
#include "app/core/FileRefusal.h"
#include "app/core/SystemError.h"
#include "app/data/window/DataSetting.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/NewProjectDlg.h"
#include "app/program/AppMessages.h"
#include "app/program/ProgramDialogs.h"
#include "app/res/LanguageLibrary.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/MessageBox.h"
#include "platform/x11/ScreenGrab.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

using namespace zy;
namespace fs = std::filesystem;

namespace {

void Click(wxWindow* window, const wxPoint& at) {
    guitest::MouseTo(window, at);
    guitest::MouseDown(window, at);
    guitest::MouseUp(window, at);
    guitest::WaitForPaint();
}

// The program built as the application builds it, its main window on the screen.
class ProgramMessagesTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = test::StartProgram(m_program, m_root, Language(), wxSize(1000, 700));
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

    virtual std::string Language() const { return "0409"; }
    void NewProject() {
        ModalScript script;
        script.Then([](wxDialog& dialog) { guitest::Key(&dialog, WXK_RETURN); });
        Choose(cmd::FileNew);
        ASSERT_TRUE(script.Done());
        ASSERT_EQ(0, script.Unexpected());
    }
    // The box of a file or folder that could not be written.
    std::string WriteFailure(const fs::path& path, int error) {
        return FileWriteFailureMessage(path.string(), std::error_code(error, std::generic_category()),
                                       [this](int id) { return m_program.Messages()->Text(id); });
    }
    fs::path ProjectFolder() const {
        std::string folder;
        m_program.Project()->GetProjectFolder(folder);
        return folder;
    }

    fs::path m_root = fs::temp_directory_path() / ("zy_messages_" + std::to_string(::getpid()));
    ProgramRoot m_program;
    CMainFrame* m_frame = nullptr;
};

// New project with its folder missing and "own folder" unticked: the system's error, in a box of the
// new-project dialog, which stays open and in front for the next try.
TEST_F(ProgramMessagesTest, NewProjectInAMissingFolderShowsTheSystemErrorOverTheDialog) {
    guitest::MessageBoxCatcher boxes;
    bool inFrontAfter = false;
    bool modalAfter = false;
    wxWindow* dialogSeen = nullptr;
    ModalScript script;
    script.Then([&](wxDialog& dialog) {
        dialogSeen = &dialog;
        auto* folder = static_cast<ZyEditBox*>(dialog.FindWindow(NewProjectDlg::kIdFolder));
        auto* ownFolder = dialog.FindWindow(NewProjectDlg::kIdOwnFolder);
        ASSERT_NE(folder, nullptr);
        ASSERT_NE(ownFolder, nullptr);
        folder->SetValue((m_root / "missing").string());
        Click(ownFolder, wxPoint(6, ownFolder->GetSize().y / 2));
        Click(folder->TextCtrl(), wxPoint(10, 8));
        guitest::Key(&dialog, WXK_RETURN);
        guitest::WaitForPaint();
        modalAfter = dialog.IsModal();
        inFrontAfter = guitest::IsInFront(&dialog);
        // not by a key: a dialog hidden behind another window would never hear it
        dialog.EndModal(ZyDialog::kIdCancel);
    });
    Choose(cmd::FileNew);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(0, script.Unexpected());
    ASSERT_EQ(1u, boxes.Shown().size());
    const guitest::ShownBox& box = boxes.Shown()[0];
    EXPECT_EQ(WriteFailure(m_root / "missing", ENOENT), box.text);
    EXPECT_EQ(wxICON_ERROR, box.icon);
    EXPECT_EQ(wxOK, box.buttons);
    EXPECT_EQ(dialogSeen, box.owner);
    EXPECT_TRUE(box.onScreen);
    EXPECT_TRUE(modalAfter);
    EXPECT_TRUE(inFrontAfter);
    EXPECT_FALSE(fs::exists(m_root / "missing"));
}

// A library without a window (the platform's box): on the screen as the program's box, over the
// window in front, from the main thread and from a library thread alike.
TEST_F(ProgramMessagesTest, ALibraryBoxReachesTheScreen) {
    guitest::MessageBoxCatcher boxes;
    platform::ShowMessageBox("Lib DLL Load Error!");
    std::thread([] {
        platform::ShowMessageBox("DLL Function Load Error!(3)", {}, platform::MessageBoxIcon::Error);
    }).join();
    ASSERT_TRUE(guitest::WaitFor([&] { return boxes.Shown().size() == 2; }));
    EXPECT_EQ("Lib DLL Load Error!", boxes.Shown()[0].text);
    EXPECT_EQ("ZY-Q41w", boxes.Shown()[0].caption);
    EXPECT_EQ(m_frame, boxes.Shown()[0].owner);
    EXPECT_EQ("DLL Function Load Error!(3)", boxes.Shown()[1].text);
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[1].icon);
    EXPECT_TRUE(guitest::IsInFront(m_frame));
}

// The answer pressed in the box is what the program gets.
TEST_F(ProgramMessagesTest, TheAnswerPressedIsTheAnswerReturned) {
    guitest::MessageBoxCatcher boxes;
    boxes.Answer(wxID_NO);
    boxes.Answer(wxID_CANCEL);
    AppMessages& messages = *m_program.Messages();
    EXPECT_EQ(MessageAnswer::No,
              messages.Show(0, "question", MessageIcon::Warning, MessageButtons::YesNoCancel));
    EXPECT_EQ(MessageAnswer::Cancel,
              messages.Show(0, "go on?", MessageIcon::Warning, MessageButtons::OkCancel));
    EXPECT_EQ(MessageAnswer::Ok, messages.Show(0, "done", MessageIcon::Information));
    ASSERT_EQ(3u, boxes.Shown().size());
    EXPECT_EQ(wxYES_NO | wxCANCEL, boxes.Shown()[0].buttons);
    EXPECT_EQ(wxICON_WARNING, boxes.Shown()[0].icon);
    EXPECT_EQ(wxICON_INFORMATION, boxes.Shown()[2].icon);
}

// A data file that cannot be created: the file layer hands the file and the error to the root's
// message service, which shows both over the main window.
TEST_F(ProgramMessagesTest, ADataFileThatCannotBeCreatedShowsTheSystemError) {
    ASSERT_NO_FATAL_FAILURE(NewProject());
    const fs::path missing = ProjectFolder() / "gone" / "DATA0001.dzy";
    guitest::MessageBoxCatcher boxes;
    EXPECT_EQ(-1, m_program.Project()->GetDataManager()->CreateMeasurementData(
                      nullptr, u"x", missing.string(), nullptr, nullptr, nullptr));
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ(WriteFailure(missing, ENOENT), boxes.Shown()[0].text);
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
    EXPECT_EQ(m_frame, boxes.Shown()[0].owner);
    EXPECT_TRUE(boxes.Shown()[0].onScreen);
}

// A project that cannot be saved (its folder gone): the file and the system's error over the main
// window, and the document stays modified.
TEST_F(ProgramMessagesTest, AProjectThatCannotBeSavedShowsTheSystemError) {
    ASSERT_NO_FATAL_FAILURE(NewProject());
    const fs::path folder = ProjectFolder();
    ASSERT_TRUE(fs::exists(folder));
    fs::remove_all(folder);
    wxDocument* document = m_program.DocManager()->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    document->Modify(true);
    guitest::MessageBoxCatcher boxes;
    Choose(cmd::FileSave);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(WriteFailure(document->GetFilename().utf8_string(), ENOENT), boxes.Shown()[0].text);
    EXPECT_EQ(wxICON_ERROR, boxes.Shown()[0].icon);
    EXPECT_EQ(m_frame, boxes.Shown()[0].owner);
    EXPECT_TRUE(document->IsModified());
}

// A box naming more files than the screen can hold stays on the screen, its buttons too: the first
// names and a line that counts the others.
namespace {
void ExpectLongListOnTheScreen(AppMessages& messages, const std::string& name, const std::string& picture) {
    guitest::MessageBoxCatcher boxes;
    // the toolkit's own box: its frame as the X server has it
    boxes.WhileShown([&](const guitest::ShownBox& shown, wxDialog&) {
        wxFileName::Mkdir("screenshots", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxImage image = platform::GrabScreen(shown.screenRect.Intersect(wxDisplay(0u).GetGeometry()));
        if (image.IsOk())
            image.SaveFile("screenshots/" + picture + guitest::DpiSuffix() + ".png", wxBITMAP_TYPE_PNG);
    });
    const std::string heading = messages.Text(res::IDS_IMPORT_FAILED).value_or("");
    std::string text = heading + "\n";
    for (int i = 1; i <= 90; ++i)
        text += "\n" + name + std::to_string(i) + "_Q.csv";
    messages.Show(res::IDS_IMPORT_FAILED, text, MessageIcon::Error);
    ASSERT_EQ(1u, boxes.Shown().size());
    const guitest::ShownBox& box = boxes.Shown()[0];
    EXPECT_TRUE(box.onScreen);
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(area.Contains(box.screenRect)) << box.screenRect.y << "+" << box.screenRect.height;
    EXPECT_EQ(0u, box.text.rfind(heading + "\n\n" + name + "1_Q.csv\n", 0)) << box.text;
    const std::size_t last = box.text.rfind('\n');
    const std::string more = box.text.substr(last + 1);
    const int shown = static_cast<int>(std::count(box.text.begin(), box.text.end(), '\n')) - 2;
    EXPECT_EQ(wxString::Format(wxString::FromUTF8(messages.Text(res::IDS_MESSAGE_MORE_LINES).value_or("")),
                               90 - shown)
                  .utf8_string(),
              more);
}
} // namespace

TEST_F(ProgramMessagesTest, AListLongerThanTheScreenIsCutAndCounted) {
    ExpectLongListOnTheScreen(*m_program.Messages(), "measurement ", "message-long-list");
}

TEST(ProgramMessagesAt144Dpi, AListLongerThanTheScreenIsCutAndCounted) {
    if (guitest::At144DpiChild()) GTEST_SKIP() << "the child itself";
    const guitest::ChildResult child =
        guitest::RunAt144Dpi("*ProgramMessagesTest.AListLongerThanTheScreenIsCutAndCounted", 120000);
    EXPECT_EQ(0, child.exitCode) << child.output;
}

// The data settings' refusals in the user's language, over the dialog, which stays open on the page
// of the refused value.
class JapaneseProgramMessagesTest : public ProgramMessagesTest {
protected:
    std::string Language() const override { return "0411"; }
};

TEST_F(JapaneseProgramMessagesTest, AListLongerThanTheScreenIsCutAndCounted) {
    ExpectLongListOnTheScreen(*m_program.Messages(), "\xE6\xB8\xAC\xE5\xAE\x9A",
                              "message-long-list-ja"); // 測定
}

TEST_F(JapaneseProgramMessagesTest, DataSettingsRefusalsAreInTheUsersLanguage) {
    struct Case {
        const char* name;
        int box;
        const char* typed;
        int stringId;
        std::string text;
    };
    const Case cases[] = {
        {"rows out of range", 1029, "13", 61713, "1 から 12 までの整数を入力してください。"},
        {"rows not a number", 1029, "", 61712, "整数を入力してください。"},
        {"reflectance out of range", 853, "200", 61715, "0.01 から 100 までの数値を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataRecord record(DataRecord::NoPlanes{});
        record.dataSettings.imageCorrection = 1;
        guitest::MessageBoxCatcher boxes;
        wxWindow* dialogSeen = nullptr;
        bool modalAfter = false;
        bool inFrontAfter = false;
        ModalScript script;
        script.Then([&](wxDialog& dialog) {
            dialogSeen = &dialog;
            auto* box = dynamic_cast<ZyEditBox*>(dialog.FindWindow(c.box));
            ASSERT_NE(box, nullptr);
            auto* data = dynamic_cast<DataSetting*>(&dialog);
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(data->SelectPage(c.box == 853 ? 3 : 2));
            guitest::WaitForPaint();
            ASSERT_TRUE(box->IsEnabled());
            box->SetValue(wxString::FromUTF8(c.typed));
            Click(box->TextCtrl(), wxPoint(5, box->TextCtrl()->GetSize().y / 2));
            guitest::Key(&dialog, WXK_RETURN);
            guitest::WaitForPaint();
            modalAfter = dialog.IsModal();
            inFrontAfter = guitest::IsInFront(&dialog);
            EXPECT_EQ(c.box == 853 ? 3 : 2, data->Tabs()->GetSelection());
            dialog.EndModal(ZyDialog::kIdCancel);
        });
        EXPECT_EQ(0, m_program.Dialogs()->RunDataSettingDialog(record, nullptr));
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ(c.text, boxes.Shown()[0].text);
        EXPECT_EQ(m_program.Messages()->Text(c.stringId).has_value(), true);
        EXPECT_EQ(wxICON_WARNING, boxes.Shown()[0].icon);
        EXPECT_EQ(dialogSeen, boxes.Shown()[0].owner);
        EXPECT_TRUE(modalAfter);
        EXPECT_TRUE(inFrontAfter);
    }
}

// The guard: a message printed on standard error, or a box no test reads, fails the test.
TEST(MessageGuardTest, APrintedMessageOrAnUnreadBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(platform::ShowMessageBox("Enter a number between 1 and 5."),
                            "standard error instead of a box");
    LanguageLibrary none;
    AppMessages printing(none, true);
    EXPECT_NONFATAL_FAILURE(printing.Show(141, "The folder could not be made.", MessageIcon::Error),
                            "standard error instead of a box");
    AppMessages showing(none, false);
    EXPECT_NONFATAL_FAILURE(showing.Show(0, "nobody reads this", MessageIcon::Error), "did not read");
}

} // namespace
