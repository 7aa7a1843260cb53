// The library's exported entry points: argument checks and the module's state around the engines.
#include "eval_range/EvalRangeExtractor.h"
#include "eval_range/SpotColorCalculator.h"
#include "eval_range/SpotLayout.h"
#include "eval_range/SpotStatisticsCalculator.h"
#include "eval_range/Zy2DEvalRange_Spot.h"
#include "shared/Export.h"
#include "shared/ExportBoundary.h"
#include "shared/SdkAreaCondition.h"

#include <cstring>
#include <mutex>
#include <new>

using zy::EvalRangeExtractor;
using zy::SpotColorCalculator;
using zy::SpotLayout;
using zy::SpotStatisticsCalculator;

namespace {

// Held wherever g_current is read or replaced, including while a search is started or its result
// is taken.
std::mutex g_currentLock;
EvalRangeExtractorInterface* g_current = nullptr; // the SDK's extractor

// The spot-value state (colour library binding, user calibration) is module-wide; the lock keeps two
// callers from overlapping in it.
std::mutex g_spotLock;
// Built on first use. Callers hold g_spotLock for as long as they use the reference.
SpotColorCalculator& SpotCalculator() {
    static SpotColorCalculator calculator;
    return calculator;
}

// Shared path of the two plain C spot functions below. Returns 1 when the calculation succeeded, 0
// when it failed or out is null.
int CalculateSpotValues(const float* xyz, int N, int left, int top, int right, int bottom, int shape,
                        const SpotRegion* region, SpotColorValues* out, int illuminanceUnit, float evFactor,
                        int exclusionOn, int plane, float percent, const UserCalibrationData* calibration) {
    if (out == nullptr) return 0;
    const PixelRect window{left, top, right, bottom};
    const SpotRegion circle = SpotRegion::MakeCircle(window);
    const SpotRegion none;
    SpotColorCalculator::Request request;
    request.xyz = xyz;
    request.N = N;
    request.window = window;
    // Shape 1 uses the circle made from the window, even when a region is passed. Other shapes use
    // the caller's region, or a default-constructed one when it is null. The request keeps a
    // pointer to these locals, so it must not outlive this function.
    request.spot = shape == 1 ? &circle : region != nullptr ? region : &none;
    request.illuminanceUnit = illuminanceUnit;
    request.evFactor = evFactor;
    request.exclusionOn = exclusionOn;
    request.plane = plane;
    request.percent = percent;
    request.calibration = calibration;
    std::lock_guard lock(g_spotLock);
    return SpotCalculator().Calculate(request, *out) ? 1 : 0;
}

// Hands over the result and ends the extractor's life in one step. It returns true only when the
// search has ended, found rectangles and out is given; otherwise out stays untouched, but the
// extractor is released all the same. Calling this during a search therefore abandons it, so
// callers should poll the status first. The lock is held while Release waits for the worker, and a
// status query blocks for that time.
bool TakeAutoEvalRangeData(std::vector<tagEvalRangeRect>* out) {
    std::lock_guard lock(g_currentLock);
    if (g_current == nullptr) return false;
    bool found = false;
    // Release waits for a worker that still runs, so the lists are read only once it has ended.
    if (!g_current->IsRunning() && !g_current->GetRects().empty() && out != nullptr) {
        const std::vector<PixelRect>& rects = g_current->GetRects();
        // Collected in a local list first, so an allocation failure leaves out unchanged. The
        // extractor's right and bottom are exclusive, the SDK's inclusive: a range from 10 to 20
        // is handed out as 10 to 19.
        std::vector<tagEvalRangeRect> ranges;
        ranges.reserve(rects.size());
        for (const PixelRect& r : rects)
            ranges.push_back(tagEvalRangeRect{std::int16_t(r.left), std::int16_t(r.top),
                                              std::int16_t(r.right - 1), std::int16_t(r.bottom - 1)});
        *out = std::move(ranges);
        found = true;
    }
    // Release deletes the object, so the pointer is cleared under the same lock, before another
    // call can use it.
    g_current->Release();
    g_current = nullptr;
    return found;
}

} // namespace

// Gives the caller an extractor of its own, unknown to the SDK functions below. It is null when
// memory runs out, and must be given back through Release, as its destructor is private.
ZY_EXPORT EvalRangeExtractorInterface* Zy2DEvalRange_Spot_GetEvalRangeExtractorInterface() {
    return new (std::nothrow) EvalRangeExtractor();
}

// Creates the extractor that the three AutoEvalRange functions below work on. Fetching the data
// releases it, so the returned pointer must not be used after that. If memory runs out, g_current
// becomes null and those functions report 0 or false.
ZY_EXPORT EvalRangeExtractorInterface* Zy2DEvalRange_Spot_GetEvalRangeExtractorInterfacehandle() {
    EvalRangeExtractorInterface* extractor = new (std::nothrow) EvalRangeExtractor();
    std::lock_guard lock(g_currentLock);
    g_current = extractor; // a previous one stays with whoever holds it
    return extractor;
}

// Starts a search on the current extractor. The plane is not copied: the worker reads it through
// this pointer, so N * N floats must stay valid until the running status is 0.
ZY_EXPORT int Zy2DEvalRange_SetAutoEvalRangeData_Wrapper(std::int32_t w0, std::int32_t w1, std::int32_t w2,
                                                         std::int32_t w3, double percent, int N,
                                                         const float* plane) {
    return zy::Guarded(0, [&] {
        // The condition arrives as four 32-bit words, and copying their 16 bytes restores its
        // fields without aliasing trouble.
        const std::int32_t words[4] = {w0, w1, w2, w3};
        SdkAreaCondition condition{};
        std::memcpy(&condition, words, sizeof words);
        std::lock_guard lock(g_currentLock);
        if (g_current == nullptr) return 0;
        // The SDK polls the running flag, so the search runs on the worker thread.
        // 1 when the worker was started: a small search may already have ended by the time the
        // running flag could be read, and that run succeeded.
        const void* worker = g_current->Start(
            0, condition.areaColumns, condition.areaRows, N, condition.searchLeft, condition.searchTop,
            condition.searchRight, condition.searchBottom, float(percent), plane, 1);
        // Start returns null when a run is already going on or the thread could not be created.
        return worker != nullptr ? 1 : 0;
    });
}

// Returns the state and also stores it when running is not null. Without a current extractor it is
// 0, the same as for a search that has ended.
ZY_EXPORT int Zy2DEvalRange_GetAutoEvalRangeThreadStatus(int* running) {
    std::lock_guard lock(g_currentLock);
    const int state = g_current != nullptr ? g_current->IsRunning() : 0;
    if (running != nullptr) *running = state;
    return state;
}

// Last step of the SDK's sequence: create the extractor, start the search, poll until the status
// is 0, then fetch. A second fetch returns false, because the first one released the extractor.
ZY_EXPORT bool Zy2DEvalRange_GetAutoEvalRangeData_Wrapper(std::vector<tagEvalRangeRect>* out) {
    return zy::Guarded(false, [&] { return TakeAutoEvalRangeData(out); });
}

ZY_EXPORT void Zy2DEvalRange_Spot_ExtractEvalRangeAutomatic() {}
ZY_EXPORT void Zy2DEvalRange_Spot_ExtractEvalRangeManual() {}

// The plain variant: exclusion is off and there is no user calibration, so plane and percent are
// passed as zeros.
ZY_EXPORT int Zy2DEvalRange_Spot_CalculateCalibData(const float* xyz, int N, int left, int top, int right,
                                                    int bottom, int shape, const SpotRegion* region,
                                                    SpotColorValues* out, int illuminanceUnit,
                                                    float evFactor) {
    return zy::Guarded(0, [&] {
        return CalculateSpotValues(xyz, N, left, top, right, bottom, shape, region, out, illuminanceUnit,
                                   evFactor, 0, 0, 0.0f, nullptr);
    });
}

ZY_EXPORT int Zy2DEvalRange_Spot_CalculateCalibDataInvalidPixel(
    const float* xyz, int N, int left, int top, int right, int bottom, int shape, const SpotRegion* region,
    SpotColorValues* out, int illuminanceUnit, float evFactor, int exclusionOn, int plane, float percent,
    const UserCalibrationData* calibration) {
    return zy::Guarded(0, [&] {
        return CalculateSpotValues(xyz, N, left, top, right, bottom, shape, region, out, illuminanceUnit,
                                   evFactor, exclusionOn, plane, percent, calibration);
    });
}

// Works on the SDK's own spot record and reports no success or failure. It does not pass through
// CalculateSpotValues, so it takes the spot lock itself.
ZY_EXPORT void Zy2DEvalRange_Spot_CalculateCalibData_Wrapper(const float* xyz, int N, int areaLeft,
                                                             int areaTop, int areaRight, int areaBottom,
                                                             SdkSpotRecord* spot, SpotColorValues* out,
                                                             int illuminanceUnit, float evFactor) {
    if (spot == nullptr) return;
    zy::Guarded(0, [&] {
        // Receives the values when the caller passes no out.
        SpotColorValues scratch;
        std::lock_guard lock(g_spotLock);
        SpotCalculator().CalculateForSdk(xyz, N, PixelRect{areaLeft, areaTop, areaRight, areaBottom}, *spot,
                                         illuminanceUnit, evFactor, out != nullptr ? *out : scratch);
        return 0;
    });
}

// Returns out itself on success, or null when either pointer is missing. It uses no module state
// and therefore takes no lock.
ZY_EXPORT SpotStatistics* Zy2DEvalRange_Spot_CalculateCalibDataStat(int count, const SpotColorValues* spots,
                                                                    SpotStatistics* out) {
    if (spots == nullptr || out == nullptr) return nullptr;
    SpotStatisticsCalculator::Calculate(count, spots, *out);
    return out;
}

// Returns the number of spots and also stores it in count when given. A caller interested in the
// number alone may pass a null out; the rectangles then go into a scratch list.
ZY_EXPORT int Zy2DEvalRange_Spot_CalculateLayout(float leftMargin, float topMargin, float rightMargin,
                                                 float bottomMargin, int rows, int columns, int circleSize,
                                                 int rectWidth, int rectHeight, int marginMode, int isCircle,
                                                 int centring, int left, int top, int right, int bottom,
                                                 std::vector<PixelRect>* out, int* count) {
    return zy::Guarded(0, [&] {
        std::vector<PixelRect> scratch;
        const SpotLayout::Grid grid{leftMargin, topMargin, rightMargin, bottomMargin, rows,     columns,
                                    circleSize, rectWidth, rectHeight,  marginMode,   isCircle, centring};
        const int n = SpotLayout::Calculate(grid, left, top, right, bottom, out != nullptr ? *out : scratch);
        if (count != nullptr) *count = n;
        return n;
    });
}

// SDK form of the layout: the condition supplies the grid, and row takes the place of the vector.
// Both pointers are required, and false is returned without either.
ZY_EXPORT bool Zy2DEvalRange_Spot_CalculateLayout_Wrapper(const SdkSpotCondition* condition, int left,
                                                          int top, int right, int bottom, SdkSpotRow* row) {
    if (condition == nullptr || row == nullptr) return false;
    return zy::Guarded(
        false, [&] { return SpotLayout::CalculateForSdk(*condition, left, top, right, bottom, *row); });
}
