#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace zy {

// What the cross-section view plots: the finder frame's samples along a line, as levels of 0 to
// 255 over the plot, and the saturation level of the current exposure step. The frame copy and the
// profile are guarded, as the finder driver writes them while the view paints.
class CrossSectionProfile {
public:
    static constexpr int kFullScale = 16384;

    explicit CrossSectionProfile(std::uint16_t* frameCopy) : m_frame(frameCopy) {}

    void SetFinderFrame(const std::uint16_t* frame);
    // Points in frame pixels, value the dark level; the sample count, or 0 (nothing changed) for a
    // line that is too long or leaves the frame.
    int Sample(int value, int x1, int y1, int x2, int y2);

    std::vector<std::int16_t> Samples() const;
    int DarkLevel() const;

    struct Point {
        int x;
        int y;
        friend bool operator==(const Point&, const Point&) = default;
    };
    // A sample as a plot level: (v - offset) x scale, truncated, at most 255; 0 counts as 1.
    static int Level(int sample, int offset = 0, float scale = 1.0f / 64);
    // The polyline of the profile in a w x h plot.
    std::vector<Point> PlotPoints(int w, int h) const;
    static std::vector<Point> PlotPoints(const std::vector<std::int16_t>& samples, int w, int h);
    // The saturation line's y, and its level, for a dark level.
    static int SaturationLevel(int darkLevel, int offset = 0, float scale = 1.0f / 64);
    static int LevelY(int level, int h);
    // Grid lines: x every 49 samples (while < w), y every 42 levels (the first beyond h included).
    static std::vector<int> GridX(int count, int w);
    static std::vector<int> GridY(int h);

private:
    mutable std::recursive_mutex m_lock;
    std::uint16_t* m_frame;
    std::vector<std::int16_t> m_samples;
    int m_darkLevel = 0;
};

} // namespace zy
