/*
 * Checks that a whole-file read refuses directories, other non-regular files, oversized files and
 * missing ones with the fitting error, and that the refused inputs leave the caller's buffer
 * alone. It then checks the size limit at its edge with a small file of its own.
 */
#include "platform/BoundedFileRead.h"

#include "HostileInputs.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(BoundedFileRead, RefusesWhatIsNoRegularFileOrTooLargeBeforeReading) {
    HostileInputs inputs;
    ASSERT_TRUE(inputs.Ready());
    for (const HostileInputs::Input& input : inputs.All()) {
        SCOPED_TRACE(input.name);
        const std::error_code expected = input.kind == HostileInputs::Directory
                                             ? std::make_error_code(std::errc::is_a_directory)
                                         : input.kind == HostileInputs::Huge
                                             ? make_error_code(zy::platform::FileReadError::TooLarge)
                                             : make_error_code(zy::platform::FileReadError::NotRegularFile);
        // Filled beforehand, so that a read which clears or resizes the buffer before refusing is
        // caught.
        std::vector<std::byte> bytes(3, std::byte{7});
        std::error_code ec;
        EXPECT_FALSE(zy::platform::ReadWholeFile(input.path, 1 << 20, bytes, ec));
        EXPECT_EQ(ec, expected) << ec.message();
        EXPECT_EQ(bytes.size(), 3u); // untouched
        std::string text = "kept";
        EXPECT_FALSE(zy::platform::ReadWholeFile(input.path, 1 << 20, text, ec));
        EXPECT_EQ(ec, expected);
        EXPECT_EQ(text, "kept");
    }
    std::error_code ec;
    std::string text;
    EXPECT_FALSE(zy::platform::ReadWholeFile(inputs.Folder() / "missing", 1 << 20, text, ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(BoundedFileRead, ReadsAFileUpToTheLimitWhole) {
    HostileInputs inputs;
    const auto path = inputs.Folder() / "ten";
    std::ofstream(path, std::ios::binary) << "0123456789";
    std::string text;
    std::error_code ec;
    ASSERT_TRUE(zy::platform::ReadWholeFile(path, 10, text, ec)) << ec.message();
    EXPECT_EQ(text, "0123456789");
    // The limit is inclusive: ten bytes pass at 10 and fail at 9, and the text from the read
    // before must survive.
    EXPECT_FALSE(zy::platform::ReadWholeFile(path, 9, text, ec));
    EXPECT_EQ(ec, zy::platform::FileReadError::TooLarge);
    EXPECT_EQ(text, "0123456789");
    // Truncates the file to nothing; reading an empty file is a success and must replace the old
    // ten characters.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(zy::platform::ReadWholeFile(path, 10, text, ec));
    EXPECT_EQ(text, "");
}
