#pragma once

#include "shared/PixelRect.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace zy {

// The search for a grid of bright rectangles in a bright/dark mask: scan lines through the expected
// rows, and around each bright run the largest rectangle made only of bright pixels. All rectangles
// are inclusive mask coordinates.
class RangeMaskScanner {
public:
    // mask: w x h bytes, row after row, non-zero = bright. Keeps a reference to it.
    RangeMaskScanner(const std::vector<std::uint8_t>& mask, int w, int h);

    // One search pass (0 or 1) for rows x columns rectangles; appends every line tried to scanLines.
    // Stops early, with what it has, when abandon becomes true.
    std::vector<PixelRect> ExtractRegionRectangles(int pass, int columns, int rows,
                                                   std::vector<std::int32_t>& scanLines,
                                                   const std::atomic<bool>* abandon = nullptr) const;

    struct LineResult {
        bool complete = false;
        std::vector<PixelRect> candidates;
    };
    LineResult ScanLineRanges(int y, int expected) const;

    // Largest all-bright rectangle within the inclusive box; a box without bright pixels gives a 2 x 2
    // rectangle at its corner, which the size tests drop.
    PixelRect LargestOnesRectangle(const PixelRect& box) const;

    // A line drops a candidate narrower or lower than this; the grid keeps only candidates wider
    // and higher than it (right - left and bottom - top of the inclusive rectangle at least this).
    static constexpr int MinimumSide = 10;

private:
    bool Bright(int x, int y) const {
        return m_mask[std::size_t(y) * std::size_t(m_w) + std::size_t(x)] != 0;
    }

    const std::vector<std::uint8_t>& m_mask;
    int m_w;
    int m_h;
};

} // namespace zy
