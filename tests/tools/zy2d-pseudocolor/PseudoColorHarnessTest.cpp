/*
 * Runs the pseudo-colour harness as a child process and checks its exit code, its printed
 * operations and its pictures. The harness first writes its own demo data file, which the
 * screenshot run then reads from the same folder.
 */
#include "gui/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// SetUp runs before each test, so no test sees the pictures or data of another.
class PseudoColorHarness : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("zy-pseudocolor-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "shots");
        const auto run = guitest::RunChild(
            {ZY_PSEUDOCOLOR_HARNESS, "--write-demo", (m_folder / "DEMO.dzy").string()}, 30000);
        // Fatal: without the demo file gtest skips the test body.
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
};

// Modes 0, 1 and 2 on measured data: contours, marks and lines, spot numbers, colour-shift arrows and
// three zoom clicks, each posting operation 19 to the data view.
TEST_F(PseudoColorHarness, ShowsTheModesAndRecordsTheOperations) {
    for (const char* dpi : {"96", "144"}) {
        SCOPED_TRACE(dpi);
        const auto run = guitest::RunChild({ZY_PSEUDOCOLOR_HARNESS, "--dpi", dpi, "--screenshot",
                                            (m_folder / "shots").string(), m_folder.string()},
                                           60000);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // One line per zoom click, directly after one another; other output between them fails the
        // test.
        EXPECT_NE(run.output.find("operation 19 1\noperation 19 1\noperation 19 1\n"), std::string::npos)
            << run.output;
        for (const char* step :
             {"mode0-contours", "mode1-marks-lines", "mode2-spots", "mode2-arrows", "mode2-zoomed"}) {
            const fs::path shot =
                m_folder / "shots" / (std::string("pseudocolor-") + step + "-" + dpi + "dpi.png");
            wxImage image;
            ASSERT_TRUE(image.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
            // Keeps a copy outside the folder that TearDown removes.
            if (const char* keep = std::getenv("ZY_SCREENSHOT_DIR"))
                fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
        }
    }
}

TEST_F(PseudoColorHarness, RefusesWhatItCannotShow) {
    // DEMO.dzy lies in the same folder, so the harness must not fall back to it when the named
    // file is missing.
    const auto run = guitest::RunChild({ZY_PSEUDOCOLOR_HARNESS, (m_folder / "missing.dzy").string()}, 30000);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("not a readable data file"), std::string::npos) << run.output;
}

} // namespace
