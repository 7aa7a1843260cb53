/*
 * Binds the evaluation-range library by name into public function pointers that callers test
 * before use. Load reports only whether the library opened; the lookups are not reflected in its
 * result.
 */
#include "sdk/EvalRangeLibraryBinding.h"

namespace zy {

namespace {

// Its address lies in this module, which lets the loader look in our own folder first.
const int anchor = 0;

// Fn is deduced from the member passed in, so the cast follows that member's declared type.
template <typename Fn> void Resolve(const platform::DynamicLibrary& library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool EvalRangeLibraryBinding::Load(const std::string& baseName) {
    // Clears old addresses even if the new load then fails.
    Unload();
    if (!m_library.Load(baseName, &anchor)) return false;
    Resolve(m_library, "Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle", createExtractor);
    Resolve(m_library, "Zy2DEvalRange_SetAutoEvalRangeData_Wrapper", startExtraction);
    Resolve(m_library, "Zy2DEvalRange_GetAutoEvalRangeData_Wrapper", takeExtractedAreas);
    Resolve(m_library, "Zy2DEvalRange_GetAutoEvalRangeThreadStatus", extractionRunning);
    Resolve(m_library, "Zy2DEvalRange_Spot_CalculateCalibData_Wrapper", calculateSpot);
    Resolve(m_library, "Zy2DEvalRange_Spot_CalculateCalibDataStat", calculateStatistics);
    Resolve(m_library, "Zy2DEvalRange_Spot_CalculateLayout_Wrapper", calculateLayout);
    return true;
}

void EvalRangeLibraryBinding::Unload() {
    m_library.Unload();
    createExtractor = nullptr;
    startExtraction = nullptr;
    takeExtractedAreas = nullptr;
    extractionRunning = nullptr;
    calculateSpot = nullptr;
    calculateStatistics = nullptr;
    calculateLayout = nullptr;
}

} // namespace zy
