#pragma once

#include <wx/image.h>

#include <vector>

namespace zy {

// The skinned progress bar's picture: the frame picture stretched to the control's width by
// two-pixel slices, and the bar picture grown the same way to the position's share.
class ProgressPainter {
public:
    struct Blit {
        int srcX;
        int dstX;
        int width;
        bool operator==(const Blit&) const = default;
    };

    // The frame's column copies for a client width W and a frame picture width fw.
    static std::vector<Blit> FrameBlits(int width, int frameWidth);
    // The bar's right end b (it covers x 1..b); 0 when position is 0 or below. max must differ from min.
    static int BarEnd(int position, int min, int max, int width);
    // The bar's column copies up to b for a bar picture width bw.
    static std::vector<Blit> BarBlits(int barEnd, int barWidth);

    // The whole picture, width x frame height, white where no picture lies.
    static wxImage Render(const wxImage& frame, const wxImage& bar, int width, int min, int max,
                          int position);
};

} // namespace zy
