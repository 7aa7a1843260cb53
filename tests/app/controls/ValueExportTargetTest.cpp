#include "app/controls/ValueExportTarget.h"

#include "app/controls/FileChooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zy {
namespace {

const std::string kExportFilter = "Text (*.txt)|*.txt|CSV (*.csv)|*.csv|All files (*.*)|*";

struct ChoiceCase {
    const char* what;
    std::string extension, filter;
    std::vector<std::string> chosen; // what the save dialog answers
    std::filesystem::path expected;
    int type = 0; // the file type chosen in the dialog's list
};

// The export's file: the extension goes onto a bare name only, that of the file type chosen in the
// list where it names one, a cancel or missing texts give no file, and the dialog is a save dialog
// with its caption that starts in the export folder with the filter.
TEST(ValueExportTarget, ChoosesTheFileWithTheExtensionAddedToABareName) {
    const ChoiceCase cases[] = {
        {"bare name", "txt", "Text|*.txt", {"/out/values"}, "/out/values.txt"},
        {"own extension kept", "txt", "Text|*.txt", {"/out/values.csv"}, "/out/values.csv"},
        {"cancelled", "txt", "Text|*.txt", {}, ""},
        {"no extension text", "", "Text|*.txt", {"/out/values"}, ""},
        {"no filter text", "txt", "", {"/out/values"}, ""},
        {"csv chosen", "txt", kExportFilter, {"/out/values"}, "/out/values.csv", 1},
        {"csv chosen, own extension kept", "txt", kExportFilter, {"/out/values.txt"}, "/out/values.txt", 1},
        {"all files chosen", "txt", kExportFilter, {"/out/values"}, "/out/values.txt", 2},
        {"several patterns", "txt", "Data|*.csv;*.txt", {"/out/values"}, "/out/values.txt", 0},
        {"beyond the list", "txt", kExportFilter, {"/out/values"}, "/out/values.txt", 7},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FileChooser::Request> seen;
        FileChooser::SetAnswer([&](const FileChooser::Request& request) {
            seen.push_back(request);
            if (request.chosenFilter != nullptr) *request.chosenFilter = c.type;
            return c.chosen;
        });
        EXPECT_EQ(c.expected, ValueExportTarget::ChooseFile(nullptr, "Save As", c.extension, c.filter,
                                                            [] { return "/exports"; }, {}));
        FileChooser::SetAnswer({});
        if (c.extension.empty() || c.filter.empty()) {
            EXPECT_TRUE(seen.empty());
            continue;
        }
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(FileChooser::Mode::Save, seen[0].mode);
        EXPECT_EQ("Save As", seen[0].title);
        EXPECT_EQ("/exports", seen[0].folder);
        EXPECT_EQ(wxString::FromUTF8(c.filter), seen[0].filter);
    }
}

// A caller's own answer (the window tests') replaces the dialog and is taken as it is.
TEST(ValueExportTarget, TheCallersAnswerIsTakenAsItIs) {
    wxString asked;
    const auto answer = [&](const wxString& extension, const wxString& filter, const wxString& folder) {
        asked = extension + "|" + filter + "|" + folder;
        return std::filesystem::path("/t/bare");
    };
    EXPECT_EQ(std::filesystem::path("/t/bare"),
              ValueExportTarget::ChooseFile(
                  nullptr, "Save As", "txt", "Text|*.txt", [] { return "/exports"; }, answer));
    EXPECT_EQ("txt|Text|*.txt|/exports", asked);
}

} // namespace
} // namespace zy
