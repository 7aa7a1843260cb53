#include "gui/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Both pages and both dialogs open over the made-up data and are shot; nothing is reported.
TEST(ConditionPagesHarness, ShowsThePagesAndTheDialogs) {
    const fs::path folder = fs::temp_directory_path() / ("zy-conditionpages-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const auto run = guitest::RunChild(
        {ZY_CONDITIONPAGES_HARNESS, "--language", "0411", "--screenshot", folder.string()}, 60000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("message"), std::string::npos) << run.output;
    for (const char* name : {"range-page", "spot-page", "new-layout", "new-shape"}) {
        wxImage image;
        EXPECT_TRUE(image.LoadFile((folder / (std::string(name) + ".png")).string(), wxBITMAP_TYPE_PNG))
            << name;
        if (!image.IsOk()) continue;
        // the page's grey frame at the top-left corner of the page pictures
        if (std::string(name).find("page") != std::string::npos) {
            EXPECT_EQ(0x99, image.GetRed(0, 0)) << name;
            EXPECT_EQ(0xFF, image.GetRed(3, 3)) << name;
        }
    }
    fs::remove_all(folder);
}

TEST(ConditionPagesHarness, RefusesWhatItCannotShow) {
    const auto run = guitest::RunChild({ZY_CONDITIONPAGES_HARNESS, "/nonexistent/missing.dzy"}, 30000);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("no readable data file"), std::string::npos) << run.output;
}

} // namespace
