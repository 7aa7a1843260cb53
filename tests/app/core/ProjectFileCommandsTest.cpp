/*
 * Drives the project commands (new, open, recent file, start with a project, import) against a
 * real temporary folder and fakes for the document, the dialogs and the recent list. The fakes
 * append to call lists, so the tests can check both which steps ran and their order: ask to close,
 * create or open, set the title, link. Much of the checking is about what stays on disk after a
 * refusal or a failed write. What a command must clean up and what it must keep is set up by the
 * tests themselves, since the scripted dialogs create no files.
 */
#include "DataTestSupport.h"
#include "RecordingFrameMediator.h"

#include "app/core/CZy2DProject.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/ProjectSettings.h"
#include "extlibs/res/ResourceIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// Stands in for the document side and logs the calls that act on it; HasOpenDocument is not
// logged, so expected lists leave it out. The open flag follows what happens: a successful create
// or open sets it, and later commands in the same test then have to ask before closing.
struct FakeDocuments : ProjectDocuments {
    std::vector<std::string> calls;
    bool open = false;
    bool mayClose = true;
    bool writeOnCreate = true;
    std::string newPath; // where a new document writes itself
    bool HasOpenDocument() override { return open; }
    bool MayCloseDocument() override {
        calls.push_back("MayClose");
        return mayClose;
    }
    void CloseDocument() override {
        calls.push_back("Close");
        open = false;
    }
    bool CreateDocument() override {
        calls.push_back("Create");
        // The stream creates the file but not its folder, so a test that expects a project on disk
        // has to make the parent folder first.
        if (writeOnCreate) std::ofstream(newPath) << "project";
        open = writeOnCreate;
        return writeOnCreate;
    }
    bool OpenDocument(const std::string& path) override {
        calls.push_back("Open " + path);
        // Like a real load, opening depends on the disk: a missing or empty file fails and leaves
        // no document open.
        open = fs::exists(path) && fs::file_size(path) > 0;
        return open;
    }
    void SetDocumentTitle(const std::string& title) override { calls.push_back("Title " + title); }
    void LinkDocument() override { calls.push_back("Link"); }
};

struct FakeRecent : RecentFiles {
    std::vector<std::string> paths;
    int Count() override { return int(paths.size()); }
    std::string Get(int i) override { return paths.at(std::size_t(i)); }
    void Remove(int i) override { paths.erase(paths.begin() + i); }
    void Add(const std::string& path) override {
        // Removing the path before inserting it keeps each project in the list once, with the
        // latest in front.
        std::erase(paths, path);
        paths.insert(paths.begin(), path);
    }
};

// Answers the dialogs from preset fields. Those that these tests do not script return a neutral
// result, and error ids are collected in the order shown.
struct ScriptedDialogs : DialogLaunchers {
    std::vector<int> errors;
    int newResult = 1;
    NewProjectRecord newRecord;
    std::string openPath;
    int RunNewProjectDialog(NewProjectRecord& r) override {
        // The record is filled in only for result 1, so a cancelled dialog leaves the caller's
        // values unchanged.
        if (newResult == 1) r = newRecord;
        return newResult;
    }
    int RunOptionsDialog() override { return 0; }
    int RunMeasurementDialog(ProjectSettings&, const std::string&, int) override { return 0; }
    int RunMeasurementProgress(ProjectSettings&, const std::string&) override { return 0; }
    int RunConnectDialog(ProjectSettings&) override { return 0; }
    int RunStartDialog() override { return 0; }
    int RunDataSettingDialog(DataRecord&, float*) override { return 0; }
    int RunEvaluationConditionDialog(ProjectSettings&, DataRecord*, float*) override { return 0; }
    int RunUserCalibration(ProjectSettings&) override { return 0; }
    int RunMaintenanceInfo(ProjectSettings&) override { return 0; }
    int RunDataOutputDialog() override { return 0; }
    int SelectLegacyFiles(std::vector<std::string>&, std::string&, int&) override { return -2; }
    bool ChooseProjectToOpen(const std::string&, std::string& path) override {
        path = openPath;
        // An empty preset path plays the user who cancels the file chooser.
        return !path.empty();
    }
    bool ChooseProjectToSaveAs(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void ShowError(int id) override { errors.push_back(id); }
    void ShowWriteFailure(const std::string&, const std::error_code&) override {}
};

// Members are built in the order they are declared and destroyed in reverse, so commands has to
// stay last: the objects passed to its constructor then exist before it and outlive it.
struct Commands : testing::Test {
    Commands() : project(CZy2DProject::Services{}), commands(project, documents, dialogs, recent, record) {
        project.SetFrameMediator(&frame);
        record.location = folder.Path().string();
    }
    datatest::TempFolder folder;
    RecordingFrameMediator frame;
    CZy2DProject project;
    FakeDocuments documents;
    FakeRecent recent;
    ScriptedDialogs dialogs;
    NewProjectRecord record;
    ProjectFileCommands commands;
};

} // namespace

TEST_F(Commands, TheFirstNewOpensTheDialogAndLinksTheWrittenProject) {
    dialogs.newRecord = {"Proj", folder.Path().string(), 1};
    // The test makes the folder here in place of the dialog, because the fake document can only
    // write into an existing one.
    fs::create_directories(folder.Path() / "Proj");
    documents.newPath = (folder.Path() / "Proj" / "Proj.pzy").string();
    project.SetLensSelection(2, 5);
    commands.OnFileNew();
    // No MayClose appears because no document was open. The title carries the extension, while the
    // project name in the record does not.
    EXPECT_EQ(documents.calls, (std::vector<std::string>{"Create", "Title Proj.pzy", "Link"}));
    EXPECT_EQ(record.projectName, "Proj");
    // created and written: a recent file, as an opened project is
    EXPECT_EQ(recent.paths, std::vector<std::string>{documents.newPath});
    EXPECT_EQ(frame.calls.back(), "ShowProjectFolder " + (folder.Path() / "Proj").string());
    // The lens and focus selected before the command are carried into the new project's settings.
    EXPECT_EQ(project.GetSettings()->measureCondition.lens, 2);
    EXPECT_EQ(project.GetSettings()->measureCondition.focusIndex, 5);

    // A document is open by now, yet a cancelled dialog must not even ask to close it, so the
    // dialog has to run before that question.
    dialogs.newResult = 0;
    documents.calls.clear();
    commands.OnFileNew();
    EXPECT_TRUE(documents.calls.empty());
}

TEST_F(Commands, ANewProjectThatWasNotWrittenRemovesOnlyWhatItLeftBehind) {
    // The location holds another project's data: an empty name must not make it the new folder.
    std::ofstream(folder.File("Other.dzy")) << "data";
    // With an empty name the project folder would be the location itself, and a clean-up after a
    // failure would then hit the user's other files.
    dialogs.newRecord = {"", folder.Path().string(), 1};
    commands.OnFileNew();
    EXPECT_EQ(dialogs.errors, std::vector<int>{32});
    EXPECT_TRUE(fs::exists(folder.File("Other.dzy")));

    // The dialog made the folder and an empty file; the document could not write it.
    fs::create_directories(folder.Path() / "New");
    std::ofstream(folder.Path() / "New" / "New.pzy");
    std::ofstream(folder.Path() / "New" / "keep.dzy") << "x";
    documents.writeOnCreate = false;
    dialogs.newRecord = {"New", folder.Path().string(), 1};
    // Only the empty project file goes. The folder stays, because keep.dzy is still in it.
    commands.OnFileNew();
    EXPECT_FALSE(fs::exists(folder.Path() / "New" / "New.pzy"));
    EXPECT_TRUE(fs::exists(folder.Path() / "New" / "keep.dzy"));
    fs::remove(folder.Path() / "New" / "keep.dzy");
    // On the second attempt the folder is empty and there is no project file left to remove, so
    // now the folder itself has to go.
    commands.OnFileNew();
    EXPECT_FALSE(fs::exists(folder.Path() / "New"));
    EXPECT_TRUE(recent.paths.empty());
}

// The dialog has made the empty project file (and its own folder) when the open project refuses to
// close: the command ends with nothing of the new project left, and the location's own files kept.
TEST_F(Commands, ANewThatTheOpenProjectRefusesLeavesNothing) {
    // The open flag stays true through both rounds, as a refused close never reaches
    // CloseDocument, so each round asks again.
    documents.open = true;
    documents.mayClose = false;
    std::ofstream(folder.File("Other.pzy")) << "another project";
    for (const std::int16_t ownFolder : {1, 0}) {
        SCOPED_TRACE(ownFolder);
        const fs::path made = ownFolder != 0 ? folder.Path() / "NP1" / "NP1.pzy" : folder.Path() / "NP1.pzy";
        fs::create_directories(made.parent_path());
        // Braces are needed here: with parentheses the line would declare a stream named made
        // instead of creating the file.
        std::ofstream{made};
        dialogs.newRecord = {"NP1", folder.Path().string(), ownFolder};
        documents.calls.clear();
        commands.OnFileNew();
        EXPECT_EQ(documents.calls, std::vector<std::string>{"MayClose"});
        EXPECT_FALSE(fs::exists(made));
        // In the round without an own folder this also shows that the command did not create one.
        EXPECT_EQ(fs::exists(folder.Path() / "NP1"), false);
        EXPECT_TRUE(fs::exists(folder.File("Other.pzy")));
        EXPECT_TRUE(recent.paths.empty());
    }
}

TEST_F(Commands, OpenRefusesOtherExtensionsAndAskedToStayKeepsTheProject) {
    std::ofstream(folder.File("P.pzy")) << "p";
    // The extension check is case-sensitive, and it comes before the document is touched: the call
    // list stays empty for both names.
    commands.OpenProjectFile(folder.File("P.PZY"));
    commands.OpenProjectFile(folder.File("notes.txt"));
    EXPECT_EQ(dialogs.errors, (std::vector<int>{61355, 61355}));
    EXPECT_TRUE(documents.calls.empty());

    dialogs.openPath = folder.File("P.pzy");
    commands.OnFileOpen();
    EXPECT_EQ(documents.calls, (std::vector<std::string>{"Open " + folder.File("P.pzy"), "Link"}));
    // Opening stores the file name with its extension, whereas the new command above stored the
    // bare name.
    EXPECT_EQ(record.projectName, "P.pzy");
    EXPECT_EQ(frame.calls.back(), "ShowProjectFolder " + folder.Path().string());

    // The project opened above is still open, so the next open has to ask first, and the refusal
    // ends it before any Close or Open.
    documents.mayClose = false;
    documents.calls.clear();
    commands.OpenProjectFile(folder.File("P.pzy"));
    EXPECT_EQ(documents.calls, std::vector<std::string>{"MayClose"});
}

TEST_F(Commands, ARecentEntryThatFailsToOpenDisappears) {
    std::ofstream(folder.File("A.pzy")) << "a";
    // Command ids count from 57616 for the first entry, so 57615 is just below the range and is
    // answered with false. The first 57616 hits gone.pzy, which fails and is dropped; A.pzy moves
    // up, and the same id then opens it. The result says whether the id was handled, not whether
    // the project opened.
    recent.paths = {folder.File("gone.pzy"), folder.File("A.pzy")};
    EXPECT_FALSE(commands.OnOpenRecentFile(57615));
    EXPECT_TRUE(commands.OnOpenRecentFile(57616));
    EXPECT_EQ(recent.paths, std::vector<std::string>{folder.File("A.pzy")});
    EXPECT_TRUE(commands.OnOpenRecentFile(57616));
    EXPECT_EQ(record.projectName, "A.pzy");
    EXPECT_TRUE(commands.OnOpenRecentFile(57620)); // no fifth entry: nothing happens
    EXPECT_EQ(recent.paths.size(), 1u);
}

TEST_F(Commands, TheCommandLineProjectOpensWithoutLensCarryOver) {
    std::ofstream(folder.File("C.pzy")) << "c";
    // Lens 3 is selected before the start, but the settings must still show lens 0 afterwards, and
    // the project name stays empty. Both differ from opening through the menu.
    project.SetLensSelection(3, 0);
    commands.OpenProjectAtStart(folder.File("C.pzy"));
    EXPECT_EQ(documents.calls, (std::vector<std::string>{"Open " + folder.File("C.pzy"), "Link"}));
    EXPECT_EQ(project.GetSettings()->measureCondition.lens, 0);
    EXPECT_EQ(record.projectName, "");
}

TEST_F(Commands, ImportProjectStepsNeverWriteOverAProjectAndRemoveOnlyTheirOwnFolder) {
    record.createFolder = 1;
    // The odd start value 5 shows that the command really writes 1 when the user refuses to close.
    int cancelled = 5;
    // The user keeps the open project: nothing else happens.
    documents.open = true;
    documents.mayClose = false;
    EXPECT_EQ(0, commands.PrepareImportProject("Old", cancelled));
    EXPECT_EQ(1, cancelled);
    EXPECT_EQ(std::vector<std::string>{"MayClose"}, documents.calls);

    // Names that are no file names never reach the disk, in either step.
    documents.mayClose = true;
    // Both steps have to check the name themselves: a slash or two dots would lead out of the
    // location folder. A bad name is not a cancellation, so the flag stays 0.
    for (const char* name : {"a/b", "..", "", "x:y", "a\\b"}) {
        SCOPED_TRACE(name);
        cancelled = 0;
        EXPECT_EQ(0, commands.PrepareImportProject(name, cancelled));
        EXPECT_EQ(0, cancelled);
        ProjectFileCommands::Refusal why;
        EXPECT_EQ(0, commands.CreateImportProject(name, &why));
        EXPECT_EQ(res::IDS_BAD_PROJECT_NAME, why.stringId);
    }
    // a device name is told as one
    ProjectFileCommands::Refusal device;
    EXPECT_EQ(0, commands.CreateImportProject("aux", &device));
    EXPECT_EQ(res::IDS_DEVICE_FILE_NAME, device.stringId);
    EXPECT_TRUE(fs::is_empty(folder.Path()));

    // A project of the name exists: refused, and after the user's "go on" still not written over.
    fs::create_directories(folder.Path() / "Taken");
    std::ofstream(folder.Path() / "Taken" / "Taken.pzy") << "mine";
    // Prepare refuses the name, but the import may still go on to the next step, so Create has to
    // look for the existing project again on its own.
    EXPECT_EQ(0, commands.PrepareImportProject("Taken", cancelled));
    documents.calls.clear();
    ProjectFileCommands::Refusal why;
    EXPECT_EQ(0, commands.CreateImportProject("Taken", &why));
    EXPECT_EQ(res::IDS_IMPORT_PROJECT_EXISTS, why.stringId);
    EXPECT_EQ((folder.Path() / "Taken" / "Taken.pzy").string(), why.path);
    EXPECT_TRUE(documents.calls.empty());
    // The 4 bytes are the word mine, so the file was neither truncated nor rewritten.
    EXPECT_EQ(4u, fs::file_size(folder.Path() / "Taken" / "Taken.pzy"));

    // A new name: the folder is made, the project written, titled and linked.
    EXPECT_EQ(1, commands.PrepareImportProject("Fresh", cancelled));
    EXPECT_TRUE(fs::is_directory(folder.Path() / "Fresh"));
    documents.newPath = (folder.Path() / "Fresh" / "Fresh.pzy").string();
    documents.calls.clear();
    EXPECT_EQ(1, commands.CreateImportProject("Fresh"));
    // Unlike the new command, the import sets the title without the extension.
    EXPECT_EQ((std::vector<std::string>{"Create", "Title Fresh", "Link"}), documents.calls);
    EXPECT_EQ("Fresh", record.projectName);
    EXPECT_EQ("ShowProjectFolder " + (folder.Path() / "Fresh").string(), frame.calls.back());
    EXPECT_EQ(std::vector<std::string>{documents.newPath}, recent.paths);

    // Not written: the folder Prepare made goes again, with what the attempt left in it.
    EXPECT_EQ(1, commands.PrepareImportProject("Failed", cancelled));
    documents.writeOnCreate = false;
    // The leftover has a different name from the project file, so removing only Failed.pzy would
    // not be enough to get rid of the folder.
    std::ofstream(folder.Path() / "Failed" / "Failed.pzy.tmp") << "x";
    EXPECT_EQ(0, commands.CreateImportProject("Failed", &why));
    EXPECT_EQ(res::IDS_IMPORT_PROJECT_NOT_MADE, why.stringId);
    EXPECT_FALSE(fs::exists(folder.Path() / "Failed"));
    EXPECT_TRUE(fs::exists(folder.Path() / "Taken" / "Taken.pzy"));
    // The one entry is the project Fresh from before; the failed import adds none.
    EXPECT_EQ(1u, recent.paths.size());
}
