#pragma once

#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace zy {

// The colour-calculation library as its callers bind it: loaded by bare name (the caller's own folder
// first) and its functions resolved by name. A call through a missing library or function answers -1.
// Compiled into each caller, so "own folder" is the folder of the library that links this.
class ColourLibraryBinding {
public:
    explicit ColourLibraryBinding(std::string baseName = Zy2DCalcLibraryName)
        : baseName_(std::move(baseName)) {}
    ColourLibraryBinding(const ColourLibraryBinding&) = delete;
    ColourLibraryBinding& operator=(const ColourLibraryBinding&) = delete;

    // False when the library is missing; its functions then answer -1.
    bool Load();
    void Unload();
    bool IsLoaded() const { return library_.IsLoaded(); }

    std::int16_t Yxy(const float xyz[3], float* out) const { return yxy_ ? yxy_(xyz, out) : -1; }
    std::int16_t YuvD(const float xyz[3], float* out) const { return yuvd_ ? yuvd_(xyz, out) : -1; }
    std::int16_t Tduv(const float xyz[3], float* out) const { return tduv_ ? tduv_(xyz, out) : -1; }
    std::int16_t TduvJis(const float xyz[3], float* out) const { return tduvJis_ ? tduvJis_(xyz, out) : -1; }
    std::int16_t DominantWavelength(const float xyz[3], float* out) const {
        return dominant_ ? dominant_(xyz, out) : -1;
    }
    std::int16_t Ev(float Y, float* out, float factor) const { return ev_ ? ev_(Y, out, factor) : -1; }
    std::int16_t Rgb(const double xyz[3], std::uint32_t* rgb) const { return rgb_ ? rgb_(xyz, rgb) : -1; }
    void SetIlluminanceUnit(int unit) const {
        if (setUnit_) setUnit_(unit);
    }

private:
    std::string baseName_;
    std::filesystem::path ownFolderFile_; // found once; later loads open it directly
    platform::DynamicLibrary library_;
    Zy2DCalc_CalculateYxy_Fn yxy_ = nullptr;
    Zy2DCalc_CalculateYuvD_Fn yuvd_ = nullptr;
    Zy2DCalc_CalculateTduv_Fn tduv_ = nullptr;
    Zy2DCalc_CalculateTduvJIS_Fn tduvJis_ = nullptr;
    Zy2DCalc_CalculateDominantWavelength_Fn dominant_ = nullptr;
    Zy2DCalc_CalculateEv_Fn ev_ = nullptr;
    Zy2DCalc_CalculateRGB_Fn rgb_ = nullptr;
    Zy2DCalc_SetIlluminanceUnit_Fn setUnit_ = nullptr;
};

} // namespace zy
