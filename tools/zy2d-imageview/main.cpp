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
#include "tools/harness/HarnessScreenshots.h"
#include "tools/harness/HarnessStartup.h"
#include "tools/zy2d-imageview/ImageViewDemoFrame.h"

#include <wx/app.h>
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
        const std::string file = zy::harness::ChooseDataFile(path);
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
        const int dpi = zy::harness::DrawingDpi(g_dpi);
        auto* frame = new zy::ImageViewDemoFrame(
            wxString::FromUTF8(std::filesystem::path(file).filename().string()), picture, size, dpi);
        frame->Show();
        if (!screenshots.empty())
            zy::harness::ScreenshotsThenClose(frame, screenshots, "zy2d-imageview", &m_exitCode);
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
    const int dpi = zy::harness::PrepareToolkit(argc, argv);
    if (dpi < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    g_dpi = dpi;
    return wxEntry(argc, argv);
}
