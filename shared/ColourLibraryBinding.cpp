/*
 * Binds the colour-calculation library for the wrappers in the header, which test each pointer
 * before calling through it. Load and Unload therefore keep one rule: a pointer is either null or
 * belongs to the library now open. The path found beside the linking binary outlives Unload, so
 * load and free cycles skip the folder lookup.
 */
#include "shared/ColourLibraryBinding.h"

#include <system_error>

namespace zy {

namespace {

// Anchors the search for the library at the file this is linked into.
const int anchor = 0;

// The cast checks nothing: Fn must match the signature of the exported function exactly, or the
// call goes wrong at run time.
template <typename Fn> Fn Resolve(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool ColourLibraryBinding::Load() {
    Unload();
    // Some callers load and free the library for every calculation: look the file up once.
    if (ownFolderFile_.empty()) {
        std::error_code ec;
        const std::filesystem::path candidate =
            platform::FolderOfAddress(&anchor) / platform::SharedLibraryFileName(baseName_);
        if (std::filesystem::exists(candidate, ec)) ownFolderFile_ = candidate;
    }
    // The short circuit sets the order: the bare-name search runs only when there is no file in
    // the own folder or opening it failed.
    const bool loaded =
        (!ownFolderFile_.empty() && library_.LoadPath(ownFolderFile_)) || library_.Load(baseName_, &anchor);
    if (!loaded) return false;
    // True means only that the library opened; a function left null makes just its own wrapper
    // answer -1.
    yxy_ = Resolve<Zy2DCalc_CalculateYxy_Fn>(library_, "Zy2DCalc_CalculateYxy");
    yuvd_ = Resolve<Zy2DCalc_CalculateYuvD_Fn>(library_, "Zy2DCalc_CalculateYuvD");
    tduv_ = Resolve<Zy2DCalc_CalculateTduv_Fn>(library_, "Zy2DCalc_CalculateTduv");
    tduvJis_ = Resolve<Zy2DCalc_CalculateTduvJIS_Fn>(library_, "Zy2DCalc_CalculateTduvJIS");
    dominant_ =
        Resolve<Zy2DCalc_CalculateDominantWavelength_Fn>(library_, "Zy2DCalc_CalculateDominantWavelength");
    ev_ = Resolve<Zy2DCalc_CalculateEv_Fn>(library_, "Zy2DCalc_CalculateEv");
    rgb_ = Resolve<Zy2DCalc_CalculateRGB_Fn>(library_, "Zy2DCalc_CalculateRGB");
    setUnit_ = Resolve<Zy2DCalc_SetIlluminanceUnit_Fn>(library_, "Zy2DCalc_SetIlluminanceUnit");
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
    setUnit_ = nullptr;
}

} // namespace zy
