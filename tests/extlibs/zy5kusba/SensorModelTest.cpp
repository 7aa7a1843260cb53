/*
 * Checks the simulated sensor against values worked out by hand. A scene is set for the whole
 * sensor, then captureRaw sums clipped reads into 32-bit values and captureVideo gives one read
 * for each pixel of a smaller frame. Noise comes from the generator passed in; a null generator
 * gives exact values, which the equality checks here rely on.
 */
#include "extlibs/zy5kusba/SensorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zy5k::CaptureSettings;
using zy5k::SensorModel;

namespace {

// Counts the image pixels alone. A raw frame has two more rows, the smear rows, and so 1002000
// values.
constexpr int kPixels = SensorModel::kRows * SensorModel::kColumns;

// The frame is preset to -1, a value no read gives, so a pixel that was not written is noticed.
std::vector<std::int32_t> raw(const SensorModel& model, const CaptureSettings& settings) {
    std::vector<std::int32_t> frame(static_cast<size_t>(SensorModel::kRawRows) * SensorModel::kColumns, -1);
    model.captureRaw(settings, frame.data(), nullptr);
    return frame;
}

// One read with the default parameters (K 10, offset 200, dark current 20/s), by hand.
double handRead(double scene, int exposureUs, double transmission, double gain) {
    // Scene 100 at 15625 us, without ND and at gain 1: 200 + 0.3125 + 10 * 100 * 0.9375 =
    // 1137.8125, which reads as 1138.
    return 200.0 + 20.0 * exposureUs * 1e-6 * gain +
           10.0 * scene * (exposureUs / 16666.666) * transmission * gain;
}

} // namespace

TEST(SensorModel, ReadFollowsTheFormulaForEveryNdStepAndGain) {
    SensorModel model;
    model.setUniformScene(80.0f, 100.0f, 120.0f);
    // Filter 0 sees Y, 1 sees X and 2 sees Z, so the scene column does not follow the X, Y, Z
    // order of setUniformScene. Filters 3 and 4 see no light and leave offset and dark current.
    struct Case {
        int filter, nd, gain, exposureUs;
        double scene, transmission, gainFactor;
    } cases[] = {
        {0, 0, 0, 15625, 100.0, 1.00, 1.0}, {1, 0, 0, 15625, 80.0, 1.00, 1.0},
        {2, 0, 0, 15625, 120.0, 1.00, 1.0}, {0, 1, 0, 15625, 100.0, 0.50, 1.0},
        {0, 3, 0, 31250, 100.0, 0.12, 1.0}, {0, 6, 0, 500000, 100.0, 0.01, 1.0},
        {0, 0, 1, 7813, 100.0, 1.00, 2.0},  {0, 2, 2, 3906, 100.0, 0.25, 4.0},
        {4, 0, 2, 1000000, 0.0, 1.00, 4.0}, {3, 0, 0, 15625, 0.0, 1.00, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " nd " << c.nd << " gain " << c.gain);
        CaptureSettings settings{c.filter, c.nd, c.exposureUs, c.gain, 1};
        const double expected = handRead(c.scene, c.exposureUs, c.transmission, c.gainFactor);
        EXPECT_NEAR(expected, model.expectedRead(settings, 500, 500), 1e-9);
        EXPECT_EQ(static_cast<int>(std::lround(expected)), raw(model, settings)[0]);
    }
}

TEST(SensorModel, RawFrameSumsTheReadsAndClipsEachRead) {
    std::vector<float> x(kPixels, 0.0f), y(kPixels, 100.0f), z(kPixels, 0.0f);
    y[0] = 1e6f;    // saturates every read
    y[1] = 1700.0f; // 16137.5 per read at 15625 us: just below the limit
    SensorModel model;
    ASSERT_TRUE(model.setScene(x.data(), y.data(), z.data(), 1000, 1000));
    const CaptureSettings settings{0, 0, 15625, 0, 64};
    const auto frame = raw(model, settings);
    // Each read is rounded and clipped before it is multiplied by the 64 reads. Clipping the sum
    // instead would give another limit.
    EXPECT_EQ(64 * 16383, frame[0]);
    EXPECT_EQ(64 * 16138, frame[1]); // 200.3125 + 15937.5 rounds to 16138
    EXPECT_EQ(64 * 1138, frame[2]);  // 200.3125 + 937.5
    // Smear rows carry the dark level only.
    const int dark = static_cast<int>(std::lround(200.3125));
    EXPECT_EQ(64 * dark, frame[static_cast<size_t>(1000) * 1000]);
    EXPECT_EQ(64 * dark, frame.back());
}

TEST(SensorModel, DarkFrameIsOffsetPlusDarkCurrent) {
    SensorModel model;
    model.setUniformScene(1000.0f, 1000.0f, 1000.0f);
    // Filter 4 keeps out the bright scene of 1000, which would otherwise saturate each read.
    const CaptureSettings settings{4, 0, 1000000, 2, 256}; // 1 s at gain x4: 200 + 80
    const auto frame = raw(model, settings);
    for (size_t i : {size_t(0), size_t(123456), frame.size() - 1})
        EXPECT_EQ(256 * 280, frame[i]);
}

TEST(SensorModel, VideoPixelIsTheEvenSensorPixel) {
    std::vector<float> x(kPixels), y(kPixels), z(kPixels);
    // The brightest value is 999.999, about 10200 counts, so no pixel clips. Neighbouring video
    // pixels in a row lie two columns apart, which is 2.0 in the scene or 20 counts.
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 1000; ++c)
            y[static_cast<size_t>(r) * 1000 + c] = static_cast<float>(r + 1000 * c) * 1e-3f;
    SensorModel model;
    ASSERT_TRUE(model.setScene(x.data(), y.data(), z.data(), 1000, 1000));
    const CaptureSettings settings{0, 0, 16667, 0, 1};
    std::vector<std::uint16_t> video(250000);
    model.captureVideo(settings, video.data(), nullptr);
    for (auto [r, c] : {std::pair{0, 0}, std::pair{7, 3}, std::pair{499, 250}, std::pair{499, 499}}) {
        SCOPED_TRACE(testing::Message() << r << "," << c);
        EXPECT_EQ(SensorModel::clipRead(model.expectedRead(settings, 2 * r, 2 * c)),
                  video[static_cast<size_t>(r) * 500 + c]);
    }
    EXPECT_NE(video[1], video[0]);
}

TEST(SensorModel, SceneIsResampledToTheSensorGrid) {
    // A 2 x 2 scene: pixel centres land on sensor pixel centres, edges hold the corner values.
    const float x[4] = {0, 0, 0, 0}, y[4] = {10, 20, 30, 40}, z[4] = {0, 0, 0, 0};
    SensorModel model;
    ASSERT_TRUE(model.setScene(x, y, z, 2, 2));
    EXPECT_FLOAT_EQ(10.0f, model.sceneValue(0, 0, 0));
    EXPECT_FLOAT_EQ(40.0f, model.sceneValue(0, 999, 999));
    EXPECT_NEAR(25.0, (model.sceneValue(0, 499, 499) + model.sceneValue(0, 500, 500)) / 2, 1e-4);
    // Sensor pixel 499 lies at 499.5 * 2 / 1000 - 0.5 = 0.499 in scene pixels, so the value is 10
    // + 0.499 * 10 + 0.499 * 20 = 24.97. Pixel 500 lies at 0.501, which makes the mean of the two
    // 25.
    EXPECT_NEAR(24.97, model.sceneValue(0, 499, 499), 1e-4);
    EXPECT_FLOAT_EQ(0.0f, model.sceneValue(4, 0, 0));
    // A bad scene leaves the old one.
    EXPECT_FALSE(model.setScene(x, nullptr, z, 2, 2));
    EXPECT_FALSE(model.setScene(x, y, z, 0, 2));
    EXPECT_FLOAT_EQ(10.0f, model.sceneValue(0, 0, 0));
}

TEST(SensorModel, NoiseIsReproducibleFromTheSeed) {
    SensorModel model;
    model.setUniformScene(100.0f, 100.0f, 100.0f);
    const CaptureSettings settings{0, 0, 15625, 0, 4};
    std::vector<std::int32_t> a(1002000), b(1002000), c(1002000);
    // Each capture has its own generator, since a shared one would go on with new numbers in the
    // second frame.
    std::mt19937_64 rngA(7), rngB(7), rngC(8);
    model.captureRaw(settings, a.data(), &rngA);
    model.captureRaw(settings, b.data(), &rngB);
    model.captureRaw(settings, c.data(), &rngC);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double mean = 0.0;
    for (int i = 0; i < kPixels; ++i)
        mean += a[i];
    // The unrounded sum is 4551.25. A frame without noise would read 4 * 1138 = 4552 in each pixel
    // and miss the tolerance. The smear rows are left out because they hold the dark level.
    EXPECT_NEAR(4 * (200.3125 + 937.5), mean / kPixels, 0.5);
}
