/*
 * Counts ticks up to kSeconds, where the count stays, and gives the time left as text.
 */
#include "app/measure/DiagnosisCountdown.h"

#include <algorithm>
#include <cstdio>

namespace zy {

bool DiagnosisCountdown::Tick() {
    m_elapsed = std::min(m_elapsed + 1, kSeconds);
    return m_elapsed < kSeconds;
}

std::string DiagnosisCountdown::Remaining() const {
    return Format(kSeconds - m_elapsed);
}

std::string DiagnosisCountdown::Format(int secondsLeft) {
    secondsLeft = std::max(secondsLeft, 0);
    char text[16];
    // The modulo wraps minutes at 100; 75 seconds gives 01:15.
    std::snprintf(text, sizeof text, "%02d:%02d", secondsLeft / 60 % 100, secondsLeft % 60);
    return text;
}

} // namespace zy
