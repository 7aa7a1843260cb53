#include "app/views/DrawingLibrary.h"
#include "app/views/DrawingCalls.h"
#include "drawing/PixelCanvas.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zy::views::DrawingLibrary;

constexpr uint32_t Background = 0x808080;
constexpr const char* ChildFolderVariable = "ZY_DRAWING_BINDING_CHILD_FOLDER";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zydrawXXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The test library lacking CZy2DDrawing_Circle, under the real library's file name.
void PlantPartialLibrary(const std::filesystem::path& folder) {
    std::filesystem::copy_file(zy::platform::ProgramFolder() / "libzydrawingpartial.so",
                               folder / DrawingLibrary::FileName,
                               std::filesystem::copy_options::overwrite_existing);
}

// Every drawing call of the views with usable arguments; the results in call order.
std::vector<int> CallEverything(const DrawingLibrary* library, cairo_t* dc, cairo_t* source) {
    const ZyDrawPoint points[] = {{2, 2}, {20, 4}, {12, 18}};
    int x = 0, y = 0;
    cairo_surface_t* bitmap = cairo_get_target(source);
    return {
        zy::views::DrawToolTip(library, dc, "1.25", 255, {0, 0, 40, 40}, 2, 2),
        zy::views::DrawDragRect(library, dc, {2, 2, 20, 20}),
        zy::views::DrawVHLine(library, dc, 0x0000FF, {0, 0, 40, 40}, 5, 6),
        zy::views::DrawCircle(library, dc, {2, 2, 20, 20}, 0x0000FF, "1", 3, 22),
        zy::views::DrawRectangle(library, dc, {2, 2, 20, 20}, 0x0000FF, "2", 3, 22),
        zy::views::DrawEvaluation(library, dc, {2, 2, 20, 20}, 0x0000FF, 0x191919, 1, 3, 3, 22),
        zy::views::DrawColorShift(library, dc, 0x0000FF, 4, {2, 2, 20, 20}, 1, {10, 10, 20, 20}),
        zy::views::DrawDc(library, dc, {0, 0, 10, 10}, source, {0, 0, 10, 10}),
        ZY_DRAWING_CALL(library, CZy2DDrawing_Mark, dc, 10, 10, ZyColorRef{0xFF}, ZyColorRef{0x191919}),
        ZY_DRAWING_CALL(library, CZy2DDrawing_Cross, dc, ZyDrawRect{2, 2, 20, 20}),
        ZY_DRAWING_CALL(library, CZy2DDrawing_Polygon, dc, points, 3, ZyColorRef{0xFF}, "3", 3, 22),
        ZY_DRAWING_CALL(library, CZy2DDrawing_PolygonDrawDragHandles, dc, ZyDrawRect{2, 2, 20, 20}, points, 3,
                        3, 4),
        ZY_DRAWING_CALL(library, CZy2DDrawing_SelectAnyTwoPoints, dc, 4, 4, 14, 14),
        ZY_DRAWING_CALL(library, CZy2DDrawing_ChromaticityDiagram, dc, ZyDrawRect{0, 0, 40, 40}, 0, 0, 1),
        ZY_DRAWING_CALL(library, CZy2DDrawing_Bitmap, dc, 0, 0, 20, 20, bitmap, 100.0, &x, &y, 0,
                        ZyColorRef{0}),
        ZY_DRAWING_CALL(library, CZy2DDrawing_EditLine, dc, 2, 2, 20, 20, ZyColorRef{0xFF}),
    };
}

class MessageRecorder {
public:
    MessageRecorder() {
        m_previous = zy::platform::SetMessageBoxHook(
            [this](const std::string& text, const std::string&, zy::platform::MessageBoxIcon) {
                m_texts.push_back(text);
            });
    }
    ~MessageRecorder() { zy::platform::SetMessageBoxHook(m_previous); }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    zy::platform::MessageBoxHook m_previous;
    std::vector<std::string> m_texts;
};

TEST(DrawingBinding, LoadsFromTheProgramFolderAndPassesTheArgumentsOn) {
    DrawingLibrary library;
    ASSERT_EQ(0, zy::views::LoadDrawingLibrary(&library));
    ASSERT_TRUE(library.IsLoaded());

    // The cursor lines: color, rectangle and point reach the entry point in its own order.
    PixelCanvas lines(30, 30, Background);
    EXPECT_EQ(0, zy::views::DrawVHLine(&library, lines.Dc(), 0x000000FF, {0, 0, 30, 30}, -1, 5));
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(0xFF0000u, lines.At(x, 5));
    EXPECT_EQ(Background, lines.At(10, 6));

    // The color-shift line: start in left/top, end in right/bottom.
    PixelCanvas arrow(30, 30, Background);
    EXPECT_EQ(0, zy::views::DrawColorShift(&library, arrow.Dc(), 0x000000FF, 0, {3, 20, 25, 20}, 0, {}));
    EXPECT_EQ(0xFF0000u, arrow.At(3, 20));
    EXPECT_EQ(0xFF0000u, arrow.At(24, 20));
    EXPECT_EQ(Background, arrow.At(25, 20));

    // The tool tip: text, alpha, bounds and point reach the entry point in its own order.
    PixelCanvas tip(200, 100, 0xFFFFFF);
    EXPECT_EQ(0, zy::views::DrawToolTip(&library, tip.Dc(), "1.25", 255, {0, 0, 200, 100}, 2, 3));
    EXPECT_EQ(0u, tip.At(18, 19)); // inside the box that opens 15 pixels right of and below the point
    EXPECT_EQ(0xFFFFFFu, tip.At(16, 19));

    // The evaluation frame: colour, outline colour, width, number and label point.
    PixelCanvas frame(40, 40, Background);
    EXPECT_EQ(
        0, zy::views::DrawEvaluation(&library, frame.Dc(), {5, 5, 35, 35}, 0x0000FF, 0xFF0000, 1, -1, 0, 0));
    EXPECT_EQ(0x0000FFu, frame.At(5, 20));
    EXPECT_EQ(0xFF0000u, frame.At(6, 20));

    // The device copy: 100 % from the source's origin to the target's origin.
    PixelCanvas source(30, 30), target(30, 30, Background);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            source.Set(x, y, static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8));
    EXPECT_EQ(0, zy::views::DrawDc(&library, target.Dc(), {4, 4, 14, 12}, source.Dc(), {6, 6, 16, 14}));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(source.At(x, y), target.At(x, y)) << x << "," << y;
    EXPECT_EQ(Background, target.At(10, 0));

    // Every call draws something, and results other than 0 come back to the caller.
    PixelCanvas canvas(40, 40, Background);
    const auto before = canvas.Pixels();
    for (int result : CallEverything(&library, canvas.Dc(), source.Dc()))
        EXPECT_EQ(0, result);
    EXPECT_FALSE(canvas.ChangedSince(before).empty());
    EXPECT_EQ(5, zy::views::DrawRectangle(&library, nullptr, {0, 0, 5, 5}, 0xFF, "", 0, 0));
    EXPECT_EQ(7, zy::views::DrawDc(&library, nullptr, {0, 0, 5, 5}, source.Dc(), {0, 0, 5, 5}));
    EXPECT_EQ(5, ZY_DRAWING_CALL(&library, CZy2DDrawing_Mark, nullptr, 1, 1, ZyColorRef{0}, ZyColorRef{0}));
}

TEST(DrawingBinding, WithoutTheLibraryNothingIsDrawnOrShown) {
    MessageRecorder messages;
    TempFolder empty;
    DrawingLibrary library;
    EXPECT_EQ(8, library.LoadFrom(empty.Path()));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(nullptr, library.Lookup("CZy2DDrawing_Rectangle"));
    EXPECT_EQ(8, zy::views::LoadDrawingLibrary(nullptr));

    PixelCanvas canvas(40, 40, Background), source(20, 20);
    const auto before = canvas.Pixels();
    for (const DrawingLibrary* absent :
         {static_cast<const DrawingLibrary*>(&library), static_cast<const DrawingLibrary*>(nullptr)})
        for (int result : CallEverything(absent, canvas.Dc(), source.Dc()))
            EXPECT_EQ(0, result);
    // Even the calls that would report a missing context give 0: nothing was called.
    EXPECT_EQ(0, ZY_DRAWING_CALL(&library, CZy2DDrawing_Mark, nullptr, 1, 1, ZyColorRef{0}, ZyColorRef{0}));
    EXPECT_TRUE(canvas.ChangedSince(before).empty());
    EXPECT_TRUE(messages.Texts().empty());

    // A library freed at exit behaves the same.
    ASSERT_EQ(0, library.Load());
    library.Free();
    EXPECT_EQ(0, zy::views::DrawRectangle(&library, canvas.Dc(), {2, 2, 20, 20}, 0xFF, "", 0, 0));
    EXPECT_TRUE(canvas.ChangedSince(before).empty());
}

TEST(DrawingBinding, AMissingEntryPointSkipsOnlyItsDrawing) {
    MessageRecorder messages;
    TempFolder folder;
    PlantPartialLibrary(folder.Path());
    DrawingLibrary library;
    ASSERT_EQ(0, library.LoadFrom(folder.Path()));
    EXPECT_EQ(nullptr, library.Lookup("CZy2DDrawing_Circle"));

    PixelCanvas circle(20, 20, Background);
    EXPECT_EQ(0, zy::views::DrawCircle(&library, circle.Dc(), {2, 2, 18, 18}, 0xFF, "1", 0, 0));
    EXPECT_EQ(Background, circle.At(2, 10));

    PixelCanvas rectangle(20, 20, Background), source(20, 20);
    EXPECT_EQ(0, zy::views::DrawRectangle(&library, rectangle.Dc(), {2, 2, 18, 18}, 0xFF, "1", 0, 0));
    EXPECT_EQ(0xFF00FFu, rectangle.At(10, 10));

    // All the others are there.
    const std::vector<int> results = CallEverything(&library, rectangle.Dc(), source.Dc());
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(0, results[i]) << i;
    EXPECT_TRUE(messages.Texts().empty());

    // Entry points remembered from the partial library are forgotten on a reload: the full one draws
    // its circle.
    ASSERT_EQ(0, library.Load());
    EXPECT_NE(nullptr, library.Lookup("CZy2DDrawing_Circle"));
    PixelCanvas again(20, 20, Background);
    zy::views::DrawCircle(&library, again.Dc(), {2, 2, 18, 18}, 0xFF, "1", 0, 0);
    EXPECT_NE(Background, again.At(2, 10));
}

// Runs in a child started with a planted library of the same name on the library search path.
TEST(DrawingBindingChild, LoadsOnlyFromItsOwnFolder) {
    const char* emptyFolder = std::getenv(ChildFolderVariable);
    if (emptyFolder == nullptr) GTEST_SKIP() << "runs as the child of PlantedLibraryIsNotLoaded";

    // The plant is effective: a load by bare name takes it. (First, while no library of that name is
    // loaded yet.)
    void* bare = dlopen(DrawingLibrary::FileName, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, bare);
    EXPECT_NE(nullptr, dlsym(bare, "ZyDrawingTestMarker"));
    dlclose(bare);

    DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    EXPECT_NE(nullptr, library.Lookup("CZy2DDrawing_Circle"));
    EXPECT_EQ(nullptr, library.Lookup("ZyDrawingTestMarker")); // the real library, not the planted one
    library.Free();
    EXPECT_EQ(8, library.LoadFrom(emptyFolder));
    if (!HasFailure()) std::ofstream(std::filesystem::path(emptyFolder) / "child-passed") << "ok";
}

TEST(DrawingBinding, PlantedLibraryIsNotLoaded) {
    TempFolder planted, empty;
    PlantPartialLibrary(planted.Path());
    const std::string self = (zy::platform::ProgramFolder() / "app_views_tests").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LD_LIBRARY_PATH", planted.Path().c_str(), 1);
        setenv(ChildFolderVariable, empty.Path().c_str(), 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=DrawingBindingChild.*",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(std::filesystem::exists(empty.Path() / "child-passed"));
}

} // namespace
