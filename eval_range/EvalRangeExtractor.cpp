#include "eval_range/EvalRangeExtractor.h"

#include "eval_range/RangeMaskScanner.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

namespace zy {

namespace {
// The extractor whose run is on this thread, so that Release from inside that run can be told apart.
thread_local const EvalRangeExtractor* t_runningHere = nullptr;
} // namespace

void EvalRangeExtractor::Release() {
    m_abandon.store(true);
    m_cancel.Set();
    if (t_runningHere == this) {
        // Called from a notify sink on the running thread: the run deletes the object when it ends.
        if (m_worker.joinable()) m_worker.detach();
        m_deleteWhenRunEnds = true;
        return;
    }
    if (m_worker.joinable()) m_worker.join();
    delete this;
}

const void* EvalRangeExtractor::Start(platform::WindowHandle notify, int columns, int rows, int N, int left,
                                      int top, int right, int bottom, float percent, const float* plane,
                                      int threaded) {
    if (m_running.load(std::memory_order_acquire))
        return nullptr;                       // one run at a time; the running one goes on
    if (m_worker.joinable()) m_worker.join(); // the previous worker has ended; reclaim it
    m_notify = notify;
    m_columns = columns;
    m_rows = rows;
    m_size = N;
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    m_percent = percent;
    m_plane = plane;
    m_running.store(1, std::memory_order_release);
    if (threaded == 0) {
        ExtractEvalRangeThread(); // may delete this when a sink released the object
        return nullptr;
    }
    try {
        m_worker = std::thread([this] { ExtractEvalRangeThread(); });
    } catch (const std::system_error&) {
        // No thread: end the run at once, as a run that found nothing.
        m_results.clear();
        m_passCount = 0;
        m_scanLines.clear();
        m_running.store(0, std::memory_order_release);
        Post(WM_EVALRANGE_DONE, 0);
        return nullptr;
    }
    return &m_worker;
}

void EvalRangeExtractor::Cancel() {
    m_cancel.Set();
}

bool EvalRangeExtractor::CancelRequested() {
    return m_cancel.WaitFor(std::chrono::milliseconds(0));
}

void EvalRangeExtractor::Post(std::uint32_t message, std::uint64_t wParam) {
    if (m_notify != 0) platform::PostMessage(m_notify, message, wParam, 0);
}

void EvalRangeExtractor::ExtractEvalRangeThread() {
    t_runningHere = this;
    Ending ending = Ending::Done;
    try {
        ending = Extract();
    } catch (...) {
        // Out of memory or similar: nothing found, but the window still hears the run end.
        m_results.clear();
        ending = Ending::Done;
    }
    // The flag drops before the last message, so a receiver of DONE sees the run over.
    m_running.store(0, std::memory_order_release);
    Post(ending == Ending::Done ? WM_EVALRANGE_DONE : WM_EVALRANGE_CANCELLED, 0);
    t_runningHere = nullptr;
    if (m_deleteWhenRunEnds) delete this;
}

EvalRangeExtractor::Ending EvalRangeExtractor::Extract() {
    m_results.clear();
    m_scanLines.clear();
    m_passCount = 0;
    const int N = m_size;
    if (m_plane == nullptr || N <= 0) return Ending::Done;

    // Negative values and sentinels never raise the maximum.
    float maximum = 0.0f;
    const std::size_t count = std::size_t(N) * std::size_t(N);
    for (std::size_t i = 0; i < count; ++i)
        maximum = std::max(maximum, m_plane[i]);
    const float threshold = m_percent * 0.01f * maximum;
    Post(WM_EVALRANGE_PROGRESS, 1);
    if (CancelRequested() || m_abandon.load()) return Ending::Cancelled;

    // The search rectangle is inclusive; keep it inside the plane on every side.
    const int left = std::clamp(m_left, 0, N - 1), right = std::clamp(m_right, 0, N - 1);
    const int top = std::clamp(m_top, 0, N - 1), bottom = std::clamp(m_bottom, 0, N - 1);
    const int w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0) return Ending::Done;

    std::vector<std::uint8_t> mask(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const float* row = m_plane + std::size_t(top + y) * std::size_t(N) + std::size_t(left);
        std::uint8_t* out = mask.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = row[x] >= threshold ? 1 : 0;
    }
    Post(WM_EVALRANGE_PROGRESS, 10);
    if (CancelRequested() || m_abandon.load()) return Ending::Cancelled;

    const RangeMaskScanner scanner(mask, w, h);
    std::vector<PixelRect> found;
    const long long expected = (long long)m_columns * m_rows;
    for (int pass = 0;; ++pass) {
        m_scanLines.clear();
        ++m_passCount;
        found = scanner.ExtractRegionRectangles(pass, m_columns, m_rows, m_scanLines, &m_abandon);
        if (m_abandon.load()) return Ending::Cancelled;
        if ((long long)found.size() == expected || pass == 1) break;
    }
    for (PixelRect& r : found) {
        r.left += left;
        r.right += left;
        r.top += top;
        r.bottom += top;
    }
    m_results = std::move(found);
    return Ending::Done;
}

} // namespace zy
