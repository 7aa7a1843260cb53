/*
 * Reads an older project file in sequence: the header, the measurement block, one string and the
 * evaluation block. The values carry no tags, so even a dropped one must be read to reach the
 * next, and the order and sizes of the reads must match the stored layout. Each block after the
 * header has a version number that decides which fields are present. A failure in the header fails
 * the load, while a later one keeps what was read so far.
 */
#include "file_import/LegacyProjectReader.h"

#include "file_import/LegacyArchive.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveFile.h"

namespace zy::fileimport {

namespace {

constexpr std::int32_t kAddUcaVersion = 1000003;
const std::u16string kAddUca = u"ADD_UCA";

// Lower bounds of the stored items whose counts come from the file.
constexpr std::size_t kRecordBytes = 4 * 4 + 4;
// A string counts as one byte here, its least size, so an entry takes at least 33 bytes.
constexpr std::size_t kTableEntryMinBytes = 1 + 8 * 4;
constexpr std::size_t kHistoryBytes = LegacyArchive::kDateTimeBytes + LegacyArchive::kTimeSpanBytes + 4;
constexpr std::size_t kAreaMinBytes = 4 + 1 + 4 + 4 + 8 * 4;
// Adds up the version 0 layout, which has the fewest fields: 496 bytes. A bound above the true
// minimum would refuse valid files.
constexpr std::size_t kSpotMinBytes = 16 + 4 + 24 * 8 + 4 + 8 + 4 + 8 + 10 * (2 + 4 + 20);
constexpr std::size_t kVertexBytes = 8;
constexpr std::int32_t kTableEntries = 20;

// `e` is the version of the evaluation block. Each test guards fields that only some versions
// store, and a wrong one would shift every read after it. Fields that a version lacks keep their
// zero.
void ReadSpot(Archive& ar, std::int32_t e, LegacySpot& spot) {
    if (e >= 1000002) spot.rectangleFlag = ar.ReadInt32();
    LegacyArchive::Skip(ar, 4 * 4);
    if (e >= 1000004) {
        spot.polygonFlag = ar.ReadInt32();
        const std::int32_t n = ar.ReadInt32();
        // Must come before the resize, so that a wild count raises EndOfFile instead of a huge
        // allocation.
        LegacyArchive::RequireItems(ar, n, kVertexBytes);
        spot.vertices.resize(static_cast<std::size_t>(n));
        for (auto& vertex : spot.vertices) {
            vertex[0] = ar.ReadInt32();
            vertex[1] = ar.ReadInt32();
        }
        spot.spotFlag = ar.ReadInt32();
        // A stored value of 0 or more means excluded, a negative one means kept. Versions below
        // 1000004 have no such field, so their spots are kept.
        spot.excluded = ar.ReadInt32() >= 0 ? 1 : 0;
        LegacyArchive::Skip(ar, 4);
    }
    if (e >= 1000005) LegacyArchive::Skip(ar, 2500 * 4);
    // Version 0 stores no corners; they stay at 0.
    if (e != 0)
        for (double& corner : spot.corners)
            corner = ar.ReadDouble();
    spot.userCalibKind = ar.ReadInt32();
    for (double& value : spot.userCalibValues)
        value = ar.ReadDouble();
    if (e >= 1000004) ar.ReadInt32();
    spot.invalidPixelPlaneCode = ar.ReadInt32();
    LegacyArchive::Skip(ar, 2 * 4);
    spot.invalidPixelThreshold = ar.ReadFloat();
    LegacyArchive::Skip(ar, 2 * 4);
    if (e >= 1000005) LegacyArchive::Skip(ar, 4 + 8 + 8);
    // Each of the k items takes 2 + 4 + 20 bytes, so k = 16 skips 416 bytes and k = 10 skips 260.
    const std::size_t k = e == 0 ? 10 : (e <= 1000003 ? 15 : 16);
    LegacyArchive::Skip(ar, k * 2 + k * 4 + k * 20);
    if (e >= 1000003) LegacyArchive::Skip(ar, 64);
    if (e >= 1000004) ar.ReadInt32();
    if (e >= 1000006) LegacyArchive::Skip(ar, 5 * 4);
    if (e >= 1000007) {
        ar.ReadInt8();
        // The strings vary in length, so the groups have to be walked and cannot be skipped as one
        // block.
        for (int group = 0; group < 4; ++group) {
            LegacyArchive::Skip(ar, 2 * 4);
            ar.ReadString();
            for (int item = 0; item < 3; ++item) {
                LegacyArchive::Skip(ar, 1 + 1 + 3 * 4);
                ar.ReadString();
            }
        }
    }
}

// The stored order is top, bottom, left, right, which differs from the order of the struct's
// members.
LegacyRect ReadRect(Archive& ar) {
    LegacyRect rect;
    rect.top = ar.ReadInt32();
    rect.bottom = ar.ReadInt32();
    rect.left = ar.ReadInt32();
    rect.right = ar.ReadInt32();
    return rect;
}

} // namespace

// The member initialisers of LegacyMeasurement are the reset defaults, so each one that is not
// zero is cleared here. A new field with such a default needs a line of its own.
LegacyMeasurement LegacyProject::ZeroMeasurement() {
    LegacyMeasurement zero;
    zero.measureVersion = 0;
    zero.autoExposureFlag = 0;
    zero.syncFrequency = 0.0f;
    zero.areaBottom = 0;
    zero.areaRight = 0;
    zero.satValue = 0;
    zero.conditionValue = 0.0f;
    return zero;
}

bool LegacyProjectReader::Load(const std::filesystem::path& path, LegacyProject& project) {
    Archive ar = Archive::ForStoring();
    std::error_code ec;
    if (!ArchiveFile::Open(path, kMaxFileBytes, ar, ec)) return false;
    try {
        ReadHeader(ar, project);
    } catch (const ArchiveException&) {
        // What the header did not get to is still the previous measurement's.
        return false;
    }
    // A count refused by RequireItems throws the same exception as an early end of data, so it
    // also stops the reading here while the load succeeds.
    try {
        ReadMeasurementBlock(ar, project.measurement, true);
        ar.ReadString();
        ReadEvaluationBlock(ar, project);
    } catch (const ArchiveException&) {
        // An end of data keeps what was read up to it.
    }
    return true;
}

// The header has no version, so its layout is fixed. Values go straight into `project`, which a
// failure can leave partly updated.
void LegacyProjectReader::ReadHeader(Archive& ar, LegacyProject& project) {
    LegacyArchive::Skip(ar, 3 * 4);
    project.planeDimensionA = ar.ReadInt32();
    project.planeDimensionB = ar.ReadInt32();
    LegacyArchive::Skip(ar, 3 * 4);
    project.resolution = ar.ReadInt32();
    LegacyArchive::Skip(ar, 6 * 4);
    ar.ReadString();
    project.dataName = ar.ReadString();
    LegacyArchive::SkipStrings(ar, 2);
    project.importDate = ar.ReadString();
    LegacyArchive::Skip(ar, 3 * 4);
    project.planeFileX = ar.ReadString();
    project.planeFileY = ar.ReadString();
    project.planeFileZ = ar.ReadString();
}

void LegacyProjectReader::ReadMeasurementBlock(Archive& ar, LegacyMeasurement& m, bool trailingByte) {
    // The reset comes first so that fields missing from an older version take their defaults:
    // version 1000007 stores no condition value, which therefore stays at 100.
    m = LegacyMeasurement{};
    const std::int32_t v = m.measureVersion = ar.ReadInt32();
    ar.ReadInt32();
    m.syncFlag = ar.ReadInt32();
    m.autoExposureFlag = ar.ReadInt32();
    if (v >= 1000008) m.multiExposureFlag = ar.ReadInt32();
    ar.ReadInt32();
    m.exposureRow = ar.ReadInt32();
    LegacyArchive::Skip(ar, 6 * 4);
    m.filterPairFlag = ar.ReadInt32();
    m.syncFrequency = ar.ReadFloat();
    ar.ReadInt32();
    m.subSetting = ar.ReadInt32();
    m.areaTop = ar.ReadInt32();
    m.areaBottom = ar.ReadInt32();
    m.areaLeft = ar.ReadInt32();
    m.areaRight = ar.ReadInt32();
    ar.ReadString();
    ar.ReadInt32();
    ar.ReadString();
    ar.ReadString();
    m.lensName = ar.ReadString();
    ar.ReadString();
    m.shutterSpeedText = ar.ReadString();
    LegacyArchive::SkipStrings(ar, 2);
    m.satValue = ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadFloat();
    LegacyArchive::Skip(ar, 8 * 4);
    m.userCalibFlag = ar.ReadInt32();
    LegacyArchive::Skip(ar, 2 * 4);
    ar.ReadString();
    LegacyArchive::Skip(ar, 2 * 4);
    ar.ReadString();
    LegacyArchive::Skip(ar, 3 * 4);
    m.smearMode = ar.ReadInt32();
    LegacyArchive::Skip(ar, 2 * 4);
    ar.ReadString();
    if (v >= kAddUcaVersion) ar.ReadInt32();
    if (v >= 1000004) ar.ReadFloat();
    if (v >= 1000005) LegacyArchive::Skip(ar, 11 * 4);
    if (v >= 1000008) {
        ar.ReadInt32();
        m.conditionValue = ar.ReadFloat();
    }
    // Present only above version 1000008, and read only when the caller asks for it.
    if (trailingByte && v > 1000008) ar.ReadInt8();
    // Follows the fields of version 1000008 although its own threshold is lower: the tests keep
    // the stored order, not the version order.
    if (v >= 1000007) m.filterPairCode = ar.ReadInt32();
    bool addUca = false;
    if (v >= kAddUcaVersion) {
        m.calibMarker = ar.ReadString();
        addUca = m.calibMarker == kAddUca;
        // With the marker, the name is a second string and one more integer follows the type.
        // Without it, the first string is itself the name.
        m.calibName = addUca ? ar.ReadString() : m.calibMarker;
        LegacyArchive::Skip(ar, 24 * 8);
        m.calibrationType = ar.ReadInt32();
        if (addUca) ar.ReadInt32();
    }
    if (v >= 1000008) {
        LegacyArchive::Skip(ar, 3 * 4);
        const std::int32_t n = ar.ReadInt32();
        // The records are not used: checked against the file and skipped.
        LegacyArchive::RequireItems(ar, n, kRecordBytes);
        // After the check `n` cannot be negative, so the cast is sound; 3 records skip 60 bytes.
        LegacyArchive::Skip(ar, static_cast<std::size_t>(n) * kRecordBytes);
        ar.ReadInt32();
        LegacyArchive::Skip(ar, 2 * 4);
        ar.ReadInt32();
        ar.ReadString();
        const std::int32_t entries = ar.ReadInt32();
        // The count is tested against the bytes left, so more than 20 entries pass if the file can
        // hold them.
        LegacyArchive::RequireItems(ar, entries, kTableEntryMinBytes);
        // The older program's table held 20 entries; every entry is read past, none is kept.
        static_assert(kTableEntries == 20);
        for (std::int32_t i = 0; i < entries; ++i) {
            ar.ReadString();
            LegacyArchive::Skip(ar, 8 * 4);
        }
    }
    // Read for every version; each history item takes 28 bytes.
    const std::int32_t history = ar.ReadInt32();
    LegacyArchive::RequireItems(ar, history, kHistoryBytes);
    LegacyArchive::Skip(ar, static_cast<std::size_t>(history) * kHistoryBytes);
}

void LegacyProjectReader::ReadEvaluationBlock(Archive& ar, LegacyProject& project) {
    // Cleared first, so that areas of the project loaded before do not mix with the new ones.
    project.areas.clear();
    const std::int32_t marker = ar.ReadInt32();
    std::int32_t e = 0;
    std::int32_t count = 0;
    // Only a marker of -1 is followed by a version and a count. With any other value the version
    // and count are 0 and reading ends without an area.
    if (marker == -1) {
        e = ar.ReadInt32();
        count = ar.ReadInt32();
    }
    project.evalVersion = e;
    // Stored before the check and the loop, so after an early end of data `areaCount` can exceed
    // the number of areas held.
    project.areaCount = count;
    LegacyArchive::RequireItems(ar, count, kAreaMinBytes);
    for (std::int32_t a = 0; a < count; ++a) {
        LegacyArea area;
        area.spotCount = ar.ReadInt32();
        ar.ReadString();
        ar.ReadInt32();
        if (e != 0) ar.ReadInt32();
        if (e > 1000000) LegacyArchive::SkipStrings(ar, 7);
        ar.ReadFloat();
        area.areaRect = ReadRect(ar);
        area.rangeRect = ReadRect(ar);
        // The spot count is checked before the first spot is created, at 496 bytes each.
        LegacyArchive::RequireItems(ar, area.spotCount, kSpotMinBytes);
        for (std::int32_t s = 0; s < area.spotCount; ++s) {
            area.spots.emplace_back();
            ReadSpot(ar, e, area.spots.back());
        }
        // An area is added only after its last spot, so one cut off by the end of data is dropped
        // whole and the areas before it stay.
        project.areas.push_back(std::move(area));
    }
}

} // namespace zy::fileimport
