/*
 * Drives CFolderDlg with a scripted answer in place of the chooser. Each test sets the answer
 * before DoModal; the script checks that a folder was asked for, notes the start folder and hands
 * back one path or none, and the test then reads the dialog's result and path.
 */
#include "app/controls/CFolderDlg.h"
#include "app/controls/FileChooser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zy {
namespace {

class FolderChooser : public testing::Test {
protected:
    // The script captures this fixture, so it must not outlive the test.
    void TearDown() override { FileChooser::SetAnswer({}); }
    // Answers `answer` and records the start folder it was given.
    void Answer(std::optional<wxString> answer) {
        FileChooser::SetAnswer([this, answer](const FileChooser::Request& request) {
            EXPECT_EQ(FileChooser::Mode::Folder, request.mode);
            seenStart = request.folder;
            ++calls;
            return answer ? std::vector<std::string>{answer->utf8_string()} : std::vector<std::string>{};
        });
    }
    // Not empty, so an empty start folder that reached the chooser differs from a script that
    // never ran.
    wxString seenStart = "unset";
    int calls = 0;
};

TEST_F(FolderChooser, StartFolderGoesInAndTheChoiceComesBack) {
    const wxString tmp = std::filesystem::temp_directory_path().string();
    Answer(tmp);
    CFolderDlg dialog(nullptr, "Folder");
    EXPECT_EQ(dialog.GetFolderPath(), "");
    dialog.SetStartFolder("/home/user/data");
    EXPECT_NE(dialog.DoModal(), 0);
    EXPECT_EQ(seenStart, "/home/user/data");
    EXPECT_EQ(dialog.GetFolderPath(), tmp);
}

TEST_F(FolderChooser, EmptyStartSelectsNothing) {
    Answer(std::nullopt);
    CFolderDlg dialog(nullptr, "Folder");
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(seenStart, "");
}

TEST_F(FolderChooser, CancelOrAChoiceWithoutAFolderPathGivesNothing) {
    const wxString tmp = std::filesystem::temp_directory_path().string();
    const std::optional<wxString> answers[] = {std::nullopt, wxString(), wxString("relative/folder"),
                                               wxString("/no/such/folder/here")};
    // Each round first makes a good choice on the same dialog, so a path left over from it would
    // show when the second answer counts as a cancel.
    for (const auto& answer : answers) {
        Answer(tmp);
        CFolderDlg dialog(nullptr, "Folder");
        ASSERT_NE(dialog.DoModal(), 0);
        Answer(answer);
        EXPECT_EQ(dialog.DoModal(), 0) << answer.value_or("(cancel)");
        EXPECT_EQ(dialog.GetFolderPath(), "") << "an earlier choice does not linger";
    }
}

} // namespace
} // namespace zy
