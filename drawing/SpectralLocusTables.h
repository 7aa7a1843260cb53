#pragma once

#include <array>

namespace zy::draw {

enum class LocusRowSource { Given, Computed };

// One spectral color of the CIE 1931 2-degree observer's locus.
struct SpectralLocusEntry {
    int wavelength; // nanometres
    int label;      // wavelength shown beside the point, 0 for none
    double first;   // x or u'
    double second;  // y or v'
    LocusRowSource source;
};

inline constexpr int XyLocusCount = 64; // 380 to 700 nm by 5 nm, without 455 nm
inline constexpr int UvLocusCount = 80; // 380 to 775 nm by 5 nm

extern const std::array<SpectralLocusEntry, XyLocusCount> XyLocus;
extern const std::array<SpectralLocusEntry, UvLocusCount> UvLocus;

} // namespace zy::draw
