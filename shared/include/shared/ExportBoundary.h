#pragma once

#include <type_traits>

namespace zy {

// An exported function's body, so that no exception leaves a library through a C entry point (an
// unexpected one would end the caller's process): it answers with its failure value instead.
template <class Body>
std::invoke_result_t<Body&> Guarded(std::type_identity_t<std::invoke_result_t<Body&>> failure,
                                    Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace zy
