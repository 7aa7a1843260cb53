#pragma once

#include "eval_range/Zy2DEvalRange_Spot.h"
#include "platform/DynamicLibrary.h"

#include <string>

namespace zy {

// The evaluation-range library as the SDK binds it: loaded by bare name (our own folder first) with
// seven procedures resolved by name. A missing library leaves all seven null, a missing procedure its
// own; nothing is reported here, each use checks its address.
class EvalRangeLibraryBinding {
public:
    static constexpr const char* DefaultName = "Zy2DEvalRange_Spot";

    EvalRangeLibraryBinding() = default;
    EvalRangeLibraryBinding(const EvalRangeLibraryBinding&) = delete;
    EvalRangeLibraryBinding& operator=(const EvalRangeLibraryBinding&) = delete;

    bool Load(const std::string& baseName = DefaultName);
    void Unload();
    bool IsLoaded() const { return m_library.IsLoaded(); }

    Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle_Fn createExtractor = nullptr;
    Zy2DEvalRange_SetAutoEvalRangeData_Wrapper_Fn startExtraction = nullptr;
    Zy2DEvalRange_GetAutoEvalRangeData_Wrapper_Fn takeExtractedAreas = nullptr;
    Zy2DEvalRange_GetAutoEvalRangeThreadStatus_Fn extractionRunning = nullptr;
    Zy2DEvalRange_Spot_CalculateCalibData_Wrapper_Fn calculateSpot = nullptr;
    Zy2DEvalRange_Spot_CalculateCalibDataStat_Fn calculateStatistics = nullptr;
    Zy2DEvalRange_Spot_CalculateLayout_Wrapper_Fn calculateLayout = nullptr;

private:
    platform::DynamicLibrary m_library;
};

} // namespace zy
