/*
 * Checks the two counts and the percentage in box order and refuses at the first that is empty
 * (flag true) or not acceptable (flag false). The members are assigned only after all three have
 * passed, so a refusal changes nothing.
 */
#include "app/spot/RangeExtractionConditionRecord.h"

#include <cmath>

namespace zy {

namespace {

bool IsCount(double v) {
    // A fraction such as 2.5 differs from its whole part and is refused, not rounded; NaN equals
    // nothing and fails too.
    return v == std::trunc(v) && RangeExtractionConditionRecord::kMinCount <= v &&
           v <= RangeExtractionConditionRecord::kMaxCount;
}

} // namespace

RangeExtractionConditionRecord::Refusal
RangeExtractionConditionRecord::Take(std::optional<double> countXBox, std::optional<double> countYBox,
                                     std::optional<double> percentBox) {
    if (!countXBox) return {Field::CountX, true};
    if (!IsCount(*countXBox)) return {Field::CountX, false};
    if (!countYBox) return {Field::CountY, true};
    if (!IsCount(*countYBox)) return {Field::CountY, false};
    if (!percentBox) return {Field::Percent, true};
    // Written so that NaN fails.
    if (!(kMinPercent <= *percentBox && *percentBox <= kMaxPercent)) return {Field::Percent, false};
    countX = static_cast<int>(*countXBox);
    countY = static_cast<int>(*countYBox);
    percent = static_cast<float>(*percentBox);
    return {};
}

} // namespace zy
