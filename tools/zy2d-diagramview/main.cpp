// zy2d-diagramview: the cross-section graphs and the chromaticity diagram of the observation panel
// over a made-up picture, for review.
//   zy2d-diagramview [--dpi N] [--screenshot FOLDER]
// With --screenshot the window writes its pictures into FOLDER and ends.

#include "app/views/DrawingLibrary.h"
#include "tools/harness/HarnessScreenshots.h"
#include "tools/harness/HarnessStartup.h"
#include "tools/zy2d-diagramview/DiagramViewFrame.h"

#include <wx/app.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage = "usage: zy2d-diagramview [--dpi N (96 to 480)] [--screenshot FOLDER]\n";

// Carries the result of PrepareToolkit from main into OnInit, which takes no arguments.
int g_dpi = 0;

class DiagramViewApp : public wxApp {
public:
    bool OnInit() override {
        std::string screenshots;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            if (arg == "--dpi" && i + 1 < argc) {
                // The value is only stepped over, since main has already passed the arguments to
                // PrepareToolkit. A "--dpi" without a value falls through to the usage text.
                ++i;
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else {
                std::fputs(kUsage, stderr);
                // Returning false makes wxWidgets end without entering OnRun.
                return false;
            }
        }
        wxInitAllImageHandlers();
        const int dpi = zy::harness::DrawingDpi(g_dpi);
        // A failed load is reported but does not stop the program.
        if (m_library.Load() != 0)
            std::fputs("zy2d-diagramview: no drawing library; drawing without it\n", stderr);
        // Created with new because wxWidgets deletes a top-level window itself after it is closed.
        auto* frame = new zy::DiagramViewFrame(&m_library, dpi);
        frame->Show();
        if (!screenshots.empty())
            zy::harness::ScreenshotsThenClose(frame, screenshots, "zy2d-diagramview", &m_exitCode);
        return true;
    }

    int OnRun() override {
        const int rc = wxApp::OnRun();
        // A nonzero code from the screenshot run wins over the event loop's own result.
        return m_exitCode != 0 ? m_exitCode : rc;
    }

private:
    zy::views::DrawingLibrary m_library;
    int m_exitCode = 0;
};

} // namespace

// Leaves out the generated main, so the one below can prepare the toolkit before wxEntry starts
// it.
wxIMPLEMENT_APP_NO_MAIN(DiagramViewApp);

int main(int argc, char** argv) {
    const int dpi = zy::harness::PrepareToolkit(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
