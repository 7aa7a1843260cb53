/*
 * Keeps one process-wide table of function pointers looked up by name in a dynamic library. Bind
 * fills it, callers read it through EntryPoints, and Unbind empties it. The pointers lead into the
 * library, so Unbind has to run before the library is unloaded.
 */
#include "app/spot/EvalRangeSpotLibrary.h"

#include "platform/DynamicLibrary.h"

namespace zy {

namespace {

// Written at start-up and at exit on the UI thread only.
EvalRangeEntryPoints g_entryPoints;

template <typename Fn> Fn Lookup(const platform::DynamicLibrary& library, const char* name) {
    // The cast is unchecked: the function type must match the exported function of that name.
    return reinterpret_cast<Fn>(library.Symbol(name));
}

} // namespace

void EvalRangeSpotLibrary::Bind(const platform::DynamicLibrary& library) {
    EvalRangeEntryPoints e;
    if (library.IsLoaded()) {
        e.extractorFactory = Lookup<Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface_Fn>(
            library, "Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface");
        e.spotValues = Lookup<Zy2DEvalRange_Spot_CalculateCalibData_Fn>(
            library, "Zy2DEvalRange_Spot_CalculateCalibData");
        e.spotValuesInvalidPixel = Lookup<Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel_Fn>(
            library, "Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel");
        e.spotStatistics = Lookup<Zy2DEvalRange_Spot_CalculateCalibDataStat_Fn>(
            library, "Zy2DEvalRange_Spot_CalculateCalibDataStat");
        e.gridLayout =
            Lookup<Zy2DEvalRange_Spot_CalculateLayout_Fn>(library, "Zy2DEvalRange_Spot_CalculateLayout");
    }
    // The new table replaces the old one as a whole, so a library that is not loaded leaves the
    // default entries and none of the earlier pointers.
    g_entryPoints = e;
}

void EvalRangeSpotLibrary::Unbind() {
    g_entryPoints = EvalRangeEntryPoints{};
}

const EvalRangeEntryPoints& EvalRangeSpotLibrary::EntryPoints() {
    return g_entryPoints;
}

void EvalRangeSpotLibrary::SetEntryPoints(const EvalRangeEntryPoints& entryPoints) {
    g_entryPoints = entryPoints;
}

} // namespace zy
