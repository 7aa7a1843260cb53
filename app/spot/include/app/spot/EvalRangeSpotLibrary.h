#pragma once

#include "eval_range/Zy2DEvalRange_Spot.h"

namespace zy {

namespace platform {
class DynamicLibrary;
}

// The evaluation-range library's entry points that the program uses, kept once for the whole
// program. A slot is null when the library or its entry point is missing; whatever needs it then does
// nothing.
struct EvalRangeEntryPoints {
    Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface_Fn extractorFactory = nullptr;
    Zy2DEvalRange_Spot_CalculateCalibData_Fn spotValues = nullptr; // bound only
    Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel_Fn spotValuesInvalidPixel = nullptr;
    Zy2DEvalRange_Spot_CalculateCalibDataStat_Fn spotStatistics = nullptr;
    Zy2DEvalRange_Spot_CalculateLayout_Fn gridLayout = nullptr;
};

class EvalRangeSpotLibrary {
public:
    // Looks the five entry points up in the loaded library (start-up); an unloaded library leaves
    // every slot null.
    static void Bind(const platform::DynamicLibrary& library);
    // Every slot null again, before the library is released.
    static void Unbind();
    static const EvalRangeEntryPoints& EntryPoints();
    // For tests: slots of their own choosing.
    static void SetEntryPoints(const EvalRangeEntryPoints& entryPoints);
};

} // namespace zy
