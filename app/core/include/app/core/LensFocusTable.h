#pragma once

#include "extlibs/res/ResourceIds.h"

#include <functional>
#include <string>

namespace zy {

// Focus positions of the five lens types: their labels (texts of the language library), the
// distances read from the labels, and the angles of view.
class LensFocusTable {
public:
    static constexpr int kLensCount = 5;
    static constexpr int kFirstLabelId = res::IDS_FOCUS_LENS0_00;

    // The language library's text for a string id.
    using LabelSource = std::function<std::string(int stringId)>;

    explicit LensFocusTable(LabelSource labels);

    // Number of focus positions of a lens; 0 for an unknown lens.
    static int FocusCount(int lens);
    // An index outside the lens's range becomes 0; an unknown lens gives 0.
    static void ClampFocusDistanceIndex(int lens, int& focusIndex);
    // 1 when the index equals 8, 5, 11, 1, 1 for lens 0..4, or the lens is above 4.
    static int IsLastFocusIndex(int lens, int focusIndex);
    // Degrees; the last position of each lens uses position 0's value; 0 for an invalid pair.
    static double GetViewAngle(int lens, int focusIndex);
    // The number before the first "m" of a label (either decimal separator); 0 for a label with
    // "m+" or without a number.
    static double ParseFocusDistance(const std::string& label);

    // The label; its "." becomes the given separator. Empty for an invalid pair.
    std::string GetFocusDistanceText(int focusIndex, int lens, char decimalSeparator) const;
    // Metres; a "m+" label is derived from its neighbours; 0 for an invalid pair or no number.
    double GetFocusDistance(int lens, int focusIndex) const;

private:
    std::string Label(int lens, int focusIndex) const;

    LabelSource m_labels;
};

} // namespace zy
