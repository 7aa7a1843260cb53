#pragma once

namespace zy {

// An exported function's body, so that no exception leaves the library through a C entry point
// (an unexpected one would end the caller's process): it answers with its failure code instead.
template <class Body> int Guarded(int failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace zy
