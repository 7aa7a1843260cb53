/*
 * Divides a colour bar into stripes and places its tick marks, rounding each edge from the exact
 * position so that errors do not add up.
 */
#include "app/views/ColorBarGeometry.h"

namespace zy {

namespace {

int Round(double v) {
    // Rounds to nearest for values from zero up; negative ones are cut towards zero after the
    // shift.
    return static_cast<int>(v + 0.5);
}

} // namespace

std::vector<std::pair<int, int>> ColorBarGeometry::HorizontalStripes(int left, int right, int count) {
    std::vector<std::pair<int, int>> stripes;
    if (count < 1) return stripes;
    const double w = static_cast<double>(right - left) / count;
    for (int i = 0; i < count; ++i)
        stripes.emplace_back(Round(left + i * w), Round(left + i * w + w));
    return stripes;
}

std::vector<std::pair<int, int>> ColorBarGeometry::VerticalStripes(int top, int bottom, int count) {
    std::vector<std::pair<int, int>> stripes;
    if (count < 1) return stripes;
    const double s = static_cast<double>(bottom - top) / count;
    for (int i = 0; i < count; ++i)
        stripes.emplace_back(Round(bottom - (i + 1) * s), Round(bottom - i * s));
    return stripes;
}

int ColorBarGeometry::Divisions(int count) {
    if (count < 10) return count;
    if (count % 10 == 0) return 10;
    if (count % 8 == 0) return 8;
    return 9;
}

std::vector<int> ColorBarGeometry::VerticalTicks(int top, int bottom, int count) {
    std::vector<int> ticks{bottom - 1, top};
    if (count < 1) return ticks;
    const int d = Divisions(count);
    const double height = bottom - top;
    // With 9 divisions a tick falls on whole steps: 17 steps over 170 pixels give 10 * (17 / 8) =
    // 20 pixels.
    const double t = d == 9 ? height / count * (count / 8) : height / d;
    for (int j = 1; j < d; ++j)
        ticks.push_back(Round(bottom - j * t));
    return ticks;
}

} // namespace zy
