#pragma once

#include "shared/ColourLibraryBinding.h"
#include "shared/SpotColorValues.h"

#include <string>

// The colour-calculation library, loaded by name for one calculation and freed after it. A missing
// library or function leaves its values at UnderRangeValue.
class ColorCalculationLibrary {
public:
    explicit ColorCalculationLibrary(std::string baseName = Zy2DCalcLibraryName)
        : binding_(std::move(baseName)) {}

    // Loads the library (own folder first) and resolves its functions; false when it is missing.
    bool Load() { return binding_.Load(); }
    void Unload() { binding_.Unload(); }
    bool IsLoaded() const { return binding_.IsLoaded(); }

    void SetIlluminanceUnit(int unit) const { binding_.SetIlluminanceUnit(unit); }
    // Fills out[3..14] from averaged X, Y, Z; out[0..2] are the caller's.
    void FillColorValues(float X, float Y, float Z, float evFactor, SpotColorValues& out) const;

private:
    zy::ColourLibraryBinding binding_;
};
