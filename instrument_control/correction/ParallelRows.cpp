#include "instrument_control/correction/ParallelRows.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace zy {

void ParallelRows::Run(int threads, int rows, const std::function<void(int, int)>& work) {
    threads = std::clamp(threads, 1, std::max(rows, 1));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    const auto bandStart = [&](int t) { return static_cast<int>(static_cast<long long>(rows) * t / threads); };
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work, bandStart(t), bandStart(t + 1));
    work(0, bandStart(1));
    for (auto& helper : helpers)
        helper.join();
}

int ParallelRows::AllCores() {
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace zy
