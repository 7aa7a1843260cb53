/*
 * Walks an older project's ".mct" description from front to back for the sake of three values at
 * its end. FindMctFile picks the file in a folder, LoadMctFile opens it, and Read passes through
 * sections A to F in file order. Nothing in the file gives the position of the last values, so
 * each earlier field must be consumed at its exact width; one wrong size shifts all that follows.
 * The version numbers read on the way decide which optional fields exist. An ArchiveException from
 * any depth ends the walk and becomes an empty result in LoadMctFile.
 */
#include "file_import/MctFileReader.h"

#include "file_import/LegacyArchive.h"
#include "file_import/LegacyConversion.h"
#include "file_import/LegacyProjectReader.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zy::fileimport {

namespace {

const std::u16string kMctAddUca = u"ADD_UCA";
// The minimum sizes below count the fields that every version has, with a string as its one length
// byte. They must never exceed the real minimum, or RequireItems would turn down a valid count.
// Here: one string and eight 4-byte values, 33 bytes.
constexpr std::size_t kSectionCEntryMinBytes = 1 + 4 + 4 + 6 * 4;
constexpr std::size_t kMctAreaMinBytes = 4 + 1 + 4 + 4 + 8 * 4;
constexpr std::size_t kMctSpotMinBytes = 16 + 4 + 24 * 8 + 15 * (2 + 4 + 20);
constexpr std::size_t kPairMinBytes = 1 + 4;
constexpr std::size_t kSectionFEntryMinBytes = 6 * 4 + 4 * 1;

// Reads past one spot, whose layout depends on section E's version `e`, not on the file's leading
// version. The oldest layout is 16 + 196 + 15 * 26 = 602 bytes, which is kMctSpotMinBytes; later
// versions only add fields, so the order of these steps is the file's order.
void SkipSpot(Archive& ar, std::int32_t e) {
    if (e >= 1000002) ar.ReadInt32();
    LegacyArchive::Skip(ar, 16);
    if (e >= 1000004) {
        ar.ReadInt32();
        const std::int32_t n = ar.ReadInt32();
        // Checked before the cast below, where a negative n would become a huge size.
        LegacyArchive::RequireItems(ar, n, 8);
        LegacyArchive::Skip(ar, static_cast<std::size_t>(n) * 8 + 3 * 4);
    }
    if (e >= 1000005) LegacyArchive::Skip(ar, 2500 * 4);
    if (e >= 1000002) LegacyArchive::Skip(ar, 4 * 8);
    LegacyArchive::Skip(ar, 4 + 24 * 8);
    if (e >= 1000004) ar.ReadInt32();
    if (e >= 1000002) LegacyArchive::Skip(ar, 6 * 4);
    if (e >= 1000005) LegacyArchive::Skip(ar, 4 + 8 + 8);
    const std::size_t k = e >= 1000004 ? 16 : 15;
    LegacyArchive::Skip(ar, k * 2 + k * 4 + k * 20);
    if (e >= 1000003) LegacyArchive::Skip(ar, 64);
    if (e >= 1000004) ar.ReadInt32();
    if (e >= 1000006) LegacyArchive::Skip(ar, 5 * 4);
}

void SkipPairList(Archive& ar) {
    const std::int32_t count = ar.ReadInt32();
    LegacyArchive::RequireItems(ar, count, kPairMinBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        ar.ReadString();
        ar.ReadInt32();
    }
}

// Only a marker of -1 is followed by a version and an area count. With any other marker both stay
// 0, so no area is read and the two pair lists come next.
void SkipSectionE(Archive& ar) {
    const std::int32_t marker = ar.ReadInt32();
    std::int32_t e = 0;
    std::int32_t areas = 0;
    if (marker == -1) {
        e = ar.ReadInt32();
        areas = ar.ReadInt32();
    }
    LegacyArchive::RequireItems(ar, areas, kMctAreaMinBytes);
    for (std::int32_t a = 0; a < areas; ++a) {
        const std::int32_t spots = ar.ReadInt32();
        ar.ReadString();
        ar.ReadInt32();
        if (e != 0) ar.ReadInt32();
        if (e > 1000000) LegacyArchive::SkipStrings(ar, 7);
        LegacyArchive::Skip(ar, 4 + 8 * 4);
        // The spot count stands at the head of the area but the spots at its end, so it is checked
        // here, against the bytes left for them.
        LegacyArchive::RequireItems(ar, spots, kMctSpotMinBytes);
        for (std::int32_t s = 0; s < spots; ++s)
            SkipSpot(ar, e);
    }
    SkipPairList(ar);
    SkipPairList(ar);
}

} // namespace

std::optional<std::filesystem::path> MctFileReader::FindMctFile(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened or listed to its end sets `ec`, and the names gathered so far
    // are then dropped.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 4) continue;
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        // A link could lead out of the folder: only files of the folder itself count.
        std::error_code linkError;
        if (ext == ".mct" && !it->is_symlink(linkError)) names.push_back(name);
    }
    if (ec || names.empty()) return std::nullopt;
    // The order is by character code, capitals before small letters. With "a.mct" and "b.MCT" the
    // last is "b.MCT", whose extension is not exact, so nothing is returned although "a.mct"
    // exists.
    std::sort(names.begin(), names.end());
    const std::string& last = names.back();
    if (last.compare(last.size() - 4, 4, ".mct") != 0) return std::nullopt;
    return folder / last;
}

std::optional<LegacyMctValues> MctFileReader::LoadMctFile(const std::filesystem::path& path) {
    Archive ar = Archive::ForStoring();
    std::error_code ec;
    if (!ArchiveFile::Open(path, kMaxFileBytes, ar, ec)) return std::nullopt;
    try {
        return Read(ar);
    } catch (const ArchiveException&) {
        return std::nullopt;
    }
}

LegacyMctValues MctFileReader::Read(Archive& ar) {
    // A
    const std::int32_t verA = ar.ReadInt32();
    if (verA >= 1000001) LegacyArchive::Skip(ar, 5 * 4);
    // B
    const std::u16string marker = ar.ReadString();
    // The marker decides the shape of B and C together: with it B has one more string and one more
    // integer, and C exists at all.
    const bool addUca = marker == kMctAddUca;
    if (addUca) ar.ReadString();
    LegacyArchive::Skip(ar, 24 * 8 + 4);
    if (addUca) ar.ReadInt32();
    // C
    if (addUca) {
        ar.ReadInt32();
        ar.ReadString();
        const std::int32_t m = ar.ReadInt32();
        // The older program's table held 20 entries; every entry is read past, none is kept.
        LegacyArchive::RequireItems(ar, m, kSectionCEntryMinBytes);
        for (std::int32_t i = 0; i < m; ++i) {
            ar.ReadString();
            LegacyArchive::Skip(ar, 2 * 4 + 6 * 4);
        }
    }
    // D
    LegacyMeasurement unused;
    // Read only to move past it: the block's length depends on its content, so the project reader
    // does the work and the result is dropped.
    LegacyProjectReader::ReadMeasurementBlock(ar, unused, false);
    ar.ReadString();
    // E
    SkipSectionE(ar);
    // F
    for (int list = 0; list < 3; ++list) {
        const std::int32_t count = ar.ReadInt32();
        LegacyArchive::RequireItems(ar, count, kSectionFEntryMinBytes);
        for (std::int32_t i = 0; i < count; ++i) {
            for (int k = 0; k < 3; ++k) {
                ar.ReadInt32();
                ar.ReadString();
            }
            ar.ReadInt32();
            ar.ReadInt32();
            ar.ReadString();
            ar.ReadInt32();
        }
    }
    LegacyArchive::Skip(ar, 2 * 4);
    LegacyArchive::SkipStrings(ar, 2);
    ar.ReadInt32();
    if (verA >= 1000006) ar.ReadInt32();
    if (verA >= 1000007) ar.ReadInt32();
    // Files below 1000008 give these zeros as a success, not as an empty result. For example,
    // 1000007 reads both optional integers above and stops there.
    LegacyMctValues values{0, 0, 0.0f};
    if (verA >= 1000008) {
        values.settingOn = ar.ReadInt32();
        values.settingPlane = LegacyConversion::PlaneFromCode(ar.ReadInt32());
        values.settingValue = ar.ReadFloat();
    }
    return values;
}

} // namespace zy::fileimport
