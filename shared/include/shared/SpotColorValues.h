#pragma once

#include <cstddef>

// The fifteen colour values of one spot (60 bytes across the library boundary). A value that was
// not computed holds UnderRangeValue; a spot without pixels in the image holds ErrorValue.
struct SpotColorValues {
    enum Index : int {
        X = 0,
        Y = 1,
        Z = 2,
        Lv = 3,
        SmallX = 4, // chromaticity x
        SmallY = 5, // chromaticity y
        UPrime = 6, // u'
        VPrime = 7, // v'
        Tcp = 8,    // correlated colour temperature
        Duv = 9,
        TcpJis = 10,
        DuvJis = 11,
        DominantWavelength = 12, // negative for a complementary wavelength
        Purity = 13,
        Ev = 14,
        Count = 15
    };

    float value[Count];

    float& operator[](int i) { return value[i]; }
    float operator[](int i) const { return value[i]; }
};
static_assert(sizeof(SpotColorValues) == 60);
static_assert(offsetof(SpotColorValues, value) == 0);
