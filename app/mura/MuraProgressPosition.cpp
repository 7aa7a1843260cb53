/*
 * Holds a progress position that only rises, up to kLastStep.
 */
#include "app/mura/MuraProgressPosition.h"

#include <algorithm>

namespace zy {

bool MuraProgressPosition::Advance(int step) {
    step = std::min(step, kLastStep);
    if (step <= m_position) return false;
    m_position = step;
    return true;
}

} // namespace zy
