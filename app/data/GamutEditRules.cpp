/*
 * Decides which edits to gamuts and calibration tables are accepted, and commits a finished gamut.
 * Point edits are checked before the gamut is touched, so a refusal leaves it as it was.
 * CommitGamut instead changes the set first, tries it in the engine and puts the old set back on
 * failure.
 */
#include "app/data/GamutEditRules.h"

#include "app/core/Geometry.h"
#include "app/core/RecordHelpers.h"
#include "app/data/ColorGamutEngine.h"
#include "shared/UserCalibration.h"

#include <algorithm>

namespace zy {

// Column 0 includes both its limits, while the other columns exclude 0 and 1. NaN fails each
// comparison and is refused.
bool GamutEditRules::CalibrationValueAccepted(int column, double value) {
    if (column == 0) return value >= 0.05 && value <= 100000.0;
    return value > 0.0 && value < 1.0;
}

// Searches column by column but returns a row-major index. With bad cells at row 0, column 2 and
// row 3, column 0, the answer is 9, not 2.
int GamutEditRules::FirstRefusedCell(std::span<const double> cells, int rows) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < rows; ++row) {
            const std::size_t i = std::size_t(row) * 3 + std::size_t(column);
            if (i < cells.size() && !CalibrationValueAccepted(column, cells[i])) return static_cast<int>(i);
        }
    return -1;
}

// Treats the points plus the added one as a closed polygon and tests each pair of edges.
// Neighbouring edges are included, so the result depends on how GamutSegmentsIntersect answers for
// a shared endpoint.
int GamutEditRules::IsSelfIntersectingPolygon(std::span<const tagPoint> points, tagPoint added) {
    std::vector<tagPoint> p(points.begin(), points.end());
    p.push_back(added);
    const std::size_t n = p.size();
    if (n < 2) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        const tagPoint a1 = p[i], a2 = p[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            const tagPoint b1 = p[j], b2 = p[(j + 1) % n];
            if (GamutSegmentsIntersect(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y) != 0) return 1;
        }
    }
    return 0;
}

int GamutEditRules::AddPoint(tagColorGamut& gamut, float x, float y) {
    // The negated form also refuses NaN.
    if (!(x > 0.0f && x < 1.0f && y > 0.0f && y < 1.0f)) return kPointOutOfRangeText;
    for (const tagPoint& p : gamut.points)
        if (p.x == x && p.y == y) return kDuplicatePointText;
    if (gamut.points.size() >= 2 && IsSelfIntersectingPolygon(gamut.points, {x, y}) != 0)
        return kCrossingEdgesText;
    gamut.points.push_back({x, y});
    // pointCount has to follow the vector's size after each change.
    gamut.pointCount = static_cast<std::int16_t>(gamut.points.size());
    return kOk;
}

int GamutEditRules::DeletePoints(tagColorGamut& gamut, std::vector<int> rows) {
    // binary_search below needs sorted rows. Indices outside the gamut match nothing and are
    // ignored.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<tagPoint> kept;
    for (std::size_t i = 0; i < gamut.points.size(); ++i)
        if (!std::binary_search(rows.begin(), rows.end(), static_cast<int>(i)))
            kept.push_back(gamut.points[i]);
    // Removing a vertex joins its neighbours with a new edge that may cross another, so the
    // remaining polygon is tested again.
    if (kept.size() > 2) {
        const tagPoint last = kept.back();
        const std::span<const tagPoint> rest(kept.data(), kept.size() - 1);
        if (IsSelfIntersectingPolygon(rest, last) != 0) return kCrossingEdgesText;
    }
    gamut.points = std::move(kept);
    gamut.pointCount = static_cast<std::int16_t>(gamut.points.size());
    return kOk;
}

bool GamutEditRules::MatrixCalibrationAccepted(const UserCalibData& record) {
    UserCalibrationData sdk{};
    BuildSdkUserCalibration(sdk, record);
    UserCalibration check;
    return check.Set(sdk) == 1;
}

bool GamutEditRules::LoadIntoEngine(const ColorGamutSet& set, ColorGamutEngine& engine) {
    // Clearing first means a set that fails the check leaves the engine without one.
    engine.ClearGamutSet();
    if (ColorGamutEngine::CheckGamutSet(set) != ColorGamutEngine::kOk) return false;
    engine.SetGamutSet(set);
    return engine.ComputeGamutFactors() == ColorGamutEngine::kOk;
}

int GamutEditRules::CommitGamut(ColorGamutSet& set, int targetIndex, const tagColorGamut& working,
                                ColorGamutEngine& engine) {
    // The kept copy is restored by value: the set's records stay where they are, so the target
    // gamut is still valid for the next OK.
    const ColorGamutSet kept = set;
    bool placed = false;
    // A negative index appends a new gamut, a valid one overwrites that gamut, and one past the
    // end is refused.
    if (targetIndex >= 0 && static_cast<std::size_t>(targetIndex) < set.gamuts.size())
        placed = CopyColorGamut(&set.gamuts[static_cast<std::size_t>(targetIndex)], &working) == 0;
    else if (targetIndex < 0)
        placed = AddColorGamut(&set, &working) == 0;
    if (placed && LoadIntoEngine(set, engine)) return kOk;
    set = kept;
    return kSetRefusedText;
}

} // namespace zy
