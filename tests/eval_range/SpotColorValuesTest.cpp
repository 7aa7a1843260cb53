/*
 * Builds small synthetic XYZ images, runs them through SpotColorCalculator and checks the pixel
 * means and the colour quantities derived from them. XyzImage supplies the planes, often with
 * coordinates as pixel values, so that a mean tells which pixels a spot took. The tests vary the
 * spot shape, sentinel pixels, exclusion and calibration, and also try a library that cannot be
 * loaded. Quantities after the means are compared with direct calls to the Zy2DCalc library. The
 * SDK test goes through CalculateForSdk, which takes a spot record and writes the values back into
 * it.
 */
#include "eval_range/SpotColorCalculator.h"
#include "eval_range/SpotLayout.h"
#include "extlibs/Zy2DCalculateColor/Zy2DCalc.h"
#include "platform/DynamicLibrary.h"
#include "shared/ImageGeometry.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace zy;

namespace {

constexpr int N = 40;

// XYZ data with rows of N values at the start of each plane; every pixel starts as given.
struct XyzImage {
    // The planes lie XyzPlaneValues apart however small the image is, so the vector has room for
    // three whole planes, and what the fill does not reach stays 0.
    std::vector<float> data = std::vector<float>(3 * zy::XyzPlaneValues, 0.0f);

    XyzImage(const std::function<void(int x, int y, float& X, float& Y, float& Z)>& fill) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                fill(x, y, X(x, y), Y(x, y), Z(x, y));
    }
    float& X(int x, int y) { return data[std::size_t(y) * N + x]; }
    float& Y(int x, int y) { return data[zy::XyzPlaneValues + std::size_t(y) * N + x]; }
    float& Z(int x, int y) { return data[2 * zy::XyzPlaneValues + std::size_t(y) * N + x]; }
};

// X carries the column and Y the row, so the means tell which pixels were taken.
XyzImage Coordinates() {
    return XyzImage([](int x, int y, float& X, float& Y, float& Z) {
        X = float(x);
        Y = float(y);
        Z = 1.0f;
    });
}

SpotColorValues Calculate(SpotColorCalculator& calculator, XyzImage& image, PixelRect window,
                          const SpotRegion& spot, bool* loaded = nullptr) {
    SpotColorCalculator::Request request;
    request.xyz = image.data.data();
    request.N = N;
    request.window = window;
    // The request keeps a pointer, so the region must live until Calculate returns. A temporary
    // passed by the caller does, since it lasts to the end of the full call expression.
    request.spot = &spot;
    SpotColorValues out;
    const bool l = calculator.Calculate(request, out);
    if (loaded) *loaded = l;
    return out;
}

void ExpectAll(const SpotColorValues& out, float value, int from = 0) {
    for (int i = from; i < SpotColorValues::Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(value, out[i]);
    }
}

TEST(SpotColorValues, CircleTestTakesTheRowAboveAndTheColumnLeftOfTheWindow) {
    XyzImage image = Coordinates();
    SpotColorCalculator calculator;
    struct Case {
        const char* name;
        PixelRect window;
        // Second row: 81 points around 4 sum to 324 in x. Losing (4, -1) and (-1, 4) takes away 4
        // and -1, so the mean is 321 / 79 = 4 + 5 / 79.
        double meanX, meanY;
    } cases[] = {
        // r = 5 around (14, 14): all 81 lattice points of the disc, row 9 and column 9 included.
        {"window 10..19", {10, 10, 19, 19}, 14.0, 14.0},
        // Around (4, 4) the disc's points at row -1 and column -1 lie outside the image: 79 remain.
        {"window 0..9", {0, 0, 9, 9}, 4.0 + 5.0 / 79.0, 4.0 + 5.0 / 79.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpotColorValues out = Calculate(calculator, image, c.window, SpotRegion::MakeCircle(c.window));
        EXPECT_FLOAT_EQ(float(c.meanX), out[SpotColorValues::X]);
        EXPECT_FLOAT_EQ(float(c.meanY), out[SpotColorValues::Y]);
        EXPECT_FLOAT_EQ(1.0f, out[SpotColorValues::Z]);
    }
}

TEST(SpotColorValues, SentinelPixelsAndExclusion) {
    SpotColorCalculator calculator;
    // Columns 0..4 of the 10 x 10 spot have Y 10, columns 5..9 Y 30; X and Z follow Y.
    XyzImage image([](int x, int, float& X, float& Y, float& Z) {
        Y = x % 10 < 5 ? 10.0f : 30.0f;
        X = Y * 0.9f;
        Z = Y * 1.1f;
    });
    const PixelRect window{10, 10, 19, 19};
    // The window includes column and row 19, while the rectangle's right and bottom are exclusive,
    // so 20 here names the same 100 pixels.
    const SpotRegion spot = SpotRegion::MakeRectangle({10, 10, 20, 20});
    struct Case {
        const char* name;
        std::function<void(XyzImage&)> change;
        int exclusionOn, plane;
        float percent;
        // A pixel with a sentinel in one plane drops out of the X and Y means alike. With column
        // 10 gone, 40 pixels of 10 and 50 of 30 remain: 1900 / 90 = 21.1. With columns 15 and 16
        // gone, (50 + 90) / 8 = 17.5.
        float meanY; // UnderRangeValue: no pixel used
    } cases[] = {
        {"every pixel", nullptr, 0, 0, 0.0f, 20.0f},
        {"exclusion 50 % keeps the brighter half", nullptr, 1, 0, 50.0f, 30.0f},
        {"exclusion 50 % on the X plane", nullptr, 1, 1, 50.0f, 30.0f},
        {"exclusion 0 % keeps all", nullptr, 1, 0, 0.0f, 20.0f},
        {"exclusion 100 % keeps none", nullptr, 1, 0, 100.0f, zy::UnderRangeValue},
        {"over-range Z in one column is left out",
         [](XyzImage& im) {
             for (int y = 10; y < 20; ++y)
                 im.Z(10, y) = zy::OverRangeValue;
         },
         0, 0, 0.0f, (4 * 10.0f + 5 * 30.0f) / 9},
        {"error X and under-range Y in the bright half are left out",
         [](XyzImage& im) {
             for (int y = 10; y < 20; ++y) {
                 im.X(15, y) = zy::ErrorValue;
                 im.Y(16, y) = zy::UnderRangeValue;
             }
         },
         0, 0, 0.0f, (5 * 10.0f + 3 * 30.0f) / 8},
        {"over-range Z everywhere",
         [](XyzImage& im) {
             for (int y = 0; y < N; ++y)
                 for (int x = 0; x < N; ++x)
                     im.Z(x, y) = zy::OverRangeValue;
         },
         0, 0, 0.0f, zy::UnderRangeValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the untouched image, so the sentinels one row writes cannot reach
        // the next.
        XyzImage copy = image;
        if (c.change) c.change(copy);
        SpotColorCalculator::Request request;
        request.xyz = copy.data.data();
        request.N = N;
        request.window = window;
        request.spot = &spot;
        request.exclusionOn = c.exclusionOn;
        request.plane = c.plane;
        request.percent = c.percent;
        SpotColorValues out;
        calculator.Calculate(request, out);
        EXPECT_FLOAT_EQ(c.meanY, out[SpotColorValues::Y]);
        // Without a usable pixel there is no mean to form, so the sentinel must fill the colour
        // quantities too, not just Y.
        if (c.meanY == zy::UnderRangeValue)
            ExpectAll(out, zy::UnderRangeValue);
        else
            EXPECT_FLOAT_EQ(c.meanY * 0.9f, out[SpotColorValues::X]);
    }
}

TEST(SpotColorValues, ColorQuantitiesAreTheLibrarysForTheMeans) {
    XyzImage image([](int, int, float& X, float& Y, float& Z) {
        X = 95.0f;
        Y = 100.0f;
        Z = 60.0f;
    });
    image.X(12, 12) = 105.0f; // means 95.1 / 100 / 60 over the 100 pixels
    SpotColorCalculator calculator;
    SpotColorCalculator::Request request;
    request.xyz = image.data.data();
    request.N = N;
    request.window = {10, 10, 19, 19};
    const SpotRegion spot = SpotRegion::MakeRectangle({10, 10, 20, 20});
    request.spot = &spot;
    request.evFactor = 50.0f;
    SpotColorValues out;
    ASSERT_TRUE(calculator.Calculate(request, out));

    platform::DynamicLibrary library;
    static const int anchor = 0;
    ASSERT_TRUE(library.Load(Zy2DCalcLibraryName, &anchor));
    const float xyz[3] = {95.1f, 100.0f, 60.0f};
    EXPECT_FLOAT_EQ(xyz[0], out[SpotColorValues::X]);
    float b[16] = {};
    // Each function fetched through this lambda is called with the XYZ triple and an output
    // buffer, so it must share the signature of Zy2DCalc_CalculateYxy. Zy2DCalc_CalculateEv takes
    // other arguments and is cast to its own type below.
    auto fn = [&](const char* name) {
        return reinterpret_cast<Zy2DCalc_CalculateYxy_Fn>(library.Symbol(name));
    };
    // A result of 0 means success. Asserting it before reading b matters because the buffer is
    // reused and could still hold the previous function's results.
    ASSERT_EQ(0, fn("Zy2DCalc_CalculateYxy")(xyz, b));
    EXPECT_EQ(b[0], out[SpotColorValues::Lv]);
    EXPECT_EQ(b[1], out[SpotColorValues::SmallX]);
    EXPECT_EQ(b[2], out[SpotColorValues::SmallY]);
    ASSERT_EQ(0, fn("Zy2DCalc_CalculateYuvD")(xyz, b));
    EXPECT_EQ(b[1], out[SpotColorValues::UPrime]);
    EXPECT_EQ(b[2], out[SpotColorValues::VPrime]);
    ASSERT_EQ(0, fn("Zy2DCalc_CalculateTduv")(xyz, b));
    EXPECT_EQ(b[0], out[SpotColorValues::Tcp]);
    EXPECT_EQ(b[1], out[SpotColorValues::Duv]);
    ASSERT_EQ(0, fn("Zy2DCalc_CalculateTduvJIS")(xyz, b));
    EXPECT_EQ(b[0], out[SpotColorValues::TcpJis]);
    EXPECT_EQ(b[1], out[SpotColorValues::DuvJis]);
    ASSERT_EQ(0, fn("Zy2DCalc_CalculateDominantWavelength")(xyz, b));
    // The calculator folds the third output into the sign of the wavelength: a first output of 500
    // with a third of -1 is expected as -500.
    EXPECT_EQ(b[2] == -1.0f ? -b[0] : b[0], out[SpotColorValues::DominantWavelength]);
    EXPECT_EQ(b[1], out[SpotColorValues::Purity]);
    auto ev = reinterpret_cast<Zy2DCalc_CalculateEv_Fn>(library.Symbol("Zy2DCalc_CalculateEv"));
    ASSERT_EQ(0, ev(xyz[1], b, 50.0f));
    EXPECT_EQ(b[0], out[SpotColorValues::Ev]);
}

TEST(SpotColorValues, WithoutTheColorLibraryOnlyTheMeans) {
    XyzImage image = Coordinates();
    SpotColorCalculator calculator("NoSuchColourLibrary");
    bool loaded = true;
    const SpotColorValues out =
        Calculate(calculator, image, {10, 10, 19, 19}, SpotRegion::MakeRectangle({10, 10, 20, 20}), &loaded);
    EXPECT_FALSE(loaded);
    // Columns 10..19 average to 14.5. The means need no library, while everything from Lv on holds
    // the sentinel.
    EXPECT_FLOAT_EQ(14.5f, out[SpotColorValues::X]);
    ExpectAll(out, zy::UnderRangeValue, SpotColorValues::Lv);
}

TEST(SpotColorValues, WindowBeyondTheImageIsCut) {
    XyzImage image = Coordinates();
    SpotColorCalculator calculator;
    // Only columns 35..39 and rows 35..39 exist; nothing beyond row N - 1 is read.
    const SpotColorValues out =
        Calculate(calculator, image, {35, 35, 500, 500}, SpotRegion::MakeRectangle({35, 35, 501, 501}));
    // (35 + 36 + 37 + 38 + 39) / 5 = 37. Reading on to column 40 would wrap to column 0 of the
    // next row and pull the X mean down.
    EXPECT_FLOAT_EQ(37.0f, out[SpotColorValues::X]);
    EXPECT_FLOAT_EQ(37.0f, out[SpotColorValues::Y]);
}

UserCalibrationData WhiteCalibration(std::int16_t kind, double referenceOverMeasured) {
    // Groups: measured Lv, reference Lv, measured x, reference x, measured y, reference y.
    const double red[6] = {30, 30, 0.64, 0.64, 0.33, 0.33};
    const double green[6] = {60, 60, 0.30, 0.30, 0.60, 0.60};
    const double blue[6] = {10, 10, 0.15, 0.15, 0.06, 0.06};
    // Only the white luminance differs between measured and reference, so the correction is a
    // plain factor: 2.0 gives a reference of 200 against 100 measured.
    const double white[6] = {100, 100 * referenceOverMeasured, 0.3127, 0.3127, 0.329, 0.329};
    return zy::UserCalibration::Compose(kind, red, green, blue, white);
}

TEST(SpotColorValues, UserCalibrationCorrectsTheMeans) {
    XyzImage image([](int, int, float& X, float& Y, float& Z) {
        X = 95.0f;
        Y = 100.0f;
        Z = 109.0f;
    });
    SpotColorCalculator calculator;
    SpotColorCalculator::Request request;
    request.xyz = image.data.data();
    request.N = N;
    request.window = {0, 0, 9, 9};
    const SpotRegion spot = SpotRegion::MakeRectangle({0, 0, 10, 10});
    request.spot = &spot;

    // A white point measured at half its reference luminance doubles X, Y and Z.
    const UserCalibrationData doubling = WhiteCalibration(1, 2.0);
    request.calibration = &doubling;
    SpotColorValues out;
    calculator.Calculate(request, out);
    EXPECT_NEAR(190.0f, out[SpotColorValues::X], 1e-3);
    EXPECT_NEAR(200.0f, out[SpotColorValues::Y], 1e-3);
    EXPECT_NEAR(218.0f, out[SpotColorValues::Z], 1e-3);
    EXPECT_NEAR(200.0f, out[SpotColorValues::Lv], 1e-3); // the colour values follow the corrected means
    EXPECT_EQ(1, calculator.Calibration().StoredRecord().kind);

    // Kind 0: no correction, and the stored calibration stays as it was.
    const UserCalibrationData none = WhiteCalibration(0, 3.0);
    // The stored record keeps white[1] = 200 from the first call, not the 300 of this one, and Y
    // is back at 100: a stored calibration is not applied when the request brings kind 0.
    request.calibration = &none;
    calculator.Calculate(request, out);
    EXPECT_FLOAT_EQ(100.0f, out[SpotColorValues::Y]);
    EXPECT_EQ(1, calculator.Calibration().StoredRecord().kind);
    EXPECT_EQ(200.0, calculator.Calibration().StoredRecord().white[1]);
}

SdkSpotRecord Spot(std::int32_t shape, std::vector<std::pair<float, float>> points) {
    SdkSpotRecord s;
    // Clears the entire record, so points beyond pointCount and the reserved fields are 0. The
    // list must fit the record's points array, as its length is not checked here.
    std::memset(&s, 0, sizeof s);
    s.shape = shape;
    s.pointCount = std::int32_t(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        s.points[i][0] = points[i].first;
        s.points[i][1] = points[i].second;
    }
    return s;
}

TEST(SpotColorValuesForSdk, SpotsCutByTheImageOrTheAreaKeepTheirShape) {
    XyzImage image = Coordinates();
    SpotColorCalculator calculator;
    struct Case {
        const char* name;
        SdkSpotRecord spot;
        // Spot points are inclusive corners relative to the area's top-left. In the second row
        // 0..9 shifts to 5..14, is cut at 12 and averages (5 + 12) / 2 = 8.5.
        PixelRect area;
        // In the first row columns 0..4 hold 5, 5, 5, 5 and 4 pixels, so x sums to 5 + 10 + 15 +
        // 16 = 46 over 24 pixels.
        double meanX, meanY; // ErrorValue: no pixel of the spot in the image and area
    } cases[] = {
        // Disc r = 5 around (0, 0): its 24 lattice points with x, y >= 0 (x sum 46).
        {"ellipse cut by the image's top-left corner",
         Spot(1, {{-5, -5}, {4, 4}}),
         {0, 0, 39, 39},
         46.0 / 24,
         46.0 / 24},
        {"rectangle cut by the area", Spot(0, {{0, 0}, {9, 9}}), {5, 5, 12, 12}, 8.5, 8.5},
        // Triangle (0,0), (8,0), (0,8) at area (20, 20): pixel centres with x + y < 7 -> 28 pixels.
        {"polygon", Spot(2, {{0, 0}, {8, 0}, {0, 8}}), {20, 20, 39, 39}, 20 + 56.0 / 28, 20 + 56.0 / 28},
        {"spot wholly outside the image",
         Spot(0, {{50, 50}, {59, 59}}),
         {0, 0, 39, 39},
         zy::ErrorValue,
         zy::ErrorValue},
        {"spot wholly left of the image",
         Spot(1, {{-30, 0}, {-21, 9}}),
         {0, 0, 39, 39},
         zy::ErrorValue,
         zy::ErrorValue},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotColorValues out;
        calculator.CalculateForSdk(image.data.data(), N, c.area, c.spot, 0, 100.0f, out);
        // A spot that meets no pixel gives ErrorValue, unlike Calculate above, which gives
        // UnderRangeValue when the spot has pixels but none is usable.
        if (c.meanX == zy::ErrorValue) {
            ExpectAll(out, zy::ErrorValue);
        } else {
            EXPECT_FLOAT_EQ(float(c.meanX), out[SpotColorValues::X]);
            EXPECT_FLOAT_EQ(float(c.meanY), out[SpotColorValues::Y]);
        }
        EXPECT_EQ(0, std::memcmp(&out, &c.spot.values, sizeof out)); // also in the record at offset 832
    }
}

} // namespace
