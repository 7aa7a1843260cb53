/*
 * Builds byte images of the older program's files for the import tests and writes them to disk
 * with their float plane files. BuildMcp and BuildMct append fields to a FixtureWriter and share
 * WriteMeasurementBlock. The fields carry no tags, so only their order and the version numbers
 * written before them tell a reader where it stands; a field added, dropped or moved here shifts
 * whatever follows. Some spec counts may exceed the items written, which gives files that announce
 * more than they hold. WriteMeasurement joins the parts: project bytes first, then three planes,
 * all in one folder.
 */
#include "LegacyFixtures.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace zy::fixtures {

// The casts keep the bit pattern and the low byte goes first: -2 is 0xFFFE and comes out as FE FF.
// Wide relies on this to pass its marker through a signed parameter.
void FixtureWriter::I16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    I8(static_cast<std::uint8_t>(u));
    I8(static_cast<std::uint8_t>(u >> 8));
}
void FixtureWriter::U32(std::uint32_t v) {
    // Shifting picks bytes by value, not by memory layout, so the result does not depend on the
    // host's byte order: 0x12345678 gives 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        I8(static_cast<std::uint8_t>(v >> (8 * i)));
}
void FixtureWriter::I32(std::int32_t v) {
    U32(static_cast<std::uint32_t>(v));
}
void FixtureWriter::F32(float v) {
    U32(std::bit_cast<std::uint32_t>(v));
}
void FixtureWriter::F64(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        I8(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Picks the shortest prefix that fits. The comparisons are strict because the highest value of
// each width is the escape to the next one: 254 is the single byte FE, 255 becomes FF FF 00, and
// 300 becomes FF 2C 01.
void FixtureWriter::Length(std::uint64_t length) {
    if (length < 0xFF) {
        I8(static_cast<std::uint8_t>(length));
        return;
    }
    I8(0xFF);
    if (length < 0xFFFF) {
        I16(static_cast<std::int16_t>(length));
        return;
    }
    I16(-1);
    if (length < 0xFFFFFFFFull) {
        U32(static_cast<std::uint32_t>(length));
        return;
    }
    U32(0xFFFFFFFFu);
    // The low half goes first, so the two words together read as one little-endian 64-bit number.
    U32(static_cast<std::uint32_t>(length));
    U32(static_cast<std::uint32_t>(length >> 32));
}

// The prefix counts bytes, not characters: a two-byte CP932 character adds 2.
void FixtureWriter::Ansi(const std::string& text) {
    Length(text.size());
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

// The prefix counts UTF-16 code units, so the body takes twice that many bytes: five units give FF
// FE FF 05 and then 10 bytes.
void FixtureWriter::Wide(const std::u16string& text) {
    I8(0xFF);
    I16(static_cast<std::int16_t>(0xFFFE));
    Length(text.size());
    for (const char16_t c : text)
        I16(static_cast<std::int16_t>(c));
}

// Writes the longest prefix whatever the length, where Length would choose the shortest. The body
// is `written` zero bytes and need not agree with the announced length.
void FixtureWriter::Huge(std::uint64_t length, std::size_t written) {
    I8(0xFF);
    I16(-1);
    U32(0xFFFFFFFFu);
    U32(static_cast<std::uint32_t>(length));
    U32(static_cast<std::uint32_t>(length >> 32));
    Zeros(written);
}

namespace {

// Hostile files announce more items than they hold: at most this many are written.
constexpr int kWrittenLimit = 64;

void Ints(FixtureWriter& w, std::initializer_list<std::int32_t> values) {
    for (const auto v : values)
        w.I32(v);
}

// The wide text wins when it is set, so an empty text goes out in the 8-bit form.
void Text(FixtureWriter& w, const std::string& ansi, const std::u16string& wide) {
    if (wide.empty())
        w.Ansi(ansi);
    else
        w.Wide(wide);
}

// `e` must be the evaluation version the enclosing file announces, because the gates below decide
// which fields exist and nothing in the spot itself records them.
void WriteSpot(FixtureWriter& w, std::int32_t e, const SpotSpec& s) {
    if (e >= 1000002) w.I32(s.rectangleFlag);
    for (int i = 0; i < 4; ++i)
        w.F32(-9.0f); // not used
    if (e >= 1000004) {
        w.I32(s.polygonFlag);
        // This count comes from the vector and so is true; a test that wants a false one has to
        // patch the finished bytes.
        w.I32(static_cast<std::int32_t>(s.vertices.size()));
        for (const auto& v : s.vertices)
            Ints(w, {v[0], v[1]});
        w.I32(s.spotFlag);
        w.I32(s.exclusionValue);
        w.Zeros(4);
    }
    if (e >= 1000005)
        for (int i = 0; i < 2500; ++i)
            w.I32(i);
    // The gate is "not 0" rather than a version step, so version 1 has corners but none of the
    // fields that start at 1000002 or later.
    if (e != 0)
        for (const double c : s.corners)
            w.F64(c);
    w.I32(s.userCalibKind);
    for (const double v : s.userCalibValues)
        w.F64(v);
    if (e >= 1000004) w.I32(77);
    w.I32(s.invalidPixelPlaneCode);
    Ints(w, {5, 6});
    w.F32(s.invalidPixelThreshold);
    w.F32(1.0f);
    w.F32(2.0f);
    if (e >= 1000005) {
        w.I32(1);
        w.F64(2.0);
        w.F64(3.0);
    }
    // k sizes the three arrays below, which take 2 + 4 + 20 = 26 bytes per step: 260 bytes at
    // version 0, 390 up to 1000003 and 416 from 1000004.
    const int k = e == 0 ? 10 : (e <= 1000003 ? 15 : 16);
    for (int i = 0; i < k; ++i)
        w.I16(static_cast<std::int16_t>(i));
    for (int i = 0; i < k; ++i)
        w.F32(0.5f);
    for (int i = 0; i < k; ++i) {
        w.I32(1);
        w.F32(2.0f);
        w.F32(3.0f);
        w.I32(4);
        w.I32(5);
    }
    if (e >= 1000003) w.Zeros(64);
    if (e >= 1000004) w.I32(8);
    if (e >= 1000006) {
        w.I32(1);
        w.F32(2.0f);
        w.F32(3.0f);
        w.I32(4);
        w.I32(5);
    }
    if (e >= 1000007) {
        w.I8(1);
        for (int g = 0; g < 4; ++g) {
            Ints(w, {g, g});
            w.Ansi("group");
            for (int i = 0; i < 3; ++i) {
                w.I8(1);
                w.I8(2);
                Ints(w, {3, 4, 5});
                w.Ansi("item");
            }
        }
    }
}

} // namespace

void WriteMeasurementBlock(FixtureWriter& w, const MeasurementSpec& m) {
    const std::int32_t v = m.version;
    // The version leads the block because the first gated field, the fifth, cannot be placed
    // without it.
    w.I32(v);                                                    // 1
    w.I32(1);                                                    // 2
    w.I32(m.syncFlag);                                           // 3
    w.I32(m.autoExposureFlag);                                   // 4
    if (v >= 1000008) w.I32(m.multiExposureFlag);                // 5
    w.I32(0);                                                    // 6
    w.I32(m.exposureRow);                                        // 7
    Ints(w, {0, 16667, 6, 0, 1, 0});                             // 8-13
    w.I32(m.filterPairFlag);                                     // 14
    w.F32(m.syncFrequency);                                      // 15
    w.I32(0);                                                    // 16
    w.I32(m.subSetting);                                         // 17
    Ints(w, {m.areaTop, m.areaBottom, m.areaLeft, m.areaRight}); // 18-21
    w.Ansi("unused");                                            // 22
    w.I32(1);                                                    // 23
    w.Ansi("s24");                                               // 24-30: third lens, fifth shutter speed
    w.Ansi("s25");
    Text(w, m.lensName, m.lensNameWide);
    w.Ansi("s27");
    w.Ansi(m.shutterSpeedText);
    w.Ansi("s29");
    w.Ansi("s30");
    w.I32(m.satValue);                                                  // 31
    w.I32(489);                                                         // 32
    w.F32(1.0f);                                                        // 33
    Ints(w, {11, 12, 13, 14, 15, 16, 17, 18, m.userCalibFlag, 20, 21}); // 34-44, ninth is 42
    w.Ansi("s45");                                                      // 45
    Ints(w, {-1, 0});                                                   // 46, 47
    w.Ansi("s48");                                                      // 48
    Ints(w, {49, 50, 51, m.smearMode, 53, 54});                         // 49-54, fourth is 52
    w.Ansi("s55");                                                      // 55
    if (v >= 1000003) w.I32(56);
    if (v >= 1000004) w.F32(57.0f);
    if (v >= 1000005)
        for (int i = 58; i <= 68; ++i)
            w.I32(i);
    if (v >= 1000008) {
        w.I32(69);
        w.F32(m.conditionValue);
    }
    // A single byte among wider fields: at 1000009 it moves everything after it by one, so a
    // reader that misses it goes wrong from here on. BuildMct turns it off.
    if (m.trailingByte && v > 1000008) w.I8(0xAB);
    if (v >= 1000007) w.I32(m.filterPairCode);
    if (v >= 1000003) {
        // With addUca set, calibMarker is ignored and two extras appear: the name right after the
        // marker and an integer after calibrationType. A reader has to remember the marker to
        // expect the second.
        w.Ansi(m.addUca ? "ADD_UCA" : m.calibMarker);
        if (m.addUca) w.Ansi("calibration name");
        for (int i = 0; i < 24; ++i)
            w.F64(i);
        w.I32(m.calibrationType);
        if (m.addUca) w.I32(77);
    }
    if (v >= 1000008) {
        Ints(w, {78, 79, 80});
        w.I32(m.recordCount);
        // The stored count stays as given while the loop stops at 64: 0x7FFFFFFF yields 64 records
        // of 20 bytes, and a negative count yields none.
        for (int i = 0; i < std::min(m.recordCount, kWrittenLimit); ++i) {
            Ints(w, {1, 2, 3, 4});
            w.F32(5.0f);
        }
        w.I32(83);
        w.F32(1.0f);
        w.F32(1.0f);
        w.I32(86);
        w.Ansi("s87");
        w.I32(m.tableEntries);
        for (int i = 0; i < std::min(m.tableEntries, kWrittenLimit); ++i) {
            w.Ansi("entry");
            for (int k = 0; k < 8; ++k)
                w.F32(static_cast<float>(k));
        }
    }
    w.I32(m.historyCount); // 90
    for (int i = 0; i < std::min(m.historyCount, kWrittenLimit); ++i) {
        // date-time and time span: a 32-bit status and a 64-bit day count each
        w.I32(0);
        // The fraction is the time of day, so .5 is noon; the span of 0.25 below is six hours.
        w.F64(39947.5);
        w.I32(0);
        w.F64(0.25);
        w.I32(i);
    }
}

Bytes BuildMcp(const McpSpec& s) {
    FixtureWriter w;
    // The two plane dimensions are the fourth and fifth integers and the resolution is the ninth;
    // the others are filler that differs by position.
    Ints(w, {1, 2, 3, s.planeDimensionA, s.planeDimensionB, 6, 7, 8, s.resolution, 10, 11, 12, 13, 14, 15});
    w.Ansi("s16");
    Text(w, s.dataName, s.dataNameWide);
    w.Ansi("s18");
    w.Ansi("s19");
    w.Ansi(s.importDate);
    Ints(w, {21, 22, 23});
    w.Ansi(s.planeFileX);
    w.Ansi(s.planeFileY);
    w.Ansi(s.planeFileZ);
    WriteMeasurementBlock(w, s.measurement);
    w.Ansi("between");
    w.I32(s.evalMarker);
    // Any other marker leaves out the version and the count, yet the loop below still writes the
    // spec's areas, so such a spec needs an empty area list to stay consistent.
    if (s.evalMarker == -1) {
        w.I32(s.evalVersion);
        // A negative stored count means the real one; 0 or more is written as given, even when it
        // disagrees with the areas that follow. The spot count below works the same way.
        w.I32(s.storedAreaCount >= 0 ? s.storedAreaCount : static_cast<std::int32_t>(s.areas.size()));
    }
    const std::int32_t e = s.evalVersion;
    for (const AreaSpec& a : s.areas) {
        w.I32(a.storedSpotCount >= 0 ? a.storedSpotCount : static_cast<std::int32_t>(a.spots.size()));
        w.Ansi("area");
        w.I32(3);
        if (e != 0) w.I32(4);
        if (e > 1000000)
            for (int i = 0; i < 7; ++i)
                w.Ansi("t");
        w.F32(6.0f);
        Ints(w, {a.areaTop, a.areaBottom, a.areaLeft, a.areaRight});
        Ints(w, {a.rangeTop, a.rangeBottom, a.rangeLeft, a.rangeRight});
        for (const SpotSpec& spot : a.spots)
            WriteSpot(w, e, spot);
    }
    // A known last string lets a test prove that the reader consumed exactly the right number of
    // bytes before it.
    w.Ansi("trailing bytes are never read");
    return w.Data();
}

Bytes BuildMct(const MctSpec& s) {
    FixtureWriter w;
    w.I32(s.verA);
    if (s.verA >= 1000001) Ints(w, {1, 2, 3, 4, 5});
    w.Ansi(s.addUca ? "ADD_UCA" : "plain");
    if (s.addUca) w.Ansi("name");
    for (int i = 0; i < 24; ++i)
        w.F64(0.5);
    w.I32(1);
    if (s.addUca) w.I32(2);
    if (s.addUca) {
        w.I32(3);
        w.Ansi("c");
        w.I32(s.sectionCEntries);
        // No cap here, unlike the loops in WriteMeasurementBlock: as many entries are written as
        // announced.
        for (int i = 0; i < s.sectionCEntries; ++i) {
            w.Ansi("entry");
            Ints(w, {1, 2, 3, 4, 5, 6, 7, 8});
        }
    }
    // The copy allows the trailing byte to be switched off without touching the caller's spec. The
    // measurement keeps its own addUca, independent of the one tested above.
    MeasurementSpec m = s.measurement;
    m.trailingByte = false;
    WriteMeasurementBlock(w, m);
    w.Ansi("between D and E");
    w.I32(-1);
    const std::int32_t e = s.evalVersion;
    w.I32(e);
    w.I32(s.areaCount);
    for (int a = 0; a < s.areaCount; ++a) {
        w.I32(s.spotsPerArea);
        w.Ansi("area");
        w.I32(1);
        if (e != 0) w.I32(2);
        if (e > 1000000)
            for (int i = 0; i < 7; ++i)
                w.Ansi("t");
        w.F32(1.0f);
        Ints(w, {1, 2, 3, 4, 5, 6, 7, 8});
        // These gates are not those of WriteSpot: corners start at 1000002 instead of 1, and k is
        // 15 even at version 0. The two layouts therefore cannot share one helper.
        for (int sp = 0; sp < s.spotsPerArea; ++sp) {
            if (e >= 1000002) w.I32(1);
            w.Zeros(16);
            // Same order as in WriteSpot: polygon flag 1, two vertices (10, 20) and (30, 40), then
            // three more integers. Changing the 2 means changing the number of values after it.
            if (e >= 1000004) Ints(w, {1, 2, 10, 20, 30, 40, 5, 6, 7});
            if (e >= 1000005) w.Zeros(2500 * 4);
            if (e >= 1000002)
                for (int i = 0; i < 4; ++i)
                    w.F64(i);
            w.I32(9);
            for (int i = 0; i < 24; ++i)
                w.F64(1.0);
            if (e >= 1000004) w.I32(10);
            if (e >= 1000002) {
                Ints(w, {1, 2, 3});
                w.F32(1.0f);
                w.F32(2.0f);
                w.F32(3.0f);
            }
            if (e >= 1000005) {
                w.I32(1);
                w.F64(1.0);
                w.F64(2.0);
            }
            const int k = e >= 1000004 ? 16 : 15;
            w.Zeros(k * 2 + k * 4 + k * 20);
            if (e >= 1000003) w.Zeros(64);
            if (e >= 1000004) w.I32(15);
            if (e >= 1000006) w.Zeros(20);
        }
    }
    for (int list = 0; list < 2; ++list) {
        w.I32(s.listEntries);
        for (int i = 0; i < s.listEntries; ++i) {
            w.Ansi("pair");
            w.I32(i);
        }
    }
    for (int list = 0; list < 3; ++list) {
        w.I32(s.listEntries);
        for (int i = 0; i < s.listEntries; ++i) {
            w.I32(1);
            w.Ansi("a");
            w.I32(2);
            w.Ansi("b");
            w.I32(3);
            w.Ansi("c");
            Ints(w, {4, 5});
            w.Ansi("d");
            w.I32(6);
        }
    }
    Ints(w, {1, 2});
    w.Ansi("x");
    w.Ansi("y");
    w.I32(3);
    if (s.verA >= 1000006) w.I32(4);
    if (s.verA >= 1000007) w.I32(5);
    if (s.verA >= 1000008) {
        // These are the last bytes of the file, so a cut anywhere loses part of them at version
        // 1000008.
        w.I32(s.settingOn);
        w.I32(s.planeCode);
        w.F32(s.settingValue);
    }
    return w.Data();
}

// Neither a length nor a separator goes between entries, so each string has to carry its complete
// layout.
Bytes BuildMcl(const std::vector<std::string>& entries) {
    Bytes bytes(12, 0x11);
    for (const auto& e : entries)
        bytes.insert(bytes.end(), e.begin(), e.end());
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one check covers opening as well
    // as writing.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    WriteFile(path, Bytes(text.begin(), text.end()));
}

void WritePlane(const std::filesystem::path& path, const std::vector<float>& values) {
    FixtureWriter w;
    for (const float v : values)
        w.F32(v);
    WriteFile(path, w.Data());
}

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, hence the writable string and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "zy2d-import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code form reports a failed removal through `ec` instead of throwing, which matters
    // in a destructor, where an escaping exception would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void WriteMeasurement(const std::filesystem::path& folder, const std::string& stem, McpSpec spec, int side,
                      float base) {
    spec.planeDimensionA = spec.planeDimensionB = side;
    spec.resolution = side;
    // The stored folder does not exist on the test machine; only the base name matches the file
    // written below, so an import has to look beside the project file.
    spec.planeFileX = "C:\\old\\" + stem + "_X.raw";
    spec.planeFileY = "C:\\old\\" + stem + "_Y.raw";
    spec.planeFileZ = "C:\\old\\" + stem + "_Z.raw";
    WriteFile(folder / (stem + ".mcp"), BuildMcp(spec));
    const char* suffix[] = {"_X.raw", "_Y.raw", "_Z.raw"};
    for (int p = 0; p < 3; ++p) {
        // One value per pixel, offset by plane so that swapped planes show: with base 10, index 5
        // is 15 in X, 15.25 in Y and 15.5 in Z.
        std::vector<float> values(static_cast<std::size_t>(side) * side);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = base + p * 0.25f + static_cast<float>(i);
        WritePlane(folder / (stem + suffix[p]), values);
    }
}

} // namespace zy::fixtures
