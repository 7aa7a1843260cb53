// The program's file readers against inputs that are no file of theirs: each refuses with its error,
// without blocking on a FIFO or reading a device or a huge file into memory.
#include "HostileInputs.h"
#include "app/core/DataFile.h"
#include "app/core/FileRefusal.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectSettings.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

// Each input goes through five readers in turn. Besides failing, most of them must give the right
// reason, so a reader that fails for another cause does not pass.
TEST(HostileFiles, EveryReaderRefusesDevicesFoldersFifosAndHugeFiles) {
    HostileInputs inputs;
    ASSERT_TRUE(inputs.Ready());
    for (const HostileInputs::Input& input : inputs.All()) {
        SCOPED_TRACE(input.name);
        zy::Archive archive = zy::Archive::ForStoring();
        std::error_code ec;
        EXPECT_FALSE(zy::ArchiveFile::Open(input.path, zy::kEvaluationFileMaxBytes, archive, ec));
        // At this level a folder has an error of its own, separate from other things that are not
        // regular files. The FileRefusal reasons further down put both under NotRegularFile.
        const std::error_code expected = input.kind == HostileInputs::Directory
                                             ? std::make_error_code(std::errc::is_a_directory)
                                         : input.kind == HostileInputs::Huge
                                             ? make_error_code(zy::platform::FileReadError::TooLarge)
                                             : make_error_code(zy::platform::FileReadError::NotRegularFile);
        EXPECT_EQ(ec, expected) << ec.message();

        auto settings = std::make_unique<zy::ProjectSettings>();
        std::string error;
        EXPECT_NE(zy::ProjectFile::Load(input.path, *settings, &error), zy::ProjectFile::LoadResult::Loaded);
        EXPECT_FALSE(error.empty());

        // The same load again, now asking for the reason instead of the text: the two outputs are
        // independent and the message pointer may be null.
        zy::FileRefusal why;
        EXPECT_NE(zy::ProjectFile::Load(input.path, *settings, nullptr, &why),
                  zy::ProjectFile::LoadResult::Loaded);
        const zy::FileRefusal::Reason reason = input.kind == HostileInputs::Huge
                                                   ? zy::FileRefusal::Reason::TooLarge
                                                   : zy::FileRefusal::Reason::NotRegularFile;
        EXPECT_EQ(why.reason, reason);
        std::int16_t size = 0;
        std::int32_t version = 0;
        std::u16string name;
        std::tm time{};
        // Cleared so that the reason left by the project load cannot satisfy the next check.
        why = {};
        EXPECT_EQ(zy::LoadDataFileHeader(input.path, size, version, name, time, &why), 41);
        EXPECT_EQ(why.reason, reason);
        zy::DataFile data;
        // This loader reports failure as 0 and keeps the reason in the object, where LastRefusal
        // fetches it.
        EXPECT_EQ(data.Load(input.path), 0);
        EXPECT_EQ(data.LastRefusal().reason, reason);

        zy::MuraSettingsRecord mura;
        EXPECT_EQ(zy::LoadMuraSettingsFile(input.path, mura, &error), zy::kMuraFileLoadFailed);
    }
}

TEST(HostileFiles, TheMessageNamesTheFileAndSaysWhy) {
    using zy::FileRefusal;
    // Supplies short fixed texts so that whole messages can be compared exactly. An id it does not
    // know yields no value, not an empty string.
    const zy::TextLookup text = [](int id) -> std::optional<std::string> {
        switch (id) {
        case zy::kTextFileMissing:
            return "missing";
        case zy::kTextFileUnreadable:
            return "unreadable";
        case zy::kTextFileEmpty:
            return "empty";
        case zy::kTextFileNotRegular:
            return "not regular";
        case zy::kTextFileTooLarge:
            return "too large";
        case zy::kTextFileDamaged:
            return "damaged";
        case zy::kTextDataFilesNotListed:
            return "not listed:";
        }
        return std::nullopt;
    };
    // The heading already says that the file is missing, so the reason is not repeated on a second
    // line.
    EXPECT_EQ(zy::FileRefusalMessage(zy::kTextFileMissing, "/p/a.pzy",
                                     FileRefusal::Because(FileRefusal::Reason::Missing), text),
              "missing - /p/a.pzy");
    // A general heading does not explain itself, so the reason follows on a line of its own.
    EXPECT_EQ(zy::FileRefusalMessage(zy::kTextFileUnreadable, "/p/a.pzy",
                                     FileRefusal::Because(FileRefusal::Reason::Empty), text),
              "unreadable - /p/a.pzy\nempty");
    // A System refusal carries the error code, and its own message becomes the second line instead
    // of a text from the lookup.
    const FileRefusal denied{FileRefusal::Reason::System, std::make_error_code(std::errc::permission_denied)};
    EXPECT_EQ(zy::FileRefusalMessage(zy::kTextFileUnreadable, "/p/a.pzy", denied, text),
              "unreadable - /p/a.pzy\n" + denied.error.message());
    EXPECT_EQ(FileRefusal::FromOpenError(make_error_code(zy::platform::FileReadError::TooLarge)).reason,
              FileRefusal::Reason::TooLarge);

    // Both paths have folders, but the list is expected to show the bare file names, each with its
    // reason.
    std::vector<zy::RefusedFile> files = {
        {"/p/DATA1.dzy", FileRefusal::Because(FileRefusal::Reason::NotRegularFile)},
        {"/p/DATA2.dzy", FileRefusal::Because(FileRefusal::Reason::Damaged)}};
    EXPECT_EQ(zy::RefusedDataFilesMessage(files, text),
              "not listed:\nDATA1.dzy - not regular\nDATA2.dzy - damaged");
    // Enlarging the vector fills it with copies of the last entry, up to five more than the
    // message may list.
    files.resize(zy::kMaxListedRefusals + 5, files.back());
    const std::string longList = zy::RefusedDataFilesMessage(files, text);
    // Every listed file and the closing dots start on a new line after the heading. With a limit
    // of 10 that would be 10 + 1 = 11 line breaks, however many files were refused.
    EXPECT_EQ(std::count(longList.begin(), longList.end(), '\n'), zy::kMaxListedRefusals + 1);
    EXPECT_TRUE(longList.ends_with("\n..."));
}
