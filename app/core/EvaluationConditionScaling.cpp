#include "app/core/EvaluationConditionScaling.h"

#include <cmath>
#include <limits>

namespace zy {

std::int16_t ScaleCoordinate(float value, float scale) {
    const float scaled = std::trunc(value * scale + 0.5f);
    // Out-of-range results saturate rather than wrap: a stored coordinate is 16 bits.
    if (!(scaled >= float(std::numeric_limits<std::int16_t>::min())))
        return std::numeric_limits<std::int16_t>::min();
    if (scaled > float(std::numeric_limits<std::int16_t>::max()))
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(scaled);
}

void ScaleEvalRangeRect(std::int32_t limit, tagEvalRangeRect* rect, float scale) {
    if (rect == nullptr) return;
    rect->left = ScaleCoordinate(rect->left, scale);
    rect->top = ScaleCoordinate(rect->top, scale);
    rect->right = ScaleCoordinate(rect->right, scale);
    rect->bottom = ScaleCoordinate(rect->bottom, scale);
    if (limit != -1) {
        if (rect->right >= limit) rect->right = static_cast<std::int16_t>(limit - 1);
        if (rect->bottom >= limit) rect->bottom = static_cast<std::int16_t>(limit - 1);
    }
}

int CopySpotDataScaled(tagSpotData_define* destination, const tagSpotData_define* source, float scale) {
    if (destination == nullptr || source == nullptr) return 0;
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

void FreeEvalRangeRectList(std::vector<tagEvalRangeRect>* ranges) {
    if (ranges != nullptr) ranges->clear();
}

} // namespace zy
