/*
 * Compares two gamuts in full; the four-iterator std::equal also fails on point lists of different
 * length, whatever pointCount holds.
 */
#include "app/core/ColorGamut.h"

#include <algorithm>

namespace zy {

bool tagColorGamut::operator==(const tagColorGamut& other) const {
    return name == other.name && pointCount == other.pointCount && calibration == other.calibration &&
           std::equal(points.begin(), points.end(), other.points.begin(), other.points.end(),
                      [](const tagPoint& a, const tagPoint& b) { return a.x == b.x && a.y == b.y; });
}

} // namespace zy
