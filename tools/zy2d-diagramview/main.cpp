// zy2d-diagramview: the cross-section graphs and the chromaticity diagram of the observation panel
// over a made-up picture, for review.
//   zy2d-diagramview [--dpi N] [--screenshot FOLDER]
// With --screenshot the window writes its pictures into FOLDER and ends.

#include "app/views/DrawingLibrary.h"
#include "tools/zy2d-diagramview/DiagramViewFrame.h"

#include <wx/app.h>
#include <wx/dcscreen.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage = "usage: zy2d-diagramview [--dpi N (96 to 480)] [--screenshot FOLDER]\n";

int g_dpi = 0;

int DpiArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dpi") == 0) {
            char* end = nullptr;
            const long dpi = std::strtol(argv[i + 1], &end, 10);
            return end != argv[i + 1] && *end == '\0' && dpi >= 96 && dpi <= 480 ? int(dpi) : -1;
        }
    return 0;
}

class DiagramViewApp : public wxApp {
public:
    bool OnInit() override {
        std::string screenshots;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            if (arg == "--dpi" && i + 1 < argc) {
                ++i;
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else {
                std::fputs(kUsage, stderr);
                return false;
            }
        }
        wxInitAllImageHandlers();
        const int dpi = g_dpi > 0 ? g_dpi : std::max(96, wxScreenDC().GetPPI().y);
        if (m_library.Load() != 0)
            std::fputs("zy2d-diagramview: no drawing library; drawing without it\n", stderr);
        auto* frame = new zy::DiagramViewFrame(&m_library, dpi);
        frame->Show();
        if (!screenshots.empty()) {
            frame->CallAfter([this, frame, screenshots] {
                if (!frame->SaveScreenshots(screenshots)) {
                    std::fprintf(stderr, "zy2d-diagramview: cannot write the pictures into %s\n",
                                 screenshots.c_str());
                    m_exitCode = 1;
                }
                frame->Close(true);
            });
        }
        return true;
    }

    int OnRun() override {
        const int rc = wxApp::OnRun();
        return m_exitCode != 0 ? m_exitCode : rc;
    }

private:
    zy::views::DrawingLibrary m_library;
    int m_exitCode = 0;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(DiagramViewApp);

int main(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 0);
    const int dpi = DpiArgument(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (dpi > 0) ::setenv("GDK_DPI_SCALE", std::to_string(dpi / 96.0).c_str(), 1);
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
