/*
 * Computes the colour values of a single spot from the image planes and formats five of them as
 * one line of text. Compute works on the first range only and hands the clipped spot, its settings
 * and its calibration to the calculation it is given. Format takes the values by pointer, and null
 * stands for no values and gives dashes.
 */
#include "app/spot/SpotStatusLine.h"

#include "app/core/RecordHelpers.h"
#include "app/core/SpotLayoutInstance.h"
#include "app/core/ValueFormat.h"
#include "extlibs/res/ResourceIds.h"

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

// Quantity codes of the five values and their labels.
constexpr unsigned kQuantities[5] = {3, 4, 5, 8, 9};
// Both arrays are read with the same index, so their orders must match. A quantity code is also
// the position in SpotColorValues::value.
constexpr int kLabels[5] = {res::IDS_QUANTITY_LV, res::IDS_QUANTITY_SMALL_X, res::IDS_QUANTITY_SMALL_Y,
                            res::IDS_QUANTITY_T, res::IDS_QUANTITY_DUV};

} // namespace

std::optional<SpotColorValues> SpotStatusLine::Compute(EvaluationCondition& condition, const float* xyzPlanes,
                                                       int imageSize, int index, int unitChoice,
                                                       float illuminanceFactor,
                                                       SpotValuesCalculation calculation) {
    const std::vector<tagEvalRangeRect>& ranges = condition.rangeDef.ranges;
    if (ranges.empty() || xyzPlanes == nullptr || calculation == nullptr || index < 0) return std::nullopt;
    const tagEvalRangeRect first = ranges[0];
    SpotLayoutInstance instance(&condition.spotLayout, first);
    if (index >= instance.GetSpotCount()) return std::nullopt;
    SpotRegion region;
    instance.GetSpotRegion(index, &region);
    PixelRect box = instance.GetSpotRect(index);
    // the spot's pixels inside the first range and the image
    box.left = std::max({box.left, std::int32_t(first.left), 0});
    box.top = std::max({box.top, std::int32_t(first.top), 0});
    // Right and bottom are inclusive, hence imageSize - 1. With a size of 980, a spot ending at
    // 1000 in a range ending at 990 is cut to 979.
    box.right = std::min({box.right, std::int32_t(first.right), imageSize - 1});
    box.bottom = std::min({box.bottom, std::int32_t(first.bottom), imageSize - 1});
    // Equal edges still hold one pixel; only crossed ones mean that clipping left nothing of the
    // spot.
    if (box.left > box.right || box.top > box.bottom) return std::nullopt;
    // Settings list 0 goes with the first range. A spot without a record there keeps the
    // default-constructed settings.
    tagSpotAdvanceSettingSpot_define setting;
    if (!condition.advancedSettings.empty() &&
        std::size_t(index) < condition.advancedSettings[0].spots.size())
        setting = condition.advancedSettings[0].spots[std::size_t(index)];
    UserCalibrationData calibration{};
    ConvertUserCalibData(&calibration, &setting.userCalib);
    SpotColorValues out{};
    // The region was taken from the whole spot, while the box is already clipped. unitChoice is
    // turned round on the way: 0 is passed as 1, anything else as 0.
    calculation(xyzPlanes, imageSize, box.left, box.top, box.right, box.bottom, instance.GetSpotShape(index),
                &region, &out, unitChoice == 0 ? 1 : 0, illuminanceFactor, setting.invalidPixelOn,
                setting.invalidPixelPlane, setting.thresholdPercent, &calibration);
    return out;
}

std::string SpotStatusLine::Format(const SpotColorValues* values,
                                   const std::function<std::string(int)>& label,
                                   const DataOutputSettings& settings) {
    std::string line;
    for (int i = 0; i < 5; ++i) {
        const std::string value =
            values != nullptr ? FormatQuantityValue(kQuantities[i], values->value[kQuantities[i]], settings)
                              : std::string("-----");
        // The three spaces separate the entries; after the last one they are erased below when
        // there are values, while the dashed line keeps them.
        line += label(kLabels[i]) + ":" + value + "   ";
    }
    // the line with values ends at the last value
    if (values != nullptr) line.erase(line.size() - 3);
    return line;
}

} // namespace zy
