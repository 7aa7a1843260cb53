#pragma once

#include "extlibs/ZyMura/MuraEngine.h"

namespace zy {

// What one run of the evaluator gives the window. Areas are fractions; points are in the result
// pictures' pixels, (-1, -1) for none.
struct MuraResults {
    double overall1 = 0; // LEV
    double overall2 = 0; // CEV
    double overall3 = 0; // GMEV
    double lEdge1 = 0, lEdge2 = 0, lEdge3 = 0;
    double bright1 = 0, bright2 = 0, bright3 = 0;
    double dark1 = 0, dark2 = 0, dark3 = 0;
    double unevenL1 = 0;
    double cEdge1 = 0, cEdge2 = 0, cEdge3 = 0;
    double disparity1 = 0, disparity2 = 0;
    MuraPoint unevenLPointB{-1, -1};
    MuraPoint unevenLPointA{-1, -1};
    MuraPoint unevenCPoint{-1, -1};
    double lEdgeArea = 0, unevenLArea = 0, maxLDiff = 0;
    double cEdgeArea = 0, unevenCArea = 0, maxC = 0;
};

} // namespace zy
