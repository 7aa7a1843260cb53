/*
 * Paints a progress bar from two pictures, a frame and a bar, by copying runs of columns.
 * FrameBlits and BarBlits only work out which source columns go where; Render draws the frame
 * first and then the bar over it, as far as BarEnd gives. CopyColumns clips each pixel, so a run
 * may reach outside either image.
 */
#include "app/controls/ProgressPainter.h"

#include <algorithm>
#include <cmath>

namespace zy {

std::vector<ProgressPainter::Blit> ProgressPainter::FrameBlits(int width, int frameWidth) {
    std::vector<Blit> blits;
    blits.push_back({0, 0, 2});
    int x = 2;
    // At width 10 this fills columns 2 to 7. The next piece takes 8 and 9, and source column 0
    // then overwrites column 9 as the right edge, so the order of the list matters.
    for (; x + 2 < width; x += 2)
        blits.push_back({2, x, 2});
    if (width - x > 0) blits.push_back({frameWidth - (width - x) - 1, x, width - x});
    blits.push_back({0, width - 1, 1});
    return blits;
}

// Position 50 in 0 to 100 at width 102 gives 50. At max the result is width - 2, which leaves the
// last column to the frame.
int ProgressPainter::BarEnd(int position, int min, int max, int width) {
    if (position <= 0 || max == min) return 0;
    const double share = static_cast<double>(position - min) * (width - 2) / (max - min);
    return static_cast<int>(share + 0.5);
}

std::vector<ProgressPainter::Blit> ProgressPainter::BarBlits(int barEnd, int barWidth) {
    std::vector<Blit> blits;
    blits.push_back({1, 1, 2});
    int x = 2;
    for (; x + 2 < barEnd; x += 2)
        blits.push_back({2, x, 2});
    // The + 1 makes barEnd itself the last painted column: at barEnd 10 the loop stops with x = 8,
    // and three end columns fill 8 to 10. With barEnd 0 or 1 just the start piece remains.
    const int rest = barEnd - x + 1;
    if (rest > 0) blits.push_back({barWidth - rest, x, rest});
    return blits;
}

namespace {

// Copies columns of src (rows srcY.., height rows) into dst at (dstX, dstY), clipped to both.
void CopyColumns(const wxImage& src, wxImage& dst, const ProgressPainter::Blit& b, int srcY, int dstY,
                 int rows) {
    if (!src.IsOk()) return;
    for (int c = 0; c < b.width; ++c) {
        const int sx = b.srcX + c, dx = b.dstX + c;
        if (sx < 0 || sx >= src.GetWidth() || dx < 0 || dx >= dst.GetWidth()) continue;
        for (int r = 0; r < rows; ++r) {
            const int sy = srcY + r, dy = dstY + r;
            if (sy < 0 || sy >= src.GetHeight() || dy < 0 || dy >= dst.GetHeight()) continue;
            dst.SetRGB(dx, dy, src.GetRed(sx, sy), src.GetGreen(sx, sy), src.GetBlue(sx, sy));
        }
    }
}

} // namespace

wxImage ProgressPainter::Render(const wxImage& frame, const wxImage& bar, int width, int min, int max,
                                int position) {
    const int height = frame.IsOk() ? frame.GetHeight() : 27;
    wxImage out(std::max(width, 1), height);
    out.SetRGB(wxRect(0, 0, out.GetWidth(), height), 255, 255, 255);
    const auto frameBlits = FrameBlits(width, frame.IsOk() ? frame.GetWidth() : 0);
    // the left edge is two rows shorter than the picture
    CopyColumns(frame, out, frameBlits.front(), 0, 0, height - 2);
    for (std::size_t i = 1; i < frameBlits.size(); ++i)
        CopyColumns(frame, out, frameBlits[i], 0, 0, height);
    const int end = BarEnd(position, min, max, width);
    if (position > 0 && bar.IsOk()) {
        // The bar picture's first and last rows are left out.
        const int rows = bar.GetHeight() - 2;
        for (const Blit& b : BarBlits(end, bar.GetWidth()))
            CopyColumns(bar, out, b, 1, 1, rows);
    }
    return out;
}

} // namespace zy
