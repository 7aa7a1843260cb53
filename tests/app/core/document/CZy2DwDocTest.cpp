#include "app/core/document/CZy2DwDoc.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/document/CZy2DwDocTemplate.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// The answers of the dialogs, set by each test.
struct ScriptedLaunchers : DialogLaunchers {
    std::vector<int> errors;
    std::vector<int> systemErrors;
    std::vector<std::string> systemErrorTexts; // the path and the system's text, as the box shows
    std::string saveAsPath;

    int RunNewProjectDialog(NewProjectRecord&) override { return 0; }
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
    bool ChooseProjectToOpen(const std::string&, std::string&) override { return false; }
    bool ChooseProjectToSaveAs(const std::string&, const std::string&, std::string& path) override {
        path = saveAsPath;
        return !path.empty();
    }
    void ShowError(int stringId) override { errors.push_back(stringId); }
    void ShowWriteFailure(const std::string& path, const std::error_code& error) override {
        systemErrors.push_back(error.value());
        systemErrorTexts.push_back(path + " " + error.message());
    }
    void ShowFileError(int stringId, const std::string& path, const FileRefusal& why) override {
        errors.push_back(stringId);
        refused.push_back({path, why});
    }
    std::vector<RefusedFile> refused;
};

class Document : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (wxTheApp) return; // the GUI tests' main() has made the application
        static int argc = 1;
        static char name[] = "app_document_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
    }

    Document() : project(CZy2DProject::Services{}) {
        root = fs::temp_directory_path() / ("zy_doc_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        context.project = &project;
        context.dialogs = &dialogs;
        context.newProjectRecord = [this] { return NewProjectRecord{"Proj", root.string(), 1}; };
        context.openProject = [this](const std::string& path) { opened.push_back(path); };
        context.setProjectName = [this](const std::string& name) { projectName = name; };
        templ = std::make_unique<CZy2DwDocTemplate>(&manager, nullptr, context);
    }
    ~Document() override {
        if (diskMounted) ::umount2(Disk().c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::unique_ptr<CZy2DwDoc> MakeDocument() {
        auto doc = std::make_unique<CZy2DwDoc>(context);
        doc->SetDocumentTemplate(templ.get());
        doc->SetProjectMediator(&project);
        return doc;
    }

    // The project's folder Old with one data file.
    void OldProjectWithData() {
        const fs::path folder = root / "Old";
        fs::create_directories(folder);
        DataFile data;
        ASSERT_EQ(data.Save((folder / "DATA0000.dzy").string()), 0);
        project.SetProjectFolder(folder.string());
    }

    fs::path Disk() const { return root / "disk"; }
    // A small file system of its own (48 MB) at Disk(), unmounted at the test's end; false where the
    // system allows none (mounting one needs root).
    bool MountSmallDisk() {
        fs::create_directories(Disk());
        diskMounted = ::geteuid() == 0 && ::mount("tmpfs", Disk().c_str(), "tmpfs", 0, "size=48m") == 0;
        return diskMounted;
    }
    // The small disk filled up to `pagesShort` pages short of the room a copy of Old's data takes.
    void FillDiskShortOfTheData(std::uintmax_t pagesShort) {
        struct statvfs room {};
        ASSERT_EQ(0, ::statvfs(Disk().c_str(), &room));
        const std::uintmax_t page = room.f_frsize;
        const std::uintmax_t dataPages = (fs::file_size(root / "Old" / "DATA0000.dzy") + page - 1) / page;
        ASSERT_GE(dataPages, pagesShort);
        ASSERT_GT(room.f_bavail, dataPages);
        std::ofstream filler(Disk() / "filler", std::ios::binary);
        const std::string block(page, 'f');
        for (std::uintmax_t p = 0; p < room.f_bavail - dataPages + pagesShort; ++p)
            filler.write(block.data(), std::streamsize(block.size()));
        ASSERT_TRUE(filler.good());
    }

    fs::path root;
    CZy2DProject project;
    ScriptedLaunchers dialogs;
    CZy2DwDoc::Context context;
    wxDocManager manager;
    std::unique_ptr<CZy2DwDocTemplate> templ;
    std::vector<std::string> opened;
    std::string projectName;
    bool diskMounted = false;
};

} // namespace

TEST_F(Document, NewWritesTheProjectFileAtOnceAndOpenReadsIt) {
    auto doc = MakeDocument();
    project.GetSettings()->measureCondition.lens = 3;
    ASSERT_TRUE(doc->OnNewDocument());
    const fs::path file = root / "Proj" / "Proj.pzy";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(doc->GetFilename().utf8_string(), file.string());
    EXPECT_FALSE(doc->IsModified());

    project.GetSettings()->measureCondition.lens = 0;
    auto reopened = MakeDocument();
    ASSERT_TRUE(reopened->OnOpenDocument(wxString::FromUTF8(file.string())));
    EXPECT_EQ(project.GetSettings()->measureCondition.lens, 3);
    EXPECT_TRUE(dialogs.errors.empty());
}

// A missing file gets 971; an empty one, anything but a regular file and a damaged body get 725
// "cannot be read" with the reason, each naming the file; nothing of a refused file is kept.
TEST_F(Document, EveryRefusedProjectFileIsNamedWithItsReason) {
    using Reason = FileRefusal::Reason;
    std::error_code ec;
    ASSERT_TRUE(ProjectFile::Save(root / "good.pzy", *project.GetSettings(), ec)) << ec.message();
    std::ifstream in(root / "good.pzy", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string flipped = good, random(3000, '\0');
    flipped[3] ^= static_cast<char>(0x80); // the version turns negative
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>(i * 2654435761u >> 11);
    struct Case {
        const char* name;
        std::string bytes;
        int message;
        Reason reason;
    } cases[] = {
        {"empty.pzy", "", 725, Reason::Empty},
        {"cut.pzy", good.substr(0, good.size() / 2), 725, Reason::Damaged},
        {"version only.pzy", good.substr(0, 4), 725, Reason::Damaged},
        {"version flipped.pzy", flipped, 725, Reason::Damaged},
        {"random.pzy", random, 725, Reason::Damaged},
        {"none.pzy", "", 971, Reason::Missing},
        {"fifo.pzy", "", 725, Reason::NotRegularFile},
        {"folder.pzy", "", 725, Reason::NotRegularFile},
    };
    for (const Case& c : cases)
        if (c.reason != Reason::Missing && c.reason != Reason::NotRegularFile)
            std::ofstream(root / c.name, std::ios::binary) << c.bytes;
    ASSERT_EQ(::mkfifo((root / "fifo.pzy").c_str(), 0600), 0); // no writer: an open would wait for ever
    fs::create_directory(root / "folder.pzy");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.GetSettings()->measureCondition.lens = 2;
        dialogs.errors.clear();
        dialogs.refused.clear();
        auto doc = MakeDocument();
        const std::string path = (root / c.name).string();
        EXPECT_FALSE(doc->OnOpenDocument(wxString::FromUTF8(path)));
        EXPECT_EQ(dialogs.errors, std::vector<int>{c.message});
        ASSERT_EQ(dialogs.refused.size(), 1u);
        EXPECT_EQ(dialogs.refused[0].path, path);
        EXPECT_EQ(dialogs.refused[0].refusal.reason, c.reason);
        // Refused before reading keeps the settings; a body that failed part-way leaves the defaults.
        if (c.reason != Reason::Damaged) EXPECT_EQ(project.GetSettings()->measureCondition.lens, 2);
    }
}

TEST_F(Document, SaveAsCopiesTheDataFilesAndRefusesAnExistingFolder) {
    ASSERT_NO_FATAL_FAILURE(OldProjectWithData());
    std::ofstream(root / "Old" / "notes.txt") << "not data";
    auto doc = MakeDocument();

    dialogs.saveAsPath = (root / "Copy.pzy").string();
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_TRUE(fs::exists(root / "Copy" / "Copy.pzy"));
    EXPECT_TRUE(fs::exists(root / "Copy" / "DATA0000.dzy"));
    EXPECT_FALSE(fs::exists(root / "Copy" / "notes.txt"));
    EXPECT_EQ(opened, std::vector<std::string>{(root / "Copy" / "Copy.pzy").string()});
    EXPECT_EQ(projectName, "Copy.pzy");

    EXPECT_FALSE(doc->SaveAs()); // the folder exists now
    EXPECT_EQ(dialogs.errors, std::vector<int>{61358});
    EXPECT_EQ(opened.size(), 1u);
}

// Opening the copy closes and deletes the document that ran Save As (as the program's open does):
// nothing of it is used afterwards, and a modified one is clean by then, so no save prompt asks
// about it.
TEST_F(Document, SaveAsSurvivesTheOpeningOfTheCopyDeletingTheDocument) {
    const fs::path folder = root / "Old";
    fs::create_directories(folder);
    project.SetProjectFolder(folder.string());
    std::unique_ptr<CZy2DwDoc> doc;
    bool modifiedAtOpen = true;
    context.openProject = [&](const std::string& path) {
        modifiedAtOpen = doc->IsModified();
        opened.push_back(path);
        doc.reset();
    };
    doc = MakeDocument();
    doc->Modify(true);
    dialogs.saveAsPath = (root / "Copy.pzy").string();
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_EQ(doc, nullptr);
    EXPECT_FALSE(modifiedAtOpen);
    EXPECT_EQ(opened, std::vector<std::string>{(root / "Copy" / "Copy.pzy").string()});
    EXPECT_EQ(projectName, "Copy.pzy");
}

// Save As onto a disk with room for the data copies but not for the project file (a small file
// system of its own, filled up to the data's size): nothing of the copy stays, the failure is told,
// and the same name is taken once there is room.
TEST_F(Document, ASaveAsThatCannotWriteTheProjectLeavesNothingAndCanBeRetried) {
    if (!MountSmallDisk()) GTEST_SKIP() << "a small file system needs root";
    const fs::path disk = Disk();
    ASSERT_NO_FATAL_FAILURE(OldProjectWithData());
    auto doc = MakeDocument();

    // The disk filled up to the pages the data copy takes.
    ASSERT_NO_FATAL_FAILURE(FillDiskShortOfTheData(0));

    dialogs.saveAsPath = (disk / "Copy.pzy").string();
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_EQ(dialogs.systemErrors, std::vector<int>{ENOSPC});
    EXPECT_FALSE(fs::exists(disk / "Copy"));
    EXPECT_TRUE(opened.empty());

    fs::remove(disk / "filler");
    dialogs.systemErrors.clear();
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(fs::exists(disk / "Copy" / "Copy.pzy"));
    EXPECT_TRUE(fs::exists(disk / "Copy" / "DATA0000.dzy"));
}

// Save As onto a disk with no room for the data copies: the box names the copy that did not fit and
// says the disk is full (the system's own text, not a bare input/output error), and nothing of the
// copy stays.
TEST_F(Document, ASaveAsOntoAFullDiskSaysSoAndLeavesNothing) {
    if (!MountSmallDisk()) GTEST_SKIP() << "a small file system needs root";
    const fs::path disk = Disk();
    ASSERT_NO_FATAL_FAILURE(OldProjectWithData());
    auto doc = MakeDocument();

    // The disk filled up to one page short of the data copy.
    ASSERT_NO_FATAL_FAILURE(FillDiskShortOfTheData(1));

    dialogs.saveAsPath = (disk / "Copy.pzy").string();
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_EQ(dialogs.systemErrors, std::vector<int>{ENOSPC});
    EXPECT_EQ(dialogs.systemErrorTexts,
              std::vector<std::string>{(disk / "Copy" / "DATA0000.dzy").string() + " " +
                                       std::error_code(ENOSPC, std::generic_category()).message()});
    EXPECT_FALSE(fs::exists(disk / "Copy"));
    EXPECT_TRUE(opened.empty());
}
