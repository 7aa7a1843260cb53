#pragma once

#include "shared/tagPoint.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// One explicit spot shape, vertices in float pixels relative to the origin of its range.
// Ellipse and rectangle: the first vertex is one corner, the last the opposite corner.
struct tagSpotData_define {
    enum : std::int16_t { Ellipse = 1, Rectangle = 2, Polygon = 3 };

    std::int16_t shape = Ellipse;   // other codes have no geometry
    std::int16_t spotFlag = 1;      // kept, stored and copied with the spot
    std::int16_t vertexCount = 0;   // kept equal to vertices.size() by every writer
    std::vector<tagPoint> vertices; // owned
};
static_assert(offsetof(tagSpotData_define, shape) == 0);
static_assert(offsetof(tagSpotData_define, spotFlag) == 2);
static_assert(offsetof(tagSpotData_define, vertexCount) == 4);
static_assert(offsetof(tagSpotData_define, vertices) == 8);
static_assert(sizeof(tagSpotData_define) == 8 + sizeof(std::vector<tagPoint>));
static_assert(std::is_standard_layout_v<tagSpotData_define>);
