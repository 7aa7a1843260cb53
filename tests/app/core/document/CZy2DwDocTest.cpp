#include "app/core/document/CZy2DwDoc.h"
#include "app/core/CZy2DProject.h"
#include "app/core/DataFile.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectSettings.h"
#include "app/core/document/CZy2DwDocTemplate.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <filesystem>
#include <fstream>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// The answers of the dialogs, set by each test.
struct ScriptedLaunchers : DialogLaunchers {
    std::vector<int> errors;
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
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::unique_ptr<CZy2DwDoc> MakeDocument() {
        auto doc = std::make_unique<CZy2DwDoc>(context);
        doc->SetDocumentTemplate(templ.get());
        doc->SetProjectMediator(&project);
        return doc;
    }

    fs::path root;
    CZy2DProject project;
    ScriptedLaunchers dialogs;
    CZy2DwDoc::Context context;
    wxDocManager manager;
    std::unique_ptr<CZy2DwDocTemplate> templ;
    std::vector<std::string> opened;
    std::string projectName;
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

TEST_F(Document, AnEmptyOrMissingProjectFileIsRefusedWith971) {
    std::ofstream(root / "empty.pzy");
    project.GetSettings()->measureCondition.lens = 2;
    auto doc = MakeDocument();
    EXPECT_FALSE(doc->OnOpenDocument(wxString::FromUTF8((root / "empty.pzy").string())));
    EXPECT_FALSE(doc->OnOpenDocument(wxString::FromUTF8((root / "none.pzy").string())));
    EXPECT_EQ(dialogs.errors, (std::vector<int>{971, 971}));
    EXPECT_EQ(project.GetSettings()->measureCondition.lens, 2); // nothing was read
}

TEST_F(Document, SaveAsCopiesTheDataFilesAndRefusesAnExistingFolder) {
    const fs::path folder = root / "Old";
    fs::create_directories(folder);
    DataFile data;
    ASSERT_EQ(data.Save((folder / "DATA0000.dzy").string()), 0);
    std::ofstream(folder / "notes.txt") << "not data";
    project.SetProjectFolder(folder.string());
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
