/*
 * Checks the three size boxes in the order diameter, width, height and refuses at the first that
 * is empty (flag true) or outside kMinSize to MaxSize() (flag false). The members are written only
 * after all three have passed, so a refusal leaves the former sizes in place.
 */
#include "app/spot/NewShapeSizeRecord.h"

namespace zy {

int NewShapeSizeRecord::Shown(float value) {
    // The cast cuts toward zero, so 12.9 is shown as 12.
    return static_cast<int>(value);
}

NewShapeSizeRecord::Refusal NewShapeSizeRecord::Take(std::optional<double> diameterBox,
                                                     std::optional<double> widthBox,
                                                     std::optional<double> heightBox) {
    const std::optional<double> boxes[] = {diameterBox, widthBox, heightBox};
    const Field fields[] = {Field::Diameter, Field::Width, Field::Height};
    for (int i = 0; i < 3; ++i) {
        if (!boxes[i]) return {fields[i], true};
        // Written so that NaN fails.
        if (!(kMinSize <= *boxes[i] && *boxes[i] <= MaxSize())) return {fields[i], false};
    }
    diameter = static_cast<float>(*diameterBox);
    width = static_cast<float>(*widthBox);
    height = static_cast<float>(*heightBox);
    return {};
}

} // namespace zy
