#pragma once

#include "extlibs/res/ResourceIds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zy {

// Why the program refused a file it was to read, for the message that names the file.
struct FileRefusal {
    enum class Reason { None, Missing, Empty, NotRegularFile, TooLarge, Damaged, System };

    Reason reason = Reason::None;
    std::error_code error; // the system's own error, with Reason::System

    explicit operator bool() const { return reason != Reason::None; }

    // From the error of platform::OpenRegularFile or platform::ReadWholeFile.
    static FileRefusal FromOpenError(const std::error_code& ec);
    static FileRefusal Because(Reason reason) { return {reason, {}}; }
};

// Texts of the language library the messages use.
inline constexpr int kTextFileMissing = res::IDS_FILE_MISSING;
inline constexpr int kTextFileUnreadable = res::IDS_FILE_UNREADABLE;
inline constexpr int kTextFileEmpty = res::IDS_FILE_EMPTY;
inline constexpr int kTextFileNotRegular = res::IDS_FILE_NOT_REGULAR;
inline constexpr int kTextFileTooLarge = res::IDS_FILE_TOO_LARGE;
inline constexpr int kTextFileDamaged = res::IDS_FILE_DAMAGED;
inline constexpr int kTextDataFilesNotListed = res::IDS_DATA_FILES_NOT_LISTED;
inline constexpr int kTextFileNotWritten = res::IDS_FILE_NOT_WRITTEN;

using TextLookup = std::function<std::optional<std::string>(int stringId)>;

// Why a file that a reader refused was refused, found afresh: not there, not a regular file, larger
// than maxBytes or empty, else damaged.
FileRefusal ProbeFileRefusal(const std::string& path, std::uintmax_t maxBytes);

// The reason as the user reads it (the system's text for its own errors).
std::string FileRefusalText(const FileRefusal& refusal, const TextLookup& text);
// "<text of stringId> - <path>", then the reason on a line of its own.
std::string FileRefusalMessage(int stringId, const std::string& path, const FileRefusal& refusal,
                               const TextLookup& text);

// A write that failed, as the user reads it: "<the file could not be written> - <path>", then the
// system's reason on a line of its own (in the language of the program's messages).
std::string FileWriteFailureMessage(const std::string& path, const std::error_code& error,
                                    const TextLookup& text);

// The data files a listing left out, one line each ("<file name> - <reason>") in name order, under
// their heading; a long list ends after its first kMaxListedRefusals lines.
struct RefusedFile {
    std::string path;
    FileRefusal refusal;
};
inline constexpr std::size_t kMaxListedRefusals = 20;
std::string RefusedDataFilesMessage(const std::vector<RefusedFile>& files, const TextLookup& text);

} // namespace zy
