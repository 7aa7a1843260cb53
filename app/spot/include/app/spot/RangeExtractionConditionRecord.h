#pragma once

#include <optional>

namespace zy {

// The three numbers of the range-extraction condition dialog: ranges expected along each axis and
// the threshold in percent of the largest luminance.
struct RangeExtractionConditionRecord {
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 12;
    static constexpr double kMinPercent = 0.0;
    static constexpr double kMaxPercent = 100.0;

    int countY = 1;
    int countX = 1;
    float percent = 0.0f;

    // The box that refuses the values, in the order the dialog reads them (X count, Y count, percent).
    enum class Field { None, CountX, CountY, Percent };
    struct Refusal {
        Field field = Field::None;
        bool notANumber = false;
    };

    // Stores the boxes' numbers (nothing for a box without a number) when all lie in their ranges;
    // otherwise the first box that refuses, and the record stays as it was.
    Refusal Take(std::optional<double> countX, std::optional<double> countY, std::optional<double> percent);
};

} // namespace zy
