#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// Synthetic measurements for the detection and correction tests: bright convex quads on a dark
// plane.
namespace zy::testing {

struct QuadF {
    std::array<double, 8> xy; // TL, TR, BL, BR as x, y pairs
};

inline QuadF AxisRect(double left, double top, double right, double bottom) {
    return {{left, top, right, top, left, bottom, right, bottom}};
}

// Corners of a w x h rectangle centred at (cx, cy), rotated by the angle in degrees.
inline QuadF RotatedRect(double cx, double cy, double w, double h, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    QuadF q{};
    const double dx[4] = {-w / 2, w / 2, -w / 2, w / 2};
    const double dy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    for (int i = 0; i < 4; ++i) {
        q.xy[std::size_t(2 * i)] = cx + dx[i] * c - dy[i] * s;
        q.xy[std::size_t(2 * i + 1)] = cy + dx[i] * s + dy[i] * c;
    }
    return q;
}

inline double Cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether the pixel centre (x, y) lies in the quad (edges included).
inline bool InQuad(const QuadF& q, double x, double y) {
    // Walk TL, TR, BR, BL.
    const int order[4] = {0, 1, 3, 2};
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < 4; ++i) {
        const int a = order[i];
        const int b = order[(i + 1) % 4];
        const double v = Cross(q.xy[std::size_t(2 * a)], q.xy[std::size_t(2 * a + 1)],
                               q.xy[std::size_t(2 * b)], q.xy[std::size_t(2 * b + 1)], x, y);
        positive = positive || v > 1e-9;
        negative = negative || v < -1e-9;
    }
    return !(positive && negative);
}

inline void FillQuad(std::vector<float>& plane, int size, const QuadF& q, float value) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (InQuad(q, x, y)) {
                plane[std::size_t(y) * std::size_t(size) + std::size_t(x)] = value;
            }
        }
    }
}

} // namespace zy::testing
