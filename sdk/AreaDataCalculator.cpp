#include "sdk/AreaDataCalculator.h"

#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

bool Equals(float v, float mark) { return std::fabs(double(v) - double(mark)) < 1.1920929e-7; }

// The mark a pixel carries, tested in the order over-range, under-range, error; 0 when none.
float MarkOf(std::initializer_list<float> values) {
    for (float mark : {OverRangeValue, UnderRangeValue, ErrorValue})
        for (float v : values)
            if (Equals(v, mark))
                return mark;
    return 0.0f;
}

} // namespace

int AreaDataCalculator::Calculate(int kind, const float* xyz, std::size_t pixelCount,
                                  const ColourLibraryBinding& colour, float* out) {
    const float* X = xyz;
    const float* Y = xyz + XyzPlaneValues;
    const float* Z = xyz + 2 * XyzPlaneValues;
    if (kind >= 0 && kind <= 3) {
        const float* source = kind == 0 ? X : kind == 2 ? Z : Y;
        std::copy(source, source + XyzPlaneValues, out);
        return RESULT_OK;
    }
    if (kind < 0 || kind >= KindCount)
        return ERR_INVALID_ARGUMENT;

    for (std::size_t i = 0; i < pixelCount; ++i) {
        const float mark = kind == 14 ? MarkOf({Y[i]}) : MarkOf({X[i], Y[i], Z[i]});
        if (mark != 0.0f) {
            out[i] = mark;
            continue;
        }
        const float pixel[3] = {X[i], Y[i], Z[i]};
        float block[3] = {0.0f, 0.0f, 0.0f};
        int result = -1;
        float value = 0.0f;
        switch (kind) {
        case 4: result = colour.Yxy(pixel, block); value = block[1]; break;
        case 5: result = colour.Yxy(pixel, block); value = block[2]; break;
        case 6: result = colour.YuvD(pixel, block); value = block[1]; break;
        case 7: result = colour.YuvD(pixel, block); value = block[2]; break;
        case 8: result = colour.Tduv(pixel, block); value = block[0]; break;
        case 9: result = colour.Tduv(pixel, block); value = block[1]; break;
        case 10: result = colour.TduvJis(pixel, block); value = block[0]; break;
        case 11: result = colour.TduvJis(pixel, block); value = block[1]; break;
        // out[2] is -1 for a complementary wavelength.
        case 12: result = colour.DominantWavelength(pixel, block); value = block[0] * block[2]; break;
        case 13: result = colour.DominantWavelength(pixel, block); value = block[1]; break;
        case 14: result = colour.Ev(Y[i], block, 100.0f); value = block[0]; break;
        default: break;
        }
        out[i] = result < 0 ? ErrorValue : value;
    }
    return RESULT_OK;
}

} // namespace zy
