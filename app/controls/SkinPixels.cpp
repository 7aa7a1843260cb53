/*
 * Blends and resizes skin pictures pixel by pixel, returning new images and leaving the inputs
 * unchanged. BlendOver flattens a picture onto a background. The two stretch methods repeat one
 * middle column or row and share StretchSourceColumn for the mapping, while ScaleKeepingEdges
 * spreads the inside over the new size. The resizing methods copy source pixels without mixing
 * them, carry alpha along, and return an invalid image for an invalid picture or an empty size.
 */
#include "app/controls/SkinPixels.h"

#include <algorithm>

namespace zy {

// The result has the background's size and no alpha. The picture lies at the top left and is cut
// off where it is larger.
wxImage SkinPixels::BlendOver(const wxImage& picture, const wxImage& background) {
    wxImage out = background.Copy();
    if (out.HasAlpha()) out.ClearAlpha();
    if (!picture.IsOk() || !out.IsOk()) return out;
    const int w = std::min(picture.GetWidth(), out.GetWidth());
    const int h = std::min(picture.GetHeight(), out.GetHeight());
    const unsigned char* src = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    unsigned char* dst = out.GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t s = static_cast<std::size_t>(y) * picture.GetWidth() + x;
            const std::size_t d = static_cast<std::size_t>(y) * out.GetWidth() + x;
            const unsigned a = alpha ? alpha[s] : 255;
            // Alpha is applied here, so the picture's colours must not be premultiplied: 200 at
            // alpha 128 over 100 gives 38300 / 255, cut to 150.
            for (int c = 0; c < 3; ++c)
                dst[3 * d + c] =
                    static_cast<unsigned char>((src[3 * s + c] * a + dst[3 * d + c] * (255 - a)) / 255);
        }
    return out;
}

// Also maps rows for StretchVertically. Narrowing 10 columns to 6 takes source columns 0, 1, 2, 7,
// 8 and 9.
int SkinPixels::StretchSourceColumn(int x, int pictureWidth, int drawWidth) {
    // Narrower than the picture: its left part, then its right end, so that both edges show.
    if (drawWidth < pictureWidth) return x < drawWidth / 2 ? x : pictureWidth - (drawWidth - x);
    // Widening 10 to 20 keeps five columns at each end, and output columns 5 to 14 all repeat
    // source column 5.
    const int half = pictureWidth / 2;
    if (x < half) return x;
    const int rightStart = drawWidth - half;
    if (x >= rightStart) return std::min(half + (x - rightStart), pictureWidth - 1);
    return half;
}

wxImage SkinPixels::StretchHorizontally(const wxImage& picture, int drawWidth) {
    if (!picture.IsOk() || drawWidth <= 0) return {};
    const int pw = picture.GetWidth(), h = picture.GetHeight();
    wxImage out(drawWidth, h, false);
    if (picture.HasAlpha()) out.InitAlpha();
    for (int x = 0; x < drawWidth; ++x) {
        const int sx = StretchSourceColumn(x, pw, drawWidth);
        for (int y = 0; y < h; ++y) {
            out.SetRGB(x, y, picture.GetRed(sx, y), picture.GetGreen(sx, y), picture.GetBlue(sx, y));
            if (picture.HasAlpha()) out.SetAlpha(x, y, picture.GetAlpha(sx, y));
        }
    }
    return out;
}

wxImage SkinPixels::StretchVertically(const wxImage& picture, int drawHeight) {
    if (!picture.IsOk() || drawHeight <= 0) return {};
    const int w = picture.GetWidth(), ph = picture.GetHeight();
    wxImage out(w, drawHeight, false);
    if (picture.HasAlpha()) out.InitAlpha();
    const std::size_t row = static_cast<std::size_t>(w);
    for (int y = 0; y < drawHeight; ++y) {
        const std::size_t sy = static_cast<std::size_t>(StretchSourceColumn(y, ph, drawHeight));
        // An output row comes from a single source row, so whole rows are copied: three bytes a
        // pixel for colour, then one a pixel from the separate alpha buffer.
        std::copy_n(picture.GetData() + 3 * sy * row, 3 * row, out.GetData() + 3 * std::size_t(y) * row);
        if (picture.HasAlpha())
            std::copy_n(picture.GetAlpha() + sy * row, row, out.GetAlpha() + std::size_t(y) * row);
    }
    return out;
}

wxImage SkinPixels::ScaleKeepingEdges(const wxImage& picture, const wxSize& size) {
    if (!picture.IsOk() || size.x <= 0 || size.y <= 0) return {};
    const int pw = picture.GetWidth(), ph = picture.GetHeight();
    // output index -> source index: the ends map to the ends, the inside spreads over the inside
    const auto source = [](int i, int out, int in) {
        // With fewer than three pixels on either side there is no inside to spread, so plain
        // proportion is used; this also keeps out - 2 from being a zero divisor.
        if (i == 0 || in < 3 || out < 3) return std::min(i * in / out, in - 1);
        if (i == out - 1) return in - 1;
        // Five pixels drawn as eight use sources 0, 1, 1, 2, 2, 3, 3, 4, so a one-pixel border
        // stays one pixel wide.
        return std::clamp(1 + (i - 1) * (in - 2) / (out - 2), 1, in - 2);
    };
    wxImage out(size.x, size.y, false);
    if (picture.HasAlpha()) out.InitAlpha();
    for (int y = 0; y < size.y; ++y) {
        const int sy = source(y, size.y, ph);
        for (int x = 0; x < size.x; ++x) {
            const int sx = source(x, size.x, pw);
            out.SetRGB(x, y, picture.GetRed(sx, sy), picture.GetGreen(sx, sy), picture.GetBlue(sx, sy));
            if (picture.HasAlpha()) out.SetAlpha(x, y, picture.GetAlpha(sx, sy));
        }
    }
    return out;
}

int SkinPixels::CaptionFitHeight(int pictureHeight, int captionHeight) {
    if (captionHeight <= 0) return pictureHeight;
    // The margin counts both above and below the caption; a tall caption raises the height, but a
    // short one never takes it below the picture's.
    return std::max(pictureHeight, captionHeight + 2 * kCaptionMargin);
}

} // namespace zy
