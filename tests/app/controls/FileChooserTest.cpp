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

} // namespace
} // namespace zy
