#pragma once

#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"
#include "shared/SpotColorValues.h"

#include <filesystem>
#include <string>

// The colour-calculation library, loaded by name for one calculation and freed after it. A missing
// library or function leaves its values at UnderRangeValue.
class ColorCalculationLibrary {
public:
    explicit ColorCalculationLibrary(std::string baseName = Zy2DCalcLibraryName) : baseName_(std::move(baseName)) {}

    // Loads the library (own folder first) and resolves the eight functions; false when it is missing.
    bool Load();
    void Unload();
    bool IsLoaded() const { return library_.IsLoaded(); }

    void SetIlluminanceUnit(int unit) const;
    // Fills out[3..14] from averaged X, Y, Z; out[0..2] are the caller's.
    void FillColorValues(float X, float Y, float Z, float evFactor, SpotColorValues& out) const;

private:
    std::string baseName_;
    std::filesystem::path ownFolderFile_;
    platform::DynamicLibrary library_;
    Zy2DCalc_CalculateYxy_Fn yxy_ = nullptr;
    Zy2DCalc_CalculateYuvD_Fn yuvd_ = nullptr;
    Zy2DCalc_CalculateTduv_Fn tduv_ = nullptr;
    Zy2DCalc_CalculateTduvJIS_Fn tduvJis_ = nullptr;
    Zy2DCalc_CalculateDominantWavelength_Fn dominant_ = nullptr;
    Zy2DCalc_CalculateEv_Fn ev_ = nullptr;
    Zy2DCalc_SetIlluminanceUnit_Fn setUnit_ = nullptr;
    Zy2DCalc_CalculateRGB_Fn rgb_ = nullptr;
};
