// zy2d-imageview: shows a measured data file (".dzy", or the first of a project folder) in the
// image view with rulers and grid.
//   zy2d-imageview [--grey] [--dpi N] [--screenshot FOLDER] FILE.dzy | PROJECT_FOLDER
// --dpi lays the window out for N dots per inch instead of the screen's resolution (a virtual
// display without a settings daemon always reports 96).
// With --screenshot the window writes its pictures at 100 %, after three zoom steps and after a
// pan into FOLDER and ends.

#include "app/core/DataFile.h"
#include "app/core/WorkingPlanes.h"
#include "app/views/CMyDibSection.h"
#include "app/views/XyzPictureRenderer.h"
#include "tools/zy2d-imageview/ImageViewDemoFrame.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: zy2d-imageview [--grey] [--dpi N (96 to 480)] [--screenshot FOLDER] FILE.dzy | PROJECT_FOLDER\n";

int g_dpi = 0; // from --dpi, read before the toolkit starts

// The --dpi value; 0 when absent, -1 when not a number from 96 to 480.
int DpiArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dpi") == 0) {
            char* end = nullptr;
            const long dpi = std::strtol(argv[i + 1], &end, 10);
            return end != argv[i + 1] && *end == '\0' && dpi >= 96 && dpi <= 480 ? static_cast<int>(dpi) : -1;
        }
    return 0;
}

// The file itself, or the first ".dzy" of a folder by name; empty when there is none.
std::string ChooseDataFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return path;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".dzy")
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names.empty() ? std::string() : names.front();
}

class ImageViewDemoApp : public wxApp {
public:
    bool OnInit() override {
        std::string path;
        std::string screenshots;
        bool grey = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            if (arg == "--grey") {
                grey = true;
            } else if (arg == "--dpi" && i + 1 < argc) {
                ++i; // read by main()
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
                path = arg;
            } else {
                std::fputs(kUsage, stderr);
                return false;
            }
        }
        if (path.empty()) {
            std::fputs(kUsage, stderr);
            return false;
        }
        const std::string file = ChooseDataFile(path);
        if (file.empty()) {
            std::fprintf(stderr, "zy2d-imageview: no data file in %s\n", path.c_str());
            return false;
        }
        m_data = std::make_unique<zy::DataFile>();
        if (m_data->Load(file) != 1) {
            std::fprintf(stderr, "zy2d-imageview: %s is not a readable data file\n", file.c_str());
            return false;
        }
        float* planes = m_data->working.data();
        if (zy::ApplyDataSettingsToXyz(planes, m_data.get()) != 1) {
            std::fprintf(stderr, "zy2d-imageview: the data settings of %s cannot be applied\n", file.c_str());
            return false;
        }
        const int size = m_data->dataSettings.dataSize;
        zy::CMyDibSection dib;
        if (grey)
            zy::RenderLuminanceGrayBitmap(size, planes, &dib);
        else
            zy::RenderXyzColorBitmap(&dib, size, planes);
        const std::vector<unsigned char> rgb = dib.ToTopDownRgb();
        if (rgb.size() != static_cast<std::size_t>(size) * size * 3) {
            std::fprintf(stderr, "zy2d-imageview: no picture of size %d\n", size);
            return false;
        }
        wxImage picture(size, size);
        std::copy(rgb.begin(), rgb.end(), picture.GetData());

        wxInitAllImageHandlers();
        const int dpi = g_dpi > 0 ? g_dpi : std::max(96, wxScreenDC().GetPPI().y);
        auto* frame = new zy::ImageViewDemoFrame(
            wxString::FromUTF8(std::filesystem::path(file).filename().string()), picture, size, dpi);
        frame->Show();
        if (!screenshots.empty()) {
            frame->CallAfter([this, frame, screenshots] {
                if (!frame->SaveScreenshots(screenshots)) {
                    std::fprintf(stderr, "zy2d-imageview: cannot write the pictures into %s\n",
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
    std::unique_ptr<zy::DataFile> m_data;
    int m_exitCode = 0;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(ImageViewDemoApp);

int main(int argc, char** argv) {
    // The view's keyboard overrides and the screenshots read the X server (XWayland on Wayland).
    ::setenv("GDK_BACKEND", "x11", 0);
    const int dpi = DpiArgument(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The toolkit's own texts (buttons, status bar) follow the same resolution.
    if (dpi > 0) ::setenv("GDK_DPI_SCALE", std::to_string(dpi / 96.0).c_str(), 1);
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
