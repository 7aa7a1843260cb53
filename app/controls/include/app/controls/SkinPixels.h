#pragma once

#include <wx/image.h>

namespace zy {

// Pixel rules of the skinned controls, on plain images so that tests need no window.
class SkinPixels {
public:
    // Straight-alpha picture over a background: c = (p * a + b * (255 - a)) / 255 for every pixel the
    // picture covers from (0, 0); the rest of the background stays. A picture without alpha is copied.
    static wxImage BlendOver(const wxImage& picture, const wxImage& background);

    // Which picture column a button stretched to drawWidth shows at column x: the picture's left half,
    // its centre column repeated, its right half; narrower than the picture, its left part and its right
    // end.
    static int StretchSourceColumn(int x, int pictureWidth, int drawWidth);
    static wxImage StretchHorizontally(const wxImage& picture, int drawWidth);
    // The same rule on rows: the top half, the centre row repeated, the bottom half.
    static wxImage StretchVertically(const wxImage& picture, int drawHeight);

    // The picture scaled to size with its outermost rows and columns kept one pixel wide (a frame
    // drawn on the picture's edge survives any scale); the inside is scaled nearest-neighbour.
    static wxImage ScaleKeepingEdges(const wxImage& picture, const wxSize& size);

    // Height of a captioned button: its picture's, or taller when the caption (a large font) needs
    // more than the picture leaves it, with kCaptionMargin above and below.
    static constexpr int kCaptionMargin = 2;
    static int CaptionFitHeight(int pictureHeight, int captionHeight);
};

} // namespace zy
