/*
 * Copies evaluation conditions, either as they are or with their coordinates and sizes multiplied
 * by a factor. Range corners and the automatic area are rounded to 16-bit values and held within a
 * limit, while spot vertices stay floating point. Counts in a scaled copy come from the lists
 * themselves, not from the source's count words.
 */
#include "app/core/EvaluationConditionScaling.h"

#include <cmath>
#include <limits>

namespace zy {

std::int16_t ScaleCoordinate(float value, float scale) {
    // For products from zero up, adding a half before truncating rounds to the nearest whole
    // number: 101 at scale 0.5 is 50.5 and becomes 51.
    const float scaled = std::trunc(value * scale + 0.5f);
    // Out-of-range results saturate rather than wrap: a stored coordinate is 16 bits.
    if (!(scaled >= float(std::numeric_limits<std::int16_t>::min())))
        return std::numeric_limits<std::int16_t>::min();
    if (scaled > float(std::numeric_limits<std::int16_t>::max()))
        return std::numeric_limits<std::int16_t>::max();
    // NaN fails the negated comparison above and returns the minimum, so every value that reaches
    // this cast fits 16 bits.
    return static_cast<std::int16_t>(scaled);
}

void ScaleEvalRangeRect(std::int32_t limit, tagEvalRangeRect* rect, float scale) {
    if (rect == nullptr) return;
    rect->left = ScaleCoordinate(rect->left, scale);
    rect->top = ScaleCoordinate(rect->top, scale);
    rect->right = ScaleCoordinate(rect->right, scale);
    rect->bottom = ScaleCoordinate(rect->bottom, scale);
    // A limit of -1 turns the clamp off. Right and bottom are inclusive, so rounding can push them
    // one too far: 979 at 0.5 gives 490, which a limit of 490 brings back to 489.
    if (limit != -1) {
        if (rect->right >= limit) rect->right = static_cast<std::int16_t>(limit - 1);
        if (rect->bottom >= limit) rect->bottom = static_cast<std::int16_t>(limit - 1);
    }
}

int CopySpotDataScaled(tagSpotData_define* destination, const tagSpotData_define* source, float scale) {
    if (destination == nullptr || source == nullptr) return 0;
    // Built aside before the destination changes, so source and destination may be the same spot.
    std::vector<tagPoint> vertices;
    vertices.reserve(source->vertices.size());
    for (const tagPoint& p : source->vertices)
        vertices.push_back(tagPoint{p.x * scale, p.y * scale});
    destination->shape = source->shape;
    destination->spotFlag = source->spotFlag;
    destination->vertices = std::move(vertices);
    destination->vertexCount = static_cast<std::int16_t>(destination->vertices.size());
    return 1;
}

void CopyEvaluationCondition(EvaluationCondition& destination, const EvaluationCondition& source) {
    if (&destination == &source) return;
    // The version word says how the destination was read; the copy leaves it alone.
    const std::int32_t version = destination.formatVersion;
    destination = source;
    destination.formatVersion = version;
    // Each copied spot counts the vertices it holds, whatever its source's count word said.
    for (tagSpotData_define& spot : destination.spotLayout.spots)
        spot.vertexCount = static_cast<std::int16_t>(spot.vertices.size());
}

void ScaleEvaluationCondition(EvaluationCondition& destination, const EvaluationCondition& source,
                              float scale, std::int32_t limit) {
    // A record cannot be scaled in place: such a call returns with nothing changed.
    if (&destination == &source) return;
    destination.formatVersion = 1000000;
    const EvalRangeDef& from = source.rangeDef;
    EvalRangeDef& to = destination.rangeDef;
    to.rangeMode = from.rangeMode;
    to.extractPercent = from.extractPercent;
    to.countY = from.countY;
    to.countX = from.countX;
    to.ranges = from.ranges;
    // Mode 1 ranges are copied unscaled, the rule RangeToImagePixels also follows. The automatic
    // area below is scaled in either mode.
    if (from.rangeMode != 1)
        for (tagEvalRangeRect& range : to.ranges)
            ScaleEvalRangeRect(limit, &range, scale);
    to.rangeCount = static_cast<std::int16_t>(to.ranges.size());

    // Low edges are raised to 0, and high edges may reach the limit itself rather than limit - 1:
    // 980 at 0.5 stays 490 with a limit of 490.
    const auto areaWord = [scale, limit](std::int16_t value, bool low) {
        std::int16_t v = ScaleCoordinate(value, scale);
        if (low && v < 0) v = 0;
        if (!low && v > limit) v = static_cast<std::int16_t>(limit);
        return v;
    };
    to.autoArea.left = areaWord(from.autoArea.left, true);
    to.autoArea.top = areaWord(from.autoArea.top, true);
    to.autoArea.right = areaWord(from.autoArea.right, false);
    to.autoArea.bottom = areaWord(from.autoArea.bottom, false);

    const SpotLayoutDef& a = source.spotLayout;
    SpotLayoutDef& b = destination.spotLayout;
    // Sizes are cut, not rounded: 5 at 0.5 gives 2, where ScaleCoordinate would give 3.
    const auto size = [scale](std::int16_t value) {
        return static_cast<std::int16_t>(std::trunc(value * scale));
    };
    b.layoutKind = a.layoutKind;
    b.rows = a.rows;
    b.columns = a.columns;
    b.gridShape = a.gridShape;
    b.diameter = size(a.diameter);
    b.rectHeight = size(a.rectHeight);
    b.rectWidth = size(a.rectWidth);
    b.marginsAsDivisors = a.marginsAsDivisors;
    b.marginsToCentres = a.marginsToCentres;
    // Margins follow the scale only while marginsAsDivisors is 0: 20 at 0.5 becomes 10, but stays
    // 20 when the flag is set.
    const float marginScale = a.marginsAsDivisors == 0 ? scale : 1.0f;
    b.marginLeft = a.marginLeft * marginScale;
    b.marginTop = a.marginTop * marginScale;
    b.marginRight = a.marginRight * marginScale;
    b.marginBottom = a.marginBottom * marginScale;
    b.spots.assign(a.spots.size(), tagSpotData_define{});
    for (std::size_t i = 0; i < a.spots.size(); ++i)
        CopySpotDataScaled(&b.spots[i], &a.spots[i], scale);
    b.spotCount = static_cast<std::int16_t>(b.spots.size());

    destination.advancedSettings = source.advancedSettings;
}

void FreeEvalRangeRectList(std::vector<tagEvalRangeRect>* ranges) {
    if (ranges != nullptr) ranges->clear();
}

} // namespace zy
