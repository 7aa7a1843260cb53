/*
 * Tests the helpers behind the project commands: building paths for new and copied projects,
 * checking a file before it is opened, carrying a lens selection over and copying data files into
 * a new folder. The path checks work on text alone, while the opening and copying tests use a
 * temporary folder.
 */
#include "DataTestSupport.h"

#include "app/core/ProjectFileOperations.h"
#include "app/core/ProjectSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zy;
namespace fs = std::filesystem;

TEST(ProjectFileOperations, NewProjectPathsAndSaveAsTargets) {
    EXPECT_EQ(NewProjectFilePath({"Proj", "/home/u/Projects", 1}), "/home/u/Projects/Proj/Proj.pzy");
    EXPECT_EQ(NewProjectFilePath({"Proj", "/home/u/Projects/", 0}), "/home/u/Projects/Proj.pzy");
    // An extension in the typed name is recognised in either case and not added twice, although
    // opening accepts only the lower-case form.
    EXPECT_EQ(NewProjectFilePath({"Proj.PZY", "/p", 0}), "/p/Proj.PZY");
    EXPECT_EQ(NewProjectFolder({"Proj", "/p", 1}), "/p/Proj");
    struct Case {
        std::string chosen, folder, file;
    };
    const Case cases[] = {
        {"/x/Copy.pzy", "/x/Copy", "/x/Copy/Copy.pzy"},
        {"/x/Copy", "/x/Copy", "/x/Copy/Copy"},
        {"/x/my.projects/Copy", "/x/my.projects/Copy", "/x/my.projects/Copy/Copy"},
        {"/x/a.b.pzy", "/x/a.b", "/x/a.b/a.b.pzy"},
    };
    // The target folder is the chosen path without its last extension, and the file goes inside it
    // under the chosen name. Only a dot in the file name counts: /x/my.projects/Copy stays whole,
    // and a.b.pzy loses just .pzy.
    for (const Case& c : cases) {
        const SaveAsTarget t = MakeSaveAsTarget(c.chosen);
        EXPECT_EQ(t.folder, c.folder) << c.chosen;
        EXPECT_EQ(t.file, c.file) << c.chosen;
    }
}

TEST(ProjectFileOperations, OpeningChecksExtensionAndSize) {
    EXPECT_TRUE(HasProjectExtension("/p/a.pzy"));
    EXPECT_FALSE(HasProjectExtension("/p/a.PZY"));
    EXPECT_FALSE(HasProjectExtension("pzy"));
    datatest::TempFolder folder;
    std::ofstream(folder.File("empty.pzy"));
    std::ofstream(folder.File("one.pzy")) << "x";
    EXPECT_EQ(CheckProjectFileToOpen(folder.File("empty.pzy")), 971);
    EXPECT_EQ(CheckProjectFileToOpen(folder.File("missing.pzy")), 971);
    EXPECT_EQ(CheckProjectFileToOpen(folder.File("one.pzy")), 0);
}

TEST(ProjectFileOperations, LensCarryOverOnlyForAnotherLens) {
    ProjectSettings settings;
    settings.measureCondition.lens = 1;
    settings.measureCondition.focusIndex = 4;
    // The lens is already 1, so the offered focus 2 is ignored and 4 stays.
    CarryLensOver(settings, 1, 2);
    EXPECT_EQ(settings.measureCondition.focusIndex, 4);
    CarryLensOver(settings, 2, 3);
    EXPECT_EQ(settings.measureCondition.lens, 2);
    EXPECT_EQ(settings.measureCondition.focusIndex, 3);
    // Carrying a lens over must not mark the project as changed.
    EXPECT_EQ(settings.changed, 0);
}

TEST(ProjectFileOperations, CopyDataFilesRefusesATakenNameAndUndoesAFailedCopy) {
    datatest::TempFolder folder;
    std::ofstream(folder.File("A.dzy")) << "a";
    std::ofstream(folder.File("B.dzy")) << "b";
    std::vector<int> errors;
    const auto show = [&](int id) { errors.push_back(id); };
    std::vector<int> systemErrors;
    const auto showSystem = [&](const std::string&, const std::error_code& error) {
        systemErrors.push_back(error.value());
    };
    EXPECT_EQ(CopyDataFilesToFolder(folder.File("new/Copy"), {folder.File("A.dzy"), folder.File("B.dzy")},
                                    show, showSystem),
              0);
    EXPECT_TRUE(fs::exists(folder.File("new/Copy/B.dzy")));
    // The folder exists from the copy above, so even an empty list of files is refused.
    EXPECT_EQ(CopyDataFilesToFolder(folder.File("new/Copy"), {}, show, showSystem), -2);
    EXPECT_EQ(errors, std::vector<int>{61358});
    EXPECT_EQ(CopyDataFilesToFolder(folder.File("empty"), {}, show, showSystem), 0);
    EXPECT_TRUE(fs::is_directory(folder.File("empty")));

    EXPECT_TRUE(systemErrors.empty());
    // A.dzy is copied before the missing file fails, so the undo has to remove a folder that
    // already has contents, without touching the source.
    EXPECT_EQ(CopyDataFilesToFolder(folder.File("failed"), {folder.File("A.dzy"), folder.File("gone.dzy")},
                                    show, showSystem),
              -2);
    EXPECT_EQ(systemErrors, std::vector<int>{ENOENT});
    EXPECT_FALSE(fs::exists(folder.File("failed")));
    EXPECT_TRUE(fs::exists(folder.File("A.dzy")));
}
