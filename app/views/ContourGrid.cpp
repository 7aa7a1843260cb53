/*
 * Turns a plane of samples into contour line segments in target pixels. ComputeContours copies the
 * plane into a padded grid, and BuildTriangles splits each cell around its centre into at most
 * four triangles, leaving out those that touch flagged samples in partly flagged cells. The
 * triangles are then grouped by the levels their values span, and Intersect cuts each one at those
 * levels. SegmentWriter scales the cuts to pixels and appends them to the grid, ordered by level
 * and then by triangle.
 */
#include "app/views/ContourGrid.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zy {

void ContourGrid::Reset() {
    // Swapping with an empty vector gives the memory back, which clear would not do; the segment
    // list alone keeps its capacity for the next run.
    std::vector<double>().swap(m_columnCoordinates);
    std::vector<double>().swap(m_rowCoordinates);
    std::vector<double>().swap(m_values);
    std::vector<int>().swap(m_flags);
    std::vector<ContourTriangle>().swap(m_triangles);
    m_segments.clear();
}

namespace {

// Levels past this many are not drawn; a damaged range must not run away.
constexpr std::size_t kMaxLevels = 65536;

struct Point {
    double row;
    double column;
};

class SegmentWriter {
public:
    SegmentWriter(ContourGrid& grid, double fx, double fy) : m_grid(grid), m_fx(fx), m_fy(fy) {}

    void Add(const Point& a, const Point& b, int level) {
        int x1, y1, x2, y2;
        const bool outside1 = ToPixel(a, x1, y1);
        const bool outside2 = ToPixel(b, x2, y2);
        // A segment is dropped only when both ends are outside. With one end outside it is stored
        // whole, so its coordinates may lie beyond the target.
        if (outside1 && outside2) return;
        m_grid.m_segments.push_back({x1, y1, x2, y2, level});
    }

private:
    static int Truncate(double v, bool& bad) {
        // Written as a negated range test so that NaN fails it too; converting NaN or an
        // out-of-range double to int is undefined.
        if (!(v > INT_MIN && v < INT_MAX)) {
            bad = true;
            return v > 0 ? INT_MAX : INT_MIN;
        }
        return static_cast<int>(v);
    }
    // True when the point lies outside the target.
    bool ToPixel(const Point& p, int& x, int& y) const {
        bool bad = false;
        // Grid coordinates start at 1, so column 1 maps to x 0. With a target width of 99 and 11
        // columns the factor is 10, and column 3 lands at x 20.
        x = Truncate((p.column - 1.0) * m_fx, bad);
        // Rows are flipped: the plane's first row comes out at the largest y and its last row at
        // 0.
        y = Truncate((m_grid.m_rows - p.row) * m_fy, bad);
        // Only the right and top limits need a test, because no point has a column or row below 1,
        // which already keeps x at 0 or more and y at targetHeight + 1 or less.
        return bad || x >= m_grid.m_xLimit || y < 1;
    }

    ContourGrid& m_grid;
    double m_fx;
    double m_fy;
};

// Cuts one triangle at one level. p counts edges crossed strictly between their ends, and o counts
// vertices that lie exactly on the level. Every vertex belongs to two edges and is counted at
// both, so o is 2, 4 or 6 for one, two or three such vertices. A triangle that touches the level
// at a single vertex only, p 0 and o 2, yields nothing.
void Intersect(const ContourTriangle& t, double level, int index, SegmentWriter& out) {
    Point crossings[3];
    int p = 0;
    int o = 0;
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& edge : kEdges) {
        const int a = edge[0];
        const int b = edge[1];
        const double za = t.value[a];
        const double zb = t.value[b];
        const double d = (za - level) * (zb - level);
        if (d < 0) {
            // s is the share of vertex a in the blend. With za 20, zb 10 and level 12 it is 0.2, a
            // fifth of the way from b to a. The signs differ here, so za - zb cannot be zero.
            const double s = (level - zb) / (za - zb);
            crossings[p++] = {t.row[b] + (t.row[a] - t.row[b]) * s,
                              t.column[b] + (t.column[a] - t.column[b]) * s};
        } else if (d == 0) {
            o += (za == level) + (zb == level);
        }
    }
    auto vertex = [&t](int i) { return Point{t.row[i], t.column[i]}; };
    if (p == 2) {
        out.Add(crossings[0], crossings[1], index);
    } else if (p == 1 && o == 2) {
        // The line runs from the vertex on the level to the crossing on the edge opposite it.
        const int on = t.value[0] == level ? 0 : (t.value[1] == level ? 1 : 2);
        out.Add(crossings[0], vertex(on), index);
    } else if (p == 0 && o == 6) {
        // The whole triangle is flat at this level, so its outline is drawn.
        out.Add(vertex(0), vertex(1), index);
        out.Add(vertex(1), vertex(2), index);
        out.Add(vertex(0), vertex(2), index);
    } else if (p == 0 && o == 4) {
        // One edge lies along the level. A neighbouring triangle that shares the edge can add the
        // same segment again.
        int a = -1, b = -1;
        static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& pair : kPairs)
            if (t.value[pair[0]] == level && t.value[pair[1]] == level) {
                a = pair[0];
                b = pair[1];
            }
        if (a >= 0) out.Add(vertex(a), vertex(b), index);
    }
}

void BuildTriangles(ContourGrid& g) {
    const int stride = g.m_stride;
    for (int i = 0; i < g.m_rows; ++i) {
        for (int j = 0; j < g.m_columns; ++j) {
            // The grid has two padding cells on each side, hence the + 2. Cells of the last row
            // and column read their far corners from the zero padding, and that strip maps to the
            // top and right limits tested in ToPixel.
            const int tl = (i + 2) * stride + (j + 2);
            const int idx[4] = {tl, tl + 1, tl + stride + 1, tl + stride}; // (i,j) (i,j+1) (i+1,j+1) (i+1,j)
            const double r0 = g.m_rowCoordinates[i];
            const double r1 = g.m_rowCoordinates[i + 1];
            const double c0 = g.m_columnCoordinates[j];
            const double c1 = g.m_columnCoordinates[j + 1];
            const Point corner[4] = {{r0, c0}, {r0, c1}, {r1, c1}, {r1, c0}};
            const bool flagged[4] = {g.m_flags[idx[0]] != 0, g.m_flags[idx[1]] != 0, g.m_flags[idx[2]] != 0,
                                     g.m_flags[idx[3]] != 0};
            const int nFlagged = flagged[0] + flagged[1] + flagged[2] + flagged[3];
            const double sum =
                g.m_values[idx[0]] + g.m_values[idx[1]] + g.m_values[idx[2]] + g.m_values[idx[3]];
            // Corners of each kind's edge: left, top, right, bottom.
            static constexpr int kEdge[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
            int kinds[4];
            int nKinds = 0;
            double centre = 0.0;
            if (nFlagged == 0 || nFlagged >= 3) {
                kinds[0] = 1, kinds[1] = 2, kinds[2] = 3, kinds[3] = 4;
                nKinds = 4;
                centre = sum * 0.25;
            } else if (nFlagged == 1) {
                // Keeps the two edges that do not touch the flagged corner c. If corner 0 is
                // flagged, the kinds are 3 and 4, right and bottom.
                static constexpr int kKeep[4][2] = {{3, 4}, {1, 4}, {1, 2}, {2, 3}};
                const int c = flagged[0] ? 0 : flagged[1] ? 1 : flagged[2] ? 2 : 3;
                kinds[0] = kKeep[c][0];
                kinds[1] = kKeep[c][1];
                nKinds = 2;
                // Flagged samples are stored as 0, so the sum holds just the three good values: 3,
                // 6 and 9 give a centre of 6.
                centre = sum / 3.0;
            } else if (flagged[0] == flagged[2]) {
                continue; // a diagonal pair: nothing
            } else {
                // The edge both flagged corners share; keep the opposite one.
                static constexpr int kOpposite[5] = {0, 3, 4, 1, 2};
                // Kinds count from 1, so slot 0 of kOpposite is a filler. With corners 0 and 3
                // flagged the left edge matches, and kind 3, the right edge, is kept.
                for (int k = 0; k < 4; ++k)
                    if (flagged[kEdge[k][0]] && flagged[kEdge[k][1]]) kinds[0] = kOpposite[k + 1];
                nKinds = 1;
                centre = sum * 0.5;
            }
            const double rowCentre = (r0 + r1) * 0.5;
            const double columnCentre = (c0 + c1) * 0.5;
            for (int n = 0; n < nKinds; ++n) {
                const int kind = kinds[n];
                // Vertex order of each kind: left (i,j)-(i+1,j), top (i,j)-(i,j+1),
                // right (i,j+1)-(i+1,j+1), bottom (i+1,j+1)-(i+1,j).
                static constexpr int kVertices[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
                const int a = kVertices[kind - 1][0];
                const int b = kVertices[kind - 1][1];
                ContourTriangle t{};
                t.row[0] = corner[a].row;
                t.column[0] = corner[a].column;
                t.value[0] = g.m_values[idx[a]];
                t.row[1] = corner[b].row;
                t.column[1] = corner[b].column;
                t.value[1] = g.m_values[idx[b]];
                t.row[2] = rowCentre;
                t.column[2] = columnCentre;
                t.value[2] = centre;
                t.cellRow = i;
                t.cellColumn = j;
                t.kind = kind;
                g.m_triangles.push_back(t);
            }
        }
    }
}

} // namespace

// Takes the plane's dimensions less one and rebuilds the whole grid from it. The result is 1 on
// every path, so a caller learns from the segment list whether anything was drawn. The grid is
// reset before the checks, so a null or too small plane leaves no segments from an earlier run.
int ComputeContours(ContourGrid& grid, int columnsLessOne, const float* plane, int rowsLessOne, int levels,
                    int targetWidth, int targetHeight, float upper, float lower) {
    grid.Reset();
    const int w = columnsLessOne + 1;
    const int h = rowsLessOne + 1;
    grid.m_upper = upper;
    grid.m_lower = lower;
    // The scale divides by W - 1 and H - 1; a smaller plane has no lines.
    if (!plane || w < 2 || h < 2) return 1;
    grid.m_xLimit = targetWidth + 1;
    grid.m_columns = w;
    grid.m_rows = h;
    grid.m_stride = w + 4;
    grid.m_columnCoordinates.resize(static_cast<std::size_t>(w) + 2);
    grid.m_rowCoordinates.resize(static_cast<std::size_t>(h) + 2);
    for (int j = 0; j < w + 2; ++j)
        grid.m_columnCoordinates[j] = j + 1;
    for (int i = 0; i < h + 2; ++i)
        grid.m_rowCoordinates[i] = i + 1;
    const std::size_t cells = static_cast<std::size_t>(w + 4) * static_cast<std::size_t>(h + 4);
    grid.m_values.assign(cells, 0.0);
    grid.m_flags.assign(cells, 0);
    for (int i = 0; i < h; ++i) {
        const float* row = plane + static_cast<std::size_t>(i) * w;
        const std::size_t base = static_cast<std::size_t>(i + 2) * grid.m_stride + 2;
        for (int j = 0; j < w; ++j) {
            const float v = row[j];
            // A sentinel sample is flagged and keeps the 0.0 set by assign, which the centre
            // averages in BuildTriangles count on.
            if (v < 0 && IsSentinel(v))
                grid.m_flags[base + j] = 1;
            else
                grid.m_values[base + j] = v;
        }
    }
    const double fx = (targetWidth + 1.0) / (w - 1);
    const double fy = (targetHeight + 1.0) / (h - 1);
    double step = (static_cast<double>(upper) - lower) / levels;
    // The floor bounds the number of levels and keeps the step positive. When upper is not above
    // lower, the loop below finds no level at all.
    if (step < 0.01) step = 0.01;

    grid.m_triangles.reserve(4 * static_cast<std::size_t>(w) * h + 10);
    BuildTriangles(grid);

    // Accumulated, as the levels have always been counted.
    std::vector<double> levelValues;
    // Neither limit becomes a level: 0 to 100 with levels 10 gives 10, 20 and so on up to 90.
    for (double level = lower + step; level < upper && levelValues.size() < kMaxLevels; level += step) {
        if (!levelValues.empty() && !(level > levelValues.back())) break; // no progress at this magnitude
        levelValues.push_back(level);
    }
    const int nLevels = static_cast<int>(levelValues.size());
    if (nLevels == 0) return 1;

    // Bucket each triangle under the levels its values span, keeping list order inside a level.
    const std::size_t nTriangles = grid.m_triangles.size();
    // The defaults 0 and -1 form an empty span, so a triangle skipped below goes into no bucket.
    std::vector<int> firstLevel(nTriangles, 0);
    std::vector<int> lastLevel(nTriangles, -1);
    std::vector<std::size_t> bucketStart(static_cast<std::size_t>(nLevels) + 1, 0);
    for (std::size_t n = 0; n < nTriangles; ++n) {
        const auto& v = grid.m_triangles[n].value;
        const double lo = std::min({v[0], v[1], v[2]});
        const double hi = std::max({v[0], v[1], v[2]});
        if (!(lo <= hi)) continue; // NaN
        // k0 is the first level at or above the lowest value and k1 the last at or below the
        // highest, so levels that merely touch a vertex are included. For levels 10, 20 and 30,
        // values from 12 to 25 give 1 and 1; values from 12 to 15 give 1 and 0, an empty span.
        const int k0 = static_cast<int>(std::lower_bound(levelValues.begin(), levelValues.end(), lo) -
                                        levelValues.begin());
        const int k1 = static_cast<int>(std::upper_bound(levelValues.begin(), levelValues.end(), hi) -
                                        levelValues.begin()) -
                       1;
        firstLevel[n] = k0;
        lastLevel[n] = k1;
        for (int k = k0; k <= k1; ++k)
            ++bucketStart[static_cast<std::size_t>(k) + 1];
    }
    // The counts were stored one slot up, so the running sum makes bucketStart[k] the start of
    // level k and bucketStart[k + 1] its end. Counts of 2, 0 and 3 become 0, 2, 2, 5.
    for (int k = 0; k < nLevels; ++k)
        bucketStart[k + 1] += bucketStart[k];
    std::vector<std::uint32_t> bucket(bucketStart[nLevels]);
    // A separate write cursor for each level, because bucketStart must stay intact for the final
    // loop.
    std::vector<std::size_t> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (std::size_t n = 0; n < nTriangles; ++n)
        for (int k = firstLevel[n]; k <= lastLevel[n]; ++k)
            bucket[fill[k]++] = static_cast<std::uint32_t>(n);

    SegmentWriter writer(grid, fx, fy);
    for (int k = 0; k < nLevels; ++k)
        for (std::size_t e = bucketStart[k]; e < bucketStart[k + 1]; ++e)
            Intersect(grid.m_triangles[bucket[e]], levelValues[k], k, writer);
    return 1;
}

} // namespace zy
