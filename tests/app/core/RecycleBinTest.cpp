/*
 * Tests moving a file into the home trash, which keeps the content in one folder and a note of the
 * path it came from in another. The fixture points XDG_DATA_HOME at a folder of its own before
 * each test and puts the old value back afterwards, since the environment is shared by the whole
 * process.
 */
#include "app/core/RecycleBin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private home trash for the test; the user's own is never touched.
class RecycleBinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("zy_trash_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "data dir");
        const char* old = std::getenv("XDG_DATA_HOME");
        // An unset variable is kept apart from an empty one. The value is copied because the
        // pointer from getenv may not survive the setenv below.
        m_hadOld = old != nullptr;
        if (old) {
            m_old = old;
        }
        ::setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld) {
            ::setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(m_root);
    }
    fs::path Make(const std::string& name, const std::string& content) {
        const fs::path p = m_root / "data dir" / name;
        // The temporary stream closes at the end of the statement, so the content is on disk when
        // the path is returned.
        std::ofstream(p) << content;
        return p;
    }
    static std::string Slurp(const fs::path& p) {
        // A missing file reads as an empty text, so a comparison with real content simply fails.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path m_root;
    std::string m_old;
    bool m_hadOld = false;
};

} // namespace

TEST_F(RecycleBinTest, MovesTheFileIntoTheTrashWithItsOriginalPath) {
    const fs::path first = Make("DATA 1.dzy", "one");
    ASSERT_TRUE(zy::MoveToRecycleBin(first));
    EXPECT_FALSE(fs::exists(first));
    const fs::path trash = m_root / "share" / "Trash";
    EXPECT_EQ("one", Slurp(trash / "files" / "DATA 1.dzy"));
    // The stored path is percent-encoded, a space becoming %20, while the slashes stay.
    const std::string info = Slurp(trash / "info" / "DATA 1.dzy.trashinfo");
    EXPECT_NE(std::string::npos,
              info.find("[Trash Info]\nPath=" + (m_root / "data%20dir" / "DATA%201.dzy").string()))
        << info;
    EXPECT_NE(std::string::npos, info.find("\nDeletionDate=")) << info;

    // A second file of the same name gets its own entry; the first stays restorable.
    const fs::path second = Make("DATA 1.dzy", "two");
    ASSERT_TRUE(zy::MoveToRecycleBin(second));
    EXPECT_EQ("one", Slurp(trash / "files" / "DATA 1.dzy"));
    // The number goes after the extension, and the info file follows the same name.
    EXPECT_EQ("two", Slurp(trash / "files" / "DATA 1.dzy 2"));
    EXPECT_TRUE(fs::exists(trash / "info" / "DATA 1.dzy 2.trashinfo"));
}

TEST_F(RecycleBinTest, MissingFileOrUnusableTrashChangesNothing) {
    EXPECT_FALSE(zy::MoveToRecycleBin(m_root / "data dir" / "missing.dzy"));

    // A trash folder that is a link to somewhere else is not used.
    fs::create_directories(m_root / "share");
    fs::create_directories(m_root / "elsewhere");
    fs::create_directory_symlink(m_root / "elsewhere", m_root / "share" / "Trash");
    const fs::path file = Make("keep.dzy", "kept");
    EXPECT_FALSE(zy::MoveToRecycleBin(file));
    EXPECT_EQ("kept", Slurp(file));
    // The link leads to a real, empty folder, so a move that followed it would leave something
    // here.
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere"));
}
