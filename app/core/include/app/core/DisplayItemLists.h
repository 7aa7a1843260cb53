#pragma once

#include <cstdint>
#include <vector>

namespace zy {

// Preferences of the spot layout and the spot result table. The grid fields mirror those of the
// spot layout, the sizes as floats. Each list has its own count field, as stored.
struct DisplayItemLists {
    std::int16_t preferenceWord1 = 0;
    std::int16_t preferenceWord2 = 0; // left as it is by a project reset
    std::int16_t preferenceWord3 = 0;
    std::int16_t gridRows = 3;
    std::int16_t gridColumns = 3;
    std::int16_t circleSwitch = 1;
    float circleSize = 50.0f;
    float rectHeight = 50.0f;
    float rectWidth = 50.0f;
    std::int16_t marginMode = 1;
    std::int16_t centring = 1;
    float marginLeft = 10.0f;
    float marginTop = 10.0f;
    float marginRight = 10.0f;
    float marginBottom = 10.0f;
    std::int16_t preferenceWord4 = 0;
    float preferenceValue1 = 50.0f;
    float preferenceValue2 = 50.0f;
    float preferenceValue3 = 50.0f;
    // Indices into the fifteen colour values X, Y, Z, Lv, x, y, u', v', T, duv, T (JIS), duv (JIS),
    // dominant wavelength, excitation purity, Ev.
    std::int16_t chosenValueCount = 3;
    std::vector<std::int16_t> chosenValues{3, 4, 5};
    // Indices into maximum, minimum, average, standard deviation, minimum / maximum.
    std::int16_t chosenStatisticCount = 5;
    std::vector<std::int16_t> chosenStatistics{0, 1, 2, 3, 4};

    bool operator==(const DisplayItemLists&) const = default;
};

inline void CopyDisplayItemLists(DisplayItemLists* destination, const DisplayItemLists* source) {
    if (destination && source) {
        *destination = *source;
    }
}

} // namespace zy
