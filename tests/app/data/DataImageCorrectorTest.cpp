/*
 * Sends stored XYZ planes holding one bright rectangle through ApplyDataSettingsToXyz with a
 * DataImageCorrector, then reads single pixels to see whether the rectangle was stretched to its
 * target size. The fixture builds a record with the correction on; a test may change the focus
 * position before the call fills the working planes.
 */
#include "app/data/DataImageCorrector.h"

#include "app/core/DataFile.h"
#include "app/core/LensFocusTable.h"
#include "app/core/WorkingPlanes.h"
#include "app/data/SyntheticDisplays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zy;

namespace {

// A stored 980 data showing one display head-on, read through the data pipeline.
class DataImageCorrectorTest : public ::testing::Test {
protected:
    LensFocusTable m_lenses{[](int) { return std::string("2m"); }};
    DataRecord m_record;
    std::vector<float> m_working = std::vector<float>(3 * DataRecord::kPlaneValues, 0.0f);

    void SetUp() override {
        m_record.xyz.assign(3 * DataRecord::kPlaneValues, 1.0f);
        std::vector<float> y(DataRecord::kPlaneValues, 1.0f);
        // Both ends count, so the display covers 500 by 300 pixels.
        zy::testing::FillQuad(y, 980, zy::testing::AxisRect(100, 100, 599, 399), 100.0f);
        for (int p = 0; p < 3; ++p) {
            std::copy(y.begin(), y.end(),
                      m_record.xyz.begin() + std::ptrdiff_t(p * DataRecord::kPlaneValues));
        }
        m_record.measureCondition.lens = 0;
        m_record.measureCondition.focusIndex = 2;
        // A target 800 pixels wide and 450 high at the lens's pitch.
        const double pitch =
            2.0 * 2.0 * std::tan(LensFocusTable::GetViewAngle(0, 2) / 2.0 * std::numbers::pi / 180.0) / 980.0;
        m_record.dataSettings.imageCorrection = 1;
        // The pitch is in metres and the target in millimetres, hence the 1000. The extra half
        // pixel keeps float rounding from tipping the quotient below 800.
        m_record.dataSettings.targetLengthHorizontal = float(800.5 * pitch * 1000.0);
        m_record.dataSettings.targetLengthVertical = float(450.5 * pitch * 1000.0);
    }
    float WorkingY(int x, int y) const {
        return m_working[DataRecord::kPlaneValues + std::size_t(y) * 980 + std::size_t(x)];
    }
};

TEST_F(DataImageCorrectorTest, StoredDataWithCorrectionOnAreShownCorrected) {
    DataImageCorrector corrector(m_lenses);
    ASSERT_EQ(1, ApplyDataSettingsToXyz(m_working.data(), &m_record, &corrector));
    EXPECT_EQ(1, corrector.LastResult());
    // From its fixed corner at (100, 100) the display grows to x 100..899 and y 100..549, so (890,
    // 540) is now lit and (910, 560) is still background.
    EXPECT_EQ(100.0f, WorkingY(890, 540));
    EXPECT_EQ(1.0f, WorkingY(910, 560));
    EXPECT_EQ(100.0f, WorkingY(100, 100));
}

TEST_F(DataImageCorrectorTest, FocusPositionWithoutPitchLeavesThePlanes) {
    m_record.measureCondition.focusIndex = 8; // the last position of lens 0
    DataImageCorrector corrector(m_lenses);
    ASSERT_EQ(1, ApplyDataSettingsToXyz(m_working.data(), &m_record, &corrector));
    // The call still returns 1 and delivers planes; LastResult is what tells that no correction
    // took place.
    EXPECT_EQ(0, corrector.LastResult());
    EXPECT_EQ(1.0f, WorkingY(890, 540));
    EXPECT_EQ(100.0f, WorkingY(599, 399));
}

} // namespace
