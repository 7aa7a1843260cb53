/*
 * Exercises the range slider's model without a window: values become thumb rectangles, and pointer
 * positions become values again. Both directions share one vertical scale with the maximum at the
 * top, so thumb sizes and geometry are set before positions are checked. A drag runs from Press
 * through Move and ends with Release or a Move with the button up.
 */
#include "app/controls/RangeSliderModel.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// Thumbs of 30 x 22 on a 244-pixel track: 200 pixels for 0 to 100, 0.5 per pixel.
RangeSliderModel Slider() {
    RangeSliderModel model;
    model.SetThumbSizes(30, 22, 30, 22);
    model.SetGeometry(80, 244);
    return model;
}

TEST(RangeSlider, ValuesPlaceTheThumbsAndAreClamped) {
    RangeSliderModel model = Slider();
    EXPECT_FLOAT_EQ(model.ValuesPerPixel(), 0.5f);
    model.SetLow(-5);
    model.SetHigh(150);
    EXPECT_EQ(model.Low(), 0);
    EXPECT_EQ(model.Lower().bottom, 244) << "on the bottom edge";
    EXPECT_EQ(model.High(), 100);
    EXPECT_EQ(model.Upper().top, 0) << "on the top edge";
    model.SetLow(50);
    model.SetHigh(60);
    // Low is measured at its thumb's bottom: 50 / 0.5 = 100 pixels up from 244 gives 144. High is
    // measured at its thumb's top: (100 - 60) / 0.5 = 80.
    EXPECT_EQ(model.Lower().top, 122);
    EXPECT_EQ(model.Lower().bottom, 144);
    EXPECT_EQ(model.Upper().top, 80);
    EXPECT_EQ(model.Upper().bottom, 102);
    EXPECT_EQ(model.TickY(0), 244 - 23);

    // Set while the maximum is still 100, since 75 would be clamped afterwards. The setter lets
    // low pass high, 60 here.
    model.SetLow(75);
    model.SetRange(0, 50);
    EXPECT_EQ(model.Low(), 75) << "an unchanged minimum keeps low, also outside the range";
    EXPECT_EQ(model.High(), 50);
    EXPECT_EQ(model.Max(), 50);
}

TEST(RangeSlider, DragsStopOneHundredthApart) {
    RangeSliderModel model = Slider();
    model.SetLow(50);
    model.SetHigh(60);
    EXPECT_FALSE(model.Press(15, 122).lower) << "the edge is not inside";
    ASSERT_TRUE(model.Press(15, 130).lower);
    model.Move(90, true); // into the upper thumb
    // One pixel below the upper thumb's bottom, 102. The scale alone would give (244 - 125) * 0.5
    // = 59.5 here, but low becomes high minus 0.01.
    EXPECT_EQ(model.Lower().top, 103);
    EXPECT_FLOAT_EQ(model.Low(), 60 - 0.01f);
    model.Move(200, true);
    // The thumb is centred on the pointer: its bottom is 200 + 11 = 211, and (244 - 211) * 0.5 =
    // 16.5.
    EXPECT_FLOAT_EQ(model.Low(), 16.5f);
    model.Move(240, true);
    EXPECT_EQ(model.Lower().bottom, 244);
    EXPECT_FLOAT_EQ(model.Low(), 0);
    EXPECT_TRUE(model.Release()) << "a drag ended: the owner is told";
    EXPECT_FALSE(model.Release());

    model.SetLow(50);
    ASSERT_TRUE(model.Press(15, 90).upper);
    model.Move(130, true); // into the lower thumb
    EXPECT_EQ(model.Upper().bottom, 121);
    EXPECT_FLOAT_EQ(model.High(), 50 + 0.01f);
    model.Move(5, true);
    EXPECT_EQ(model.Upper().top, 0);
    EXPECT_EQ(model.High(), 100);
    model.Move(61, true);
    EXPECT_FLOAT_EQ(model.High(), 75);
    model.Move(100, false);
    EXPECT_FALSE(model.Dragging()) << "a move with the button up ends the drag";
}

TEST(RangeSlider, NoPlacementWithoutRoomOrRange) {
    RangeSliderModel model;
    model.SetThumbSizes(30, 22, 30, 22);
    model.SetLow(10); // before any geometry
    model.SetHigh(20);
    model.SetGeometry(30, 40); // lower than both thumbs
    EXPECT_EQ(model.ValuesPerPixel(), 0);
    EXPECT_FALSE(model.Press(15, 10).lower);
    model.SetGeometry(30, 244);
    model.SetRange(5, 5);
    model.SetLow(5);
    model.Move(100, true);
    EXPECT_EQ(model.Low(), 5);
    EXPECT_EQ(model.Lower().bottom, 244 - 20) << "kept from the last placement";
}

TEST(RangeSlider, LabelsNeverShowANegativeZero) {
    EXPECT_EQ(RangeSliderModel::Label("%.2f", -0.001f, L'.'), "0.00");
    EXPECT_EQ(RangeSliderModel::Label("%.2f", -0.5f, L','), "-0,50");
    EXPECT_EQ(RangeSliderModel::Label("%.0f", -0.4f, L'.'), "0");
}

} // namespace
} // namespace zy
