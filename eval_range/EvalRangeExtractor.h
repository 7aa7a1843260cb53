#pragma once

#include "platform/AutoResetEvent.h"
#include "shared/EvalRangeExtractorInterface.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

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
    const std::vector<PixelRect>& GetRects() override { return results_; }
    int GetCount() override { return passCount_; }
    const std::vector<std::int32_t>& GetValues() override { return scanLines_; }
    int IsRunning() override { return running_.load(std::memory_order_acquire); }

private:
    ~EvalRangeExtractor() = default;

    enum class Ending { Done, Cancelled };
    void ExtractEvalRangeThread();
    Ending Extract();
    bool CancelRequested();
    void Post(std::uint32_t message, std::uint64_t wParam);

    platform::WindowHandle notify_ = 0;
    int columns_ = 0, rows_ = 0, size_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    float percent_ = 0.0f;
    const float* plane_ = nullptr;

    platform::AutoResetEvent cancel_;
    std::vector<PixelRect> results_;
    int passCount_ = 0;
    std::vector<std::int32_t> scanLines_;
    std::atomic<int> running_{0};

    std::thread worker_;
    std::atomic<bool> abandon_{false}; // set by Release: stop searching, end with CANCELLED
    bool deleteWhenRunEnds_ = false;   // Release was called from inside the run (a notify sink)
};
