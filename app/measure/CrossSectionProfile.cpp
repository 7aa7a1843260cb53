/*
 * Samples pixel values along a line through the finder image and turns them into plot and grid
 * coordinates. SetFinderFrame stores a frame, Sample reads a line from it into m_samples, and
 * PlotPoints scales those samples to a drawing area. One lock guards frame, samples and dark
 * level, so a new frame cannot arrive in the middle of a sampling run.
 */
#include "app/measure/CrossSectionProfile.h"

#include "app/measure/FinderBuffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zy {

// The source must hold kFinderFrameBytes bytes. They are copied, so the caller may reuse its
// buffer afterwards.
void CrossSectionProfile::SetFinderFrame(const std::uint16_t* frame) {
    std::lock_guard lock(m_lock);
    std::memcpy(m_frame, frame, kFinderFrameBytes);
}

// Returns the number of samples, without the end point: (0,0) to (10,5) gives 10, and at x = 3
// reads y = 1. Refused end points return 0 and leave the earlier samples in place.
int CrossSectionProfile::Sample(int value, int x1, int y1, int x2, int y2) {
    const float dx = static_cast<float>(x2 - x1);
    const float dy = static_cast<float>(y2 - y1);
    if (static_cast<int>(dx) > kFinderSide || static_cast<int>(dy) > kFinderSide) return 0;
    // Every sampled pixel lies between the end points: both inside the frame keeps the reads in it.
    auto inside = [](int v) { return v >= 0 && v < kFinderSide; };
    if (!inside(x1) || !inside(y1) || !inside(x2) || !inside(y2)) return 0;
    std::lock_guard lock(m_lock);
    m_samples.clear();
    // Stepping along the longer axis leaves no gaps and keeps the divisor from being zero. Equal
    // lengths take the second branch; identical points give no samples.
    if (std::fabs(dx) > std::fabs(dy)) {
        const int step = x2 > x1 ? 1 : -1;
        for (int x = x1; x != x2; x += step) {
            const int y = y1 + static_cast<int>(dy * static_cast<float>(x - x1) / dx);
            m_samples.push_back(static_cast<std::int16_t>(m_frame[y * kFinderSide + x]));
        }
    } else if (y1 != y2) {
        const int step = y2 > y1 ? 1 : -1;
        for (int y = y1; y != y2; y += step) {
            const int x = x1 + static_cast<int>(dx * static_cast<float>(y - y1) / dy);
            m_samples.push_back(static_cast<std::int16_t>(m_frame[y * kFinderSide + x]));
        }
    }
    m_darkLevel = value;
    return static_cast<int>(m_samples.size());
}

std::vector<std::int16_t> CrossSectionProfile::Samples() const {
    std::lock_guard lock(m_lock);
    return m_samples;
}

int CrossSectionProfile::DarkLevel() const {
    std::lock_guard lock(m_lock);
    return m_darkLevel;
}

// Limits the result to 1 to 255: with offset 20 and scale 0.5, sample 100 gives 40 and sample 10
// gives 1.
int CrossSectionProfile::Level(int sample, int offset, float scale) {
    const float l = static_cast<float>(sample - offset) * scale;
    int level = l >= 255.0f ? 255 : static_cast<int>(l);
    if (level <= 0) level = 1;
    return level;
}

// Screen y grows downwards, so the height is subtracted from: h = 256 and level 128 give 126.
int CrossSectionProfile::LevelY(int level, int h) {
    return h - static_cast<int>(static_cast<double>(h) * level / 256 + 0.5) - 2;
}

std::vector<CrossSectionProfile::Point> CrossSectionProfile::PlotPoints(int w, int h) const {
    std::lock_guard lock(m_lock);
    return PlotPoints(m_samples, w, h);
}

std::vector<CrossSectionProfile::Point>
CrossSectionProfile::PlotPoints(const std::vector<std::int16_t>& samples, int w, int h) {
    std::vector<Point> points;
    const auto count = samples.size();
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Samples are stored as 16-bit values; the frame's are 0..32767.
        const int v = static_cast<std::uint16_t>(samples[i]);
        points.push_back({static_cast<int>(static_cast<double>(w) * static_cast<double>(i) / count + 0.5),
                          LevelY(Level(v), h)});
    }
    return points;
}

int CrossSectionProfile::SaturationLevel(int darkLevel, int offset, float scale) {
    const float s = static_cast<float>(kFullScale - offset - darkLevel) * scale;
    return s >= 255.0f ? 255 : static_cast<int>(s);
}

// Places a line every 49 samples: 98 samples on width 200 give 0 and 100.
std::vector<int> CrossSectionProfile::GridX(int count, int w) {
    std::vector<int> xs;
    for (int k = 0;; ++k) {
        const double at =
            count > 0 ? static_cast<double>(w) * (49.0 * k) / count : static_cast<double>(w) * 49.0 * k;
        const int x = static_cast<int>(at + 0.5);
        if (x >= w) break;
        xs.push_back(x);
    }
    return xs;
}

// Lines are 42 levels of 256 apart. The last entry lies beyond h: height 256 ends with 252 and
// 294.
std::vector<int> CrossSectionProfile::GridY(int h) {
    std::vector<int> ys;
    for (int k = 0;; ++k) {
        const int y = static_cast<int>(static_cast<double>(h) * (42.0 * k) / 256 + 0.5);
        ys.push_back(y);
        if (y > h) break;
    }
    return ys;
}

} // namespace zy
