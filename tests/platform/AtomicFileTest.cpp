#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zy::platform;

namespace {
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zyatomicXXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};
} // namespace

TEST(AtomicFile, ReplacesWholeFile) {
    TempDir dir;
    fs::path target = dir.path / "a.szy";
    std::error_code ec;
    std::string first = "first", second = "second content";
    ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(first)), ec)) << ec.message();
    ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(second)), ec)) << ec.message();
    EXPECT_EQ(ReadAll(target), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AbandonedWriteLeavesOldFileAndNoTemporary) {
    TempDir dir;
    fs::path target = dir.path / "b.evl";
    std::error_code ec;
    std::string old = "old";
    ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(old)), ec));
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.Open(ec));
        ASSERT_TRUE(file.Write("half", 4, ec));
        // no Commit: a failure in the middle of a save
    }
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, UnwritableFolderFailsWithoutTouchingTarget) {
    std::error_code ec;
    std::string data = "x";
    EXPECT_FALSE(WriteFileAtomically("/nonexistent-folder/c.ucl", std::as_bytes(std::span(data)), ec));
    EXPECT_TRUE(ec);
}
