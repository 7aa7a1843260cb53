/*
 * Makes the close-up that shows only the four corners of a rectangle in the finder frame, pushed
 * together into one square. The setters store the frame, rectangle and band under m_lock, and
 * Build holds the same lock throughout, so none of them changes while a picture is made. The
 * static helpers lay out the square, its grid and its labels.
 */
#include "app/measure/FineTuningPicture.h"

#include "app/measure/FinderBuffers.h"
#include "app/measure/FinderPicture.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cstring>

namespace zy {

void FineTuningPicture::SetFinderFrame(const std::uint16_t* frame) {
    std::lock_guard lock(m_lock);
    // Copies a whole frame, so the source must hold kFinderFrameBytes; the caller may reuse its
    // buffer afterwards.
    std::memcpy(m_frame, frame, kFinderFrameBytes);
}

void FineTuningPicture::SetBand(int band) {
    std::lock_guard lock(m_lock);
    m_band = band;
}

void FineTuningPicture::SetSourceRect(const PixelRect& rect) {
    std::lock_guard lock(m_lock);
    m_source = rect;
}

PixelRect FineTuningPicture::SourceRect() const {
    std::lock_guard lock(m_lock);
    return m_source;
}

int FineTuningPicture::Band() const {
    std::lock_guard lock(m_lock);
    return m_band;
}

std::vector<std::uint8_t> FineTuningPicture::Build(int* side) const {
    std::lock_guard lock(m_lock);
    return BuildCorners(m_frame, m_source, m_band, side);
}

// Keeps c pixels from each edge and skips the middle. With band 2, left 10 and right 20, columns
// 10, 11, 19 and 20 end up side by side. A band of 0 or less gives an empty picture, and parts
// outside the frame leave black at the end.
std::vector<std::uint8_t> FineTuningPicture::BuildCorners(const std::uint16_t* frame, const PixelRect& s,
                                                          int band, int* side) {
    const int c = std::max(band, 0);
    const int n = 2 * c;
    *side = n;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(n) * n * 3, 0);
    int row = 0;
    // The row limit protects the buffer: the lower test admits c + 1 rows, one more than there is
    // room for.
    for (int i = 0; i < kFinderSide && row < n; ++i) {
        if (i < s.top || i > s.bottom || !(i <= s.top + c - 1 || i >= s.bottom - c)) continue;
        int column = 0;
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(row) * n * 3;
        for (int j = 0; j < kFinderSide && column < n; ++j) {
            if (j < s.left || j > s.right || !(j < s.left + c || j > s.right - c)) continue;
            const auto g = static_cast<std::uint8_t>(FinderPicture::GreyLevel(frame[i * kFinderSide + j]));
            out[3 * column] = out[3 * column + 1] = out[3 * column + 2] = g;
            ++column;
        }
        ++row;
    }
    return rgb;
}

// The last two values are the side length, not far edges: 300 by 200 gives 50, 0, 200, 200.
PixelRect FineTuningPicture::SquareIn(int width, int height) {
    const int side = std::min(width, height);
    if (width > height) return {(width - height) / 2, 0, side, side};
    return {0, (height - width) / 2, side, side};
}

int FineTuningPicture::InitialSide(int pageWidth, int pageHeight) {
    // Rounds down to a multiple of 6 so that GridLines divides it evenly: 500 gives 486, with a
    // line every 81.
    return (std::min(pageWidth, pageHeight) - 10) / 6 * 6;
}

std::vector<int> FineTuningPicture::GridLines(int extent) {
    std::vector<int> lines;
    const int step = extent / 6;
    // A zero step would never end the loop below.
    if (step <= 0) return {0};
    for (int x = 0; x <= extent; x += step)
        lines.push_back(x);
    return lines;
}

std::vector<FineTuningPicture::Label> FineTuningPicture::Labels(int w, int h) {
    return {{res::IDS_FINE_CORNER_A, w / 2 - 30, h / 2 - 30},
            {res::IDS_FINE_CORNER_B, w / 2 + 24, h / 2 - 30},
            {res::IDS_FINE_CORNER_C, w / 2 - 30, h / 2 + 18},
            {res::IDS_FINE_CORNER_D, w / 2 + 24, h / 2 + 18}};
}

} // namespace zy
