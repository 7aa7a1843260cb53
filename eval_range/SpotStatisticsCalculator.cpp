/*
 * Reduces the values of many spots to maximum, minimum, average, deviation and ratio per quantity.
 * For each quantity Calculate takes its row of Rules, which names the values that admit a spot,
 * and gathers extremes and sum in one pass. The deviation takes a second pass because it needs the
 * finished average. A result without enough spots becomes ErrorValue.
 */
#include "eval_range/SpotStatisticsCalculator.h"

#include "shared/PixelSentinels.h"

#include <cmath>

namespace zy {

namespace {

struct QuantityRule {
    int extremesDecidedBy; // index whose validity admits a spot to the maximum and minimum
    int meanDecidedBy;     // ... to the average and deviation
    bool hasRatio;
};

using V = SpotColorValues;
// Row q belongs to value index q, so the order must follow SpotColorValues. In three rows a spot
// with valid Lv but invalid SmallX enters the extremes and not the average.
constexpr QuantityRule Rules[V::Count] = {
    {V::X, V::X, true},
    {V::X, V::X, true},
    {V::X, V::X, true},
    {V::Lv, V::SmallX, true},
    {V::Lv, V::SmallX, false},
    {V::Lv, V::SmallX, false},
    {V::UPrime, V::UPrime, false},
    {V::UPrime, V::UPrime, false},
    {V::Tcp, V::Tcp, true},
    {V::Tcp, V::Tcp, false},
    {V::TcpJis, V::TcpJis, true},
    {V::TcpJis, V::TcpJis, false},
    {V::DominantWavelength, V::DominantWavelength, false},
    {V::DominantWavelength, V::DominantWavelength, false},
    {V::Ev, V::Ev, false},
};

bool Valid(float v) {
    return v != zy::ErrorValue && v != zy::UnderRangeValue;
}

} // namespace

void SpotStatisticsCalculator::Calculate(int count, const SpotColorValues* spots, SpotStatistics& out) {
    constexpr float Highest = 3.4028235e38f;
    const double error = zy::ErrorValue;
    if (count < 0 || spots == nullptr) count = 0;
    for (int q = 0; q < V::Count; ++q) {
        const QuantityRule& rule = Rules[q];
        float maximum = -Highest, minimum = Highest, sum = 0.0f;
        int n = 0;
        for (int s = 0; s < count; ++s) {
            // Only the deciding value is tested, not v itself, so a sentinel can reach the
            // extremes; the ratio below therefore checks the maximum again.
            const float v = spots[s][q];
            if (Valid(spots[s][rule.extremesDecidedBy])) {
                if (v > maximum) maximum = v;
                if (v < minimum) minimum = v;
            }
            if (Valid(spots[s][rule.meanDecidedBy])) {
                sum += v;
                ++n;
            }
        }
        SpotStatisticsGroup& g = out.group[q];
        g.maximum = maximum == -Highest ? error : double(maximum);
        g.minimum = minimum == Highest ? error : double(minimum);
        const float average = n > 0 ? sum / float(n) : 0.0f;
        g.average = n > 0 ? double(average) : error;
        // Dividing by n - 1 needs two spots. Values 2, 4, 6 have average 4, squares 8 and
        // deviation 2.
        if (n > 1) {
            float squares = 0.0f;
            for (int s = 0; s < count; ++s)
                if (Valid(spots[s][rule.meanDecidedBy])) {
                    const float d = spots[s][q] - average;
                    squares += d * d;
                }
            g.deviation = double(std::sqrt(squares / float(n - 1)));
        } else {
            g.deviation = error;
        }
        // Rules out an empty set, a sentinel maximum and a division by zero. Minimum 80 and
        // maximum 100 give 80.
        const bool ratioDefined =
            rule.hasRatio && g.maximum != error && maximum != 0.0f && maximum != zy::UnderRangeValue;
        g.ratio = ratioDefined ? double(minimum / maximum * 100.0f) : error;
    }
}

} // namespace zy
