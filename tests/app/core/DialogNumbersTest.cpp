/*
 * Checks small helpers behind the dialogs: number and version texts, the listing of data files in
 * a folder, and the message for a system error. The listing runs on a real temporary folder, the
 * error message against a recorder in place of a message box.
 */
#include "app/core/DialogNumbers.h"
#include "app/core/DataFileListing.h"
#include "app/core/SystemError.h"
#include "app/core/UserMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <unistd.h>

TEST(DialogNumbersTest, FormatDoubleTrimmedDropsTrailingZerosOfTheFraction) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // Zeros go only from the fraction, and the point goes with the last of them: 3.0000 becomes 3,
    // while 100 without a fraction keeps its zeros.
    const Case cases[] = {{"%.4f", 2.5, "2.5"},
                          {"%.4f", 3.0, "3"},
                          {"%.2f", 0.0, "0"},
                          {"%.0f", 100.0, "100"},
                          {"%.3f", -10.5, "-10.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, zy::FormatDoubleTrimmed(c.format, c.value));
    }
    EXPECT_EQ('.', zy::GetDecimalSeparator()); // the C locale of the tests
}

TEST(DialogNumbersTest, FormatVersionNumber) {
    struct Case {
        int version;
        const char* expected;
    };
    // The last four digits, the two before them and the rest form the parts: 1210003 splits into
    // 1, 21 and 0003, with leading zeros kept.
    for (const Case& c :
         {Case{1210003, "1.21.0003"}, Case{1100000, "1.10.0000"}, Case{1000001, "1.00.0001"}}) {
        std::string text;
        EXPECT_EQ(1, zy::FormatVersionNumber(c.version, text));
        EXPECT_EQ(c.expected, text);
    }
}

TEST(DialogNumbersTest, ListDataFilesAppendsDataFilesOnly) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zy_list_" + std::to_string(::getpid()));
    // A folder with the right extension must not be listed, nor b.DZY, since the extension is
    // compared by case.
    fs::create_directories(dir / "sub.dzy");
    for (const char* name : {"a.dzy", "b.DZY", "c.pzy", "d.dzy"})
        std::ofstream(dir / name) << "x";

    std::vector<std::string> paths = {"kept"};
    EXPECT_EQ(0, zy::ListDataFiles(dir.string(), paths));
    // Directory order is unspecified, so the new paths are sorted; the first element stays out to
    // show that the call appends behind existing entries.
    std::sort(paths.begin() + 1, paths.end());
    EXPECT_EQ((std::vector<std::string>{"kept", (dir / "a.dzy").string(), (dir / "d.dzy").string()}), paths);

    fs::create_directories(dir / "empty");
    std::vector<std::string> none;
    EXPECT_EQ(0, zy::ListDataFiles((dir / "empty").string(), none));
    EXPECT_TRUE(none.empty());
    // A missing folder is reported as an errno value, whereas an empty one is a success with no
    // paths.
    EXPECT_EQ(ENOENT, zy::ListDataFiles((dir / "missing").string(), none));
    fs::remove_all(dir);
}

TEST(DialogNumbersTest, ShowLastSystemErrorShowsTheSystemTextWithTheErrorIcon) {
    struct Recorder : zy::UserMessages {
        // Supplies no text of its own, so what gets shown has to come from the system.
        std::optional<std::string> Text(int) override { return std::nullopt; }
        zy::MessageAnswer Show(int, const std::string& text, zy::MessageIcon icon,
                               zy::MessageButtons) override {
            shown.push_back(text);
            icons.push_back(icon);
            return zy::MessageAnswer::Ok;
        }
        std::vector<std::string> shown;
        std::vector<zy::MessageIcon> icons;
    } messages;
    zy::ShowLastSystemError(messages, ENOENT);
    // Code 0 means no error and must show nothing, which is why each list below holds a single
    // entry after two calls.
    zy::ShowLastSystemError(messages, 0);
    EXPECT_EQ((std::vector<std::string>{"No such file or directory"}), messages.shown);
    EXPECT_EQ((std::vector<zy::MessageIcon>{zy::MessageIcon::Error}), messages.icons);
}
