#pragma once

#include "shared/ColorLibraryBinding.h"
#include "shared/SpotColorValues.h"

#include <string>

namespace zy {

// The colour-calculation library, loaded by name for one calculation and freed after it. A missing
// library or function leaves its values at UnderRangeValue.
class ColorCalculationLibrary {
public:
    explicit ColorCalculationLibrary(std::string baseName = Zy2DCalcLibraryName)
        : m_binding(std::move(baseName)) {}

    // Loads the library (own folder first) and resolves its functions; false when it is missing.
    bool Load() { return m_binding.Load(); }
    void Unload() { m_binding.Unload(); }
    bool IsLoaded() const { return m_binding.IsLoaded(); }

    void SetIlluminanceUnit(int unit) const { m_binding.SetIlluminanceUnit(unit); }
    // Fills out[3..14] from averaged X, Y, Z; out[0..2] are the caller's.
    void FillColorValues(float X, float Y, float Z, float evFactor, SpotColorValues& out) const;

private:
    zy::ColorLibraryBinding m_binding;
};

} // namespace zy
