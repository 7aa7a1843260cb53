#pragma once

#include "shared/tagPoint.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zy {

// A gamut's polygon on the chromaticity lattice (x and y times 10,000, truncated), filled by the
// even-odd rule with half-open spans: each edge that is not horizontal covers the rows from its
// smaller y inclusive to its larger y exclusive, and a row's sorted crossings pair into spans
// [left, right). A point on a left edge belongs, one on a right edge does not.
// The crossings of every row the pixels can reach (0..10,000) are computed once, so a test is a
// bounding-box check and a few integer comparisons; a row of one span (every row of a convex gamut)
// is also kept as its span clipped to the bounding box, which ContainsFast tests without branches.
class GamutPolygon {
public:
    static constexpr int kLatticeScale = 10000;

    // False when a vertex is not a number or lies too far out for a region (the gamut's region
    // cannot be made); the polygon is then empty.
    bool Build(std::span<const tagPoint> points);

    bool Contains(int x, int y) const {
        if (y < m_top || y >= m_bottom || x < m_left || x >= m_right) return false;
        const std::size_t row = static_cast<std::size_t>(y - m_top);
        const std::uint32_t begin = m_rowStart[row], end = m_rowStart[row + 1];
        // most rows of a gamut are one span
        if (end - begin == 2) return m_crossings[begin] <= x && x < m_crossings[begin + 1];
        bool inside = false;
        for (std::uint32_t i = begin; i < end; ++i)
            inside ^= m_crossings[i] <= x;
        return inside;
    }

    // For n lattice points: each one still `unclaimed` that the polygon holds becomes `id`. True
    // when one did. Rows of one span are tested without branches (a loop over many rows and columns
    // would mispredict them); rows of several spans go through Contains.
    bool Claim(const int* xs, const int* ys, std::size_t n, std::uint8_t* claims, std::uint8_t unclaimed,
               std::uint8_t id) const;

    // The rows as vector lanes test them: row r (lattice y = top + r, r < count) holds [spans[2r],
    // spans[2r + 1]) when that is its one span, nothing when both are equal, and kSeveralSpans in
    // both when only Contains can tell. Row 0 exists even without rows. Members lie in the box.
    static constexpr std::int32_t kSeveralSpans = INT32_MIN;
    struct SpanRows {
        int top = 0, count = 0, boxLeft = 0, boxRight = 0;
        const std::int32_t* spans = nullptr; // left and right of each row, side by side
    };
    SpanRows Spans() const { return {m_top, static_cast<int>(m_rowCount), m_left, m_right, m_spans.data()}; }

    // The lattice point of a chromaticity: trunc(v * 10,000), the product in double.
    static int LatticeCoordinate(double v) { return static_cast<int>(v * kLatticeScale); }

private:
    // Rows [m_top, m_bottom) and columns [m_left, m_right) that can hold a member.
    int m_top = 0, m_bottom = 0, m_left = 0, m_right = 0;
    std::vector<std::uint32_t> m_rowStart; // offsets into m_crossings, one past the last row too
    std::vector<std::int32_t> m_crossings; // per row: the smallest lattice x at or right of each crossing
    std::uint32_t m_rowCount = 0;
    // per row: its one span [left, right) inside [m_left, m_right), kSeveralSpans, or empty; never empty
    std::vector<std::int32_t> m_spans = std::vector<std::int32_t>(2);
};

} // namespace zy
