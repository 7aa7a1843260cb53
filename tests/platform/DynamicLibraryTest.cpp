/*
 * Checks how a library name becomes a file name, and how a library is loaded from the folder of
 * the module that holds a given address.
 */
#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace zy::platform;

TEST(DynamicLibrary, FileNames) {
    // A .dll ending is dropped, and a name that already starts with lib and ends in .so passes
    // unchanged.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"zy5kusba", "libzy5kusba.so"},
        {"zy5kusba.dll", "libzy5kusba.so"},
        {"Zy2DDrawing", "libZy2DDrawing.so"},
        {"libfoo.so", "libfoo.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(SharedLibraryFileName(c.in), c.out);
    }
}

TEST(DynamicLibrary, LoadsFromOwnFolderAndFindsSymbols) {
    static int anchor;
    EXPECT_EQ(FolderOfAddress(&anchor), ProgramFolder());
    DynamicLibrary lib;
    ASSERT_TRUE(lib.Load("zyplatformtestplugin", &anchor)) << lib.Error();
    auto answer = reinterpret_cast<int (*)()>(lib.Symbol("zyTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(lib.Symbol("noSuchSymbol"), nullptr);
}

TEST(DynamicLibrary, MissingLibraryFails) {
    static int anchor;
    DynamicLibrary lib;
    EXPECT_FALSE(lib.Load("zyNoSuchLibrary", &anchor));
    EXPECT_FALSE(lib.IsLoaded());
    // After a failed load a symbol lookup must give null, and Error must not be empty.
    EXPECT_EQ(lib.Symbol("x"), nullptr);
    EXPECT_FALSE(lib.Error().empty());
}
