/*
 * Turns a failed file operation into a reason, and the reason into text for the user.
 * FromOpenError sorts an error code into a reason, ProbeFileRefusal finds one by opening the file
 * again, and the message functions put words to it. Strings are looked up by id through `text`,
 * which may be an empty function or know no such string; that part of the message is then left
 * empty.
 */
#include "app/core/FileRefusal.h"

#include "app/core/SystemError.h"
#include "platform/BoundedFileRead.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace zy {

FileRefusal FileRefusal::FromOpenError(const std::error_code& ec) {
    if (!ec) return {};
    if (ec == std::errc::no_such_file_or_directory) return Because(Reason::Missing);
    if (ec == std::errc::is_a_directory || ec == platform::FileReadError::NotRegularFile)
        return Because(Reason::NotRegularFile);
    if (ec == platform::FileReadError::TooLarge) return Because(Reason::TooLarge);
    // Keeps the code, from which FileRefusalText later takes the system's own wording.
    return {Reason::System, ec};
}

// Fits only a file whose contents were already refused: one that opens and is not empty is
// reported as damaged, without its contents being read.
FileRefusal ProbeFileRefusal(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const int fd = platform::OpenRegularFile(path, maxBytes, ec);
    if (fd < 0) return FileRefusal::FromOpenError(ec);
    // A failed seek returns -1, which is not 0 and so counts as damaged.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::close(fd);
    return FileRefusal::Because(size == 0 ? FileRefusal::Reason::Empty : FileRefusal::Reason::Damaged);
}

std::string FileRefusalText(const FileRefusal& refusal, const TextLookup& text) {
    int id = 0;
    switch (refusal.reason) {
    case FileRefusal::Reason::None:
        return {};
    case FileRefusal::Reason::Missing:
        id = kTextFileMissing;
        break;
    case FileRefusal::Reason::Empty:
        id = kTextFileEmpty;
        break;
    case FileRefusal::Reason::NotRegularFile:
        id = kTextFileNotRegular;
        break;
    case FileRefusal::Reason::TooLarge:
        id = kTextFileTooLarge;
        break;
    case FileRefusal::Reason::Damaged:
        id = kTextFileDamaged;
        break;
    case FileRefusal::Reason::System:
        return SystemErrorText(refusal.error);
    }
    std::optional<std::string> found = text ? text(id) : std::nullopt;
    return found ? *found : std::string();
}

std::string FileRefusalMessage(int stringId, const std::string& path, const FileRefusal& refusal,
                               const TextLookup& text) {
    std::optional<std::string> head = text ? text(stringId) : std::nullopt;
    std::string message = (head ? *head : std::string()) + " - " + path;
    // The missing file's own message says it all.
    if (refusal.reason != FileRefusal::Reason::Missing || stringId != kTextFileMissing) {
        const std::string why = FileRefusalText(refusal, text);
        // With no reason text the line break is left out too.
        if (!why.empty()) message += "\n" + why;
    }
    return message;
}

std::string FileWriteFailureMessage(const std::string& path, const std::error_code& error,
                                    const TextLookup& text) {
    // A missing folder is the system's reason too: "the file does not exist" would mislead.
    return FileRefusalMessage(kTextFileNotWritten, path, {FileRefusal::Reason::System, error}, text);
}

std::string RefusedDataFilesMessage(const std::vector<RefusedFile>& files, const TextLookup& text) {
    std::optional<std::string> head = text ? text(kTextDataFilesNotListed) : std::nullopt;
    std::string message = head ? *head : std::string();
    // In name order, whatever order the folder gave them in.
    std::vector<const RefusedFile*> sorted;
    // Pointers into `files` are sorted, which leaves the caller's list in its own order.
    for (const RefusedFile& file : files)
        sorted.push_back(&file);
    // Compares whole paths although only the file names are shown, so the folder counts before the
    // name.
    std::sort(sorted.begin(), sorted.end(),
              [](const RefusedFile* a, const RefusedFile* b) { return a->path < b->path; });
    for (std::size_t i = 0; i < sorted.size() && i < kMaxListedRefusals; ++i)
        message += "\n" + std::filesystem::path(sorted[i]->path).filename().string() + " - " +
                   FileRefusalText(sorted[i]->refusal, text);
    if (files.size() > kMaxListedRefusals) message += "\n...";
    return message;
}

} // namespace zy
