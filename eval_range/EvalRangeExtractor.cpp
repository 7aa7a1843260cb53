#include "eval_range/EvalRangeExtractor.h"

#include "eval_range/RangeMaskScanner.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

namespace {
// The extractor whose run is on this thread, so that Release from inside that run can be told apart.
thread_local const EvalRangeExtractor* t_runningHere = nullptr;
} // namespace

void EvalRangeExtractor::Release() {
    abandon_.store(true);
    cancel_.Set();
    if (t_runningHere == this) {
        // Called from a notify sink on the running thread: the run deletes the object when it ends.
        if (worker_.joinable()) worker_.detach();
        deleteWhenRunEnds_ = true;
        return;
    }
    if (worker_.joinable()) worker_.join();
    delete this;
}

const void* EvalRangeExtractor::Start(platform::WindowHandle notify, int columns, int rows, int N, int left,
                                      int top, int right, int bottom, float percent, const float* plane,
                                      int threaded) {
    if (running_.load(std::memory_order_acquire))
        return nullptr;                     // one run at a time; the running one goes on
    if (worker_.joinable()) worker_.join(); // the previous worker has ended; reclaim it
    notify_ = notify;
    columns_ = columns;
    rows_ = rows;
    size_ = N;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    percent_ = percent;
    plane_ = plane;
    running_.store(1, std::memory_order_release);
    if (threaded == 0) {
        ExtractEvalRangeThread(); // may delete this when a sink released the object
        return nullptr;
    }
    try {
        worker_ = std::thread([this] { ExtractEvalRangeThread(); });
    } catch (const std::system_error&) {
        // No thread: end the run at once, as a run that found nothing.
        results_.clear();
        passCount_ = 0;
        scanLines_.clear();
        running_.store(0, std::memory_order_release);
        Post(WM_EVALRANGE_DONE, 0);
        return nullptr;
    }
    return &worker_;
}

void EvalRangeExtractor::Cancel() {
    cancel_.Set();
}

bool EvalRangeExtractor::CancelRequested() {
    return cancel_.WaitFor(std::chrono::milliseconds(0));
}

void EvalRangeExtractor::Post(std::uint32_t message, std::uint64_t wParam) {
    if (notify_ != 0) platform::PostMessage(notify_, message, wParam, 0);
}

void EvalRangeExtractor::ExtractEvalRangeThread() {
    t_runningHere = this;
    Ending ending = Ending::Done;
    try {
        ending = Extract();
    } catch (...) {
        // Out of memory or similar: nothing found, but the window still hears the run end.
        results_.clear();
        ending = Ending::Done;
    }
    // The flag drops before the last message, so a receiver of DONE sees the run over.
    running_.store(0, std::memory_order_release);
    Post(ending == Ending::Done ? WM_EVALRANGE_DONE : WM_EVALRANGE_CANCELLED, 0);
    t_runningHere = nullptr;
    if (deleteWhenRunEnds_) delete this;
}

EvalRangeExtractor::Ending EvalRangeExtractor::Extract() {
    results_.clear();
    scanLines_.clear();
    passCount_ = 0;
    const int N = size_;
    if (plane_ == nullptr || N <= 0) return Ending::Done;

    // Negative values and sentinels never raise the maximum.
    float maximum = 0.0f;
    const std::size_t count = std::size_t(N) * std::size_t(N);
    for (std::size_t i = 0; i < count; ++i)
        maximum = std::max(maximum, plane_[i]);
    const float threshold = percent_ * 0.01f * maximum;
    Post(WM_EVALRANGE_PROGRESS, 1);
    if (CancelRequested() || abandon_.load()) return Ending::Cancelled;

    // The search rectangle is inclusive; keep it inside the plane on every side.
    const int left = std::clamp(left_, 0, N - 1), right = std::clamp(right_, 0, N - 1);
    const int top = std::clamp(top_, 0, N - 1), bottom = std::clamp(bottom_, 0, N - 1);
    const int w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0) return Ending::Done;

    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const float* row = plane_ + std::size_t(top + y) * std::size_t(N) + std::size_t(left);
        std::uint8_t* out = mask.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = row[x] >= threshold ? 1 : 0;
    }
    Post(WM_EVALRANGE_PROGRESS, 10);
    if (CancelRequested() || abandon_.load()) return Ending::Cancelled;

    const RangeMaskScanner scanner(mask, w, h);
    std::vector<PixelRect> found;
    const long long expected = (long long)columns_ * rows_;
    for (int pass = 0;; ++pass) {
        scanLines_.clear();
        ++passCount_;
        found = scanner.ExtractRegionRectangles(pass, columns_, rows_, scanLines_, &abandon_);
        if (abandon_.load()) return Ending::Cancelled;
        if ((long long)found.size() == expected || pass == 1) break;
    }
    for (PixelRect& r : found) {
        r.left += left;
        r.right += left;
        r.top += top;
        r.bottom += top;
    }
    results_ = std::move(found);
    return Ending::Done;
}
