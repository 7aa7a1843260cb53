/*
 * Opens the colour-calculation library at run time and binds eight of its functions to typed
 * pointers. Load drops any earlier binding, tries the file in the folder of the binary this is
 * linked into, then falls back to a search by bare name. Unload clears the pointers along with the
 * library, because they would point into unmapped code.
 */
#include "shared/ColorLibraryBinding.h"

#include <system_error>

namespace zy {

namespace {

// Anchors the search for the library at the file this is linked into.
const int anchor = 0;

template <typename Fn> Fn Resolve(const platform::DynamicLibrary& library, const char* name) {
    return reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool ColorLibraryBinding::Load() {
    Unload();
    // Some callers load and free the library for every calculation: look the file up once.
    if (m_ownFolderFile.empty()) {
        // The error_code overload does not throw: a failed check counts as not found, the path
        // stays empty, and the next Load looks again.
        std::error_code ec;
        const std::filesystem::path candidate =
            platform::FolderOfAddress(&anchor) / platform::SharedLibraryFileName(m_baseName);
        if (std::filesystem::exists(candidate, ec)) m_ownFolderFile = candidate;
    }
    const bool loaded = (!m_ownFolderFile.empty() && m_library.LoadPath(m_ownFolderFile)) ||
                        m_library.Load(m_baseName, &anchor);
    // The pointers are still null here from the Unload at the top, so a failed load leaves no
    // stale function behind.
    if (!loaded) return false;
    m_yxy = Resolve<Zy2DCalc_CalculateYxy_Fn>(m_library, "Zy2DCalc_CalculateYxy");
    m_yuvd = Resolve<Zy2DCalc_CalculateYuvD_Fn>(m_library, "Zy2DCalc_CalculateYuvD");
    m_tduv = Resolve<Zy2DCalc_CalculateTduv_Fn>(m_library, "Zy2DCalc_CalculateTduv");
    m_tduvJis = Resolve<Zy2DCalc_CalculateTduvJIS_Fn>(m_library, "Zy2DCalc_CalculateTduvJIS");
    m_dominant =
        Resolve<Zy2DCalc_CalculateDominantWavelength_Fn>(m_library, "Zy2DCalc_CalculateDominantWavelength");
    m_ev = Resolve<Zy2DCalc_CalculateEv_Fn>(m_library, "Zy2DCalc_CalculateEv");
    m_rgb = Resolve<Zy2DCalc_CalculateRGB_Fn>(m_library, "Zy2DCalc_CalculateRGB");
    m_setUnit = Resolve<Zy2DCalc_SetIlluminanceUnit_Fn>(m_library, "Zy2DCalc_SetIlluminanceUnit");
    return true;
}

void ColorLibraryBinding::Unload() {
    m_library.Unload();
    m_yxy = nullptr;
    m_yuvd = nullptr;
    m_tduv = nullptr;
    m_tduvJis = nullptr;
    m_dominant = nullptr;
    m_ev = nullptr;
    m_rgb = nullptr;
    m_setUnit = nullptr;
}

} // namespace zy
