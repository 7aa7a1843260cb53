#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/data/GamutPolygon.h"

#include <array>

namespace zy {

// The colour-gamut calibration: every gamut of a set gives three factors for X, Y and Z, and each
// pixel of a 980 x 980 XYZ buffer is multiplied by the factors of the first gamut whose polygon
// holds its chromaticity. One object for the process, on the user-interface thread.
// The engine keeps its own copy of the gamuts it is given, so the caller's set may be freed while
// it stays loaded. Loading order: ClearGamutSet, CheckGamutSet, SetGamutSet, ComputeGamutFactors.
class ColorGamutEngine {
public:
    static constexpr int kMaxGamuts = 20;
    static constexpr int kMaxPoints = 10;
    static constexpr int kOk = 1;
    static constexpr int kInvalidArgument = -1600;
    static constexpr int kCalculationError = -1301;
    static constexpr double kThreshold = 1e-19;

    struct Factors {
        float x = 0, y = 0, z = 0;
        bool operator==(const Factors&) const = default;
    };

    // 1, or -1600 for more than 20 gamuts, more than 10 points in a gamut or a count that differs
    // from its list. No lower limit.
    static int CheckGamutSet(const ColorGamutSet& set);
    // The gamut list and count emptied, every factor zero; name and version kept. 1.
    int ClearGamutSet();
    // Appends copies of the set's first count gamuts and takes its count, name and version. It does
    // not empty the list first: a second call without clearing leaves a list that apply refuses.
    // The gamuts' regions are made here, once, when the loaded list passes the check.
    void SetGamutSet(const ColorGamutSet& set);
    // Factors of the loaded gamuts; -1301 on a colour without a factor (earlier entries written).
    int ComputeGamutFactors();
    // Calibrates three 980 x 980 planes (X, then Y, then Z) in place. 1 (also with no gamut),
    // -1600 when the loaded set fails the check, -1301 when a gamut's region cannot be made; on
    // failure the buffer is untouched. Sentinel pixels, pixels outside every gamut and pixels
    // whose X + Y + Z is below 1e-19 are left as they are.
    int ApplyGamutCalibration(float* xyz) const;
    // The same with the lanes chosen: 8 AVX2 where the processor has it (else 4), 4 SSE2 only; the
    // results are the same bit for bit, so tests can hold one path against the other.
    int ApplyGamutCalibrationWith(int lanes, float* xyz) const;

    const ColorGamutSet& LoadedSet() const { return m_set; }
    Factors FactorsOf(int gamut) const { return m_factors.at(static_cast<std::size_t>(gamut)); }

    // The three working values of a pixel and its lattice point; false for a sentinel pixel or one
    // without a chromaticity (sum below the threshold).
    struct PixelPoint {
        float x = 0, y = 0, z = 0;
        int latticeX = 0, latticeY = 0;
    };
    static bool PixelChromaticity(float x, float y, float z, PixelPoint& out);

private:
    void MakeRegions();

    ColorGamutSet m_set;
    std::array<Factors, kMaxGamuts> m_factors{};
    std::array<GamutPolygon, kMaxGamuts> m_polygons;
    bool m_regionsMade = false;
};

} // namespace zy
