#include "app/program/CZy2DwApp.h"
#include "app/controls/LanguageTexts.h"
#include "app/controls/WhenOnScreen.h"
#include "app/core/AssertionLog.h"
#include "app/core/CZy2DProject.h"
#include "app/core/ColorImage.h"
#include "app/core/CommandIds.h"
#include "app/core/DataManager.h"
#include "app/core/DesktopIntegration.h"
#include "app/core/DpiScale.h"
#include "app/core/FileImportLibrary.h"
#include "app/core/LanguageChoice.h"
#include "app/core/LegacyImport.h"
#include "app/core/ProjectFileCommands.h"
#include "app/core/ProjectMediator.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingsFile.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/SpotLayoutRescaling.h"
#include "app/core/StartupChecks.h"
#include "app/core/document/CZy2DwDocTemplate.h"
#include "app/frame/CommandRules.h"
#include "app/frame/FrameworkCommandIds.h"
#include "app/frame/window/CAboutDlg.h"
#include "app/frame/window/CMainFrame.h"
#include "app/frame/window/CStartDlg.h"
#include "app/frame/window/CZy2DwView.h"
#include "app/frame/window/DataWindowServices.h"
#include "app/measure/InstrumentFacade.h"
#include "app/measure/LinkedInstrumentSdk.h"
#include "app/program/ProgramDataServices.h"
#include "app/program/ProgramDialogs.h"
#include "app/program/ProgramDocuments.h"
#include "app/program/ScreenshotDialogs.h"
#include "app/program/ScreenshotTabs.h"
#include "app/program/SdkPathCalls.h"
#include "app/spot/EvalRangeSpotLibrary.h"
#include "app/views/DataTextExport.h"
#include "extlibs/res/ResourceIds.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "platform/x11/ScreenGrab.h"
#include "sdk/Zy2DSDK.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <wx/cmdline.h>
#include <wx/dcscreen.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The exit status of a start-up that ended on purpose (the program's own decision, not wx's -1).
int g_exitStatus = -1;

constexpr int FinderImageBytes = 490 * 490 * 4;

// Unattended runs answer every modal dialog of the start sequence with Cancel, unseen, and name it
// by its id in the log.
class CancelModalDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        std::fprintf(stderr, "ZY-Q41w: dialog %d answered Cancel unseen\n", dialog->GetId());
        std::fflush(stderr);
        return wxID_CANCEL;
    }
    // the dialog never ran, so there is nothing to undo after it
    void Exit(wxDialog*) override {}
};

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(zy::CZy2DwApp);

int main(int argc, char** argv) {
    // Placement, raising and the image views' keyboard scans need X11 (XWayland on Wayland).
    ::setenv("GDK_BACKEND", "x11", 0);
    const int status = wxEntry(argc, argv);
    return g_exitStatus >= 0 ? g_exitStatus : status;
}

namespace zy {

CZy2DwApp::CZy2DwApp() {
    SetAppName("ZY-Q41w");
}

CZy2DwApp::~CZy2DwApp() {
    ExitInstance();
}

std::string CZy2DwApp::ProductVersion() {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d.%04d", ZY_VERSION_MAJOR, ZY_VERSION_MINOR, ZY_VERSION_PATCH);
    return text;
}

void CZy2DwApp::Log(const std::string& step) const {
    if (!m_unattended) return;
    std::fprintf(stderr, "ZY-Q41w: %s\n", step.c_str());
    std::fflush(stderr);
}

void CZy2DwApp::OnInitCmdLine(wxCmdLineParser& parser) {
    parser.AddSwitch("", "unregister", "remove the desktop entry and the project file type, then end");
    parser.AddOption(
        "", "screenshot",
        "save pictures of the splash, the start-up dialogs and the main window in this folder, then end");
    parser.AddParam("project file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CZy2DwApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    m_unregister = parser.Found("unregister");
    wxString folder;
    if (parser.Found("screenshot", &folder)) m_screenshotFolder = folder.utf8_string();
    if (parser.GetParamCount() > 0) m_commandLinePath = parser.GetParam(0).utf8_string();
    return true;
}

bool CZy2DwApp::OnInit() {
    m_unattended = EnvironmentFlag("ZY_UNATTENDED");
    if (!wxApp::OnInit()) return false;
    wxInitAllImageHandlers();
    // A toolkit assertion is logged with its place, never a box whose Stop ends the program.
    AssertionLog::Install();
    if (m_unattended) {
        static CancelModalDialogs hook;
        hook.Register();
    } else if (!m_screenshotFolder.empty()) {
        StartScreenshotRun();
    }
    if (InitInstance()) return true;
    ExitInstance();
    return false;
}

int CZy2DwApp::OnExit() {
    ExitInstance();
    return wxApp::OnExit();
}

int CZy2DwApp::ScreenDpi() const {
    return wxScreenDC().GetPPI().x;
}

bool CZy2DwApp::InitInstance() {
    m_commandLineProjectFlag = 0;
    std::setlocale(LC_ALL, "");

    if (m_unregister) {
        std::string error;
        const bool removed = DesktopIntegration(zy::platform::UserDataFolder()).Unregister(error);
        if (!removed) std::fprintf(stderr, "ZY-Q41w: %s\n", error.c_str());
        g_exitStatus = removed ? 0 : 1;
        return false;
    }

    // Before the SDK is enabled: a second start must leave the first one's instrument alone.
    if (m_singleInstance.AnotherIsRunning([this] {
            Log("asked to come forward by a second start");
            if (m_frame == nullptr) return;
            wxWindow* front = wxGetActiveWindow();
            if (m_frame->IsIconized()) m_frame->Iconize(false);
            m_frame->Raise();
            if (front != nullptr && front != m_frame) front->Raise();
        })) {
        Log("another instance runs: asked it to come forward");
        g_exitStatus = 0;
        return false;
    }

    if (Zy2DSDK_Enable() != 1) {
        Log("Zy2DSDK_Enable failed");
        g_exitStatus = 1;
        return false;
    }
    m_sdkEnabled = true;
    m_versionTitle = MakeVersionTitle(ProductVersion());

    ProgramOptions options;
    options.programFolder = zy::platform::ProgramFolder();
    options.settingsPath = SettingsFile::DefaultPath();
    options.versionTitle = m_versionTitle;
    options.screenDpi = ScreenDpi();
    options.unattended = m_unattended;
    // A picture run cannot wait for a click on a native message box: it prints them as unattended runs do.
    options.printMessages = m_unattended || !m_screenshotFolder.empty();
    if (m_unattended) options.log = [this](const std::string& step) { Log(step); };
    options.releaseInstrument = [this] {
        if (!m_sdkEnabled) return;
        if (Zy2DSDK_DisconnectInstrument() == 1 && m_program.Facade() != nullptr)
            m_program.Facade()->SetConnectedIndex(-1);
        Zy2DSDK_Disable();
        m_sdkEnabled = false;
        Log("shut-down: instrument disconnected, SDK disabled");
    };
    if (!m_program.Build(options)) return false;
    m_frame = m_program.MainFrame();
    SetTopWindow(m_frame);

    if (!m_commandLinePath.empty()) {
        if (!HasProjectFileExtension(m_commandLinePath)) {
            AppMessages& messages = *m_program.Messages();
            messages.Show(res::IDS_NOT_PROJECT_FILE,
                          messages.Text(res::IDS_NOT_PROJECT_FILE).value_or(std::string()),
                          MessageIcon::Error);
            g_exitStatus = 2;
            return false;
        }
        m_commandLineProjectFlag = 1;
    }

    std::string error;
    if (!DesktopIntegration(zy::platform::UserDataFolder())
             .Register(wxStandardPaths::Get().GetExecutablePath().utf8_string(), error))
        Log("desktop entry not written: " + error);

    // No framework new-document command comes at start here, so the user's first New is not swallowed.
    m_newCommandArmed = 1;

    if (!m_unattended) {
        const SplashTexts texts = m_program.SplashTextsOfThisRun();
        if (!m_screenshotFolder.empty()) {
            auto* shot = new wxTimer;
            shot->Bind(wxEVT_TIMER, [this, shot](wxTimerEvent&) {
                if (wxWindow* splash = wxWindow::FindWindowByName("CStartDlg"))
                    TakeScreenshot(splash, "splash.png");
                shot->Stop();
                CallAfter([shot] { delete shot; });
            });
            shot->StartOnce(1000);
        }
        ShowStartupSplash(texts, m_program.TextResolution());
    }

    m_frame->Show();
    m_frame->Update();
    // The first dialog is owned by the main window: shown before the window manager has taken the
    // main window, it would come up behind it, inactive, with the main window deaf to every click.
    WhenOnScreen::Run(*m_frame, [this] {
        if (!m_frame) return;
        m_program.Project()->RunStartSequence(m_commandLineProjectFlag != 0, m_commandLinePath);
        if (m_frame) m_frame->RefreshAllStatusPanes();
    });

    for (auto& buffer : m_finderImageBuffers)
        buffer.assign(FinderImageBytes, 0);

    if (!m_screenshotFolder.empty()) {
        auto* shot = new wxTimer;
        shot->Bind(wxEVT_TIMER, [this, shot](wxTimerEvent&) {
            TakeScreenshot(m_frame, "main.png");
            // Not here: the handler belongs to the timer.
            CallAfter([shot] { delete shot; });
            PhotographTabsThenAbout();
        });
        shot->StartOnce(3000);
    }
    return true;
}

int CZy2DwApp::ExitInstance() {
    if (m_shutDown) return 0;
    m_shutDown = true;
    m_screenshotTabs.reset();
    m_screenshotDialogs.reset();
    // A start-up that ended before the program was built read no settings and writes none.
    if (!m_program.Built()) Log("shut-down: settings were not loaded and stay as they are");
    m_program.Shutdown();
    // A start-up that ended before the program was built still has the library enabled.
    if (m_sdkEnabled) {
        Zy2DSDK_Disable();
        m_sdkEnabled = false;
    }
    m_frame = nullptr;
    m_singleInstance.Release();
    for (auto& buffer : m_finderImageBuffers)
        std::vector<unsigned char>().swap(buffer);
    Log("shut-down: done");
    return 0;
}

void CZy2DwApp::StartScreenshotRun() {
    // The splash ends by itself and has its own picture.
    m_screenshotDialogs = std::make_unique<ScreenshotDialogs>(
        [this](wxWindow* window, const std::string& name) { TakeScreenshot(window, name); },
        std::vector<std::string>{"CStartDlg"});
    m_screenshotDialogs->Register();
    // Whatever holds the run up (a dialog that never draws, a hung library), it ends, and says so.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(120));
        std::fprintf(stderr, "ZY-Q41w: the picture run did not end within 120 s\n");
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();
}

void CZy2DwApp::PhotographTabsThenAbout() {
    m_screenshotTabs = std::make_unique<ScreenshotTabs>(
        m_frame.get(), [this](wxWindow* window, const std::string& name) { TakeScreenshot(window, name); });
    m_screenshotTabs->Start([this] { CallAfter([this] { PhotographAboutAndEnd(); }); });
}

void CZy2DwApp::PhotographAboutAndEnd() {
    // The About box too, shown without its modal loop for the picture.
    const LanguageLibrary& language = m_program.Language();
    auto* about =
        new CAboutDlg(m_frame, m_program.SplashTextsOfThisRun(),
                      language.String(res::IDS_ABOUT_TITLE).value_or(std::string()),
                      language.String(res::IDS_OK).value_or(std::string()), m_program.TextResolution());
    about->Show();
    auto* aboutShot = new wxTimer;
    aboutShot->Bind(wxEVT_TIMER, [this, about, aboutShot](wxTimerEvent&) {
        TakeScreenshot(about, "about.png");
        about->Destroy();
        // A picture run leaves the user's project as it found it, and asks nothing.
        for (wxObject* document : m_program.DocManager()->GetDocuments())
            static_cast<wxDocument*>(document)->Modify(false);
        m_frame->Close();
        CallAfter([aboutShot] { delete aboutShot; });
    });
    aboutShot->StartOnce(500);
}

void CZy2DwApp::TakeScreenshot(wxWindow* window, const std::string& name) const {
    window->Update();
    const wxImage image = platform::GrabScreen(window->GetScreenRect());
    const std::string path = (std::filesystem::path(m_screenshotFolder) / name).string();
    if (!image.IsOk() || !image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
        std::fprintf(stderr, "ZY-Q41w: screenshot %s not written\n", path.c_str());
}

} // namespace zy
