#pragma once

#include "app/core/SpotLayoutDef.h"
#include "shared/PixelRect.h"
#include "shared/SpotRegion.h"
#include "shared/tagEvalRangeRect.h"
#include "shared/tagSpotData_define.h"

#include <cstdint>
#include <vector>

namespace zy {

// The layout entry point of the evaluation-range library (its CalculateLayout export): inclusive
// rectangles relative to the area into out; returns their count.
using SpotLayoutCalculation = int (*)(float leftMargin, float topMargin, float rightMargin,
                                      float bottomMargin, int rows, int columns, int circleSize,
                                      int rectWidth, int rectHeight, int marginMode, int isCircle,
                                      int centring, int left, int top, int right, int bottom,
                                      std::vector<PixelRect>* out, int* count);

// A spot layout bound to one image area: spot i's shape, bounds, region and vertices in image pixels,
// and the fitting of the spots into the area (written back into the definition).
class SpotLayoutInstance {
public:
    // Bound once at start-up when the evaluation-range library loads; null unbinds. Without it grid
    // layouts yield no spots.
    static void BindLayoutCalculation(SpotLayoutCalculation calculation);
    static SpotLayoutCalculation BoundLayoutCalculation();

    // Bounds of the fitting loops: passes of the explicit-spot fitting and steps of the grid fitting.
    static constexpr int kMaxFitPasses = 70000;

    SpotLayoutInstance(SpotLayoutDef* definition, const tagEvalRangeRect& area);
    explicit SpotLayoutInstance(SpotLayoutDef* definition);
    SpotLayoutInstance(const SpotLayoutInstance&) = delete;
    SpotLayoutInstance& operator=(const SpotLayoutInstance&) = delete;

    // Definition pixels to area pixels; set before SetArea for data of another size.
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    const tagEvalRangeRect& GetArea() const { return m_area; }
    std::int32_t m_imageWidth = 980;
    std::int32_t m_imageHeight = 980;

    void SetArea(const tagEvalRangeRect& area);
    int GetSpotCount() const;
    const tagSpotData_define* GetSpot(int index) const;
    int GetSpotShape(int index) const;
    // Inclusive bounds in image pixels; all zero for a bad index.
    PixelRect GetSpotRect(int index) const;
    // 1 with the spot's region in image pixels; 0 (region untouched) for a null region or bad index.
    int GetSpotRegion(int index, SpotRegion* region) const;
    // (0, 0) for a bad spot or vertex index.
    tagPoint GetSpotVertex(int spotIndex, int vertexIndex) const;
    void ClearSpots() { m_generatedSpots.clear(); }

    bool AllSpotsInArea() const;
    bool SpotInArea(const tagSpotData_define& spot, const tagEvalRangeRect& area) const;
    // Shrinks or moves the spots until all lie in the area, writing the definition.
    void FitSpotsToArea();

    // Lays out a grid through the bound layout calculation into target (area-relative rectangles).
    static void GenerateSpotLayout(float marginLeft, float marginTop, float marginRight, float marginBottom,
                                   int rows, int columns, int diameter, int width, int height,
                                   int marginsAsDivisors, int shape, int marginsToCentres,
                                   std::vector<tagSpotData_define>& target, int left, int top, int right,
                                   int bottom);

private:
    bool IsGrid() const { return m_definition != nullptr && m_definition->layoutKind == 1; }
    const std::vector<tagSpotData_define>* Spots() const;
    float SpotScale() const { return IsGrid() ? 1.0f : m_scale; }
    void Regenerate(float marginFactor, int diameter, int width, int height);
    void FitGrid();
    void FitExplicit();

    SpotLayoutDef* m_definition = nullptr;
    float m_scale = 1.0f;
    tagEvalRangeRect m_area{0, 0, 0, 0};
    std::vector<tagSpotData_define> m_generatedSpots;
};

} // namespace zy
