#pragma once

// Files of the older program, written from the format tables alone (never from the reader), so
// that the reader is checked against an independent statement of the formats.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zy::fixtures {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields and the older framework's archived strings in all their prefix forms.
class FixtureWriter {
public:
    void I8(std::uint8_t v) { m_bytes.push_back(v); }
    void I16(std::int16_t v);
    void I32(std::int32_t v);
    void U32(std::uint32_t v);
    void F32(float v);
    void F64(double v);
    void Zeros(std::size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
    // 8-bit text: one-byte length below 255, else 0xFF and a 16-bit length, else 0xFF FFFF and a
    // 32-bit length.
    void Ansi(const std::string& text);
    // UTF-16 text: 0xFF, 0xFFFE, then the length prefix again and the code units.
    void Wide(const std::u16string& text);
    // A 64-bit length prefix (0xFF, 0xFFFF, 0xFFFFFFFF, length) with that many 8-bit characters
    // written only as far as `written` goes (hostile files announce more than they hold).
    void Huge(std::uint64_t length, std::size_t written);
    const Bytes& Data() const { return m_bytes; }

private:
    void Length(std::uint64_t length);
    Bytes m_bytes;
};

struct SpotSpec {
    std::int32_t rectangleFlag = 0;
    std::int32_t polygonFlag = 0;
    std::vector<std::array<std::int32_t, 2>> vertices;
    std::int32_t spotFlag = 0;
    std::int32_t exclusionValue = -1; // 0 or more: left out
    std::array<double, 4> corners{};
    std::int32_t userCalibKind = 0;
    std::array<double, 24> userCalibValues{};
    std::int32_t invalidPixelPlaneCode = 0x8032;
    float invalidPixelThreshold = 0.0f;
};

struct AreaSpec {
    std::int32_t areaTop = 0, areaBottom = 0, areaLeft = 0, areaRight = 0;
    std::int32_t rangeTop = 0, rangeBottom = 0, rangeLeft = 0, rangeRight = 0;
    std::vector<SpotSpec> spots;
    std::int32_t storedSpotCount = -1; // -1: the number of spots
};

// The measurement block's values; the ones the import reads are named.
struct MeasurementSpec {
    std::int32_t version = 1000008;
    std::int32_t syncFlag = 0;
    std::int32_t autoExposureFlag = 1;
    std::int32_t multiExposureFlag = 0;
    std::int32_t exposureRow = 3;
    std::int32_t filterPairFlag = 0;
    float syncFrequency = 50.0f;
    std::int32_t subSetting = 2;
    std::int32_t areaTop = 10, areaBottom = 400, areaLeft = 20, areaRight = 410;
    std::string lensName = "Std."; // 8-bit, as the older program wrote it
    std::u16string lensNameWide;   // when set, written in the UTF-16 form instead
    std::string shutterSpeedText = "1/60";
    std::int32_t satValue = 7;
    std::int32_t userCalibFlag = 0;
    std::int32_t smearMode = 1;
    float conditionValue = 42.5f;
    std::int32_t filterPairCode = 0;
    bool addUca = false;
    std::string calibMarker = "NONE";
    std::int32_t calibrationType = 3;
    std::int32_t recordCount = 2;
    std::int32_t tableEntries = 3;
    std::int32_t historyCount = 2;
    bool trailingByte = true; // the byte after field 70 above 1000008 (the ".mct" copy has none)
};

struct McpSpec {
    std::int32_t planeDimensionA = 196;
    std::int32_t planeDimensionB = 196;
    std::int32_t resolution = 196;
    std::string dataName = "Panel A";
    std::u16string dataNameWide; // when set, written in the UTF-16 form
    std::string importDate = "2009/05/14 10:11:12";
    std::string planeFileX = "C:\\old\\proj\\Meas1_X.raw";
    std::string planeFileY = "C:\\old\\proj\\Meas1_Y.raw";
    std::string planeFileZ = "C:\\old\\proj\\Meas1_Z.raw";
    MeasurementSpec measurement;
    std::int32_t evalMarker = -1;
    std::int32_t evalVersion = 1000007;
    std::vector<AreaSpec> areas;
    std::int32_t storedAreaCount = -1; // -1: the number of areas
};

Bytes BuildMcp(const McpSpec& spec);
void WriteMeasurementBlock(FixtureWriter& w, const MeasurementSpec& m);

struct MctSpec {
    std::int32_t verA = 1000008;
    bool addUca = false;
    std::int32_t sectionCEntries = 2;
    MeasurementSpec measurement; // written without the trailing byte
    std::int32_t evalVersion = 1000006;
    std::int32_t areaCount = 1;
    std::int32_t spotsPerArea = 2;
    std::int32_t listEntries = 1;
    std::int32_t settingOn = 1;
    std::int32_t planeCode = 0x8033;
    float settingValue = 7.5f;
};

Bytes BuildMct(const MctSpec& spec);

// ".mcl": 12 header bytes, then the entries back to back.
Bytes BuildMcl(const std::vector<std::string>& entries);

// CSV matrix of side n; value(r, c) gives each cell's text.
template <typename CellText> std::string BuildCsv(int n, bool corner, char separator, CellText cell) {
    std::string text;
    if (corner) text += "No.";
    for (int c = 0; c < n; ++c) {
        if (corner || c > 0) text += separator;
        text += std::to_string(c);
    }
    text += "\r\n";
    for (int r = 0; r < n; ++r) {
        text += std::to_string(r);
        for (int c = 0; c < n; ++c) {
            text += separator;
            text += cell(r, c);
        }
        text += "\n";
    }
    return text;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// Raw little-endian float32 plane file.
void WritePlane(const std::filesystem::path& path, const std::vector<float>& values);

// A fresh folder under the system's temporary folder, removed with its files at destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// A whole older measurement in `folder`: "<stem>.mcp" and its three plane files of side `side`
// with values base + plane * 0.25 + index (X plane 0, Y 1, Z 2).
void WriteMeasurement(const std::filesystem::path& folder, const std::string& stem, McpSpec spec, int side,
                      float base);

} // namespace zy::fixtures
