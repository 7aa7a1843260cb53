#pragma once

#include <cstdint>
#include <string>

namespace zy {

class Archive;

// Measured and reference values (Lv, x, y) of up to four colours for the user calibration.
// Stored in ".ucl" files, project settings, per-spot settings and every colour gamut.
// Members start at the values ResetUserCalibData gives them.
struct UserCalibData {
    static constexpr std::int32_t kWrittenVersion = 1000001;

    struct Triple {
        double lv = 0.0;
        double x = 0.0;
        double y = 0.0;
        bool operator==(const Triple&) const = default;
    };
    // In memory the reference triple comes first; files store the measured one first.
    struct Color {
        Triple reference;
        Triple measured;
        bool operator==(const Color&) const = default;
    };

    enum Type : std::int16_t { None = 0, Point = 1, Rgb = 2, Wrgb = 3, ColorGamut = 4 };

    std::int32_t version = kWrittenVersion; // after reading, the version found
    std::u16string name;
    std::int16_t type = None;
    // Defaults are 32-bit floats widened to double, as the older platform stored them.
    Color white{{160.0, double(0.313f), double(0.329f)}, {160.0, double(0.313f), double(0.329f)}};
    Color red{{36.0, double(0.636f), double(0.330f)}, {36.0, double(0.636f), double(0.330f)}};
    Color green{{156.0, double(0.293f), double(0.595f)}, {156.0, double(0.293f), double(0.595f)}};
    Color blue{{9.0, double(0.146f), double(0.053f)}, {9.0, double(0.146f), double(0.053f)}};

    bool operator==(const UserCalibData&) const = default;
};

// Whether a reader takes the record back: its type and every value inside the ranges reading
// checks. The file's version is the writer's, not the record's.
bool IsReadableUserCalibData(const UserCalibData& data);

// Writes or reads one record by the archive's direction. A refused version or value raises
// FileException and leaves the record as it was.
void SerializeUserCalibData(UserCalibData* data, Archive& ar);

} // namespace zy
