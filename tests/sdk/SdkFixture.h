#pragma once

// The SDK's core over the stand-in instrument-control library, with helpers to measure a scene.

#include "sdk/FakeControl.h"
#include "sdk/SdkEngine.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace sdktest {

using namespace zy;

constexpr float Over = OverRangeValue;
constexpr float Under = UnderRangeValue;
constexpr float Error = ErrorValue;
constexpr std::size_t P = XyzPlaneValues;

inline std::size_t At(int row, int column, int N = XyzWidth) {
    return std::size_t(row) * N + column;
}

// Lv, x, y of one colour as measured and as the reference reads it.
inline void PutGroup(double g[6], double lv, double x, double y, double refLv, double refX, double refY) {
    const double values[6] = {lv, refLv, x, refX, y, refY};
    std::copy(values, values + 6, g);
}

inline UserCalibrationData WhiteCalibration(double gain) {
    UserCalibrationData d{};
    d.kind = 1;
    PutGroup(d.red, 20, 0.64, 0.33, 21, 0.645, 0.332);
    PutGroup(d.green, 70, 0.30, 0.60, 72, 0.305, 0.595);
    PutGroup(d.blue, 8, 0.15, 0.06, 7.5, 0.152, 0.058);
    PutGroup(d.white, 100, 0.3127, 0.329, 100 * gain, 0.3127, 0.329); // scales X, Y, Z alike
    return d;
}

class SdkEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        sdk = std::make_unique<SdkEngine>(fake::Functions(), "1.2.1.0003");
    }

    // Enabled with an open instrument and a finished measurement of the fake's scene.
    void Measure(std::int16_t rotation = 0, std::int16_t userCalibration = 0) {
        fake::S().connected = true;
        if (!sdk->IsEnabled()) {
            ASSERT_EQ(RESULT_OK, sdk->Enable());
        }
        fake::S().condition.rotation = rotation;
        fake::S().condition.userCalibration = userCalibration;
        ASSERT_EQ(RESULT_OK, sdk->DoMeasurement());
    }

    void SetData(std::int16_t kind, std::int16_t binning = 0, std::int16_t maskOn = 0, double percent = 5.0) {
        const SdkDataCondition c{kind, binning, maskOn, 1, percent};
        ASSERT_EQ(RESULT_OK, sdk->SetDataCondition(&c));
    }

    std::unique_ptr<SdkEngine> sdk;
};

} // namespace sdktest
