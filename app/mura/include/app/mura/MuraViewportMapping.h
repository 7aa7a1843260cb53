#pragma once

#include "app/mura/MuraTrimRect.h"

namespace zy {

// A rectangle of picture pixels in floating point (right and bottom are the far corner).
struct MuraImageArea {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The part of a result picture (pictureWidth x pictureHeight) visible in its view, as a rectangle on
// the data: the picture stands for the last run's trim with its aspect kept, centred along the
// trim's longer side. visibleSquare is in pixels of the view's square, whose side is the picture's
// longer one and in which the picture stands centred across its shorter side; only what lies on
// the picture counts. Worked in floating point, rounded half up at the end, kept inside the trim.
MuraTrimRect MapViewportIntoTrim(const MuraImageArea& visibleSquare, int pictureWidth, int pictureHeight,
                                 const MuraTrimRect& lastTrim);

} // namespace zy
