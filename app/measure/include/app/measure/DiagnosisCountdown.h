#pragma once

#include <string>

namespace zy {

// The five-minute countdown of a running self-diagnosis: one tick a second, the bar holds the
// elapsed seconds out of 300, the time line the seconds left. It rests at 00:00.
class DiagnosisCountdown {
public:
    static constexpr int kSeconds = 300;

    // Adds one second; false once the countdown has reached its end (the caller stops its timer).
    bool Tick();
    int Elapsed() const { return m_elapsed; }
    // "mm:ss" of the seconds left.
    std::string Remaining() const;
    static std::string Format(int secondsLeft);

private:
    int m_elapsed = 0;
};

} // namespace zy
