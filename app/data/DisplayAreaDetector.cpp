/*
 * Finds the corners of one bright display, or of a grid of them, in a square plane of values.
 * LoadSource has to run first: it fills m_source, which DetectDisplayArea measures for its
 * extremes and median-filters into m_filtered. The later scans read m_filtered and compare it with
 * one threshold. A rough centre is found first, then FindCorners probes the four sides near it and
 * intersects the lines through the probed points. Both buffers keep a row stride of kStride
 * whatever the plane's size.
 */
#include "app/data/DisplayAreaDetector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zy {

namespace {

constexpr std::size_t kCells = std::size_t(DisplayAreaDetector::kStride) * DisplayAreaDetector::kStride;

// Leaves the smaller value in a and the larger in b. The minimum is saved first because writing b
// may destroy it.
inline void Order(double& a, double& b) {
    const double lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// Median of nine by a fixed exchange network (no branches on the data, defined for NaN too).
inline double Median9(double p[9]) {
    Order(p[1], p[2]);
    Order(p[4], p[5]);
    Order(p[7], p[8]);
    Order(p[0], p[1]);
    Order(p[3], p[4]);
    Order(p[6], p[7]);
    Order(p[1], p[2]);
    Order(p[4], p[5]);
    Order(p[7], p[8]);
    Order(p[0], p[3]);
    Order(p[5], p[8]);
    Order(p[4], p[7]);
    Order(p[3], p[6]);
    Order(p[1], p[4]);
    Order(p[2], p[5]);
    Order(p[4], p[7]);
    // The arguments are reversed here and below, so the smaller value goes to p[4] and the larger
    // to p[2]. The sequence settles only the middle slot; the other slots are not fully sorted.
    Order(p[4], p[2]);
    Order(p[6], p[4]);
    Order(p[4], p[2]);
    return p[4];
}

bool Inside(const CornerPoint& p, int size) {
    return p.x >= 0 && p.y >= 0 && p.x <= size - 1 && p.y <= size - 1;
}

} // namespace

DisplayAreaDetector::DisplayAreaDetector() : m_source(kCells, 0.0), m_filtered(kCells, 0.0) {}

void DisplayAreaDetector::LoadSource(const float* yPlane, int size) {
    // Clears cells that an earlier, larger plane may have left behind.
    std::fill(m_source.begin(), m_source.end(), 0.0);
    const int n = std::clamp(size, 0, kStride);
    for (int y = 0; y < n; ++y) {
        // Input rows lie size values apart even when only the first kStride columns are kept, so
        // the step uses size, not n.
        const float* row = yPlane + std::size_t(y) * std::size_t(size);
        double* out = m_source.data() + std::size_t(y) * kStride;
        for (int x = 0; x < n; ++x) {
            out[x] = row[x];
        }
    }
}

void DisplayAreaDetector::FindPlaneMinMax(int size, double& minimum, double& maximum) const {
    // The start values are the largest float and -1, and they come back unchanged for an empty
    // plane. NaN fails both comparisons and is ignored.
    minimum = 3.4028234663852886e38;
    maximum = -1.0;
    const int n = std::clamp(size, 0, kStride);
    for (int y = 0; y < n; ++y) {
        const double* row = m_source.data() + std::size_t(y) * kStride;
        for (int x = 0; x < n; ++x) {
            if (row[x] < minimum) {
                minimum = row[x];
            }
            if (row[x] > maximum) {
                maximum = row[x];
            }
        }
    }
}

// The outermost rows and columns have no full neighbourhood and stay 0, so with a positive
// threshold the border is dark and scans end there. A size below 3 leaves the whole result 0.
void DisplayAreaDetector::MedianFilter3x3(int size) {
    std::fill(m_filtered.begin(), m_filtered.end(), 0.0);
    const int n = std::clamp(size, 0, kStride);
    for (int y = 1; y <= n - 2; ++y) {
        const double* up = m_source.data() + std::size_t(y - 1) * kStride;
        const double* mid = up + kStride;
        const double* down = mid + kStride;
        double* out = m_filtered.data() + std::size_t(y) * kStride;
        for (int x = 1; x <= n - 2; ++x) {
            double p[9] = {up[x - 1],  up[x],       up[x + 1], mid[x - 1], mid[x],
                           mid[x + 1], down[x - 1], down[x],   down[x + 1]};
            out[x] = Median9(p);
        }
    }
}

// Does no range check: x and y must lie inside the buffer. A value equal to the threshold is not
// bright.
bool DisplayAreaDetector::Bright(int x, int y, double threshold) const {
    return m_filtered[std::size_t(y) * kStride + std::size_t(x)] > threshold;
}

// Looks only at the first bright run of the row, so a short speck ahead of a display makes the row
// fail. With bright pixels from 100 to 299, start is 100, end is 299 and centre becomes 199.
// centre is written only on success.
bool DisplayAreaDetector::FindBrightRun(int row, double threshold, int size, int& centre) const {
    if (row < 0 || row >= size || size > kStride) {
        return false;
    }
    const double* f = m_filtered.data() + std::size_t(row) * kStride;
    int start = 0;
    while (start < size - 1 && !(f[start] > threshold)) {
        ++start;
    }
    if (start >= size - 1) {
        return false;
    }
    int end = size;
    for (int x = start + 1; x < size; ++x) {
        if (f[x] < threshold) {
            end = x - 1;
            break;
        }
    }
    // Since end is the last bright pixel when a dark one follows, a run from 100 to 110 gives 10
    // and is refused; twelve pixels are the least that pass.
    if (end - start <= 10) {
        return false;
    }
    centre = (start + end) / 2;
    return true;
}

// Walks outward from the box with columns a to b and rows d to c, where d is the upper row, and
// reports the last bright position on two parallel lines. Directions 0 to 3 are left, right, up
// and down. For left and right, first belongs to row d and second to row c; for up and down, first
// belongs to column a and second to column b.
bool DisplayAreaDetector::ScanToEdge(int direction, int a, int b, int c, int d, double threshold, int size,
                                     std::pair<int, int>& edges) const {
    // Scans stop at the last row or column of the plane: a plane without a positive value would
    // otherwise run past it.
    if (size > kStride || size < 1) {
        return false;
    }
    // Bright does not check its indices, so each fixed row or column must be valid before the
    // lambdas use it.
    for (int v : {a, b, c, d}) {
        if (v < 0 || v >= size) {
            return false;
        }
    }
    auto backward = [&](int from, auto bright) {
        int p = from;
        while (p >= 0 && bright(p)) {
            --p;
        }
        // From 49 with bright pixels down to 20, the walk stops at 19 and returns 20. If the first
        // pixel is already dark, the result is the box edge itself. Stopping at 0 gives 0.
        return p <= 0 ? 0 : p + 1;
    };
    auto forward = [&](int from, auto bright) {
        int p = from;
        while (p <= size - 1 && bright(p)) {
            ++p;
        }
        // Running off the end gives size, one past the last index; otherwise the result is the
        // last bright position.
        return p > size - 1 ? size : p - 1;
    };
    auto onRow = [&](int row) { return [this, row, threshold](int x) { return Bright(x, row, threshold); }; };
    auto onColumn = [&](int column) {
        return [this, column, threshold](int y) { return Bright(column, y, threshold); };
    };
    switch (direction) {
    case 0:
        edges = {backward(a - 1, onRow(d)), backward(a - 1, onRow(c))};
        return true;
    case 1:
        edges = {forward(b + 1, onRow(d)), forward(b + 1, onRow(c))};
        return true;
    case 2:
        edges = {backward(d - 1, onColumn(a)), backward(d - 1, onColumn(b))};
        return true;
    case 3:
        edges = {forward(c + 1, onColumn(a)), forward(c + 1, onColumn(b))};
        return true;
    default:
        return false;
    }
}

// Intersects the line through (a, b) and (c, d) with the line through (e, f) and (g, h). The order
// of the two lines matters: the first is expected to be the flatter side, the second the steeper
// one.
bool DisplayAreaDetector::IntersectEdgeLines(int a, int b, int c, int d, int e, int f, int g, int h,
                                             CornerPoint& corner) {
    // Slopes in double: integer steps would make nearly horizontal sides exactly horizontal.
    const double l = (c == a || d == b) ? 0.0 : double(d - b) / double(c - a);
    const double m = (g == e || h == f) ? 0.0 : double(h - f) / double(g - e);
    double x = 0.0;
    double y = 0.0;
    if (l == 0.0 && m == 0.0) {
        // Both lines follow an axis: x comes from the vertical one and y from the horizontal one.
        x = (e == g || a != c) ? e : a;
        y = (b == d || f != h) ? b : f;
    } else {
        // Equal slopes other than zero mean parallel lines, which have no single crossing.
        if (l == m) {
            return false;
        }
        // A zero slope is read as vertical for the second line and horizontal for the first. With
        // a top side through (90, 20) and (110, 22) and a left side at x = 10, l is 0.1, so the
        // corner is x = 10, y = 20 + 0.1 * (10 - 90) = 12.
        if (m == 0.0) {
            x = e;
        } else if (l == 0.0) {
            x = e + (b - f) / m;
        } else {
            x = (l * a - b - m * e + f) / (l - m);
        }
        if (l == 0.0) {
            y = b;
        } else if (m == 0.0) {
            y = b + l * (e - a);
        } else {
            y = (l * f - m * b + (a - e) * l * m) / (l - m);
        }
    }
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. The cast drops the fraction.
    corner.x = int(std::clamp(x, -1e9, 1e9));
    corner.y = int(std::clamp(y, -1e9, 1e9));
    return true;
}

// The rectangle is separate only if all four corners lie strictly beyond one of its sides, so
// touching counts as overlap. This tests the quad's bounding box and can report an overlap with a
// tilted quad that does not really meet the rectangle.
bool DisplayAreaDetector::RectOverlapsQuad(int left, int top, int right, int bottom,
                                           const CornerPoint* quad) {
    auto allX = [&](auto pred) {
        return std::all_of(quad, quad + 4, [&](const CornerPoint& p) { return pred(p.x); });
    };
    auto allY = [&](auto pred) {
        return std::all_of(quad, quad + 4, [&](const CornerPoint& p) { return pred(p.y); });
    };
    const bool separated = allX([&](int x) { return left > x; }) || allX([&](int x) { return right < x; }) ||
                           allY([&](int y) { return top > y; }) || allY([&](int y) { return bottom < y; });
    return !separated;
}

// Probes each side at two places, columns cx - dx and cx + dx or rows cy - dy and cy + dy, and
// draws a line through each pair. The corners come out as top left, top right, bottom left, bottom
// right; a failure may leave the array partly written.
bool DisplayAreaDetector::FindCorners(int cx, int cy, int dx, int dy, double threshold, int size,
                                      CornerPoint corners[4]) const {
    const int a = cx - dx;
    const int b = cx + dx;
    const int c = cy + dy;
    const int d = cy - dy;
    std::pair<int, int> left, right, top, bottom;
    if (!ScanToEdge(0, a, b, c, d, threshold, size, left) ||
        !ScanToEdge(1, a, b, c, d, threshold, size, right) ||
        !ScanToEdge(2, a, b, c, d, threshold, size, top) ||
        !ScanToEdge(3, a, b, c, d, threshold, size, bottom)) {
        return false;
    }
    // Sides: top through (a, top.first), (b, top.second); left through (left.first, d), (left.second, c).
    return IntersectEdgeLines(a, top.first, b, top.second, left.first, d, left.second, c, corners[0]) &&
           IntersectEdgeLines(a, top.first, b, top.second, right.first, d, right.second, c, corners[1]) &&
           IntersectEdgeLines(a, bottom.first, b, bottom.second, left.first, d, left.second, c, corners[2]) &&
           IntersectEdgeLines(a, bottom.first, b, bottom.second, right.first, d, right.second, c, corners[3]);
}

// Appends to corners without clearing it, four points per display. The extremes are written even
// when the result is kNotFound because nothing is positive. A grid search returns 0 even if it
// finds fewer displays than asked for, so callers have to look at the points themselves.
int DisplayAreaDetector::DetectDisplayArea(int size, int columns, int rows, std::vector<CornerPoint>& corners,
                                           double* maximum, float thresholdFraction, double* minimum) {
    // This also rejects counts below one, which keeps the later division by rows valid.
    if (columns > kMaxGrid || rows > kMaxGrid || columns < 1 || rows < 1) {
        return kGridTooLarge;
    }
    if (size < 3 || size > kStride) {
        return kNotFound;
    }
    double lo = 0.0;
    double hi = 0.0;
    FindPlaneMinMax(size, lo, hi);
    if (minimum) {
        *minimum = lo;
    }
    if (maximum) {
        *maximum = hi;
    }
    // No positive value: nothing can be bright, and a negative threshold would make the dark
    // border bright.
    if (!(hi > 0.0)) {
        return kNotFound;
    }
    // The fraction applies only when the caller passes maximum; otherwise the threshold is 0. With
    // a maximum of 200 and a fraction of 0.25 the threshold is 50.
    const double threshold = maximum ? double(thresholdFraction) * hi : 0.0;
    MedianFilter3x3(size);

    if (rows * columns > 1) {
        return DetectGrid(size, columns, rows, threshold, corners);
    }

    int x = 0;
    // The middle row is tried first, then the rows at a quarter and three quarters, in case the
    // first run there is missing or too short.
    int y = size / 2;
    if (!FindBrightRun(y, threshold, size, x)) {
        y = size / 4;
        if (!FindBrightRun(y, threshold, size, x)) {
            y = 3 * size / 4;
            if (!FindBrightRun(y, threshold, size, x)) {
                return kNotFound;
            }
        }
    }
    std::pair<int, int> l, r, u, b;
    // The box is a single point, so both values of each pair are equal and only first is used
    // below.
    if (!ScanToEdge(0, x, x, y, y, threshold, size, l) || !ScanToEdge(1, x, x, y, y, threshold, size, r) ||
        !ScanToEdge(2, x, x, y, y, threshold, size, u) || !ScanToEdge(3, x, x, y, y, threshold, size, b)) {
        return kNotFound;
    }
    const int cx = (l.first + r.first) / 2;
    // Probes sit a tenth of the extent either side of the centre. With edges at 100 and 299, cx is
    // 199 and dx is 20, giving columns 179 and 219.
    const int dx = (r.first - l.first + 1) / 10;
    const int cy = (u.first + b.first) / 2;
    const int dy = (b.first - u.first + 1) / 10;
    CornerPoint quad[4];
    if (!FindCorners(cx, cy, dx, dy, threshold, size, quad)) {
        return kNotFound;
    }
    // A single display needs all four corners inside the plane, whereas the grid search keeps the
    // display and marks its bad corners.
    if (!std::all_of(quad, quad + 4, [&](const CornerPoint& p) { return Inside(p, size); })) {
        return kNotFound;
    }
    corners.insert(corners.end(), quad, quad + 4);
    return 0;
}

// Gives about four scan lines per display row, at least 10 pixels apart when there are several
// rows. Size 1000 with 5 rows gives 50; size 300 with 10 rows gives 7, raised to 10.
int DisplayAreaDetector::GridScanStep(int size, int rows) {
    if (rows < 1) {
        return 0;
    }
    const int step = size / (4 * rows);
    return rows != 1 && step < 10 ? 10 : step;
}

// Walks scan lines from top to bottom and takes bright runs from left to right, so displays are
// appended in the order they are met.
int DisplayAreaDetector::DetectGrid(int size, int columns, int rows, double threshold,
                                    std::vector<CornerPoint>& corners) const {
    const int step = GridScanStep(size, rows);
    if (step <= 0) {
        return 0;
    }
    const int wanted = rows * columns;
    int accepted = 0;
    std::vector<CornerPoint> quads; // accepted displays, for the overlap test
    for (int y = step; y < size && accepted < wanted; y += step) {
        const double* f = m_filtered.data() + std::size_t(y) * kStride;
        int cursor = 2;
        for (int attempt = 0; attempt < columns; ++attempt) {
            int g = cursor;
            while (g < size && !(f[g] > threshold)) {
                ++g;
            }
            if (g >= size) {
                break;
            }
            int e = size - 1;
            // Skipping the first pixels of the run keeps a small dip at the edge from ending it.
            // Here e is the first dark column, not the last bright one.
            for (int x = g + 6; x < size; ++x) {
                if (f[x] < threshold) {
                    e = x;
                    break;
                }
            }
            const int middle = (g + e) / 2;
            int n = y;
            // The run's middle column is followed up and then down to the first dark rows, which
            // gives the height. The negated comparison makes NaN end the walk too.
            for (int row = y; row >= 0; --row) {
                if (!(m_filtered[std::size_t(row) * kStride + middle] >= threshold)) {
                    n = row;
                    break;
                }
            }
            int bottom = y;
            for (int row = y; row < size; ++row) {
                if (!(m_filtered[std::size_t(row) * kStride + middle] >= threshold)) {
                    bottom = row;
                    break;
                }
            }
            // Moves past this run before any continue, so a rejected run is not found again; it
            // still uses up one attempt.
            cursor = e + 5;
            if (bottom - n < 10 || e - g < 10) {
                continue;
            }
            bool overlaps = false;
            // Several scan lines cross the same display, and this test keeps it from being
            // accepted twice.
            for (std::size_t q = 0; q + 4 <= quads.size() && !overlaps; q += 4) {
                overlaps = RectOverlapsQuad(g, n, e, bottom, quads.data() + q);
            }
            if (overlaps) {
                continue;
            }
            ++accepted;
            const int cx = (g + e) / 2;
            const int cy = (n + bottom) / 2;
            const int dx = (e - g + 1) / 10;
            const int dy = (bottom - n + 1) / 10;
            CornerPoint quad[4];
            if (!FindCorners(cx, cy, dx, dy, threshold, size, quad)) {
                // A display whose corners cannot be computed still counts and still adds four
                // points, which keeps the output in groups of four.
                std::fill(quad, quad + 4, CornerPoint{-1, -1});
            }
            for (CornerPoint& p : quad) {
                if (!Inside(p, size)) {
                    p = {-1, -1};
                }
            }
            quads.insert(quads.end(), quad, quad + 4);
            corners.insert(corners.end(), quad, quad + 4);
            if (e == size - 1) {
                break;
            }
        }
    }
    return 0;
}

} // namespace zy
