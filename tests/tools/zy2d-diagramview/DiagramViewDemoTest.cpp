#include "gui/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The harness writes the window with both cross sections and the diagram, and the diagram alone at
// 100 % and 400 % in xy and u'v', at 96 and 144 dpi.
TEST(DiagramViewDemo, WritesItsPicturesAtBothResolutions) {
    const fs::path folder = fs::temp_directory_path() / ("zy-diagramview-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* dpi : {"96", "144"}) {
        SCOPED_TRACE(dpi);
        const auto run =
            guitest::RunChild({ZY_DIAGRAMVIEW_DEMO, "--dpi", dpi, "--screenshot", folder.string()}, 60000);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* name : {"crosssection-diagram", "diagram-xy-100", "diagram-xy-400", "diagram-uv-100",
                                 "diagram-uv-400"}) {
            const fs::path shot = folder / (std::string(name) + "-" + dpi + "dpi.png");
            wxImage image;
            ASSERT_TRUE(image.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
            // The diagram's grey stays in its top right corner, outside the spectral locus.
            if (std::string(name) == "diagram-xy-100") {
                EXPECT_EQ(128, image.GetRed(image.GetWidth() - 3, 3));
                EXPECT_EQ(128, image.GetGreen(image.GetWidth() - 3, 3));
            }
            if (const char* keep = std::getenv("ZY_SCREENSHOT_DIR"))
                fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
        }
    }
    fs::remove_all(folder);
}

} // namespace
