#pragma once

#include "app/core/FileImportLibrary.h"
#include "platform/DynamicLibrary.h"

#include <filesystem>
#include <string>

namespace zy {

// The libraries the program loads at start-up from its own folder: colour calculation, file import,
// drawing and the evaluation-range library. A missing library is no error: its features do nothing.
class RuntimeLibraries {
public:
    // The file import loads only when the colour library has all its entry points, the drawing
    // library only when the file import loaded; the evaluation-range library in any case.
    void Load(const std::filesystem::path& folder);
    // Colour, drawing, then file import; each only when loaded.
    void ReleaseCalculationLibraries();
    void ReleaseEvalRangeLibrary() { m_evalRange.Unload(); }

    bool ColorLoaded() const { return m_colorComplete; }
    const zy::platform::DynamicLibrary& Color() const { return m_color; }
    // The one binding of the import library for the whole run; the import never loads it itself.
    const FileImportLibrary& FileImport() const { return m_fileImport; }
    const zy::platform::DynamicLibrary& Drawing() const { return m_drawing; }
    const zy::platform::DynamicLibrary& EvalRange() const { return m_evalRange; }

    static constexpr const char* ColorEntryPoints[] = {"Zy2DCalc_CalculateYxy",
                                                       "Zy2DCalc_CalculateYuvD",
                                                       "Zy2DCalc_CalculateTduv",
                                                       "Zy2DCalc_CalculateTduvJIS",
                                                       "Zy2DCalc_CalculateDominantWavelength",
                                                       "Zy2DCalc_CalculateRGB",
                                                       "Zy2DCalc_SetIlluminanceUnit",
                                                       "Zy2DCalc_CalculateEv"};

private:
    zy::platform::DynamicLibrary m_color;
    FileImportLibrary m_fileImport;
    zy::platform::DynamicLibrary m_drawing;
    zy::platform::DynamicLibrary m_evalRange;
    bool m_colorComplete = false;
};

} // namespace zy
