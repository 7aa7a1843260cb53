#include "sdk/EvalRangeLibraryBinding.h"

namespace zy {

namespace {

const int anchor = 0;

template <typename Fn> void Resolve(const platform::DynamicLibrary& library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

bool EvalRangeLibraryBinding::Load(const std::string& baseName) {
    Unload();
    if (!library_.Load(baseName, &anchor)) return false;
    Resolve(library_, "Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle", createExtractor);
    Resolve(library_, "Zy2DEvalRange_SetAutoEvalRangeData_Wrapper", startExtraction);
    Resolve(library_, "Zy2DEvalRange_GetAutoEvalRangeData_Wrapper", takeExtractedAreas);
    Resolve(library_, "Zy2DEvalRange_GetAutoEvalRangeThreadStatus", extractionRunning);
    Resolve(library_, "Zy2DEvalRange_Spot_CalculateCalibData_Wrapper", calculateSpot);
    Resolve(library_, "Zy2DEvalRange_Spot_CalculateCalibDataStat", calculateStatistics);
    Resolve(library_, "Zy2DEvalRange_Spot_CalculateLayout_Wrapper", calculateLayout);
    return true;
}

void EvalRangeLibraryBinding::Unload() {
    library_.Unload();
    createExtractor = nullptr;
    startExtraction = nullptr;
    takeExtractedAreas = nullptr;
    extractionRunning = nullptr;
    calculateSpot = nullptr;
    calculateStatistics = nullptr;
    calculateLayout = nullptr;
}

} // namespace zy
