#pragma once

#include <cstdint>
#include <string>

// The program's user calibration: measured and reference Lv, x, y of up to four colours. Kept in
// ".ucl" files, the project settings, every per-spot setting and every colour gamut; converted into
// UserCalibrationData for the libraries.
struct UserCalibTriple {
    double lv;
    double x;
    double y;
};

struct UserCalibColour {
    UserCalibTriple measured;
    UserCalibTriple reference;
};

struct UserCalibData {
    enum : std::int16_t { None = 0, Point = 1, Rgb = 2, Wrgb = 3, ColourGamut = 4 };
    static constexpr std::int32_t CurrentVersion = 1000001;

    std::int32_t version = CurrentVersion;
    std::string name;
    std::int16_t type = None;
    UserCalibColour white{{160.0, 0.313, 0.329}, {160.0, 0.313, 0.329}};
    UserCalibColour red{{36.0, 0.636, 0.330}, {36.0, 0.636, 0.330}};
    UserCalibColour green{{156.0, 0.293, 0.595}, {156.0, 0.293, 0.595}};
    UserCalibColour blue{{9.0, 0.146, 0.053}, {9.0, 0.146, 0.053}};
};
static_assert(sizeof(UserCalibTriple) == 24);
static_assert(sizeof(UserCalibColour) == 48);
