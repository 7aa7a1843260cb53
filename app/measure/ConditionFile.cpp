/*
 * Loads and saves a measurement condition through an in-memory archive, with one serializer for
 * both directions. File access and archive work are kept apart: loading reads all bytes before
 * parsing, and saving has all bytes ready before a file is opened. Failures come back as result
 * codes, with the details in the caller's output arguments.
 */
#include "app/measure/ConditionFile.h"

#include "app/core/FileSizeLimits.h"
#include "app/core/MeasureCondition.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFileRead.h"
#include "shared/archive/Archive.h"

#include <stdexcept>

namespace zy {

int ConditionFile::Load(const std::string& path, MeasureCondition& record, FileRefusal* why) {
    std::vector<std::byte> bytes;
    std::error_code ec;
    if (!platform::ReadWholeFile(path, kSettingsFileMaxBytes, bytes, ec)) {
        if (why) *why = FileRefusal::FromOpenError(ec);
        return kReadError;
    }
    // Noted now because the bytes are moved into the archive before a failure can ask for it.
    const bool empty = bytes.empty();
    try {
        Archive ar = Archive::ForLoading(std::move(bytes));
        // Parsed into a local record, so a file that fails halfway leaves the caller's record
        // unchanged.
        MeasureCondition read;
        SerializeMeasureCondition(&read, ar);
        record = read;
    } catch (const std::exception&) {
        // cut short, a refused version or value: the file is not one this program reads
        if (why)
            *why = FileRefusal::Because(empty ? FileRefusal::Reason::Empty : FileRefusal::Reason::Damaged);
        return kReadError;
    }
    return kOk;
}

int ConditionFile::Save(const std::string& path, const MeasureCondition& record, std::string& errorText,
                        std::error_code* error) {
    std::vector<std::byte> bytes;
    try {
        Archive ar = Archive::ForStoring();
        // The serializer takes a pointer it may write through, hence a copy of the const record.
        MeasureCondition copy = record;
        SerializeMeasureCondition(&copy, ar);
        bytes = ar.ReleaseBytes();
    } catch (const std::exception& e) {
        // Only the text is set here: no system error lies behind a serializer failure, so `error`
        // keeps its old value.
        errorText = e.what();
        return kWriteError;
    }
    platform::AtomicFile file(path);
    std::error_code ec;
    if (!file.Open(ec)) {
        errorText = ec.message();
        if (error != nullptr) *error = ec;
        return kCannotCreate;
    }
    if (!file.Write(bytes.data(), bytes.size(), ec) || !file.Commit(ec)) {
        errorText = ec.message();
        if (error != nullptr) *error = ec;
        return kWriteError;
    }
    return kOk;
}

} // namespace zy
