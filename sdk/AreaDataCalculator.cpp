/*
 * Turns three consecutive XYZ planes into one output plane, either by copying a plane or by
 * calling a colour function for each pixel. Marks in the input pass through to the output in place
 * of a calculated value, and a negative result code becomes ErrorValue.
 */
#include "sdk/AreaDataCalculator.h"

#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

bool Equals(float v, float mark) {
    return std::fabs(double(v) - double(mark)) < 1.1920929e-7;
}

// The mark a pixel carries, tested in the order over-range, under-range, error; 0 when none.
float MarkOf(std::initializer_list<float> values) {
    // The mark is the outer loop, so priority goes by mark and not by plane: under-range in X with
    // over-range in Z gives over-range.
    for (float mark : {OverRangeValue, UnderRangeValue, ErrorValue})
        for (float v : values)
            if (Equals(v, mark)) return mark;
    return 0.0f;
}

// Kinds 4..13: the colour function and the element of its block taken.
struct Source {
    std::int16_t (ColorLibraryBinding::*call)(const float*, float*) const;
    int index;
};
constexpr Source Sources[] = {
    {&ColorLibraryBinding::Yxy, 1},
    {&ColorLibraryBinding::Yxy, 2},
    {&ColorLibraryBinding::YuvD, 1},
    {&ColorLibraryBinding::YuvD, 2},
    {&ColorLibraryBinding::Tduv, 0},
    {&ColorLibraryBinding::Tduv, 1},
    {&ColorLibraryBinding::TduvJis, 0},
    {&ColorLibraryBinding::TduvJis, 1},
    {&ColorLibraryBinding::DominantWavelength, 0},
    {&ColorLibraryBinding::DominantWavelength, 1},
};

} // namespace

int AreaDataCalculator::Calculate(int kind, const float* xyz, std::size_t pixelCount,
                                  const ColorLibraryBinding& color, float* out) {
    const float* X = xyz;
    const float* Y = xyz + XyzPlaneValues;
    const float* Z = xyz + 2 * XyzPlaneValues;
    if (kind >= 0 && kind <= 3) {
        // Kinds 1 and 3 both copy Y.
        const float* source = kind == 0 ? X : kind == 2 ? Z : Y;
        std::copy(source, source + XyzPlaneValues, out);
        return RESULT_OK;
    }
    if (kind < 0 || kind >= KindCount) return ERR_INVALID_ARGUMENT;

    for (std::size_t i = 0; i < pixelCount; ++i) {
        // Kind 14 uses Y alone, so a mark in X or Z does not spoil its result.
        const float mark = kind == 14 ? MarkOf({Y[i]}) : MarkOf({X[i], Y[i], Z[i]});
        if (mark != 0.0f) {
            out[i] = mark;
            continue;
        }
        const float pixel[3] = {X[i], Y[i], Z[i]};
        float block[3] = {0.0f, 0.0f, 0.0f};
        int result;
        float value;
        if (kind == 14) {
            result = color.Ev(Y[i], block, 100.0f);
            value = block[0];
        } else {
            // The table starts at kind 4: kind 12 takes entry 8, DominantWavelength with element
            // 0, and the sign below then turns 500 with block[2] = -1 into -500.
            const Source& source = Sources[kind - 4];
            result = (color.*source.call)(pixel, block);
            value = block[source.index];
            // out[2] is -1 for a complementary wavelength.
            if (kind == 12) value *= block[2];
        }
        out[i] = result < 0 ? ErrorValue : value;
    }
    return RESULT_OK;
}

} // namespace zy
