#pragma once

#include <optional>

namespace zy {

// The sizes a spot drawn as a new shape receives, in pixels of the 980-pixel image.
struct NewShapeSizeRecord {
    static constexpr double kMinSize = 10.0;
    static constexpr double kMaxSize = 200.0;

    float diameter = 50.0f;
    float width = 50.0f;
    float height = 50.0f;
    float sizeScale = 1.0f; // factor of the upper bound
    int callerValue = 0;    // kept for the caller, never changed here

    // The box texts: the value truncated toward zero (12.9 shows as 12).
    static int Shown(float value);

    enum class Field { None, Diameter, Width, Height };
    struct Refusal {
        Field field = Field::None;
        bool notANumber = false;
    };
    // Stores the boxes' numbers when all lie in 10 .. 200 x sizeScale; otherwise the first box that
    // refuses (diameter, width, height), and the record stays as it was.
    Refusal Take(std::optional<double> diameterBox, std::optional<double> widthBox,
                 std::optional<double> heightBox);
    double MaxSize() const { return kMaxSize * sizeScale; }
};

} // namespace zy
