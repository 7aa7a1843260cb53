/*
 * Tests how projects are created, opened, dropped, reopened from the recent list and refused,
 * using a real main frame, document manager and file history. The fixture replaces dialogs and
 * message boxes with recorders, so nothing waits for a user and the tests can compare the ids
 * shown. Each test drives ProjectFileCommands or the frame, then looks at the manager, the
 * project, the history and the recorders. A separate test at the end checks the language of wx's
 * own texts.
 */
#include "app/core/ApplicationSettings.h"
#include "app/core/CZy2DProject.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/UserMessages.h"
#include "app/core/document/CZy2DwDocTemplate.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataListWnd.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/ScriptedInstrumentSdk.h"
#include "app/program/FrameworkLanguage.h"
#include "app/program/ProgramDocuments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filehistory.h>
#include <wx/translation.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace zy;
namespace fs = std::filesystem;

namespace {

// Several rounds, since handling one event can queue another; the fixed count keeps a window that
// goes on posting events from holding the test for ever.
void Pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Each text is "T" and its id, so a composed message shows which ids went into it: id 61755 reads
// "T61755". Show records the message and answers Ok without opening a box.
class Texts : public UserMessages {
public:
    std::optional<std::string> Text(int id) override { return "T" + std::to_string(id); }
    MessageAnswer Show(int id, const std::string& text, MessageIcon, MessageButtons) override {
        shown.push_back({id, text});
        return MessageAnswer::Ok;
    }
    std::vector<std::pair<int, std::string>> shown;
};

// Answers each dialog at once. The New dialog returns 1 and leaves the record as it is, so the
// project is written from the fixture's m_record; the others return fixed values and choose no
// file.
struct ScriptedDialogs : DialogLaunchers {
    std::vector<int> errors;
    std::vector<int> systemErrors;
    int RunNewProjectDialog(NewProjectRecord&) override { return 1; }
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
    bool ChooseProjectToSaveAs(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void ShowError(int stringId) override { errors.push_back(stringId); }
    void ShowWriteFailure(const std::string&, const std::error_code& error) override {
        systemErrors.push_back(error.value());
    }
    void ShowFileError(int stringId, const std::string& path, const FileRefusal& why) override {
        // Goes into the same list as ShowError's ids, so an empty errors list means that neither
        // call was made.
        errors.push_back(stringId);
        refused.push_back({path, why});
    }
    std::vector<RefusedFile> refused;
};

// The program's wiring of the project file commands, around a real main window and document manager.
class ProgramDocumentsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; the removal clears
        // what an earlier run with the same id may have left.
        m_root = fs::temp_directory_path() / ("zy_progdocs_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_record = NewProjectRecord{"Proj", m_root.string(), 1};
        m_facade = std::make_unique<InstrumentFacade>(m_sdk);
        m_project = std::make_unique<CZy2DProject>(CZy2DProject::Services{});
        m_documents = std::make_unique<ProgramDocuments>(m_docs, m_history, *m_project);
        // m_documents is passed twice because it fills two of the constructor's roles. The tests
        // change m_record after this point, and New must see the changed name.
        m_commands = std::make_unique<ProjectFileCommands>(*m_project, *m_documents, m_dialogs, *m_documents,
                                                           m_record);
        CZy2DwDoc::Context documentContext;
        documentContext.project = m_project.get();
        documentContext.dialogs = &m_dialogs;
        // Reads the record when called, not now, so a document made later gets the name set by
        // then.
        documentContext.newProjectRecord = [this] { return m_record; };
        // The template registers itself with m_docs, which deletes it; no pointer needs keeping
        // here.
        new CZy2DwDocTemplate(
            &m_docs, [] { return new CZy2DwView(nullptr); }, documentContext);

        MainFrameContext context;
        context.docManager = &m_docs;
        context.project = m_project.get();
        context.facade = m_facade.get();
        context.settings = &m_settings;
        context.messages = &m_texts;
        // Files dropped on the frame reach the same commands object that the tests call directly.
        context.openProjectFile = [this](const std::string& path) { m_commands->OpenProjectFile(path); };
        context.isConnectInstrument = [] { return 0; };
        context.disconnectInstrument = [] { return 1; };
        context.sleep = [](int) {};
        // The real data list, so that opening a project lists its folder.
        context.createDataPane = [this](wxWindow* parent, int kind, int paneId) -> DataWndBase* {
            if (kind != DataWndBase::DataList) return nullptr;
            // The list takes its words from m_texts as well, so the warning about unreadable files
            // can be compared by ids.
            return new DataListWnd(
                parent, paneId, [this](int id) { return m_texts.Text(id).value_or(std::string()); }, m_texts);
        };
        m_frame = new CMainFrame(context, "ZY-Q41w Ver.test");
        m_project->SetFrameMediator(m_frame);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        Pump();
    }
    void TearDown() override {
        // True forces the documents shut, while the project and the frame that their views use
        // still exist.
        m_docs.CloseDocuments(true);
        // The project must let go of the frame before it is destroyed, or it would keep a dangling
        // pointer.
        m_project->SetFrameMediator(nullptr);
        m_frame->Destroy();
        // Destroy only queues a top-level window for deletion. Pumping lets it go while the
        // members its context points to are still alive.
        Pump();
        std::error_code ec;
        // The error_code form does not throw, so a folder that cannot be removed does not fail the
        // test.
        fs::remove_all(m_root, ec);
    }

    // A project written by New, then closed.
    std::string MakeProject(const std::string& name) {
        // The name stays in m_record afterwards. Name "A" gives A/A.pzy under m_root, and New also
        // puts that path into the recent files, which the history counts in the tests rely on.
        m_record.projectName = name;
        m_commands->OnFileNew();
        m_docs.CloseDocuments(true);
        // Cuts the project's link as well, so that IsOpen later proves a new opening and not a
        // leftover document.
        m_project->SetDocument(nullptr);
        return (m_root / name / (name + ".pzy")).string();
    }
    bool IsOpen(const std::string& path) {
        // The manager may have no current document when no view is active; the first in its list
        // then stands in.
        wxDocument* doc = m_docs.GetCurrentDocument();
        if (doc == nullptr && !m_docs.GetDocuments().IsEmpty())
            doc = static_cast<wxDocument*>(m_docs.GetDocuments().GetFirst()->GetData());
        // Both sides must agree: the manager holds the document under this path and the project is
        // linked to one.
        return doc != nullptr && doc->GetFilename().utf8_string() == path &&
               m_project->GetDocument() != nullptr;
    }

    fs::path m_root;
    NewProjectRecord m_record;
    ApplicationSettings m_settings;
    Texts m_texts;
    ScriptedDialogs m_dialogs;
    wxDocManager m_docs;
    wxFileHistory m_history{5};
    // Members die in reverse order: the commands go before the documents, those before the
    // project, and the facade before the SDK it was built on.
    test::ScriptedInstrumentSdk m_sdk;
    std::unique_ptr<InstrumentFacade> m_facade;
    std::unique_ptr<CZy2DProject> m_project;
    std::unique_ptr<ProgramDocuments> m_documents;
    std::unique_ptr<ProjectFileCommands> m_commands;
    // Not a smart pointer, since wx windows are deleted through Destroy, as TearDown does.
    CMainFrame* m_frame = nullptr;
};

} // namespace

TEST_F(ProgramDocumentsTest, NewWritesTheProjectAndLinksItsDocument) {
    m_commands->OnFileNew();
    const std::string path = (m_root / "Proj" / "Proj.pzy").string();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(IsOpen(path));
    std::string folder;
    m_project->GetProjectFolder(folder);
    // The folder is the project's own, named after it, not the m_root the record gives.
    EXPECT_EQ(folder, (m_root / "Proj").string());
}

// The project window's tab names the project, new or opened; a new project is a recent file at once,
// and an opened one is not modified.
TEST_F(ProgramDocumentsTest, TabsNameTheProjectAndNewProjectsAreRecentFiles) {
    // A missing document, view or window gives a text that matches no title, so the check fails
    // with a readable message instead of a null pointer.
    const auto tabTitle = [this] {
        wxDocument* document = m_docs.GetCurrentDocument();
        wxView* view = document != nullptr ? document->GetFirstView() : nullptr;
        return view != nullptr && view->GetFrame() != nullptr ? view->GetFrame()->GetLabel().utf8_string()
                                                              : std::string("(no window)");
    };
    m_record.projectName = "New1";
    m_commands->OnFileNew();
    const std::string created = (m_root / "New1" / "New1.pzy").string();
    ASSERT_TRUE(IsOpen(created));
    EXPECT_EQ("New1.pzy", tabTitle());
    ASSERT_EQ(1u, m_history.GetCount());
    EXPECT_EQ(created, m_history.GetHistoryFile(0).utf8_string());

    // New puts Other in front of New1; opening New1 again moves it back to entry 0 without a
    // second entry, so the count stays 2.
    const std::string other = MakeProject("Other");
    m_commands->OpenProjectFile(created);
    ASSERT_TRUE(IsOpen(created));
    EXPECT_EQ("New1.pzy", tabTitle());
    EXPECT_FALSE(m_docs.GetCurrentDocument()->IsModified());
    ASSERT_EQ(2u, m_history.GetCount());
    EXPECT_EQ(created, m_history.GetHistoryFile(0).utf8_string());
    EXPECT_EQ(other, m_history.GetHistoryFile(1).utf8_string());
}

TEST_F(ProgramDocumentsTest, ACommandLineAndADroppedProjectOpen) {
    const std::string first = MakeProject("A");
    const std::string second = MakeProject("B");
    m_commands->OpenProjectAtStart(first);
    EXPECT_TRUE(IsOpen(first));

    wxArrayString dropped;
    dropped.Add(wxString::FromUTF8(second));
    m_frame->OpenDroppedFiles(dropped);
    EXPECT_TRUE(IsOpen(second));
    // The dropped project takes the place of the first instead of opening beside it.
    EXPECT_EQ(m_docs.GetDocuments().GetCount(), 1u);
    EXPECT_EQ(m_history.GetHistoryFile(0).utf8_string(), second);
    EXPECT_TRUE(m_dialogs.errors.empty());
}

TEST_F(ProgramDocumentsTest, ADroppedFileNotEndingInPzyIsRefusedWith61355) {
    const std::string project = MakeProject("A");
    m_commands->OpenProjectAtStart(project);
    wxArrayString dropped;
    // No notes.txt is written, so the refusal cannot come from its content.
    dropped.Add(wxString::FromUTF8((m_root / "A" / "notes.txt").string()));
    m_frame->OpenDroppedFiles(dropped);
    EXPECT_EQ(m_dialogs.errors, std::vector<int>{61355});
    EXPECT_TRUE(IsOpen(project)); // the open project stays
}

TEST_F(ProgramDocumentsTest, ARecentEntryThatFailsToOpenDisappears) {
    const std::string good = MakeProject("A");
    const std::string gone = (m_root / "Gone" / "Gone.pzy").string();
    // New has already listed this path; adding it again moves the entry and makes no double, so
    // the list is now two long with the next line's.
    m_history.AddFileToHistory(wxString::FromUTF8(good));
    m_history.AddFileToHistory(wxString::FromUTF8(gone)); // the newest, entry 0
    m_commands->OnOpenRecentFile(ProjectFileCommands::kFirstRecentFileCommand);
    ASSERT_EQ(m_history.GetCount(), 1u);
    EXPECT_EQ(m_history.GetHistoryFile(0).utf8_string(), good);

    // The same command now means the good project, which moved up to entry 0 when the failed one
    // was taken out.
    m_commands->OnOpenRecentFile(ProjectFileCommands::kFirstRecentFileCommand);
    EXPECT_TRUE(IsOpen(good));
    EXPECT_EQ(m_history.GetCount(), 1u);
}

// A FIFO named like a data file (no one writes it: opening it for reading would wait for ever) and a
// damaged data file: the project opens, and one warning names both with their reasons. A rescan of
// the unchanged folder does not tell them again.
TEST_F(ProgramDocumentsTest, AProjectFolderWithAFifoAndADamagedDataFileOpensAndNamesThem) {
    const std::string project = MakeProject("A");
    const fs::path folder = fs::path(project).parent_path();
    ASSERT_EQ(::mkfifo((folder / "DATA0001.dzy").c_str(), 0600), 0);
    std::ofstream(folder / "DATA0002.dzy", std::ios::binary) << "cut short";
    // Drops whatever making the project showed, so that the count below is of this opening alone.
    m_texts.shown.clear();
    m_commands->OpenProjectAtStart(project);
    Pump();
    EXPECT_TRUE(IsOpen(project));
    ASSERT_EQ(m_texts.shown.size(), 1u);
    EXPECT_EQ(m_texts.shown[0].first, 61755);
    // The heading comes first, then a line for each file with its reason: T61752 for the FIFO,
    // T61754 for the file cut short.
    EXPECT_EQ(m_texts.shown[0].second, "T61755\nDATA0001.dzy - T61752\nDATA0002.dzy - T61754");
    m_frame->RescanDataFolder();
    Pump();
    EXPECT_EQ(m_texts.shown.size(), 1u);

    // A damaged project file is refused with its name and reason.
    const fs::path damaged = m_root / "Damaged.pzy";
    // The name ends in .pzy, so this file gets past the check on the ending and is refused for its
    // 40 bytes.
    std::ofstream(damaged, std::ios::binary) << std::string(40, '\x7f');
    m_commands->OpenProjectAtStart(damaged.string());
    ASSERT_EQ(m_dialogs.refused.size(), 1u);
    EXPECT_EQ(m_dialogs.refused[0].path, damaged.string());
    EXPECT_EQ(m_dialogs.refused[0].refusal.reason, FileRefusal::Reason::Damaged);
    // The list holds this one id, so opening the folder with the FIFO raised no error of its own.
    EXPECT_EQ(m_dialogs.errors, std::vector<int>{725});
}

// The document manager's save prompt and wx's other own texts follow the program's language, not the
// process locale (C here).
TEST(FrameworkLanguage, WxOwnTextsSpeakTheProgramsLanguage) {
    // Must match wx's source text letter for letter, because the translation is looked up by it.
    const wxString prompt = "Do you want to save changes to %s?";
    struct Case {
        int languageIndex;
        const char* expected;
    } cases[] = {
        {0, "\u5909\u66f4\u7d50\u679c\u3092 %s \u3078\u4fdd\u5b58\u3057\u307e\u3059\u304b?"},
        {2, nullptr}, // Chinese: anything but the English text
        {1, "Do you want to save changes to %s?"},
    };
    // English comes last, after Chinese: it passes only if Use also takes the earlier language's
    // texts away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageIndex);
        zy::FrameworkLanguage::Use(c.languageIndex);
        const wxString shown = wxGetTranslation(prompt);
        if (c.expected != nullptr)
            EXPECT_EQ(wxString::FromUTF8(c.expected), shown);
        else
            EXPECT_NE(prompt, shown);
    }
}
