#include "app/controls/FileChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zy {
namespace {

class FileChooserAnswers : public testing::Test {
protected:
    void TearDown() override { FileChooser::SetAnswer({}); }
    void Answer(std::vector<std::string> paths) {
        FileChooser::SetAnswer([this, paths](const FileChooser::Request& request) {
            seen.push_back(request);
            return paths;
        });
    }
    std::vector<FileChooser::Request> seen;
};

// A single choice gives one path whatever the answer holds; only OpenMany gives several; an empty
// answer or an empty path is a cancel.
TEST_F(FileChooserAnswers, OnePathUnlessSeveralWereAskedFor) {
    Answer({"/a/x.ucl", "/a/y.ucl"});
    FileChooser::Request request;
    for (FileChooser::Mode mode : {FileChooser::Mode::Open, FileChooser::Mode::Save}) {
        request.mode = mode;
        EXPECT_EQ(std::vector<std::string>{"/a/x.ucl"}, FileChooser::Choose(request));
        EXPECT_EQ("/a/x.ucl", FileChooser::ChooseOne(request).value_or(""));
    }
    request.mode = FileChooser::Mode::OpenMany;
    EXPECT_EQ(2u, FileChooser::Choose(request).size());
    for (const std::vector<std::string>& cancel :
         {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        Answer(cancel);
        EXPECT_FALSE(FileChooser::ChooseOne(request).has_value());
    }
}

// The request reaches the answer as the caller made it, and setting an answer gives back the one it
// replaces, so a nested script restores the outer one.
TEST_F(FileChooserAnswers, TheRequestArrivesAndTheOuterAnswerComesBack) {
    Answer({"/outer"});
    FileChooser::Answer outer = FileChooser::SetAnswer(
        [](const FileChooser::Request&) { return std::vector<std::string>{"/inner"}; });
    FileChooser::Request request;
    request.folder = "/data/cal";
    request.name = "UserCalib";
    request.filter = "UCL (*.ucl)|*.ucl";
    EXPECT_EQ("/inner", FileChooser::ChooseOne(request).value_or(""));
    FileChooser::SetAnswer(std::move(outer));
    EXPECT_EQ("/outer", FileChooser::ChooseOne(request).value_or(""));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("/data/cal", seen[0].folder);
    EXPECT_EQ("UserCalib", seen[0].name);
    EXPECT_EQ("UCL (*.ucl)|*.ucl", seen[0].filter);
}

// A proposed name that holds its folder reaches the dialog as that folder and the bare name (the
// toolkit refuses a path as the name); a relative one goes below the request's folder.
TEST_F(FileChooserAnswers, ANameWithItsFolderArrivesAsFolderAndBareName) {
    const struct {
        const char* folder;
        const char* name;
        const char* expectedFolder;
        const char* expectedName;
    } cases[] = {{"/data/cal", "/elsewhere/Lab.ucl", "/elsewhere", "Lab.ucl"},
                 {"/data/cal", "Lab.ucl", "/data/cal", "Lab.ucl"},
                 {"/data/cal", "sub/Lab.ucl", "/data/cal/sub", "Lab.ucl"},
                 {"", "/elsewhere/Area.ccl", "/elsewhere", "Area.ccl"},
                 {"/data/cal", "", "/data/cal", ""}};
    Answer({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileChooser::Request request;
        request.mode = FileChooser::Mode::Save;
        request.folder = c.folder;
        request.name = c.name;
        FileChooser::Choose(request);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(c.expectedFolder, seen.back().folder);
        EXPECT_EQ(c.expectedName, seen.back().name);
    }
}

// The path a save writes: trailing spaces of the name dropped; the extension added to a name without
// one, the chosen filter entry's own where it names a single one; with extensionAlways to a name with
// another extension too (any case of its own kept); nothing added without an extension asked for.
TEST(FileChooserSavePath, TheNameGetsItsExtensionAndLosesTrailingSpaces) {
    const std::string values = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv|All files (*.*)|*";
    const std::string evl = "Evaluation (*.evl)|*.evl|All files (*.*)|*.*";
    const struct {
        const char* chosen;
        const std::string& filter;
        const char* extension;
        bool always;
        int type;
        const char* expected;
    } cases[] = {
        {"/d/keep", values, "txt", false, 0, "/d/keep.txt"},
        {"/d/keep ", values, "txt", false, 0, "/d/keep.txt"},
        {"/d/keep.txt  ", values, "txt", false, 0, "/d/keep.txt"},
        {"/d/keep", values, "txt", false, 1, "/d/keep.csv"},
        {"/d/keep", values, "txt", false, 2, "/d/keep.txt"},
        {"/d/keep.csv", values, "txt", false, 0, "/d/keep.csv"},
        {"/d/keep.v2", evl, "evl", true, 0, "/d/keep.v2.evl"},
        {"/d/keep.v2", evl, "evl", true, 1, "/d/keep.v2.evl"},
        {"/d/keep.EVL", evl, "evl", true, 0, "/d/keep.EVL"},
        {"/d/my data/keep", evl, "evl", true, 0, "/d/my data/keep.evl"},
        {"/d/keep", values, "", false, 0, "/d/keep"},
        {"/d/keep ", values, "", false, 0, "/d/keep"},
        {"/d/   ", values, "", false, 0, "/d/   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + "|" + c.extension + "|" + std::to_string(c.type));
        FileChooser::Request request;
        request.mode = FileChooser::Mode::Save;
        request.filter = c.filter;
        request.extension = c.extension;
        request.extensionAlways = c.always;
        EXPECT_EQ(c.expected, FileChooser::SavePath(c.chosen, request, c.type));
    }
}

// The filter's entry gives its extension only where it names one plain extension.
TEST(FileChooserSavePath, TheFilterEntryNamesItsExtension) {
    const std::string filter =
        "Text (*.txt)|*.txt|CSV (*.csv)|*.csv|Both (*.ucl;*.ccl)|*.ucl;*.ccl|All|*.*|Any|*";
    const std::pair<int, const char*> cases[] = {{0, "txt"}, {1, "csv"}, {2, ""}, {3, ""},
                                                 {4, ""},    {7, ""},    {-1, ""}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(expected, FileChooser::FilterExtension(filter, index)) << index;
}

// A save answered with a bare name whose final name is not taken is given that name without a
// question; a caller's chosenFilter still hears the type chosen.
TEST_F(FileChooserAnswers, AFreeFinalNameIsTakenWithoutAQuestion) {
    FileChooser::SetAnswer([](const FileChooser::Request& request) {
        if (request.chosenFilter != nullptr) *request.chosenFilter = 1;
        return std::vector<std::string>{"/nonexistent-folder-of-the-test/values "};
    });
    FileChooser::Request request;
    request.mode = FileChooser::Mode::Save;
    request.filter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv";
    request.extension = "txt";
    int type = -1;
    request.chosenFilter = &type;
    EXPECT_EQ("/nonexistent-folder-of-the-test/values.csv", FileChooser::ChooseOne(request).value_or(""));
    EXPECT_EQ(1, type);
}

} // namespace
} // namespace zy
