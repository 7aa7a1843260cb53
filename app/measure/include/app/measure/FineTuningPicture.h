#pragma once

#include "shared/PixelRect.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace zy {

// What the fine-tuning view shows: the four corner blocks of the band's outer rectangle on the
// finder frame, side by side in one 2c x 2c picture, with the plot's grid, cross and labels.
// The frame copy and the source rectangle are guarded, as the finder driver writes them while
// the view paints.
class FineTuningPicture {
public:
    // frameCopy: the view's finder buffer (one frame); the picture keeps the pointer.
    explicit FineTuningPicture(std::uint16_t* frameCopy) : m_frame(frameCopy) {}

    void SetFinderFrame(const std::uint16_t* frame);
    void SetBand(int band);
    void SetSourceRect(const PixelRect& rect);
    PixelRect SourceRect() const;
    int Band() const;

    // Top-down RGB bytes of the 2c x 2c picture (black where no sample falls); side gets 2c.
    std::vector<std::uint8_t> Build(int* side) const;
    static std::vector<std::uint8_t> BuildCorners(const std::uint16_t* frame, const PixelRect& source,
                                                  int band, int* side);

    // The view's square in a window (origin and side) and the page's first square side.
    static PixelRect SquareIn(int width, int height); // left, top, side, side
    static int InitialSide(int pageWidth, int pageHeight);
    // Grid lines at the sixths of the plot (x while <= w, y while <= h).
    static std::vector<int> GridLines(int extent);

    struct Label {
        int id;
        int x;
        int y;
    };
    // Strings 928 to 931 at the four quadrants of a w x h plot.
    static std::vector<Label> Labels(int w, int h);

private:
    mutable std::recursive_mutex m_lock;
    std::uint16_t* m_frame;
    PixelRect m_source{};
    int m_band = 0;
};

} // namespace zy
