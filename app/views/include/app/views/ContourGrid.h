#pragma once

#include <cstdint>
#include <vector>

namespace zy {

// One straight piece of a contour line, in pixels of the target rectangle: x from its left edge, y
// upwards from one pixel below its bottom edge.
struct ContourSegment {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
    std::int32_t level;

    friend bool operator==(const ContourSegment&, const ContourSegment&) = default;
};

// One of the four triangles of a grid cell: vertices 0 and 1 on a cell edge, vertex 2 the centre.
struct ContourTriangle {
    double row[3];
    double column[3];
    double value[3];
    int cellRow;
    int cellColumn;
    int kind; // 1 left, 2 top, 3 right, 4 bottom edge
};

// The working record of one contour computation; ComputeContours leaves its result in m_segments.
class ContourGrid {
public:
    void Reset();

    int m_xLimit = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_stride = 0;
    std::vector<double> m_columnCoordinates;
    std::vector<double> m_rowCoordinates;
    std::vector<double> m_values; // the plane inside a border of two zero cells
    std::vector<int> m_flags;     // 1 for a masked pixel
    std::vector<ContourTriangle> m_triangles;
    double m_upper = 0.0;
    double m_lower = 0.0;
    std::vector<ContourSegment> m_segments;
};

// Contour segments of a row-major plane of (columnsLessOne + 1) x (rowsLessOne + 1) values at levels
// lower + step, lower + 2 step, ... below upper, scaled to a targetWidth x targetHeight rectangle.
// Returns 1. A plane under 2 x 2 values gives no segment.
int ComputeContours(ContourGrid& grid, int columnsLessOne, const float* plane, int rowsLessOne, int levels,
                    int targetWidth, int targetHeight, float upper, float lower);

} // namespace zy
