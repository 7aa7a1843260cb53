/*
 * Checks how a stored language value and the libraries that can be loaded decide the language.
 * ChooseLanguage calls back with one code at a time; the callback turns it into a file name, tries
 * to load that file from a temporary folder and keeps the library only when asked to. The choice
 * is then compared with the library really held.
 */
#include "app/core/LanguageChoice.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A temporary folder with one loadable library file for each given code, deleted again with the
// object. The process id and a running counter keep the names of several folders apart.
class LanguageFolder {
public:
    explicit LanguageFolder(const std::vector<int>& codes) {
        m_folder = fs::temp_directory_path() /
                   ("zy_lang_" + std::to_string(::getpid()) + "_" + std::to_string(s_counter++));
        fs::create_directories(m_folder);
        for (int code : codes)
            fs::copy_file(ZY_LANGUAGE_STANDIN, m_folder / zy::LanguageLibraryFileName(code));
    }
    ~LanguageFolder() { fs::remove_all(m_folder); }
    const fs::path& Path() const { return m_folder; }

private:
    static inline int s_counter = 0;
    fs::path m_folder;
};

// The code is written as four hexadecimal digits with leading zeros: 1041 = 4 * 256 + 17 becomes
// 0411.
TEST(LanguageChoice, FileNamesFollowTheHexadecimalCode) {
    EXPECT_EQ("libres0411.so", zy::LanguageLibraryFileName(1041));
    EXPECT_EQ("libres0409.so", zy::LanguageLibraryFileName(1033));
    EXPECT_EQ("libres0804.so", zy::LanguageLibraryFileName(2052));
    EXPECT_EQ("libres0000.so", zy::LanguageLibraryFileName(0));
}

TEST(LanguageChoice, StoredValueAndPresentLibrariesDecide) {
    struct Case {
        const char* name;
        long stored;
        std::vector<int> present;
        int index;
        std::string held; // empty: none held
    };
    // A request for English never falls back to Japanese, while a missing Chinese library falls
    // back to English. Values that name neither try Japanese, then Chinese. The value 0x10000 +
    // 1033 loses its upper bits and counts as 1033.
    const Case cases[] = {
        {"absent value prefers Japanese", 0, {1041, 1033, 2052}, 0, "libres0411.so"},
        {"1041 probes like any unknown value", 1041, {1041, 1033}, 0, "libres0411.so"},
        {"unknown value without Japanese takes Chinese", 7, {2052, 1033}, 2, "libres0804.so"},
        {"English asked for", 1033, {1041, 1033, 2052}, 1, "libres0409.so"},
        {"Chinese asked for", 2052, {1041, 1033, 2052}, 2, "libres0804.so"},
        {"only the low 16 bits are the code", 0x10000 + 1033, {1033, 1041}, 1, "libres0409.so"},
        {"Chinese missing falls back to English", 2052, {1033}, 1, "libres0409.so"},
        {"English asked for and missing: nothing held", 1033, {1041}, 1, ""},
        {"neither probe loads: code 0 tried, then English", 0, {1033}, 1, "libres0409.so"},
        {"no library at all", 0, {}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageFolder folder(c.present);
        // Lives outside the callback, so the kept library is still there for the checks after the
        // choice is made. Declared after the folder, it is destroyed before the folder is deleted.
        zy::platform::DynamicLibrary held;
        std::vector<std::string> tried;
        const zy::LanguageChoice choice = zy::ChooseLanguage(c.stored, [&](int code, bool keep) {
            const std::string name = zy::LanguageLibraryFileName(code);
            tried.push_back(name);
            zy::platform::DynamicLibrary library;
            if (!library.LoadPath(folder.Path() / name)) return false;
            if (keep) held = std::move(library);
            return true;
        });
        EXPECT_EQ(c.index, choice.languageIndex);
        // A negative loadedCode means no library is held, even though languageIndex still names a
        // language.
        EXPECT_EQ(c.held, choice.loadedCode < 0 ? "" : zy::LanguageLibraryFileName(choice.loadedCode));
        EXPECT_EQ(!c.held.empty(), held.IsLoaded());
        // Only the case with value 0 and the single library 1033 gets here; the comparison fixes
        // the order of the attempts as well as their number.
        if (c.stored == 0 && c.present.size() == 1) { // neither probe loads: code 0, then English
            EXPECT_EQ((std::vector<std::string>{"libres0411.so", "libres0804.so", "libres0000.so",
                                                "libres0409.so"}),
                      tried);
        }
    }
}

} // namespace
