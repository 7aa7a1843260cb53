#pragma once

#include "platform/AutoResetEvent.h"
#include "shared/EvalRangeExtractorInterface.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace zy {

// Finds the grid of bright patches in a luminance plane, on its own worker thread or the caller's.
// Every run ends with exactly one WM_EVALRANGE_DONE or WM_EVALRANGE_CANCELLED to the notify window,
// also when it fails (no memory, a search rectangle outside the plane). Release waits for a running
// worker, abandoning its search first, so that the worker never outlives the object.
class EvalRangeExtractor final : public EvalRangeExtractorInterface {
public:
    EvalRangeExtractor() = default;
    EvalRangeExtractor(const EvalRangeExtractor&) = delete;
    EvalRangeExtractor& operator=(const EvalRangeExtractor&) = delete;

    void Release() override;
    const void* Start(platform::WindowHandle notify, int columns, int rows, int N, int left, int top,
                      int right, int bottom, float percent, const float* plane, int threaded) override;
    void Cancel() override;
    const std::vector<PixelRect>& GetRects() override { return m_results; }
    int GetCount() override { return m_passCount; }
    const std::vector<std::int32_t>& GetValues() override { return m_scanLines; }
    int IsRunning() override { return m_running.load(std::memory_order_acquire); }

private:
    ~EvalRangeExtractor() = default;

    enum class Ending { Done, Cancelled };
    void ExtractEvalRangeThread();
    Ending Extract();
    bool CancelRequested();
    void Post(std::uint32_t message, std::uint64_t wParam);

    platform::WindowHandle m_notify = 0;
    int m_columns = 0, m_rows = 0, m_size = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    float m_percent = 0.0f;
    const float* m_plane = nullptr;

    platform::AutoResetEvent m_cancel;
    std::vector<PixelRect> m_results;
    int m_passCount = 0;
    std::vector<std::int32_t> m_scanLines;
    std::atomic<int> m_running{0};

    std::thread m_worker;
    std::atomic<bool> m_abandon{false}; // set by Release: stop searching, end with CANCELLED
    bool m_deleteWhenRunEnds = false;   // Release was called from inside the run (a notify sink)
};

} // namespace zy
