// The program's file readers against inputs that are no file of theirs: each refuses with its error,
// without blocking on a FIFO or reading a device or a huge file into memory.
#include "HostileInputs.h"
#include "app/core/FileSizeLimits.h"
#include "app/core/MuraSettingsRecord.h"
#include "app/core/ProjectFile.h"
#include "app/core/ProjectSettings.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HostileFiles, EveryReaderRefusesDevicesFoldersFifosAndHugeFiles) {
    HostileInputs inputs;
    ASSERT_TRUE(inputs.Ready());
    for (const HostileInputs::Input& input : inputs.All()) {
        SCOPED_TRACE(input.name);
        zy::Archive archive = zy::Archive::ForStoring();
        std::error_code ec;
        EXPECT_FALSE(zy::ArchiveFile::Open(input.path, zy::kEvaluationFileMaxBytes, archive, ec));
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

        zy::MuraSettingsRecord mura;
        EXPECT_EQ(zy::LoadMuraSettingsFile(input.path, mura, &error), zy::kMuraFileLoadFailed);
    }
}
