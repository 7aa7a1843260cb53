// zy2d-spotviews: the range, spot, result and new-layout preview views on a measured data file (".dzy",
// or the first of a project folder), with a log of the notifications the views send.
//   zy2d-spotviews [--language 0409|0411|0804] [--dpi N] [--screenshot FOLDER] FILE.dzy | PROJECT_FOLDER
// With --screenshot the views are painted in the reviewed states into FOLDER and the tool ends.

#include "app/controls/LanguageTexts.h"
#include "app/core/DataFile.h"
#include "app/core/WorkingPlanes.h"
#include "app/res/LanguageLibrary.h"
#include "app/views/CMyDibSection.h"
#include "app/views/XyzPictureRenderer.h"
#include "tools/zy2d-spotviews/SpotViewsHarness.h"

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

// Printed for bad arguments and also when a folder holds no data file.
constexpr const char* kUsage =
    "usage: zy2d-spotviews [--language 0409|0411|0804] [--dpi N] [--screenshot FOLDER] "
    "FILE.dzy | PROJECT_FOLDER\n";

// A path that is not a folder is returned unchanged, even if it does not exist, and loading then
// reports the failure. In a folder, only direct entries with the exact extension ".dzy" count. The
// sort is by character, so "a10.dzy" comes before "a2.dzy". An empty result means nothing was
// found.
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

// Keeps the data and texts for the whole run, because the frame gets only a plain pointer to the
// texts.
class SpotViewsApp : public wxApp {
public:
    // Returning false ends the program before the event loop starts. The base OnInit, which does
    // wx's own command line parsing, is not called, so the loop below alone decides which options
    // are valid.
    bool OnInit() override {
        std::string path, screenshots;
        int dpi = 0;
        unsigned long language = 0x0409;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i].ToStdString();
            // An option given last without its value fails this test and falls through to the
            // usage message, as does a second path.
            if (arg == "--dpi" && i + 1 < argc) {
                dpi = std::atoi(argv[++i].ToStdString().c_str());
            } else if (arg == "--language" && i + 1 < argc) {
                // Read as hexadecimal, so "0411" means 0x0411.
                language = std::strtoul(argv[++i].ToStdString().c_str(), nullptr, 16);
            } else if (arg == "--screenshot" && i + 1 < argc) {
                screenshots = argv[++i].ToStdString();
            } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
                path = arg;
            } else {
                std::fputs(kUsage, stderr);
                return false;
            }
        }
        const std::string file = path.empty() ? std::string() : ChooseDataFile(path);
        if (file.empty()) {
            std::fputs(kUsage, stderr);
            return false;
        }
        m_data = std::make_unique<zy::DataFile>();
        // The settings are applied only after a successful load, and before the picture is
        // rendered from the same working values.
        if (m_data->Load(file) != 1 ||
            zy::ApplyDataSettingsToXyz(m_data->working.data(), m_data.get()) != 1) {
            std::fprintf(stderr, "zy2d-spotviews: %s is not a readable data file\n", file.c_str());
            return false;
        }
        const int size = m_data->dataSettings.dataSize;
        zy::CMyDibSection dib;
        zy::RenderXyzColorBitmap(&dib, size, m_data->working.data());
        const std::vector<unsigned char> rgb = dib.ToTopDownRgb();
        // The copy below fills an image buffer of three bytes per pixel, 2881200 for size 980, so
        // any other length must stop here.
        if (rgb.size() != static_cast<std::size_t>(size) * size * 3) {
            std::fprintf(stderr, "zy2d-spotviews: no picture of size %d\n", size);
            return false;
        }
        wxImage picture(size, size);
        std::copy(rgb.begin(), rgb.end(), picture.GetData());
        // SaveScreenshots needs the PNG handler registered by this call.
        wxInitAllImageHandlers();
        // A missing library is reported but does not stop the tool.
        if (!m_library.Load(zy::LanguageLibrary::FileName(static_cast<std::uint16_t>(language))))
            std::fprintf(stderr, "zy2d-spotviews: no language library %04lx\n", language);
        m_texts = std::make_unique<zy::LanguageTexts>(m_library);
        // Without --dpi, or with a value below 96, the screen's vertical resolution is used, but
        // at least 96: --dpi 72 on a 144 dpi screen gives 144.
        if (dpi < 96) dpi = std::max(96, wxScreenDC().GetPPI().y);
        auto* frame =
            new zy::SpotViewsHarness(picture, size, m_data->evaluationCondition, dpi, m_texts.get());
        frame->Show();
        if (!screenshots.empty()) {
            // Deferred until the event loop runs, when the window has been shown. The folder name
            // is captured by copy because OnInit has returned by then. Closing the only window
            // ends the loop.
            frame->CallAfter([this, frame, screenshots] {
                if (!frame->SaveScreenshots(screenshots)) m_exitCode = 1;
                frame->Close(true);
            });
        }
        return true;
    }
    // A failed screenshot run sets the exit code, which takes precedence over the loop's own
    // result.
    int OnRun() override {
        const int rc = wxApp::OnRun();
        return m_exitCode != 0 ? m_exitCode : rc;
    }

private:
    std::unique_ptr<zy::DataFile> m_data;
    // Declared before m_texts, so the texts built from it are destroyed first.
    zy::LanguageLibrary m_library;
    std::unique_ptr<zy::LanguageTexts> m_texts;
    int m_exitCode = 0;
};

} // namespace

// Leaves out wx's own main, since the one below has work to do before wx starts.
wxIMPLEMENT_APP_NO_MAIN(SpotViewsApp);

// The display backend has to be chosen before wxEntry starts GTK. The final 0 keeps a GDK_BACKEND
// value already set in the environment.
int main(int argc, char** argv) {
    ::setenv("GDK_BACKEND", "x11", 0);
    return wxEntry(argc, argv);
}
