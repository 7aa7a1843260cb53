#pragma once

#include "app/core/ColorGamutSet.h"
#include "app/core/UserCalibData.h"
#include "extlibs/res/ResourceIds.h"

#include <span>
#include <vector>

namespace zy {

class ColorGamutEngine;

// The rules of the calibration dialogs, without their windows: the accepted calibration values,
// the points of a gamut being edited, and putting an edited gamut into its set.
class GamutEditRules {
public:
    static constexpr int kOk = 0;
    static constexpr int kPointOutOfRangeText = res::IDS_GAMUT_POINT_RANGE; // with 0.0001 and 0.9999
    static constexpr int kDuplicatePointText = res::IDS_GAMUT_POINT_TWICE;
    static constexpr int kCrossingEdgesText = res::IDS_GAMUT_EDGES_CROSS;
    static constexpr int kValueOutOfRangeText = res::IDS_ERR_USER_CALIBRATION;
    static constexpr int kSetRefusedText = res::IDS_SPOT_CALIB_REFUSED;
    static constexpr int kMaxPoints = 10;

    // Lv (column 0) in 0.05 .. 100000, x and y (columns 1, 2) strictly between 0 and 1.
    static bool CalibrationValueAccepted(int column, double value);
    // The widest calibration value a cell shows (four decimals): cells are made to hold it whole.
    static constexpr const char* kWidestValueText = "100000.0000";
    // The first refused cell of rows x 3 values, column by column and row by row within a column;
    // -1 when all pass. Cells are row-major.
    static int FirstRefusedCell(std::span<const double> cells, int rows);

    // 1 when the closed polygon of the points followed by the new point has two edges that meet
    // (adjacent edges only when they lie on one line).
    static int IsSelfIntersectingPolygon(std::span<const tagPoint> points, tagPoint added);

    // Appends a typed point: 0, or the string id of the refusal (532, 75, 159).
    static int AddPoint(tagColorGamut& gamut, float x, float y);
    // Removes the points of the given rows (any order); 0, or 159 with the gamut unchanged when the
    // remaining polygon would cross itself.
    static int DeletePoints(tagColorGamut& gamut, std::vector<int> rows);

    // The editing dialog's OK on the set: the working gamut replaces the target at targetIndex
    // (edit) or is appended (targetIndex -1), and the whole set is loaded into the engine. On a
    // refusal the set is restored by value and 19 returned; 0 on success.
    static int CommitGamut(ColorGamutSet& set, int targetIndex, const tagColorGamut& working,
                           ColorGamutEngine& engine);
    // A matrix calibration (kind 1 to 3) checked by the SDK library's own rules on a private
    // instance: neither the library's active calibration nor the gamut engine changes.
    static bool MatrixCalibrationAccepted(const UserCalibData& record);

    // The whole set into the engine (clear, check, set, factors); true when it took it.
    static bool LoadIntoEngine(const ColorGamutSet& set, ColorGamutEngine& engine);
};

} // namespace zy
