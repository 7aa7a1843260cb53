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
class ColorLibraryBinding {
public:
    explicit ColorLibraryBinding(std::string baseName = Zy2DCalcLibraryName)
        : m_baseName(std::move(baseName)) {}
    ColorLibraryBinding(const ColorLibraryBinding&) = delete;
    ColorLibraryBinding& operator=(const ColorLibraryBinding&) = delete;

    // False when the library is missing; its functions then answer -1.
    bool Load();
    void Unload();
    bool IsLoaded() const { return m_library.IsLoaded(); }

    std::int16_t Yxy(const float xyz[3], float* out) const { return m_yxy ? m_yxy(xyz, out) : -1; }
    std::int16_t YuvD(const float xyz[3], float* out) const { return m_yuvd ? m_yuvd(xyz, out) : -1; }
    std::int16_t Tduv(const float xyz[3], float* out) const { return m_tduv ? m_tduv(xyz, out) : -1; }
    std::int16_t TduvJis(const float xyz[3], float* out) const {
        return m_tduvJis ? m_tduvJis(xyz, out) : -1;
    }
    std::int16_t DominantWavelength(const float xyz[3], float* out) const {
        return m_dominant ? m_dominant(xyz, out) : -1;
    }
    std::int16_t Ev(float Y, float* out, float factor) const { return m_ev ? m_ev(Y, out, factor) : -1; }
    std::int16_t Rgb(const double xyz[3], std::uint32_t* rgb) const { return m_rgb ? m_rgb(xyz, rgb) : -1; }
    void SetIlluminanceUnit(int unit) const {
        if (m_setUnit) m_setUnit(unit);
    }

private:
    std::string m_baseName;
    std::filesystem::path m_ownFolderFile; // found once; later loads open it directly
    platform::DynamicLibrary m_library;
    Zy2DCalc_CalculateYxy_Fn m_yxy = nullptr;
    Zy2DCalc_CalculateYuvD_Fn m_yuvd = nullptr;
    Zy2DCalc_CalculateTduv_Fn m_tduv = nullptr;
    Zy2DCalc_CalculateTduvJIS_Fn m_tduvJis = nullptr;
    Zy2DCalc_CalculateDominantWavelength_Fn m_dominant = nullptr;
    Zy2DCalc_CalculateEv_Fn m_ev = nullptr;
    Zy2DCalc_CalculateRGB_Fn m_rgb = nullptr;
    Zy2DCalc_SetIlluminanceUnit_Fn m_setUnit = nullptr;
};

} // namespace zy
