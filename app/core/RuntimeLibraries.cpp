/*
 * Loads the shared libraries from one folder and releases the calculation ones together. Drawing
 * is loaded only after a complete colour library and a successful file import load; m_evalRange
 * depends on neither and is not released here.
 */
#include "app/core/RuntimeLibraries.h"

namespace zy {

void RuntimeLibraries::Load(const std::filesystem::path& folder) {
    m_colorComplete = false;
    if (m_color.LoadPath(folder / "libZy2DCalculateColor.so")) {
        m_colorComplete = true;
        // One missing entry point makes the library incomplete.
        for (const char* name : ColorEntryPoints)
            if (m_color.Symbol(name) == nullptr) m_colorComplete = false;
    }
    if (m_colorComplete && m_fileImport.LoadFrom(folder) == FileImportLibrary::Loaded)
        m_drawing.LoadPath(folder / "libZy2DDrawing.so");
    m_evalRange.LoadPath(folder / "libZy2DEvalRange_Spot.so");
}

void RuntimeLibraries::ReleaseCalculationLibraries() {
    m_color.Unload();
    m_colorComplete = false;
    m_drawing.Unload();
    m_fileImport.Unload();
}

} // namespace zy
