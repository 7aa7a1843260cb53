/*
 * Holds the pixel arithmetic for painting the finder: samples become grey RGB, and label, grip and
 * mark positions are worked out from rectangles. It draws nothing itself and keeps no state but
 * one lookup table.
 */
#include "app/measure/FinderPicture.h"

#include "app/measure/FinderBuffers.h"

namespace zy {

// Clamps before the cast, so the result fits a byte: sample 300, offset 100 and scale 0.5 give
// 100.
int FinderPicture::GreyLevel(int sample, int offset, float scale) {
    const float g = static_cast<float>(sample - offset) * scale;
    if (g >= 255.0f) return 255;
    return g < 0.0f ? 0 : static_cast<int>(g);
}

void FinderPicture::FrameToRgb(const std::uint16_t* frame, std::uint8_t* rgb) {
    // One table for the 16-bit range: a frame is converted on every paint.
    static const auto table = [] {
        // Filled on the first call only; with an entry for every 16-bit value, the lookup needs no
        // range check.
        std::array<std::uint8_t, 65536> t{};
        for (int v = 0; v < 65536; ++v)
            t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(GreyLevel(v));
        return t;
    }();
    // The caller's rgb must hold three bytes for each of the kFinderSamples samples.
    for (std::size_t k = 0; k < kFinderSamples; ++k) {
        const std::uint8_t g = table[frame[k]];
        rgb[3 * k] = g;
        rgb[3 * k + 1] = g;
        rgb[3 * k + 2] = g;
    }
}

// Asks for 75 pixels each way after taking off both bands: a side of 100 with band 10 leaves 80
// and passes.
bool FinderPicture::NormalLabelPlacement(const PixelRect& f, int band) {
    return f.right - f.left - 2 * band >= 75 && f.bottom - f.top - 2 * band >= 75;
}

std::array<FinderPicture::LabelPoint, 4> FinderPicture::CornerLabels(const std::array<PixelRect, 4>& s, int w,
                                                                     int h, bool normal) {
    const PixelRect& a = s[0];
    const PixelRect& b = s[1];
    const PixelRect& c = s[2];
    const PixelRect& d = s[3];
    // Both layouts use the same corner of each square; the normal one puts the letter diagonally
    // outside it, the other inside. The text size w and h is subtracted where the letter lies left
    // of or above its anchor.
    if (normal)
        return {{{'A', a.right + 2, a.bottom - 3},
                 {'D', d.left - w - 3, d.top + 1 - h},
                 {'B', b.left - w - 3, b.bottom - 3},
                 {'C', c.right + 2, c.top + 1 - h}}};
    return {{{'D', d.left + 2, d.top - 3},
             {'A', a.right - w - 3, a.bottom + 1 - h},
             {'B', b.left + 2, b.bottom + 1 - h},
             {'C', c.right - w - 3, c.top - 3}}};
}

// Right and bottom count as one past the last pixel, so those grips shift by one: edges 10 and 50
// give grips 8 to 13 and 47 to 52.
std::array<PixelRect, 8> FinderPicture::RectangleGrips(const PixelRect& m) {
    const int a = m.left, b = m.top, c = m.right, d = m.bottom;
    const int mx = (a + c) / 2, my = (b + d) / 2;
    return {{{a - 2, b - 2, a + 3, b + 3},
             {c - 3, b - 2, c + 2, b + 3},
             {a - 2, d - 3, a + 3, d + 2},
             {c - 3, d - 3, c + 2, d + 2},
             {a - 2, my - 2, a + 3, my + 3},
             {mx - 2, b - 2, mx + 3, b + 3},
             {c - 3, my - 2, c + 2, my + 3},
             {mx - 2, d - 3, mx + 3, d + 2}}};
}

// Gives each corner a pair of 5-pixel marks, one outside and one inside the rectangle, ex and ey
// away from it.
std::array<PixelRect, 8> FinderPicture::BandMarks(const PixelRect& m, int ex, int ey) {
    const int a = m.left, b = m.top, c = m.right, d = m.bottom;
    return {{{a - ex - 5, b - ey - 5, a - ex, b - ey},
             {a + ex, b + ey, a + ex + 5, b + ey + 5},
             {c + ex, b - ey - 5, c + ex + 5, b - ey},
             {c - ex - 5, b + ey, c - ex, b + ey + 5},
             {a - ex - 5, d + ey, a - ex, d + ey + 5},
             {a + ex, d - ey - 5, a + ex + 5, d - ey},
             {c + ex, d + ey, c + ex + 5, d + ey + 5},
             {c - ex - 5, d - ey - 5, c - ex, d - ey}}};
}

} // namespace zy
