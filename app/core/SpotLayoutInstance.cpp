/*
 * Places the spots of a layout definition inside an area and answers questions about them in the
 * area's outer coordinates. Grid layouts get their spots from a calculation function bound once
 * for the whole program, which fills m_generatedSpots; other layouts use the spots stored in the
 * definition. The function has to be bound before a grid instance is built or given an area, or no
 * spots are generated. Queries go through Spots and GetSpot, which hide the difference between the
 * two sources. FitSpotsToArea writes its result back into the definition, so whoever else uses
 * that definition sees the new sizes.
 */
#include "app/core/SpotLayoutInstance.h"

#include "app/core/SpotShapes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace zy {

namespace {

// Atomic so that binding and reading may happen on different threads; null means nothing is bound.
std::atomic<SpotLayoutCalculation> g_layoutCalculation{nullptr};

// Truncation toward zero into int32, saturating (sizes come from files, scales from callers).
int TruncateInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2.0e9f) return 2000000000;
    if (v <= -2.0e9f) return -2000000000;
    return int(v);
}

// Sizes are written back to the definition through this, so 40000 is stored as 32767 instead of
// wrapping to a negative size.
std::int16_t SaturateInt16(int v) {
    return std::int16_t(std::clamp(v, int(std::numeric_limits<std::int16_t>::min()),
                                   int(std::numeric_limits<std::int16_t>::max())));
}

// Indexes b by the size of a, so both must have the same number of spots. NaN differs from itself,
// so a spot with a NaN coordinate makes the lists count as different.
bool SamePoints(const std::vector<tagSpotData_define>& a, const std::vector<tagSpotData_define>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].shape != b[i].shape || a[i].vertices.size() != b[i].vertices.size()) return false;
        for (std::size_t k = 0; k < a[i].vertices.size(); ++k)
            if (a[i].vertices[k].x != b[i].vertices[k].x || a[i].vertices[k].y != b[i].vertices[k].y)
                return false;
    }
    return true;
}

} // namespace

void SpotLayoutInstance::BindLayoutCalculation(SpotLayoutCalculation calculation) {
    g_layoutCalculation.store(calculation);
}

SpotLayoutCalculation SpotLayoutInstance::BoundLayoutCalculation() {
    return g_layoutCalculation.load();
}

SpotLayoutInstance::SpotLayoutInstance(SpotLayoutDef* definition, const tagEvalRangeRect& area)
    : m_definition(definition), m_area(area) {
    // The first generation uses the definition's sizes and margins unscaled; m_scale is applied
    // from SetArea on.
    if (IsGrid()) Regenerate(1.0f, m_definition->diameter, m_definition->rectWidth, m_definition->rectHeight);
}

// Generates nothing, because there is no area yet; a grid gets its spots when SetArea is called.
SpotLayoutInstance::SpotLayoutInstance(SpotLayoutDef* definition) : m_definition(definition) {}

void SpotLayoutInstance::Regenerate(float marginFactor, int diameter, int width, int height) {
    const SpotLayoutDef& d = *m_definition;
    GenerateSpotLayout(d.marginLeft * marginFactor, d.marginTop * marginFactor, d.marginRight * marginFactor,
                       d.marginBottom * marginFactor, d.rows, d.columns, diameter, width, height,
                       d.marginsAsDivisors, d.gridShape, d.marginsToCentres, m_generatedSpots, m_area.left,
                       m_area.top, m_area.right, m_area.bottom);
}

void SpotLayoutInstance::SetArea(const tagEvalRangeRect& area) {
    m_area = area;
    if (!IsGrid()) return;
    const SpotLayoutDef& d = *m_definition;
    // Margins that act as divisors are passed on as they are; the others shrink or grow with the
    // spots.
    const float m = d.marginsAsDivisors != 0 ? 1.0f : m_scale;
    Regenerate(m, TruncateInt(d.diameter * m_scale), TruncateInt(d.rectWidth * m_scale),
               TruncateInt(d.rectHeight * m_scale));
}

void SpotLayoutInstance::GenerateSpotLayout(float marginLeft, float marginTop, float marginRight,
                                            float marginBottom, int rows, int columns, int diameter,
                                            int width, int height, int marginsAsDivisors, int shape,
                                            int marginsToCentres, std::vector<tagSpotData_define>& target,
                                            int left, int top, int right, int bottom) {
    const SpotLayoutCalculation calculate = g_layoutCalculation.load();
    // Returns before the clear, so without a bound function the target keeps its earlier spots.
    if (calculate == nullptr) return;
    target.clear();
    std::vector<PixelRect> rects;
    int count = 0;
    const int produced =
        calculate(marginLeft, marginTop, marginRight, marginBottom, rows, columns, diameter, width, height,
                  marginsAsDivisors, shape, marginsToCentres, left, top, right, bottom, &rects, &count);
    // The result is raised to 0 before the cast, as a negative value would turn into a huge size,
    // and is then limited to the rectangles really delivered.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(produced, 0)), rects.size());
    target.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        tagSpotData_define spot;
        // Grid shapes other than a circle are rectangles; keeping another code would give a spot
        // without geometry.
        SetSpotCorners(&spot, rects[i].left, rects[i].top, rects[i].right, rects[i].bottom,
                       shape == 1 ? tagSpotData_define::Ellipse : tagSpotData_define::Rectangle);
        target.push_back(std::move(spot));
    }
}

// Points at live storage: regenerating the grid or editing the definition's list can invalidate
// pointers to single spots taken from it.
const std::vector<tagSpotData_define>* SpotLayoutInstance::Spots() const {
    if (m_definition == nullptr) return nullptr;
    return IsGrid() ? &m_generatedSpots : &m_definition->spots;
}

int SpotLayoutInstance::GetSpotCount() const {
    const auto* spots = Spots();
    return spots == nullptr ? 0 : int(spots->size());
}

const tagSpotData_define* SpotLayoutInstance::GetSpot(int index) const {
    const auto* spots = Spots();
    if (spots == nullptr || index < 0 || index >= int(spots->size())) return nullptr;
    return &(*spots)[std::size_t(index)];
}

int SpotLayoutInstance::GetSpotShape(int index) const {
    // A grid has one shape for its spots, so the index is not checked here; an explicit layout
    // returns -1 for a spot that does not exist.
    if (IsGrid()) return m_definition->gridShape;
    const tagSpotData_define* spot = GetSpot(index);
    return spot == nullptr ? -1 : spot->shape;
}

PixelRect SpotLayoutInstance::GetSpotRect(int index) const {
    const tagSpotData_define* spot = GetSpot(index);
    if (spot == nullptr) return PixelRect{0, 0, 0, 0};
    PixelRect box = GetSpotBounds(spot, SpotScale());
    // Bounds are relative to the area and are moved to its position here; the zero rectangle for a
    // missing spot is returned without that shift.
    box.left += m_area.left;
    box.right += m_area.left;
    box.top += m_area.top;
    box.bottom += m_area.top;
    return box;
}

// Returns 1 when the region was filled, and 0 with the region untouched when the spot or the
// output pointer is missing.
int SpotLayoutInstance::GetSpotRegion(int index, SpotRegion* region) const {
    const tagSpotData_define* spot = GetSpot(index);
    if (region == nullptr || spot == nullptr) return 0;
    *region = CreateSpotRegion(spot, SpotScale());
    region->Offset(m_area.left, m_area.top);
    return 1;
}

tagPoint SpotLayoutInstance::GetSpotVertex(int spotIndex, int vertexIndex) const {
    const tagSpotData_define* spot = GetSpot(spotIndex);
    if (spot == nullptr || vertexIndex < 0 || vertexIndex >= int(spot->vertices.size()))
        return tagPoint{0, 0};
    tagPoint p = spot->vertices[std::size_t(vertexIndex)];
    // Generated vertices already have their final size, so only explicit ones are scaled. With
    // scale 0.5 and area left 100, x = 21 becomes 10.5 + 0.5 = 11 and then 111.
    if (!IsGrid()) p = tagPoint{m_scale * p.x + 0.5f, m_scale * p.y + 0.5f};
    return tagPoint{p.x + m_area.left, p.y + m_area.top};
}

bool SpotLayoutInstance::SpotInArea(const tagSpotData_define& spot, const tagEvalRangeRect& area) const {
    // Polygons count as inside wherever they lie, so they cannot start a fit or keep one running.
    if (spot.shape == tagSpotData_define::Polygon) return true;
    PixelRect b = GetSpotBounds(&spot, SpotScale());
    // Sums are taken in 64 bits, so large coordinates from a file cannot overflow. An edge lying
    // exactly on the area's border still counts as inside.
    const long long left = (long long)b.left + area.left, right = (long long)b.right + area.left;
    const long long top = (long long)b.top + area.top, bottom = (long long)b.bottom + area.top;
    return (long long)area.right - area.left >= right - left &&
           (long long)area.bottom - area.top >= bottom - top && top >= area.top && area.bottom >= bottom &&
           left >= area.left && area.right >= right;
}

bool SpotLayoutInstance::AllSpotsInArea() const {
    const auto* spots = Spots();
    if (spots == nullptr) return true;
    for (const tagSpotData_define& spot : *spots)
        if (!SpotInArea(spot, m_area)) return false;
    return true;
}

void SpotLayoutInstance::FitSpotsToArea() {
    if (GetSpotCount() == 0 || AllSpotsInArea()) return;
    if (IsGrid())
        FitGrid();
    else
        FitExplicit();
}

// Searches for a spot size in steps of 5 pixels: halve until the grid fits, grow by 5 until it no
// longer does, then step back once. A diameter of 47 is cut to 45 and halved to 20; if 20, 25 and
// 30 fit but 35 does not, the search ends at 30.
void SpotLayoutInstance::FitGrid() {
    enum class State { Halving, Growing, SteppingBack, Minimum };
    SpotLayoutDef& d = *m_definition;
    const float m = d.marginsAsDivisors != 0 ? 1.0f : m_scale;
    int n = TruncateInt(d.diameter * m_scale);
    int w = TruncateInt(d.rectWidth * m_scale);
    int h = TruncateInt(d.rectHeight * m_scale);
    const bool circle = d.gridShape == 1;
    // A size the layout cannot place counts as fitting, so growth past the area would never end.
    const int largest = std::max(int(m_area.right) - m_area.left + 1, int(m_area.bottom) - m_area.top + 1);
    State state = State::Halving;
    const auto step = [&state](int& v) {
        if (state == State::Halving)
            v = v / 2 / 5 * 5;
        else if (state == State::Growing)
            v += 5;
        else
            v -= 5;
    };
    // The search runs on scaled pixels while the definition holds unscaled sizes: at scale 0.5, 20
    // is stored as 40.
    const auto store = [this](int v) { return SaturateInt16(TruncateInt(float(v) / m_scale)); };
    for (int i = 0; i < kMaxFitPasses; ++i) {
        // Only the first pass can change these values; later ones are multiples of 5 already.
        n = n / 5 * 5;
        w = w / 5 * 5;
        h = h / 5 * 5;
        if (circle) {
            step(n);
            // Halving 5 gives 0, so the size is put back to 5 and the search ends after this pass,
            // whether or not the grid fits.
            if (n < 5) {
                n = 5;
                state = State::Minimum;
            }
            d.diameter = store(n);
        } else {
            step(w);
            step(h);
            // The sides are limited separately, so a narrow rectangle can stay at 5 wide while its
            // height goes on halving; the minimum is reached when both are at 5.
            w = std::max(w, 5);
            h = std::max(h, 5);
            if (w <= 5 && h <= 5) state = State::Minimum;
            d.rectWidth = store(w);
            d.rectHeight = store(h);
        }
        // Works from the stored sizes, not from n, w and h, so the check below sees what the
        // definition will really produce after rounding.
        Regenerate(m, TruncateInt(d.diameter * m_scale), TruncateInt(d.rectWidth * m_scale),
                   TruncateInt(d.rectHeight * m_scale));
        const bool fits = AllSpotsInArea();
        if (state == State::Halving) {
            if (fits) state = State::Growing;
        } else if (state == State::Growing) {
            const int size = circle ? n : std::max(w, h);
            // An empty grid passes AllSpotsInArea, so growth also needs this size limit to turn
            // back.
            if (!fits || (m_generatedSpots.empty() && size > largest)) state = State::SteppingBack;
        } else {
            // Reached after stepping back or at the minimum, with the final size already stored
            // and generated.
            return;
        }
    }
}

void SpotLayoutInstance::FitExplicit() {
    std::vector<tagSpotData_define>& spots = m_definition->spots;
    const int areaWidth = int(m_area.right) - m_area.left;
    const int areaHeight = int(m_area.bottom) - m_area.top;
    // A spot the steps cannot bring inside (or a scale above 1) would repeat the passes forever: stop
    // when a pass changes nothing or after the bound.
    for (int pass = 0; pass < kMaxFitPasses; ++pass) {
        // Copied so the end of the pass can tell whether any vertex moved.
        const std::vector<tagSpotData_define> before = spots;
        for (tagSpotData_define& spot : spots) {
            if (spot.shape == tagSpotData_define::Polygon || spot.vertices.empty()) continue;
            const PixelRect b = GetSpotBounds(&spot, 1.0f);
            // Raised to 5 so that the test below catches spots of 5 pixels or less on either axis.
            // These are not shrunk further but shifted by one pixel per pass.
            const int w = std::max(b.right - b.left, 5);
            const int h = std::max(b.bottom - b.top, 5);
            tagPoint& first = spot.vertices.front();
            tagPoint& last = spot.vertices.back();
            if (w == 5 || h == 5) {
                if (b.right > areaWidth) {
                    first.x = float(b.left - 1);
                    last.x = float(b.right - 1);
                }
                if (b.bottom > areaHeight) {
                    first.y = float(b.top - 1);
                    last.y = float(b.bottom - 1);
                }
                // These offsets start from the bounds read at the top of the pass, so when a spot
                // sticks out on both sides the left and top corrections win.
                if (b.left < 0) {
                    first.x = float(b.left + 1);
                    last.x = float(b.right + 1);
                }
                if (b.top < 0) {
                    first.y = float(b.top + 1);
                    last.y = float(b.bottom + 1);
                }
            } else if (spot.shape == tagSpotData_define::Ellipse) {
                // Shrinks by one pixel per pass around the centre: 10 to 30 has centre 20 and new
                // width 19, giving 11 to 30, and the next pass gives 11 to 29.
                const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
                const int nw = std::max(b.right - b.left - 1, 5), nh = std::max(b.bottom - b.top - 1, 5);
                const int left = cx - nw / 2, top = cy - nh / 2;
                first = tagPoint{float(left), float(top)};
                last = tagPoint{float(left + nw), float(top + nh)};
            } else {
                // Cuts the rectangle at the border instead of moving it: in an area 100 wide, 90
                // to 120 becomes 90 to 100.
                if (b.right > areaWidth) last.x = float(areaWidth);
                if (b.bottom > areaHeight) last.y = float(areaHeight);
                if (b.left < 0) first.x = 0.0f;
                if (b.top < 0) first.y = 0.0f;
                // Read again because the cuts may have crossed the ends, which GetSpotBounds puts
                // back in order. A rectangle from 98 to 120 is cut to 98 to 100, widened to 98 to
                // 103, and then shifted by the small-spot branch in later passes to 95 to 100.
                PixelRect c = GetSpotBounds(&spot, 1.0f);
                if (c.right - c.left < 5) c.right = c.left + 5;
                if (c.bottom - c.top < 5) c.bottom = c.top + 5;
                // Replaces the vertices, so first and last must not be used after this call.
                SetSpotCorners(&spot, c.left, c.top, c.right, c.bottom, tagSpotData_define::Rectangle);
            }
        }
        if (AllSpotsInArea() || SamePoints(before, spots)) return;
    }
}

} // namespace zy
