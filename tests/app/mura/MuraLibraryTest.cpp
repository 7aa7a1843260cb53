/*
 * Checks that all engines handed out share one load of the library, which lasts until the last of
 * them is released. The load counter is read first and compared as a difference, so loads made
 * earlier in the same process do not matter.
 */
#include "app/mura/MuraLibrary.h"
#include "extlibs/ZyMura/MuraEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(MuraLibrary, TwoWindowsInTurnLoadAndFreeTheLibraryTwice) {
    const int before = zy::MuraLibrary::LoadsSoFar();
    for (int window = 0; window < 2; ++window) {
        zy::MuraEngine* engine = zy::MuraLibrary::Acquire();
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(zy::MuraLibrary::IsLoaded());
        // a run with no planes fails without harm
        EXPECT_LT(engine->Run(nullptr, nullptr), 0);
        zy::MuraLibrary::Release(engine);
        EXPECT_FALSE(zy::MuraLibrary::IsLoaded());
    }
    EXPECT_EQ(zy::MuraLibrary::LoadsSoFar(), before + 2);
}

TEST(MuraLibrary, OverlappingWindowsShareOneLoad) {
    const int before = zy::MuraLibrary::LoadsSoFar();
    zy::MuraEngine* first = zy::MuraLibrary::Acquire();
    zy::MuraEngine* second = zy::MuraLibrary::Acquire();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Two engines are out, so the first release must leave the library loaded; only the second
    // unloads it, and the counter rises by 1, not 2.
    zy::MuraLibrary::Release(first);
    EXPECT_TRUE(zy::MuraLibrary::IsLoaded());
    zy::MuraLibrary::Release(second);
    EXPECT_FALSE(zy::MuraLibrary::IsLoaded());
    EXPECT_EQ(zy::MuraLibrary::LoadsSoFar(), before + 1);
}

} // namespace
