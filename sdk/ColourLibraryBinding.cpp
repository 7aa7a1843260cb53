/*
 * Binds the colour library at run time by resolving its exports into typed function pointers. Load
 * succeeds once the library itself opens, and the result of each symbol lookup is stored
 * unchecked, so a true return does not prove that a given function is there.
 */
#include "sdk/ColourLibraryBinding.h"

namespace zy {

namespace {

// Anchors the search for the library at our own file.
const int anchor = 0;

template <typename Fn> Fn Resolve(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool ColourLibraryBinding::Load(const std::string& baseName) {
    // Dropping the old binding first means that a failed load leaves null pointers, not addresses
    // from the previous library.
    Unload();
    if (!library_.Load(baseName, &anchor)) return false;
    yxy_ = Resolve<Zy2DCalc_CalculateYxy_Fn>(library_, "Zy2DCalc_CalculateYxy");
    yuvd_ = Resolve<Zy2DCalc_CalculateYuvD_Fn>(library_, "Zy2DCalc_CalculateYuvD");
    tduv_ = Resolve<Zy2DCalc_CalculateTduv_Fn>(library_, "Zy2DCalc_CalculateTduv");
    tduvJis_ = Resolve<Zy2DCalc_CalculateTduvJIS_Fn>(library_, "Zy2DCalc_CalculateTduvJIS");
    dominant_ =
        Resolve<Zy2DCalc_CalculateDominantWavelength_Fn>(library_, "Zy2DCalc_CalculateDominantWavelength");
    ev_ = Resolve<Zy2DCalc_CalculateEv_Fn>(library_, "Zy2DCalc_CalculateEv");
    rgb_ = Resolve<Zy2DCalc_CalculateRGB_Fn>(library_, "Zy2DCalc_CalculateRGB");
    return true;
}

void ColourLibraryBinding::Unload() {
    library_.Unload();
    yxy_ = nullptr;
    yuvd_ = nullptr;
    tduv_ = nullptr;
    tduvJis_ = nullptr;
    dominant_ = nullptr;
    ev_ = nullptr;
    rgb_ = nullptr;
}

} // namespace zy
