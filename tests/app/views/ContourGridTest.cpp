#include "app/views/ContourGrid.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zy {
namespace {

std::vector<float> Plane(int w, int h, float value) {
    return std::vector<float>(static_cast<std::size_t>(w) * h, value);
}

std::vector<int> KindsOfCell(const ContourGrid& g, int row, int column) {
    std::vector<int> kinds;
    for (const auto& t : g.m_triangles)
        if (t.cellRow == row && t.cellColumn == column) kinds.push_back(t.kind);
    return kinds;
}

TEST(ComputeContours, SmallRangeUsesMinimumStepAndMayGiveNoLevel) {
    ContourGrid g;
    auto plane = Plane(5, 5, 0.0f);
    plane[6] = 0.02f;
    EXPECT_EQ(ComputeContours(g, 4, plane.data(), 4, 8, 100, 100, 0.01f, 0.0f), 1);
    EXPECT_TRUE(g.m_segments.empty());
    // Step 0.01 instead of 0.0025: one level at 0.01 below 0.015.
    EXPECT_EQ(ComputeContours(g, 4, plane.data(), 4, 8, 100, 100, 0.015f, 0.0f), 1);
    ASSERT_FALSE(g.m_segments.empty());
    for (const auto& s : g.m_segments)
        EXPECT_EQ(s.level, 0);
}

TEST(ComputeContours, ConstantPlaneOnlyOnALevel) {
    ContourGrid g;
    auto plane = Plane(6, 6, 2.5f);
    ComputeContours(g, 5, plane.data(), 5, 8, 50, 50, 8.0f, 0.0f);
    EXPECT_TRUE(g.m_segments.empty()); // the border cells are all outside
    plane = Plane(6, 6, 2.0f);
    ComputeContours(g, 5, plane.data(), 5, 8, 50, 50, 8.0f, 0.0f);
    ASSERT_FALSE(g.m_segments.empty());
    // Level 2 is the second level: index 1 even though the first gave nothing.
    for (const auto& s : g.m_segments)
        EXPECT_EQ(s.level, 1);
    // Whole triangles on the level give their outlines: the first cell's left triangle leads.
    EXPECT_EQ(g.m_segments[0], (ContourSegment{0, 51, 0, 40, 1}));
}

TEST(ComputeContours, LevelThroughGridPointsEndsOnThem) {
    // Values rise by one per column; level 2 runs through column 2. Target 3 x 3 on 5 x 5: one pixel a step.
    std::vector<float> plane(25);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            plane[i * 5 + j] = static_cast<float>(j);
    ContourGrid g;
    ComputeContours(g, 4, plane.data(), 4, 4, 3, 3, 4.0f, 0.0f);
    EXPECT_EQ(g.m_xLimit, 4);
    EXPECT_EQ(g.m_stride, 9);
    int onLevel = 0;
    for (const auto& s : g.m_segments) {
        if (s.level != 1) continue;
        ++onLevel;
        EXPECT_EQ(s.x1, 2);
        EXPECT_EQ(s.x2, 2);
    }
    EXPECT_GT(onLevel, 0);
    EXPECT_TRUE(
        std::is_sorted(g.m_segments.begin(), g.m_segments.end(),
                       [](const ContourSegment& a, const ContourSegment& b) { return a.level < b.level; }));
    // Nothing stored with both ends outside; the first plane row maps to y = height + 1.
    for (const auto& s : g.m_segments) {
        const bool out1 = s.x1 >= 4 || s.y1 < 1;
        const bool out2 = s.x2 >= 4 || s.y2 < 1;
        EXPECT_FALSE(out1 && out2);
        EXPECT_LE(std::max(s.y1, s.y2), 4);
    }
}

TEST(ComputeContours, MaskedCornersShapeTheTriangles) {
    struct Case {
        std::vector<int> masked; // plane indices on a 3 x 3 plane
        std::vector<int> kinds;  // triangles of cell (0, 0)
        double centre;
    };
    // Corners of cell (0, 0): (0,0) = 0, (0,1) = 1, (1,1) = 4, (1,0) = 3; values 10, 20, 40, 30.
    const Case cases[] = {
        {{}, {1, 2, 3, 4}, 25.0},
        {{0}, {3, 4}, 30.0}, // mean of the three valid corners
        {{1}, {1, 4}, 80.0 / 3},
        {{4}, {1, 2}, 20.0},
        {{3}, {2, 3}, 70.0 / 3},
        {{0, 1}, {4}, 35.0}, // top edge masked: only the bottom triangle
        {{0, 3}, {3}, 30.0},
        {{0, 4}, {}, 0.0}, // a diagonal: nothing
        {{1, 3}, {}, 0.0},
        {{0, 1, 4}, {1, 2, 3, 4}, 7.5}, // three masked: zeros at those corners
        {{0, 1, 3, 4}, {1, 2, 3, 4}, 0.0},
    };
    const float sentinels[3] = {OverRangeValue, UnderRangeValue, ErrorValue};
    for (const auto& c : cases) {
        std::vector<float> plane = {10, 20, 0, 30, 40, 0, 0, 0, 0};
        int n = 0;
        for (int m : c.masked)
            plane[m] = sentinels[n++ % 3];
        ContourGrid g;
        ComputeContours(g, 2, plane.data(), 2, 4, 10, 10, 50.0f, 0.0f);
        EXPECT_EQ(KindsOfCell(g, 0, 0), c.kinds) << c.masked.size();
        for (const auto& t : g.m_triangles)
            if (t.cellRow == 0 && t.cellColumn == 0) {
                EXPECT_NEAR(t.value[2], c.centre, 1e-9);
            }
    }
}

TEST(ComputeContours, TriangleVerticesAndGridLayout) {
    std::vector<float> plane = {1, 2, 3, 4};
    ContourGrid g;
    ComputeContours(g, 1, plane.data(), 1, 2, 10, 10, 4.0f, 0.0f);
    EXPECT_EQ(g.m_values[2 * 6 + 2], 1.0);
    EXPECT_EQ(g.m_values[3 * 6 + 3], 4.0);
    EXPECT_EQ(g.m_values[0], 0.0);
    ASSERT_EQ(g.m_triangles.size(), 16u);
    const ContourTriangle& bottom = g.m_triangles[3]; // cell (0, 0), kind 4: (i+1, j+1) then (i+1, j)
    EXPECT_EQ(bottom.kind, 4);
    EXPECT_EQ(bottom.row[0], 2.0);
    EXPECT_EQ(bottom.column[0], 2.0);
    EXPECT_EQ(bottom.value[0], 4.0);
    EXPECT_EQ(bottom.column[1], 1.0);
    EXPECT_EQ(bottom.row[2], 1.5);
    EXPECT_EQ(bottom.value[2], 2.5);
}

TEST(ComputeContours, DegeneratePlanesAndRunawayRanges) {
    ContourGrid g;
    auto plane = Plane(1, 5, 3.0f);
    EXPECT_EQ(ComputeContours(g, 0, plane.data(), 4, 8, 100, 100, 8.0f, 0.0f), 1); // one column
    EXPECT_TRUE(g.m_segments.empty());
    EXPECT_EQ(ComputeContours(g, 4, nullptr, 4, 8, 100, 100, 8.0f, 0.0f), 1);
    plane = Plane(5, 5, 1e20f);
    // A range far below the precision of its values must end.
    EXPECT_EQ(ComputeContours(g, 4, plane.data(), 4, 1 << 30, 100, 100, 1.0000001e20f, 1e20f), 1);
    EXPECT_EQ(ComputeContours(g, 4, plane.data(), 4, 0, 100, 100, 8.0f, 0.0f), 1);
}

} // namespace
} // namespace zy
