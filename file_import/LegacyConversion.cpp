/*
 * Converts a parsed older project into the C records for the evaluation and measurement
 * conditions. The evaluation path takes the first area only, shifts its spots by the offset
 * between the area and range rectangles, and keeps the arrays its record points to in the same
 * ConvertedEvaluation, so the record must not outlive them. The measurement path copies field by
 * field, narrowing most integers to 16 bits and translating a few codes.
 */
#include "file_import/LegacyConversion.h"

#include <array>

namespace zy::fileimport {

namespace {

struct LensNames {
    const char16_t* english;
    const char16_t* japanese;
};
// The position in this table is the lens number written to the conditions, so the order must stay.
constexpr std::array<LensNames, 5> kLenses{{
    {u"Std.", u"標準"},
    {u"Wide", u"広角"},
    {u"Tele.", u"望遠"},
    {u"Macro1(Low Mag.)", u"ﾏｸﾛ1(低倍率)"},
    {u"Macro2(High Mag.)", u"ﾏｸﾛ2(高倍率)"},
}};

// Keeps the low 16 bits without a range check: 65537 becomes 1 and 40000 becomes -25536.
std::int16_t Low16(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

} // namespace

std::int32_t LegacyConversion::PlaneFromCode(std::int32_t code) {
    if (code == 0x8031) return 1;
    if (code == 0x8033) return 2;
    return 0;
}

int LegacyConversion::LensIndex(const std::u16string& name) {
    for (std::size_t i = 0; i < kLenses.size(); ++i)
        if (name == kLenses[i].english || name == kLenses[i].japanese) return static_cast<int>(i);
    return -1;
}

// Builds one shape for each spot that is not excluded. The calibration triples change places in
// pairs on the way: output values 0 to 2 come from stored values 3 to 5, and 3 to 5 from 0 to 2.
bool LegacyConversion::ToEvaluation(const LegacyProject& project, ConvertedEvaluation& out) {
    // `areaCount` is the number the file announced, while `areas` holds only areas read to their
    // end, so both are tested.
    if (project.areaCount < 1 || project.areas.empty()) return false;
    const LegacyArea& area = project.areas.front();
    ConvertedEvaluation result;
    ImportEvaluation& r = result.record;
    r.changed = 1;
    r.autoArea[0] = area.areaRect.left;
    r.autoArea[1] = area.areaRect.top;
    r.autoArea[2] = area.areaRect.right;
    r.autoArea[3] = area.areaRect.bottom;
    r.range[0] = area.rangeRect.left;
    r.range[1] = area.rangeRect.top;
    r.range[2] = area.rangeRect.right;
    r.range[3] = area.rangeRect.bottom;
    // 64-bit: offsets of hostile rectangles must not overflow.
    const std::int64_t dx = std::int64_t{area.rangeRect.left} - area.areaRect.left;
    const std::int64_t dy = std::int64_t{area.rangeRect.top} - area.areaRect.top;
    std::int32_t excluded = 0;
    // The smaller of the two numbers, with a negative count taken as 0, keeps the index inside the
    // vector.
    const std::size_t held = std::min<std::size_t>(area.spots.size(), std::max(area.spotCount, 0));
    for (std::size_t i = 0; i < held; ++i) {
        const LegacySpot& s = area.spots[i];
        if (s.excluded) {
            // Excluded spots are counted but give no shape, so a shape's index can differ from its
            // spot's index.
            ++excluded;
            continue;
        }
        ImportSpotShape t{};
        std::vector<float> points;
        // The polygon flag wins over the rectangle flag. Shape 3 carries all its vertices; shapes
        // 1 and 2 carry two corner points.
        if (s.polygonFlag == 1) {
            t.shape = 3;
            t.vertexCount = static_cast<std::int32_t>(s.vertices.size());
            for (const auto& v : s.vertices) {
                // With an area left of 100 and a range left of 130, `dx` is 30 and a stored x of
                // 150 becomes 120.
                points.push_back(static_cast<float>(static_cast<double>(v[0]) - static_cast<double>(dx)));
                points.push_back(static_cast<float>(static_cast<double>(v[1]) - static_cast<double>(dy)));
            }
        } else {
            t.shape = s.rectangleFlag == 1 ? 2 : 1;
            t.vertexCount = 2;
            const float fx = static_cast<float>(dx);
            const float fy = static_cast<float>(dy);
            points = {static_cast<float>(s.corners[0]) - fx, static_cast<float>(s.corners[1]) - fy,
                      static_cast<float>(s.corners[2]) - fx, static_cast<float>(s.corners[3]) - fy};
        }
        t.spotFlag = Low16(s.spotFlag);
        // A zero or negative threshold leaves the three invalid-pixel fields at 0.
        if (s.invalidPixelThreshold > 0.0f) {
            t.invalidPixelOn = 1;
            t.invalidPixelPlane = static_cast<std::int16_t>(PlaneFromCode(s.invalidPixelPlaneCode));
            t.thresholdPercent = s.invalidPixelThreshold;
        }
        const std::int16_t kind = Low16(s.userCalibKind);
        // Kinds 0 and 2 switch calibration off; any other low 16-bit value sets both fields to 1.
        t.userCalibrationOn = t.userCalibType = (kind != 0 && kind != 2) ? 1 : 0;
        t.userCalibVersion = 1;
        // The older program kept the triples of each pair the other way round.
        for (int triple = 0; triple < 8; ++triple)
            for (int k = 0; k < 3; ++k)
                t.userCalibValues[triple * 3 + k] = s.userCalibValues[(triple ^ 1) * 3 + k];
        result.shapes.push_back(t);
        result.vertices.push_back(std::move(points));
    }
    // Pointers are set once both lists are complete, because growing `shapes` could move its
    // records. The lists run in step, so index i pairs a shape with its own points.
    for (std::size_t i = 0; i < result.shapes.size(); ++i)
        result.shapes[i].vertices = result.vertices[i].data();
    r.excludedSpotCount = excluded;
    // Derived from the stored count: 5 spots with 2 excluded give 3.
    r.spotCount = area.spotCount - excluded;
    r.shapeCount = static_cast<std::int32_t>(result.shapes.size());
    r.spots = result.shapes.data();
    // Moving the vectors keeps their heap buffers, so the pointers set above stay valid. A copy
    // would still point into `result`.
    out = std::move(result);
    return true;
}

void LegacyConversion::ToMeasurement(const LegacyMeasurement& m, ImportMeasureFields& f, float& value) {
    const int lens = LensIndex(m.lensName);
    if (lens >= 0) f.lens = static_cast<std::int16_t>(lens);
    f.subSetting = Low16(m.subSetting);
    f.areaLeft = Low16(m.areaLeft);
    f.areaTop = Low16(m.areaTop);
    f.areaRight = Low16(m.areaRight);
    f.areaBottom = Low16(m.areaBottom);
    // Multiple exposure outranks automatic exposure: with both flags set the mode is 2.
    f.exposureMode = m.multiExposureFlag != 0 ? 2 : (m.autoExposureFlag != 0 ? 1 : 0);
    f.syncFlag = Low16(m.syncFlag);
    f.syncFrequency = static_cast<double>(m.syncFrequency);
    f.exposureRow = Low16(m.exposureRow);
    f.satValue = Low16(m.satValue);
    f.filterPairFlag = Low16(m.filterPairFlag);
    // Codes 0 and 1 change places, and any other code becomes 2.
    f.filterPair = m.filterPairCode == 0 ? 1 : (m.filterPairCode == 1 ? 0 : 2);
    f.smearMode = Low16(m.smearMode);
    f.userCalibFlag = Low16(m.userCalibFlag);
    value = m.conditionValue;
}

} // namespace zy::fileimport
