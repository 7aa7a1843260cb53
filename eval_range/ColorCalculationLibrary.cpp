#include "eval_range/ColorCalculationLibrary.h"

#include <cstring>
#include <system_error>

namespace {

template <typename Fn> Fn Resolve(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool ColorCalculationLibrary::Load() {
    Unload();
    // Anchored at this library, so a file planted on the search path cannot stand in for it. The file
    // in our own folder is found once; later loads open it directly, which is cheap while anyone else
    // in the process holds the library.
    static const int anchor = 0;
    if (ownFolderFile_.empty()) {
        std::error_code ec;
        const std::filesystem::path candidate =
            platform::FolderOfAddress(&anchor) / platform::SharedLibraryFileName(baseName_);
        if (std::filesystem::exists(candidate, ec))
            ownFolderFile_ = candidate;
    }
    const bool loaded = (!ownFolderFile_.empty() && library_.LoadPath(ownFolderFile_)) || library_.Load(baseName_, &anchor);
    if (!loaded)
        return false;
    yxy_ = Resolve<Zy2DCalc_CalculateYxy_Fn>(library_, "Zy2DCalc_CalculateYxy");
    yuvd_ = Resolve<Zy2DCalc_CalculateYuvD_Fn>(library_, "Zy2DCalc_CalculateYuvD");
    tduv_ = Resolve<Zy2DCalc_CalculateTduv_Fn>(library_, "Zy2DCalc_CalculateTduv");
    tduvJis_ = Resolve<Zy2DCalc_CalculateTduvJIS_Fn>(library_, "Zy2DCalc_CalculateTduvJIS");
    dominant_ = Resolve<Zy2DCalc_CalculateDominantWavelength_Fn>(library_, "Zy2DCalc_CalculateDominantWavelength");
    ev_ = Resolve<Zy2DCalc_CalculateEv_Fn>(library_, "Zy2DCalc_CalculateEv");
    setUnit_ = Resolve<Zy2DCalc_SetIlluminanceUnit_Fn>(library_, "Zy2DCalc_SetIlluminanceUnit");
    rgb_ = Resolve<Zy2DCalc_CalculateRGB_Fn>(library_, "Zy2DCalc_CalculateRGB");
    return true;
}

void ColorCalculationLibrary::Unload() {
    library_.Unload();
    yxy_ = nullptr;
    yuvd_ = nullptr;
    tduv_ = nullptr;
    tduvJis_ = nullptr;
    dominant_ = nullptr;
    ev_ = nullptr;
    setUnit_ = nullptr;
    rgb_ = nullptr;
}

void ColorCalculationLibrary::SetIlluminanceUnit(int unit) const {
    if (setUnit_)
        setUnit_(unit);
}

void ColorCalculationLibrary::FillColorValues(float X, float Y, float Z, float evFactor, SpotColorValues& out) const {
    const float xyz[3] = {X, Y, Z};
    float block[16]; // 64 bytes, cleared before every call
    const auto call = [&](auto fn) {
        std::memset(block, 0, sizeof block);
        return fn != nullptr && fn(xyz, block) == 0;
    };
    if (call(yxy_)) {
        out[SpotColorValues::Lv] = block[0];
        out[SpotColorValues::SmallX] = block[1];
        out[SpotColorValues::SmallY] = block[2];
    }
    if (call(yuvd_)) {
        out[SpotColorValues::UPrime] = block[1];
        out[SpotColorValues::VPrime] = block[2];
    }
    if (call(tduv_)) {
        out[SpotColorValues::Tcp] = block[0];
        out[SpotColorValues::Duv] = block[1];
    }
    if (call(tduvJis_)) {
        out[SpotColorValues::TcpJis] = block[0];
        out[SpotColorValues::DuvJis] = block[1];
    }
    if (call(dominant_)) {
        out[SpotColorValues::DominantWavelength] = block[2] == -1.0f ? -block[0] : block[0];
        out[SpotColorValues::Purity] = block[1];
    }
    std::memset(block, 0, sizeof block);
    if (ev_ != nullptr && ev_(Y, block, evFactor) == 0)
        out[SpotColorValues::Ev] = block[0];
}
