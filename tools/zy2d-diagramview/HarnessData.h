#pragma once

#include "app/core/ColorImage.h"
#include "app/views/ChromaticityScatter.h"
#include "app/views/CrossSectionProfile.h"
#include "app/views/ViewDisplaySettings.h"

#include <wx/image.h>

#include <vector>

namespace zy {

// A made-up measurement for the harness: a square picture whose chromaticity drifts across it, its
// luminance plane, nine spots with their results, and display settings with marks and a line.
struct HarnessData {
    int size = 0;
    std::vector<float> luminance;
    std::vector<float> x, y, u, v;
    std::vector<RangeSpotResults> spotResults;
    ViewDisplaySettings settings;
    wxImage picture;

    explicit HarnessData(int side);
    views::ChromaticityPlanes Planes() const;
    views::CrossSectionPlane Plane() const;
};

} // namespace zy
