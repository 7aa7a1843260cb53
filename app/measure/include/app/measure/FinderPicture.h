#pragma once

#include "shared/PixelRect.h"

#include <array>
#include <cstdint>

namespace zy {

// The exposure-range view's picture and overlay geometry, without a window.
class FinderPicture {
public:
    // A sample as a grey level: (v - offset) x scale, truncated, 255 when larger.
    static int GreyLevel(int sample, int offset = 0, float scale = 0.032f);
    // A 490 x 490 frame as top-down RGB bytes (490 x 490 x 3).
    static void FrameToRgb(const std::uint16_t* frame, std::uint8_t* rgb);

    struct LabelPoint {
        char letter = 0;
        int x = 0;
        int y = 0;
    };
    // The A to D labels of the fine-tuning squares (view rectangles of the squares at the top
    // left, top right, bottom left and bottom right), in drawing order; w and h: the size of the
    // first label drawn. Normal placement when both inner sizes (image pixels) are at least 75.
    static std::array<LabelPoint, 4> CornerLabels(const std::array<PixelRect, 4>& squares, int w, int h,
                                                  bool normal);
    static bool NormalLabelPlacement(const PixelRect& fineRect, int band);

    // Grips of the fine-tuning rectangle (mapped a, b, c, d), eight 5 x 5 squares, and the
    // eight band-corner marks for the band's view widths ex, ey.
    static std::array<PixelRect, 8> RectangleGrips(const PixelRect& mapped);
    static std::array<PixelRect, 8> BandMarks(const PixelRect& mapped, int ex, int ey);
};

} // namespace zy
