#pragma once

#include "app/views/ChromaticityDiagramModel.h"
#include "app/views/ChromaticityScatter.h"
#include "app/views/DiagramBackgroundCache.h"
#include "app/views/DrawingLibrary.h"
#include "app/views/ViewRaster.h"

#include <vector>

namespace zy::views {

// One paint of the chromaticity diagram window without the window: the diagram stretched by the zoom,
// the grid, the scatter, the spot markers, the zoom rectangle and the range, in that order, over a
// grey client area. A missing drawing library leaves the diagram, the scatter and the rectangles
// out; the grid and the markers are still drawn.
class ChromaticityDiagramPicture {
public:
    static constexpr ZyColorRef kBackground = 0x00808080;
    static constexpr ZyColorRef kGridColor = 0x00999933;
    static constexpr int kMarkerRadius = 5;

    // 0, or the first failing step's code (the picture is then not to be shown).
    int Paint(ViewRaster& target, const DrawingLibrary* library, ChromaticityDiagramModel& model,
              ChromaticityScatter& scatter, const std::vector<ChromaticitySpotMarker>& markers,
              const ViewDisplaySettings& settings);

private:
    int DrawDiagram(ViewRaster& target, const DrawingLibrary* library, const ChromaticityDiagramModel& model,
                    const ViewDisplaySettings& settings);

    DiagramBackgroundCache m_background;
    ViewRaster m_diagram;
};

} // namespace zy::views
