/*
 * Feeds older files to the import library and writes what comes back as DumpText lines. The
 * archive's read position is the state that the steps share: each reader goes on where the last
 * one stopped, so the calls follow the order of the file. The list and the CSV matrix are taken
 * out as one string and handled as text, while the other two kinds are read in place. A dump that
 * succeeds leaves no bytes in the archive, so its caller finds no remainder to warn about.
 */
#include "LegacyPrinters.h"

#include "DumpText.h"
#include "file_import/CsvMatrixReader.h"
#include "file_import/ImportNames.h"
#include "file_import/LegacyArchive.h"
#include "file_import/LegacyProjectReader.h"
#include "file_import/MctFileReader.h"
#include "shared/archive/ArchiveException.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <string>
#include <vector>

using namespace zy::fileimport;

namespace {

// The bytes left in the archive, consumed.
std::string TakeRest(zy::Archive& ar) {
    // Position and size are taken before Skip moves the position; the copy starts at the offset
    // because Bytes() is indexed from the start of the archive.
    const std::size_t offset = ar.Position();
    const std::size_t size = ar.Remaining();
    std::string bytes(reinterpret_cast<const char*>(ar.Bytes().data()) + offset, size);
    LegacyArchive::Skip(ar, size);
    return bytes;
}

std::u16string Bytes16(const std::string& bytes) {
    return zy::ArchiveTextCodec::DecodeLegacy(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void PrintRect(DumpText& t, std::string_view name, const LegacyRect& r) {
    t.Section(name);
    DumpText n = t.Nested();
    n.Field("left", r.left);
    n.Field("top", r.top);
    n.Field("right", r.right);
    n.Field("bottom", r.bottom);
}

} // namespace

void DumpLegacyList(zy::Archive& ar, std::ostream& out) {
    DumpText t(out);
    // The entries start after these 12 bytes, which are passed over and not printed.
    LegacyArchive::Skip(ar, 12);
    std::string list = TakeRest(ar);
    int index = 0;
    // Entries have no separator: each one ends with its ".mcp", and the list is eaten from the
    // front. "a.mcpb.mcp" gives p = 1, so "a.mcp" is taken and 5 characters are erased, which
    // leaves "b.mcp". The loop ends when no ".mcp" is left or when one stands at the very front (p
    // = 0), as that entry would have no name. The search is case-sensitive.
    for (std::size_t p; (p = list.find(".mcp")) != std::string::npos && p != 0; list.erase(0, p + 4)) {
        const std::string entry = list.substr(0, p + 4);
        const auto name = ImportNames::BaseName(entry);
        // The index advances for refused entries too, so the final count covers every entry found.
        t.Section("entry " + std::to_string(index++));
        DumpText n = t.Nested();
        n.Field("stored", Bytes16(entry));
        if (name)
            n.Field("file", Bytes16(*name));
        else
            n.Section("file refused (empty, \"..\", NUL or control character)");
    }
    t.Field("entries", index);
    // An empty list is reported as a line of the dump and not thrown, so the file still counts as
    // read.
    if (index == 0) t.Section("no entry: the import would end with message 61352");
}

void DumpLegacyProject(zy::Archive& ar, std::ostream& out) {
    DumpText t(out);
    LegacyProject p;
    LegacyProjectReader::ReadHeader(ar, p);
    t.Section("header");
    DumpText h = t.Nested();
    h.Field("planeDimensionA", p.planeDimensionA);
    h.Field("planeDimensionB", p.planeDimensionB);
    h.Field("resolution", p.resolution);
    h.Field("dataName", p.dataName);
    // This line is worked out by ImportNames from the data name; it is not a field of the file.
    h.Field("proposed data file", ImportNames::DataFileName(p.dataName, u"Import"));
    h.Field("importDate", p.importDate);
    h.Field("planeFileX", p.planeFileX);
    h.Field("planeFileY", p.planeFileY);
    h.Field("planeFileZ", p.planeFileZ);
    LegacyProjectReader::ReadMeasurementBlock(ar, p.measurement, true);
    const LegacyMeasurement& m = p.measurement;
    t.Section("measurement");
    DumpText b = t.Nested();
    b.Field("measureVersion", m.measureVersion);
    b.Field("syncFlag", m.syncFlag);
    b.Field("autoExposureFlag", m.autoExposureFlag);
    b.Field("multiExposureFlag", m.multiExposureFlag);
    b.Field("exposureRow", m.exposureRow);
    b.Field("filterPairFlag", m.filterPairFlag);
    b.Field("syncFrequency", double(m.syncFrequency));
    b.Field("subSetting", m.subSetting);
    b.Field("areaTop", m.areaTop);
    b.Field("areaBottom", m.areaBottom);
    b.Field("areaLeft", m.areaLeft);
    b.Field("areaRight", m.areaRight);
    b.Field("lensName", m.lensName);
    b.Field("shutterSpeedText", m.shutterSpeedText);
    b.Field("satValue", m.satValue);
    b.Field("userCalibFlag", m.userCalibFlag);
    b.Field("smearMode", m.smearMode);
    b.Field("conditionValue", double(m.conditionValue));
    b.Field("filterPairCode", m.filterPairCode);
    b.Field("calibMarker", m.calibMarker);
    b.Field("calibName", m.calibName);
    b.Field("calibrationType", m.calibrationType);
    // A string stands between the measurement and evaluation blocks. It is not printed, but it has
    // to be read so that the evaluation block starts at the right byte.
    ar.ReadString();
    LegacyProjectReader::ReadEvaluationBlock(ar, p);
    t.Section("evaluation");
    DumpText e = t.Nested();
    e.Field("evalVersion", p.evalVersion);
    e.Field("areaCount", p.areaCount);
    // The loop runs over the areas that the reader built, not up to areaCount, so it stays inside
    // the list even if the two differ.
    for (std::size_t a = 0; a < p.areas.size(); ++a) {
        const LegacyArea& area = p.areas[a];
        e.Section("area " + std::to_string(a));
        DumpText ae = e.Nested();
        ae.Field("spotCount", area.spotCount);
        PrintRect(ae, "areaRect", area.areaRect);
        PrintRect(ae, "rangeRect", area.rangeRect);
        for (std::size_t s = 0; s < area.spots.size(); ++s) {
            const LegacySpot& spot = area.spots[s];
            ae.Section("spot " + std::to_string(s));
            DumpText se = ae.Nested();
            se.Field("rectangleFlag", spot.rectangleFlag);
            se.Field("polygonFlag", spot.polygonFlag);
            // This is the size of the list in memory, whereas spotCount and areaCount above are
            // fields of their own.
            se.Field("vertexCount", spot.vertices.size());
            se.Field("spotFlag", spot.spotFlag);
            se.Field("excluded", spot.excluded);
            for (int c = 0; c < 4; ++c)
                se.Field("corner " + std::to_string(c), spot.corners[c]);
            se.Field("userCalibKind", spot.userCalibKind);
            se.Field("invalidPixelPlaneCode", spot.invalidPixelPlaneCode);
            se.Field("invalidPixelThreshold", double(spot.invalidPixelThreshold));
        }
    }
    TakeRest(ar); // nothing after the evaluation block is read by the import
}

void DumpLegacyDescription(zy::Archive& ar, std::ostream& out) {
    DumpText t(out);
    const LegacyMctValues values = MctFileReader::Read(ar);
    t.Field("settingOn", values.settingOn);
    t.Field("settingPlane", values.settingPlane);
    t.Field("settingValue", double(values.settingValue));
    TakeRest(ar);
}

void DumpCsvMatrix(zy::Archive& ar, std::ostream& out) {
    DumpText t(out);
    const std::string text = TakeRest(ar);
    // The reader gets a bare pointer and no capacity, so the buffer has to fit the largest
    // accepted matrix: 980 * 980 = 960,400 floats.
    std::vector<float> plane(980 * 980);
    // Separators and decimal sign come from the user's locale, not from the file, so the same file
    // can read differently under another locale. That is why both are printed with the result.
    const CsvFormat format = CsvFormat::FromUserLocale();
    std::int32_t size = 0;
    const auto result =
        CsvMatrixReader::ReadText(text, format, plane.data(), {"Under", "Over", "Error"}, size);
    t.Field("separators", std::u16string(format.separators.begin(), format.separators.end()));
    t.Field("decimal sign", std::u16string(1, static_cast<char16_t>(format.decimal)));
    if (result != CsvMatrixReader::Result::Success) {
        const std::string what =
            result == CsvMatrixReader::Result::RefusedCharacter
                ? "a cell with a character that is not allowed"
                : "not a numbered square matrix of 196, 490 or 980 (size " + std::to_string(size) + ")";
        // Thrown as an archive exception so that the caller reports it like any refused file. The
        // archive is already consumed here, so the position shown with the message is the end of
        // the file, not the cell at fault.
        throw zy::ArchiveException(zy::ArchiveException::Cause::Generic, what);
    }
    t.Field("size", size);
    // Widening a float to double is exact, but 17 digits then show the float's own value: 0.1 held
    // as a float prints as 0.10000000149011612.
    t.Field("first value", double(plane[0]));
    // Rows are packed at the matrix's own size, not at 980: for size 196 the last value is at 196
    // * 196 - 1 = 38,415. The cast makes the product a std::size_t.
    t.Field("last value", double(plane[static_cast<std::size_t>(size) * size - 1]));
}
