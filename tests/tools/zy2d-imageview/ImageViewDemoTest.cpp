/*
 * Runs the image view demo as a child process on a data file made here, and checks its exit code,
 * output and pictures. The fixture gives every test a fresh folder with a synthetic colour wheel
 * in it and removes the folder afterwards. Because the wheel's colours are known by calculation, a
 * pixel of the demo's screenshot can be checked against them.
 */
#include "app/core/DataFile.h"
#include "gui/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A colour wheel, dark at the centre and bright at the rim: every hue and level on one picture.
void WriteWheel(const std::string& path) {
    // The X, Y and Z planes lie one after the other in a single buffer, each row by row; k is the
    // position within a plane.
    constexpr int n = zy::DataRecord::kPlaneEdge;
    std::vector<float> xyz(3 * zy::DataRecord::kPlaneValues);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const double dx = col - n / 2.0;
            const double dy = row - n / 2.0;
            const double hue = std::atan2(dy, dx);
            // Rises from 0.1 at the centre to 1.0 at the rim. The corners lie about 1.41 radii
            // out, and min holds them at 1.0.
            const double level = std::min(1.0, std::hypot(dx, dy) / (n / 2.0)) * 0.9 + 0.1;
            // The channels are cosines a third of a turn (2.0944) apart, shifted into 0 to 1. Left
            // of the centre the hue is pi, so r is 0 while g and b are 0.75 of the level: cyan.
            const double r = level * (0.5 + 0.5 * std::cos(hue));
            const double g = level * (0.5 + 0.5 * std::cos(hue - 2.0944));
            const double b = level * (0.5 + 0.5 * std::cos(hue + 2.0944));
            const std::size_t k = static_cast<std::size_t>(row) * n + col;
            // Linear RGB to XYZ with the sRGB matrix, scaled so that full white would have Y =
            // 400.
            xyz[k] = static_cast<float>(400 * (0.4124 * r + 0.3576 * g + 0.1805 * b));
            xyz[zy::DataRecord::kPlaneValues + k] =
                static_cast<float>(400 * (0.2126 * r + 0.7152 * g + 0.0722 * b));
            xyz[2 * zy::DataRecord::kPlaneValues + k] =
                static_cast<float>(400 * (0.0193 * r + 0.1192 * g + 0.9505 * b));
        }
    auto data = std::make_unique<zy::DataFile>();
    data->SetDefaults();
    data->SetPlanes(xyz.data(), u"Wheel");
    // A failed save is fatal, and as this runs within SetUp, gtest then skips the test body.
    ASSERT_EQ(data->Save(path), 0);
}

class ImageViewDemo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; remove_all clears
        // what an earlier run with the same id may have left.
        m_folder = fs::temp_directory_path() / ("zy-imageview-demo-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "shots");
        WriteWheel((m_folder / "DATA0000.dzy").string());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

TEST_F(ImageViewDemo, ShowsTheProjectsDataAndWritesItsPictures) {
    for (const char* dpi : {"96", "144"}) {
        SCOPED_TRACE(dpi);
        const auto run = guitest::RunChild({ZY_IMAGEVIEW_DEMO, "--dpi", dpi, "--screenshot",
                                            (m_folder / "shots").string(), m_folder.string()},
                                           60000);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        for (const char* step : {"100", "3-steps", "panned"}) {
            const fs::path shot =
                m_folder / "shots" / (std::string("imageview-demo-") + step + "-" + dpi + "dpi.png");
            wxImage image;
            ASSERT_TRUE(image.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
            // Copies the picture out when the variable is set, since TearDown deletes the folder.
            if (const char* keep = std::getenv("ZY_SCREENSHOT_DIR"))
                fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
        }
    }
    // The picture at 100 %: the wheel's colours, not the view's grey nor white. Left of the centre
    // lies cyan.
    wxImage first;
    ASSERT_TRUE(
        first.LoadFile((m_folder / "shots" / "imageview-demo-100-96dpi.png").string(), wxBITMAP_TYPE_PNG));
    // Halfway between the left edge and the centre, at mid-height: (200, 300) in a picture of 800
    // by 600.
    const int x = first.GetWidth() / 4;
    const int y = first.GetHeight() / 2;
    EXPECT_LT(first.GetRed(x, y), 100);
    EXPECT_GT(first.GetGreen(x, y), 200);
    EXPECT_GT(first.GetBlue(x, y), 200);
}

TEST_F(ImageViewDemo, RefusesWhatItCannotShow) {
    // Each case pairs arguments with a text the output has to contain. The shots folder is still
    // empty here, so it serves as a folder without data.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--dpi", "12", m_folder.string()}, "usage"},
        {{(m_folder / "shots").string()}, "no data file"},
        {{(m_folder / "missing.dzy").string()}, "not a readable data file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{ZY_IMAGEVIEW_DEMO};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto run = guitest::RunChild(argv, 30000);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
