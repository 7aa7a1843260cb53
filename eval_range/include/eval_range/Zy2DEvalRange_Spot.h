#pragma once

// Exports of the evaluation-range library (libZy2DEvalRange_Spot.so), for callers that bind them by
// name: the program and the SDK library. Lists and rows are the callers' own containers; both sides
// are built by one toolchain.

#include "shared/EvalRangeExtractorInterface.h"
#include "shared/PixelRect.h"
#include "shared/SdkSpotCondition.h"
#include "shared/SdkSpotRecord.h"
#include "shared/SdkSpotRow.h"
#include "shared/SpotColorValues.h"
#include "shared/SpotRegion.h"
#include "shared/SpotStatistics.h"
#include "shared/UserCalibrationData.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <vector>

extern "C" {

// Range extraction. The handle form also makes the extractor the module's current one, which the
// three wrappers below use; GetAutoEvalRangeData_Wrapper releases it.
using Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface_Fn = EvalRangeExtractorInterface* (*)();
using Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle_Fn = EvalRangeExtractorInterface* (*)();
// Words w0..w3 are the first 16 bytes of an SdkAreaCondition. Starts the current extractor on its
// worker thread; 1 when started, 0 without a current extractor or while it runs.
using Zy2DEvalRange_SetAutoEvalRangeData_Wrapper_Fn = int (*)(std::int32_t w0, std::int32_t w1,
                                                              std::int32_t w2, std::int32_t w3,
                                                              double percent, int N, const float* plane);
// The current extractor's running flag (0 without one), also into *running when not null.
using Zy2DEvalRange_GetAutoEvalRangeThreadStatus_Fn = int (*)(int* running);
// When the current extractor found rectangles, replaces *out with them (right and bottom minus 1) and
// answers true; otherwise leaves *out alone. Releases the current extractor in both cases.
using Zy2DEvalRange_GetAutoEvalRangeData_Wrapper_Fn = bool (*)(std::vector<tagEvalRangeRect>* out);
using Zy2DEvalRange_Spot_ExtractEvalRange_Fn = void (*)();

// Spot colour values; shape 1 selects the circle test of the window, any other the region. A window
// is inclusive image pixels. Return nonzero when the colour-calculation library was loaded.
using Zy2DEvalRange_Spot_CalculateCalibData_Fn = int (*)(const float* xyz, int N, int left, int top,
                                                         int right, int bottom, int shape,
                                                         const SpotRegion* region, SpotColorValues* out,
                                                         int illuminanceUnit, float evFactor);
// plane: 1 X, 2 Z, other Y. A null calibration, like kind 0, applies none.
using Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel_Fn =
    int (*)(const float* xyz, int N, int left, int top, int right, int bottom, int shape,
            const SpotRegion* region, SpotColorValues* out, int illuminanceUnit, float evFactor,
            int exclusionOn, int plane, float percent, const UserCalibrationData* calibration);
// Area inclusive; writes the values into *out (when not null) and at the record's offset 832.
using Zy2DEvalRange_Spot_CalculateCalibData_Wrapper_Fn = void (*)(const float* xyz, int N, int areaLeft,
                                                                  int areaTop, int areaRight, int areaBottom,
                                                                  SdkSpotRecord* spot, SpotColorValues* out,
                                                                  int illuminanceUnit, float evFactor);
// Returns out, or null (nothing written) when spots or out is null.
using Zy2DEvalRange_Spot_CalculateCalibDataStat_Fn = SpotStatistics* (*)(int count,
                                                                         const SpotColorValues* spots,
                                                                         SpotStatistics* out);

// Spot layout: inclusive rectangles relative to the area; returns the count (0: nothing laid out).
using Zy2DEvalRange_Spot_CalculateLayout_Fn = int (*)(float leftMargin, float topMargin, float rightMargin,
                                                      float bottomMargin, int rows, int columns,
                                                      int circleSize, int rectWidth, int rectHeight,
                                                      int marginMode, int isCircle, int centring, int left,
                                                      int top, int right, int bottom,
                                                      std::vector<PixelRect>* out, int* count);
using Zy2DEvalRange_Spot_CalculateLayout_Wrapper_Fn = bool (*)(const SdkSpotCondition* condition, int left,
                                                               int top, int right, int bottom,
                                                               SdkSpotRow* row);

} // extern "C"
