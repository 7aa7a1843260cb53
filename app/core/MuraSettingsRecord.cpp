/*
 * Sets, copies and stores the mura settings record, whose file form is a version number followed
 * by the fields in a fixed order. SerializeMuraSetting picks Write or Read by the archive's mode,
 * and the file functions wrap it: saving fills an archive and passes its bytes to an AtomicFile,
 * loading fills an archive from the file and reads a record out of it. Range errors travel as
 * exceptions up to LoadMuraSettingsFile, which turns them into a result code and a message.
 */
#include "app/core/MuraSettingsRecord.h"

#include "app/core/FileException.h"
#include "app/core/FileSizeLimits.h"
#include "platform/AtomicFile.h"
#include "shared/archive/Archive.h"
#include "shared/archive/ArchiveFile.h"

#include <stdexcept>
#include <vector>

#include <string>

namespace zy {
namespace {

// Range tests are written so that NaN fails them.
double ReadOpenRange(Archive& archive, double low, double high, const char* name) {
    // The limits themselves are refused: for 0 to 5, both 0 and 5 throw while 4.99 passes.
    const double value = archive.ReadDouble();
    if (!(value > low && value < high)) {
        throw FileException(std::string("mura setting out of range: ") + name);
    }
    return value;
}

// Here the limits belong to the range, so for 0 to 100 both 0 and 100 pass.
double ReadClosedRange(Archive& archive, double low, double high, const char* name) {
    const double value = archive.ReadDouble();
    if (!(value >= low && value <= high)) {
        throw FileException(std::string("mura setting out of range: ") + name);
    }
    return value;
}

std::int32_t ReadIntRange(Archive& archive, std::int32_t low, std::int32_t high, const char* name) {
    const std::int32_t value = archive.ReadInt32();
    if (value < low || value > high) {
        throw FileException(std::string("mura setting out of range: ") + name);
    }
    return value;
}

// The order and widths here are the file format. Read takes the values back by position, so a
// field added, dropped or moved here needs the same change there, and files saved earlier would
// then no longer line up.
void Write(const MuraSettingsRecord& r, Archive& archive) {
    archive.WriteInt32(kMuraFileVersion);
    archive.WriteDouble(r.LEdgeThreshold);
    archive.WriteDouble(r.CEdgeThreshold);
    archive.WriteDouble(r.LBrightThreshold);
    archive.WriteDouble(r.LDarkThreshold);
    archive.WriteDouble(r.CDisparityThreshold);
    // The file keeps the trim as left, top, right, bottom.
    archive.WriteInt32(r.TrimLeft);
    archive.WriteInt32(r.TrimTop);
    archive.WriteInt32(r.TrimRight);
    archive.WriteInt32(r.TrimBottom);
    archive.WriteDouble(r.OperationWidth);
    archive.WriteDouble(r.OperationHeight);
    archive.WriteDouble(r.OperationDistance);
    archive.WriteInt32(r.OperationMedianFilter);
    archive.WriteInt32(r.UseCommonValue);
    archive.WriteDouble(r.ReferenceX);
    archive.WriteDouble(r.ReferenceY);
    archive.WriteDouble(r.ReferenceZ);
    // These twelve have to stay in the order in which Read takes them, from GmevLEdgeArea to
    // CevCMax.
    for (double value :
         {r.GmevLEdgeArea, r.GmevLUnevenArea, r.GmevLDiffMax, r.GmevCEdgeArea, r.GmevCUnevenArea, r.GmevCMax,
          r.LevLEdgeArea, r.LevLUnevenArea, r.LevLDiffMax, r.CevCEdgeArea, r.CevCUnevenArea, r.CevCMax}) {
        archive.WriteDouble(value);
    }
}

// Fills a local record and hands it over only when each check has passed; an exception on the way
// drops it.
MuraSettingsRecord Read(Archive& archive) {
    const std::int32_t version = archive.ReadInt32();
    // 0, 1 and anything above 1000000 get through; 2, for one, is refused, and so are negative
    // numbers.
    if (version != 0 && version != 1 && version <= 1000000) {
        throw FileException("mura settings version refused: " + std::to_string(version));
    }
    MuraSettingsRecord r;
    r.LEdgeThreshold = ReadOpenRange(archive, 0.0, 5.0, "LEdgeThreshold");
    r.CEdgeThreshold = ReadOpenRange(archive, 0.0, 5.0, "CEdgeThreshold");
    r.LBrightThreshold = ReadOpenRange(archive, 0.0, 5.0, "LBrightThreshold");
    r.LDarkThreshold = ReadOpenRange(archive, 0.0, 5.0, "LDarkThreshold");
    r.CDisparityThreshold = ReadOpenRange(archive, 0.0, 5.0, "CDisparityThreshold");
    r.TrimLeft = ReadIntRange(archive, 0, 979, "TrimLeft");
    r.TrimTop = ReadIntRange(archive, 0, 979, "TrimTop");
    r.TrimRight = ReadIntRange(archive, 0, 979, "TrimRight");
    r.TrimBottom = ReadIntRange(archive, 0, 979, "TrimBottom");
    r.OperationWidth = archive.ReadDouble();
    r.OperationHeight = archive.ReadDouble();
    r.OperationDistance = archive.ReadDouble();
    r.OperationMedianFilter = ReadIntRange(archive, 0, 2, "OperationMedianFilter");
    r.UseCommonValue = ReadIntRange(archive, 0, 1, "UseCommonValue");
    r.ReferenceX = archive.ReadDouble();
    r.ReferenceY = archive.ReadDouble();
    r.ReferenceZ = archive.ReadDouble();
    r.GmevLEdgeArea = ReadClosedRange(archive, 0.0, 100.0, "GmevLEdgeArea");
    r.GmevLUnevenArea = ReadClosedRange(archive, 0.0, 100.0, "GmevLUnevenArea");
    r.GmevLDiffMax = ReadClosedRange(archive, 0.0, 100.0, "GmevLDiffMax");
    r.GmevCEdgeArea = ReadClosedRange(archive, 0.0, 100.0, "GmevCEdgeArea");
    r.GmevCUnevenArea = ReadClosedRange(archive, 0.0, 100.0, "GmevCUnevenArea");
    r.GmevCMax = ReadClosedRange(archive, 0.0, 100.0, "GmevCMax");
    r.LevLEdgeArea = ReadClosedRange(archive, 0.0, 100.0, "LevLEdgeArea");
    r.LevLUnevenArea = ReadClosedRange(archive, 0.0, 100.0, "LevLUnevenArea");
    r.LevLDiffMax = ReadClosedRange(archive, 0.0, 100.0, "LevLDiffMax");
    r.CevCEdgeArea = ReadClosedRange(archive, 0.0, 100.0, "CevCEdgeArea");
    r.CevCUnevenArea = ReadClosedRange(archive, 0.0, 100.0, "CevCUnevenArea");
    r.CevCMax = ReadClosedRange(archive, 0.0, 100.0, "CevCMax");
    return r;
}

} // namespace

// Resets the whole record, trims and operation sizes included, unlike RestoreMuraDefaults.
void SetMuraDefaults(MuraSettingsRecord& record) {
    record = MuraSettingsRecord{};
}

// Keeps the four trims and three operation sizes and resets the rest: a TrimLeft of 40 stays 40
// while the thresholds return to their initial values. A field added to the record is reset as
// well unless it is carried over here.
void RestoreMuraDefaults(MuraSettingsRecord& record) {
    MuraSettingsRecord restored;
    restored.TrimTop = record.TrimTop;
    restored.TrimBottom = record.TrimBottom;
    restored.TrimLeft = record.TrimLeft;
    restored.TrimRight = record.TrimRight;
    restored.OperationWidth = record.OperationWidth;
    restored.OperationHeight = record.OperationHeight;
    restored.OperationDistance = record.OperationDistance;
    record = restored;
}

void CopyMuraSettings(const MuraSettingsRecord& source, MuraSettingsRecord& destination) {
    destination = source;
}

// The record is not const because the loading branch assigns it; when storing it is only read.
void SerializeMuraSetting(MuraSettingsRecord& record, Archive& archive) {
    if (archive.IsStoring()) {
        Write(record, archive);
    } else {
        // Read whole before assigning: a refused file leaves nothing half-read behind.
        record = Read(archive);
    }
}

// Returns 0 or one of two codes that tell a file that could not be opened for writing from a
// failed write or commit. Both errorText and error may be null, and neither is touched on success.
int SaveMuraSettingsFile(const std::filesystem::path& path, const MuraSettingsRecord& record,
                         std::string* errorText, std::error_code* error) {
    // The bytes are made before the file is opened, so an exception from storing leaves the path
    // untouched. The copy is needed because SerializeMuraSetting takes a non-const record.
    Archive archive = Archive::ForStoring();
    MuraSettingsRecord copy = record;
    SerializeMuraSetting(copy, archive);
    const std::vector<std::byte>& bytes = archive.Bytes();
    zy::platform::AtomicFile file(path);
    std::error_code ec;
    if (!file.Open(ec)) {
        if (errorText) {
            *errorText = ec.message();
        }
        if (error != nullptr) *error = ec;
        return kMuraFileCannotCreate;
    }
    // Commit runs only after Write has succeeded, so a partial write is never committed. Whichever
    // step fails leaves its reason in ec.
    if (!file.Write(bytes.data(), bytes.size(), ec) || !file.Commit(ec)) {
        if (errorText) {
            *errorText = ec.message();
        }
        if (error != nullptr) *error = ec;
        return kMuraFileWriteFailed;
    }
    return 0;
}

// On failure the record keeps its former content, since it is assigned only after the whole file
// has been read and checked.
int LoadMuraSettingsFile(const std::filesystem::path& path, MuraSettingsRecord& record,
                         std::string* errorText) {
    try {
        // ArchiveFile::Open has to leave this archive in loading mode: while IsStoring() holds,
        // SerializeMuraSetting would write the empty record instead of reading the file.
        Archive archive = Archive::ForStoring();
        std::error_code ec;
        if (!ArchiveFile::Open(path, kSettingsFileMaxBytes, archive, ec)) {
            // Thrown so that the handler below reports a failed open in the same way as a refused
            // value.
            throw std::runtime_error(ec.message());
        }
        MuraSettingsRecord loaded;
        SerializeMuraSetting(loaded, archive);
        CopyMuraSettings(loaded, record);
        return 0;
    } catch (const std::exception& e) {
        if (errorText) {
            *errorText = e.what();
        }
        return kMuraFileLoadFailed;
    }
}

} // namespace zy
