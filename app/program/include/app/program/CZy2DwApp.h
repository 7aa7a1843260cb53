#pragma once

#include "app/frame/window/CMainFrame.h"
#include "app/program/ProgramRoot.h"
#include "app/program/SingleInstance.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zy {

class CMainFrame;
class ScreenshotDialogs;
class ScreenshotTabs;

// The application object: the toolkit's life cycle around the program. Start-up reads the command
// line, keeps a second start out, enables the instrument library, builds the program (ProgramRoot),
// shows the main window and runs the start sequence; shut-down releases everything in order and runs
// after a failed start-up too.
class CZy2DwApp : public wxApp {
public:
    CZy2DwApp();
    ~CZy2DwApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    bool InitInstance();
    // Idempotent; every step tolerates what was never made.
    int ExitInstance();

    ProgramRoot& Program() { return m_program; }
    const std::string& VersionTitle() const { return m_versionTitle; }
    CMainFrame* MainFrame() const { return m_frame.get(); }

    static std::string ProductVersion();

private:
    void Log(const std::string& step) const;
    void TakeScreenshot(wxWindow* window, const std::string& name) const;
    // --screenshot without ZY_UNATTENDED: the start sequence's dialogs are photographed and cancelled.
    void StartScreenshotRun();
    // After the main window's picture: each view mode of an open data view, the About box, the end.
    void PhotographTabsThenAbout();
    void PhotographAboutAndEnd();
    int ScreenDpi() const;

    ProgramRoot m_program;
    bool m_sdkEnabled = false;
    SingleInstance m_singleInstance;
    wxWeakRef<CMainFrame> m_frame;
    std::string m_versionTitle;
    int m_commandLineProjectFlag = 0;
    int m_newCommandArmed = 0;
    std::string m_commandLinePath;
    bool m_unregister = false;
    bool m_unattended = false;
    std::string m_screenshotFolder;
    std::unique_ptr<ScreenshotDialogs> m_screenshotDialogs;
    std::unique_ptr<ScreenshotTabs> m_screenshotTabs;
    bool m_shutDown = false;
    std::array<std::vector<unsigned char>, 4> m_finderImageBuffers;
};

wxDECLARE_APP(CZy2DwApp);

} // namespace zy
