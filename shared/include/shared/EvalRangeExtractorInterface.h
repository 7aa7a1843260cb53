#pragma once

#include "platform/Messaging.h"
#include "shared/PixelRect.h"

#include <cstdint>
#include <vector>

// Messages of the range extractor to its notify window (lParam 0).
inline constexpr std::uint32_t WM_EVALRANGE_PROGRESS = 0x0400 + 500;  // 0x5F4; wParam 1, then 10
inline constexpr std::uint32_t WM_EVALRANGE_DONE = 0x0400 + 501;      // 0x5F5; results ready
inline constexpr std::uint32_t WM_EVALRANGE_CANCELLED = 0x0400 + 502; // 0x5F6; stopped on Cancel
static_assert(WM_EVALRANGE_PROGRESS == 0x5F4 && WM_EVALRANGE_DONE == 0x5F5 &&
              WM_EVALRANGE_CANCELLED == 0x5F6);

// Finds a grid of bright rectangular patches in a luminance plane. Created by the library's exports
// and destroyed only through Release (no public destructor), so that the object is always freed by
// the library that made it. The slot order is fixed.
//
// With a threaded Start, the caller may read the lists only after WM_EVALRANGE_DONE or
// WM_EVALRANGE_CANCELLED was received or IsRunning returned 0; the plane must stay valid until then.
// Release may be called at any time: it waits for a running worker to end.
class EvalRangeExtractorInterface {
public:
    // Destroys the object; waits for a running worker first.
    virtual void Release() = 0;
    // notify: window that receives the messages, 0 for none. Rectangles are inclusive image pixels.
    // threaded != 0: runs on a worker thread and returns at once with a non-null token that stays
    // valid until Release; threaded == 0: runs on the caller's thread and returns null when done.
    // Returns null also when a threaded start fails (the run then ends at once with DONE).
    virtual const void* Start(platform::WindowHandle notify, int columns, int rows, int N, int left, int top,
                              int right, int bottom, float percent, const float* plane, int threaded) = 0;
    // May be called from any thread; stays pending until the next cancel check of a run.
    virtual void Cancel() = 0;
    // Found rectangles, inclusive image pixels, row by row and left to right.
    virtual const std::vector<PixelRect>& GetRects() = 0;
    // Search passes made by the last run (1 or 2).
    virtual int GetCount() = 0;
    // Scan lines tried by the last pass, relative to the search rectangle's top.
    virtual const std::vector<std::int32_t>& GetValues() = 0;
    virtual int IsRunning() = 0;

protected:
    ~EvalRangeExtractorInterface() = default;
};
