#pragma once

namespace zy {

// The progress bar of a run (0 to 15): it only moves forward, whatever order the steps come in.
class MuraProgressPosition {
public:
    static constexpr int kLastStep = 15;

    // True when the step raised the position.
    bool Advance(int step);
    int Position() const { return m_position; }

private:
    int m_position = 0;
};

} // namespace zy
