/*
 * Maps the visible part of a picture, given in the square around it, onto the same picture fitted
 * into a trim.
 */
#include "app/mura/MuraViewportMapping.h"

#include <algorithm>
#include <cmath>

namespace zy {

MuraTrimRect MapViewportIntoTrim(const MuraImageArea& square, int w, int h, const MuraTrimRect& trim) {
    if (w <= 0 || h <= 0) return trim;
    // From the view's square to the picture centred in it, and only what lies on the picture.
    const double side = std::max(w, h);
    const double shiftX = (side - w) / 2, shiftY = (side - h) / 2;
    const MuraImageArea v{std::clamp(square.left - shiftX, 0.0, double(w)),
                          std::clamp(square.top - shiftY, 0.0, double(h)),
                          std::clamp(square.right - shiftX, 0.0, double(w)),
                          std::clamp(square.bottom - shiftY, 0.0, double(h))};
    const double spanX = trim.right - trim.left, spanY = trim.bottom - trim.top;
    // The smaller scale makes the whole picture fit. A 200 x 100 picture in a trim of 0 to 100
    // both ways gets 0.5 and a top offset of 25, so the full view maps to 0, 25, 100, 75.
    const double k = std::min(spanY / h, spanX / w);
    const double offsetX = trim.left + (spanX - k * w) / 2, offsetY = trim.top + (spanY - k * h) / 2;
    auto round = [](double value) { return static_cast<int>(std::floor(value + 0.5)); };
    MuraTrimRect r{round(v.left * k + offsetX), round(v.top * k + offsetY), round(v.right * k + offsetX),
                   round(v.bottom * k + offsetY)};
    // Keeps rounding from stepping over the trim's edge; std::clamp needs a trim whose left and
    // top do not exceed its right and bottom.
    r.left = std::clamp(r.left, trim.left, trim.right);
    r.right = std::clamp(r.right, trim.left, trim.right);
    r.top = std::clamp(r.top, trim.top, trim.bottom);
    r.bottom = std::clamp(r.bottom, trim.top, trim.bottom);
    return r;
}

} // namespace zy
