#include "app/core/RuntimeLibraries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(RuntimeLibraries, AColorLibraryWithoutItsEntryPointsStopsTheChainButNotTheRangeLibrary) {
    const fs::path folder = fs::temp_directory_path() / ("zy_rt_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A loadable library without the colour entry points, under every name.
    for (const char* name : {"libZy2DCalculateColor.so", "libZy2DFileImport.so", "libZy2DDrawing.so",
                             "libZy2DEvalRange_Spot.so"})
        fs::copy_file(ZY_LANGUAGE_STANDIN, folder / name);
    zy::RuntimeLibraries libraries;
    libraries.Load(folder);
    EXPECT_TRUE(libraries.Color().IsLoaded()); // stays loaded until exit
    EXPECT_FALSE(libraries.ColorLoaded());
    EXPECT_FALSE(libraries.FileImport().IsLoaded());
    EXPECT_FALSE(libraries.Drawing().IsLoaded());
    EXPECT_TRUE(libraries.EvalRange().IsLoaded());
    libraries.ReleaseCalculationLibraries();
    libraries.ReleaseEvalRangeLibrary();
    EXPECT_FALSE(libraries.Color().IsLoaded());
    EXPECT_FALSE(libraries.EvalRange().IsLoaded());
    libraries.ReleaseCalculationLibraries(); // again: nothing to release
    fs::remove_all(folder);
}

TEST(RuntimeLibraries, TheRealColorLibraryOpensTheChain) {
    // The build puts the color-calculation, file-import and drawing libraries beside the tests, so the
    // whole chain loads.
    zy::RuntimeLibraries libraries;
    libraries.Load(fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_TRUE(libraries.ColorLoaded());
    EXPECT_TRUE(libraries.FileImport().IsLoaded());
    EXPECT_TRUE(libraries.Drawing().IsLoaded());
}

} // namespace
