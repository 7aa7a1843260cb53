/*
 * Compares the dynamic symbols that nm lists for the built library with a fixed set of names, so
 * an export that is missing and one that is extra both fail.
 */
#include "drawing/Zy2DDrawingExports.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(Exports, TheLibraryExportsExactlyTheSixteenEntryPoints) {
    // The folder comes from the address of a linked function, so the test does not depend on the
    // working directory.
    const std::filesystem::path library =
        zy::platform::FolderOfAddress(reinterpret_cast<const void*>(&CZy2DDrawing_Mark)) /
        "libZy2DDrawing.so";
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    const std::string command = "nm -D --defined-only '" + library.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::set<std::string> names;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A line of nm holds address, type and name; lines with fewer fields are skipped.
        if (fields >> address >> type >> name) names.insert(name);
    }
    // A failing or absent nm shows up here as a nonzero exit status.
    ASSERT_EQ(0, pclose(pipe));
    const std::set<std::string> expected = {
        "CZy2DDrawing_Bitmap",     "CZy2DDrawing_ChromaticityDiagram",
        "CZy2DDrawing_Circle",     "CZy2DDrawing_ColorShift",
        "CZy2DDrawing_Cross",      "CZy2DDrawing_Dc",
        "CZy2DDrawing_DragRect",   "CZy2DDrawing_EditLine",
        "CZy2DDrawing_Evaluation", "CZy2DDrawing_Mark",
        "CZy2DDrawing_Polygon",    "CZy2DDrawing_PolygonDrawDragHandles",
        "CZy2DDrawing_Rectangle",  "CZy2DDrawing_SelectAnyTwoPoints",
        "CZy2DDrawing_ToolTip",    "CZy2DDrawing_VHLine",
    };
    EXPECT_EQ(expected, names);
}

} // namespace
