/*
 * Checks when CachedMapping hands back the view it holds and when it maps a file afresh. The tests
 * write small files of equal 32-bit values, map them, and tell a new view from a stale one by the
 * remapped output and the first value. The change cases run in sequence on one path, each starting
 * from the file the previous one left, so their order matters.
 */
#include "instrument_control/correction/CachedMapping.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

using zy::CachedMapping;

namespace {

// The view must hold at least four bytes. One value is enough to identify the content, as all
// values of a file are equal.
std::int32_t FirstValue(const void* view) {
    return *static_cast<const std::int32_t*>(view);
}

} // namespace

// The kept view is used only while the path names the same, unchanged file.
TEST(CachedMapping, KeepsTheViewUntilTheFileChanges) {
    TestFolder folder;
    const auto path = folder.Path() / "map.cal";
    TestFolder::WriteValues(path, std::vector<std::int32_t>(64, 1));
    CachedMapping mapping;
    bool remapped = false;
    const void* first = mapping.Map(path.string(), 64 * 4, &remapped);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(remapped);
    EXPECT_EQ(first, mapping.Map(path.string(), 64 * 4, &remapped));
    EXPECT_FALSE(remapped);

    struct Change {
        const char* name;
        void (*apply)(const std::filesystem::path& path, std::int32_t value);
    } changes[] = {
        {"a new file renamed over it, as an installation does",
         [](const std::filesystem::path& path, std::int32_t value) {
             // The staged file is again 64 values long, so its size cannot give the change away.
             const auto staged = path.parent_path() / "staged.tmp";
             TestFolder::WriteValues(staged, std::vector<std::int32_t>(64, value));
             std::filesystem::rename(staged, path);
         }},
        {"rewritten in place with another size",
         [](const std::filesystem::path& path, std::int32_t value) {
             TestFolder::WriteValues(path, std::vector<std::int32_t>(128, value));
         }},
        {"rewritten in place, same size, another modification time",
         [](const std::filesystem::path& path, std::int32_t value) {
             // The case before left 128 values, so the size stays the same. The time is set after
             // the write, 5 s past the old one, because a quick rewrite alone might not move it
             // visibly.
             const auto written = std::filesystem::last_write_time(path);
             TestFolder::WriteValues(path, std::vector<std::int32_t>(128, value));
             std::filesystem::last_write_time(path, written + std::chrono::seconds(5));
         }},
    };
    // Starts past the 1 written first and grows with each case, so a view of older content shows a
    // wrong value.
    std::int32_t value = 2;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(path, value);
        const void* view = mapping.Map(path.string(), 64 * 4, &remapped);
        ASSERT_NE(nullptr, view);
        EXPECT_TRUE(remapped);
        EXPECT_EQ(value, FirstValue(view));
        mapping.Map(path.string(), 64 * 4, &remapped);
        EXPECT_FALSE(remapped);
        ++value;
    }
}

TEST(CachedMapping, AnotherPathAMissingFileAndAShortFile) {
    TestFolder folder;
    const auto a = folder.Path() / "a.cal", b = folder.Path() / "b.cal";
    TestFolder::WriteValues(a, std::vector<std::int32_t>(16, 10));
    TestFolder::WriteValues(b, std::vector<std::int32_t>(16, 20));
    CachedMapping mapping;
    bool remapped = false;
    // 16 values of 4 bytes make 64 bytes, the whole file, which is why a request for 65 further
    // down is one too many.
    ASSERT_NE(nullptr, mapping.Map(a.string(), 64));
    const void* view = mapping.Map(b.string(), 64, &remapped);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(remapped);
    EXPECT_EQ(20, FirstValue(view));
    // More bytes than the kept file holds: refused, and nothing stays mapped.
    EXPECT_EQ(nullptr, mapping.Map(b.string(), 65));
    std::filesystem::remove(a);
    EXPECT_EQ(nullptr, mapping.Map(a.string(), 64));
    // This path was mapped at the start with 10 in it; reading 30 shows that the old view did not
    // come back.
    TestFolder::WriteValues(a, std::vector<std::int32_t>(16, 30));
    view = mapping.Map(a.string(), 64, &remapped);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(remapped);
    EXPECT_EQ(30, FirstValue(view));
}
