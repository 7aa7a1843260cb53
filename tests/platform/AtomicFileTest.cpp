#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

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

// A file the user made read-only is refused, not replaced (by root too: its mode counts), and a
// writable one keeps its mode through a save.
TEST(AtomicFile, ReadOnlyTargetIsRefusedAndLeftAsItWas) {
    TempDir dir;
    std::error_code ec;
    const std::string old = "old", fresh = "new";
    struct Case {
        const char* name;
        fs::perms mode;
        bool refused;
    };
    const Case cases[] = {
        {"read-only.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
        {"no-rights.txt", fs::perms::none, true},
        {"group-writable.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write, false},
        {"writable.txt", fs::perms::owner_read | fs::perms::owner_write, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir.path / c.name;
        ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(old)), ec));
        fs::permissions(target, c.mode);
        // a group-writable file the user owns is not his to write unless he is root
        const bool refused = c.refused || (::geteuid() != 0 && c.mode == cases[2].mode);
        EXPECT_EQ(!refused, WriteFileAtomically(target, std::as_bytes(std::span(fresh)), ec));
        if (refused) EXPECT_EQ(std::errc::permission_denied, ec);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(refused ? old : fresh, ReadAll(target));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 4);
}

// A rewrite of the file a caller read replaces that file only: one deleted or replaced meanwhile
// stays as it is, and no temporary is left.
TEST(AtomicFile, CommitOverReplacesOnlyTheFileThatWasRead) {
    struct Case {
        const char* name;
        int change; // 0 none, 1 removed, 2 replaced by another file
        bool committed;
        std::errc error;
    };
    const Case cases[] = {{"unchanged", 0, true, std::errc()},
                          {"removed", 1, false, std::errc::no_such_file_or_directory},
                          {"replaced", 2, false, std::errc::operation_canceled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path target = dir.path / "d.dzy";
        std::error_code ec;
        std::string read = "reduced", rewritten = "enlarged", other = "saved anew";
        ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(read)), ec));
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        AtomicFile file(target);
        ASSERT_TRUE(file.Open(ec));
        ASSERT_TRUE(file.Write(rewritten.data(), rewritten.size(), ec));
        if (c.change == 1) fs::remove(target);
        if (c.change == 2) ASSERT_TRUE(WriteFileAtomically(target, std::as_bytes(std::span(other)), ec));
        EXPECT_EQ(file.CommitOver(st.st_dev, st.st_ino, ec), c.committed);
        if (c.committed)
            EXPECT_FALSE(ec) << ec.message();
        else
            EXPECT_EQ(ec, std::make_error_code(c.error));
        const std::string expected[] = {rewritten, "", other};
        EXPECT_EQ(fs::exists(target), c.change != 1);
        if (c.change != 1) EXPECT_EQ(ReadAll(target), expected[c.change]);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()),
                  c.change == 1 ? 0 : 1);
    }
}

// A save killed before its rename leaves ".<name>.XXXXXX"; the next save into the folder removes
// it at once when it is of the format being saved (ours), after a minute when of another (other
// programs make such names too), and nothing that is not plainly such a leftover.
TEST(AtomicFile, NextSaveRemovesStaleTemporariesOfTheFolder) {
    TempDir dir;
    const auto make = [&dir](const std::string& name, bool old) {
        std::ofstream(dir.path / name) << "partial";
        if (old) {
            const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, (dir.path / name).c_str(), times, 0);
        }
    };
    struct Case {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {".DATA0001.dzy.Ab3xYz", true, true},  // an interrupted save of another data file
        {".DATA0002.dzy.000000", true, true},  //
        {".DATA0003.dzy.Ab3xYz", false, true}, // killed a moment ago: no save holds it
        {".notes.txt.Ab3xYz", true, true},     // another format, long untouched
        {".notes.txt.Cd4xYz", false, false},   // another format, maybe another program's save
        {".DATA0004.dzy.Ab3xY", true, false},  // five characters: not mkstemp's
        {".DATA0005.dzy.Ab3-Yz", true, false}, // not mkstemp's alphabet
        {"DATA0006.dzy.Ab3xYz", true, false},  // not hidden
        {"..dzy.Ab3xYz", true, true},          // a save of the hidden file ".dzy"
        {"..Ab3xYz", true, false},             // no name at all
        {".DATA0007.dzy", true, false},        // no suffix at all
        {".locked.dzy.Ab3xYz", true, false},   // held by a save that is still running
    };
    for (const Case& c : cases)
        make(c.name, c.old);
    const int locked = ::open((dir.path / ".locked.dzy.Ab3xYz").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    fs::create_directory(dir.path / ".DATA0008.dzy.Ab3xYz"); // a folder is never removed
    fs::create_symlink("elsewhere", dir.path / ".DATA0009.dzy.Ab3xYz");

    std::error_code ec;
    const std::string bytes = "whole";
    ASSERT_TRUE(WriteFileAtomically(dir.path / "DATA0010.dzy", std::as_bytes(std::span(bytes)), ec))
        << ec.message();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir.path / c.name), !c.removed);
    }
    EXPECT_TRUE(fs::is_directory(dir.path / ".DATA0008.dzy.Ab3xYz"));
    EXPECT_TRUE(fs::is_symlink(dir.path / ".DATA0009.dzy.Ab3xYz"));
    EXPECT_EQ(ReadAll(dir.path / "DATA0010.dzy"), bytes);
    ::close(locked);
    // Once its save has gone, the locked one is a leftover too.
    EXPECT_EQ(RemoveStaleTemporaries(dir.path, ".dzy"), 1);
    EXPECT_EQ(RemoveStaleTemporaries(dir.path, ""), 0);
}

// Saves into one folder at once, each cleaning up as it opens: none takes another's temporary, and
// every one commits whole.
TEST(AtomicFile, SavesInProgressAreNeverTakenForStaleOnes) {
    TempDir dir;
    std::error_code ec;
    std::vector<std::unique_ptr<AtomicFile>> open;
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<AtomicFile>(dir.path / ("DATA000" + std::to_string(i) + ".dzy")));
        ASSERT_TRUE(open.back()->Open(ec)) << ec.message();
        ASSERT_TRUE(open.back()->Write("whole", 5, ec));
    }
    EXPECT_EQ(RemoveStaleTemporaries(dir.path, ".dzy"), 0);
    for (auto& file : open)
        EXPECT_TRUE(file->Commit(ec)) << ec.message();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ReadAll(dir.path / ("DATA000" + std::to_string(i) + ".dzy")), "whole");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 4);
}

// Both copies tell a full disk by its own name (never the "Input/output error" of a short copy)
// and leave no part of the file behind; a copy to a new file never replaces one that is there.
TEST(AtomicFile, CopiesTellAFullDiskAndLeaveNoPart) {
    TempDir dir;
    const fs::path disk = dir.path / "disk";
    fs::create_directories(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a small file system needs root";
    struct Unmount {
        fs::path at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path source = dir.path / "DATA0000.dzy";
    std::ofstream(source, std::ios::binary) << std::string(std::size_t(2) << 20, 'x');
    using Copy = bool (*)(const fs::path&, const fs::path&, std::error_code&);
    for (const auto& [name, copy] :
         {std::pair<const char*, Copy>{"atomically", CopyFileAtomically}, {"to a new file", CopyToNewFile}}) {
        SCOPED_TRACE(name);
        std::error_code ec;
        EXPECT_FALSE(copy(source, disk / "DATA0000.dzy", ec));
        EXPECT_EQ(ec, std::errc::no_space_on_device) << ec.message();
        EXPECT_TRUE(fs::is_empty(disk));
    }

    std::ofstream(disk / "DATA0001.dzy") << "kept";
    std::error_code ec;
    EXPECT_FALSE(CopyToNewFile(source, disk / "DATA0001.dzy", ec));
    EXPECT_EQ(ec, std::errc::file_exists) << ec.message();
    EXPECT_EQ(ReadAll(disk / "DATA0001.dzy"), "kept");
}
