#pragma once

#include <functional>

namespace zy {

// Splits rows 0..rows-1 into contiguous bands, one per thread, and runs work(begin, end) on each;
// the caller's thread takes the first band. Every kernel run this way writes only its own rows, so
// the result does not depend on the thread count.
class ParallelRows {
public:
    static void Run(int threads, int rows, const std::function<void(int begin, int end)>& work);
    // The number of hardware threads, at least 1.
    static int AllCores();
};

} // namespace zy
