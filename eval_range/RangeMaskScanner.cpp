/*
 * Finds up to rows x columns bright rectangles in a mask. ExtractRegionRectangles walks evenly
 * spaced scan lines, ScanLineRanges turns each bright run on a line into a box, and
 * LargestOnesRectangle shrinks that box to its largest all-bright rectangle. A candidate enters
 * the grid only when it is large enough and clear of the rectangles already kept, so earlier lines
 * win over later ones. The mask must outlive the scanner.
 */
#include "eval_range/RangeMaskScanner.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zy {

RangeMaskScanner::RangeMaskScanner(const std::vector<std::uint8_t>& mask, int w, int h)
    : m_mask(mask), m_w(w), m_h(h) {}

namespace {

// Edges are inclusive, so sharing a single column or row counts: 0..9 and 9..20 meet, 0..9 and
// 10..20 do not.
bool Intersects(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

std::vector<PixelRect> RangeMaskScanner::ExtractRegionRectangles(int pass, int columns, int rows,
                                                                 std::vector<std::int32_t>& scanLines,
                                                                 const std::atomic<bool>* abandon) const {
    std::vector<PixelRect> output;
    if (rows < 1 || columns < 1 || m_w < 1 || m_h < 1) return output;
    const long long lines = 2LL * (pass + 1) * rows;
    // Half a grid row per step in pass 0, a quarter in pass 1. With m_h 600 and 3 rows, pass 0 has
    // 6 lines and step 100, so y runs from 100 to 500 and its odd multiples hit the row centres.
    const long long step = static_cast<long long>(double(m_h) / double(lines) + 0.5);

    std::vector<std::vector<PixelRect>> grid; // row g holds its rectangles left to right
    try {
        grid.resize(std::size_t(rows));
    } catch (const std::bad_alloc&) {
        return output; // this pass yields nothing
    }
    int g = 0;
    for (long long k = 1; k < lines && g < rows; ++k) {
        if (abandon && abandon->load(std::memory_order_relaxed)) break;
        const long long y = k * step;
        if (y >= m_h) break;
        const int tries[3] = {int(y), int(std::max<long long>(y - 10, 0)),
                              int(std::min<long long>(y + 10, m_h - 1))};
        for (int i = 0; i < 3; ++i) {
            scanLines.push_back(tries[i]);
            const LineResult line = ScanLineRanges(tries[i], columns);
            if (line.complete && !line.candidates.empty()) {
                for (const PixelRect& c : line.candidates) {
                    // Stricter than the line's own test by one pixel: a candidate of exactly
                    // MinimumSide pixels is found on the line but never kept.
                    if (c.right - c.left < MinimumSide || c.bottom - c.top < MinimumSide) continue;
                    bool overlaps = false;
                    for (const auto& gridRow : grid)
                        for (const PixelRect& r : gridRow)
                            overlaps = overlaps || Intersects(c, r);
                    if (overlaps) continue;
                    grid[std::size_t(g)].push_back(c);
                    // Row g may fill up over several lines; only a full row moves g on.
                    if (int(grid[std::size_t(g)].size()) == columns) {
                        ++g;
                        break;
                    }
                }
                break;
            }
            if (line.complete && i == 0) break; // a dark line: no need for the neighbouring tries
        }
    }
    for (const auto& gridRow : grid)
        output.insert(output.end(), gridRow.begin(), gridRow.end());
    return output;
}

RangeMaskScanner::LineResult RangeMaskScanner::ScanLineRanges(int y, int expected) const {
    LineResult result;
    int accepted = 0;
    bool dropped = false;
    bool inRun = false;
    int start = 0;
    for (int x = 0; x < m_w && accepted < expected; ++x) {
        const bool bright = Bright(x, y);
        if (!inRun && bright) {
            inRun = true;
            start = x;
        }
        // A run ends at the first dark pixel or at the last column. In the first case x is the
        // dark column; it enters the box too, and LargestOnesRectangle leaves out its dark pixels.
        if (!inRun || (bright && x != m_w - 1)) continue;
        inRun = false;
        // The run's box: every column's bright extent above and below the line.
        int top = y, bottom = y;
        for (int c = start; c <= x; ++c) {
            int up = y;
            for (int r = y - 1; r >= 0 && Bright(c, r); --r)
                up = r;
            int down = y;
            for (int r = y + 1; r < m_h && Bright(c, r); ++r)
                down = r;
            top = std::min(top, up);
            bottom = std::max(bottom, down);
        }
        const PixelRect candidate = LargestOnesRectangle(PixelRect{start, top, x, bottom});
        if (candidate.right - candidate.left + 1 < MinimumSide ||
            candidate.bottom - candidate.top + 1 < MinimumSide) {
            dropped = true;
            continue;
        }
        ++accepted;
        result.candidates.push_back(candidate);
    }
    // Reaching the expected count outweighs dropped runs: with 3 expected, a speck and 3 good runs
    // are complete, a speck and 2 are not.
    result.complete = !dropped || accepted == expected;
    return result;
}

// Sweeps x from right to left and solves each column as a largest rectangle in a histogram of the
// row runs, with a stack of strictly rising counts. Counts 3, 5, 4 give areas 5, 8 and 9, so the
// 3-wide rectangle over all three rows wins.
PixelRect RangeMaskScanner::LargestOnesRectangle(const PixelRect& box) const {
    const int height = box.bottom - box.top + 1;
    std::vector<int> run(std::size_t(height) + 1, 0); // bright pixels from x to the right; one sentinel row
    struct Entry {
        int start;
        int count;
    };
    std::vector<Entry> stack;
    stack.reserve(std::size_t(height) + 1);
    long long bestArea = 0;
    PixelRect best{box.left, box.top, box.left + 1, box.top + 1};
    for (int x = box.right; x >= box.left; --x) {
        for (int i = 0; i < height; ++i)
            run[std::size_t(i)] = Bright(x, box.top + i) ? run[std::size_t(i)] + 1 : 0;
        stack.clear();
        for (int i = 0; i <= height; ++i) {
            const int count = run[std::size_t(i)]; // the sentinel row stays 0 and empties the stack
            int start = i;
            while (!stack.empty() && stack.back().count > count) {
                const Entry e = stack.back();
                stack.pop_back();
                const long long area = (long long)e.count * (i - e.start);
                if (area > bestArea) {
                    bestArea = area;
                    best = PixelRect{x, box.top + e.start, x + e.count - 1, box.top + i - 1};
                }
                // The lower count also fits in the popped entry's rows, so it takes over that
                // entry's start.
                start = e.start;
            }
            if (count > 0 && (stack.empty() || stack.back().count < count)) stack.push_back({start, count});
        }
    }
    return best;
}

} // namespace zy
