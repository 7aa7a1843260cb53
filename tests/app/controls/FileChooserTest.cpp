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

} // namespace
} // namespace zy
