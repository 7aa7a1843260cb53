#pragma once

#include <functional>

namespace zy {

// Splits rows 0..rows-1 into contiguous bands and runs work(begin, end) on each, on at most
// `threads` threads (the caller's among them). There are a few bands per thread, taken by whichever
// thread is free, so that one thread held up on a busy machine does not hold up the step. Every
// kernel run this way writes only its own rows, so the result depends neither on the thread count
// nor on the banding.
class ParallelRows {
public:
    static void Run(int threads, int rows, const std::function<void(int begin, int end)>& work);
    // The number of CPUs this process may run on (its affinity mask), at least 1.
    static int AllCores();
};

} // namespace zy
