#include "app/controls/ValueSliderModel.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

namespace {

// A 240 x 80 slider with the 17 x 38 thumb: the track runs 200 pixels from x 20 to x 220.
zy::ValueSliderModel Slider(int minimum, int maximum, bool snap) {
    zy::ValueSliderModel s;
    s.m_min = minimum;
    s.m_max = maximum;
    s.m_snap = snap;
    s.SetGeometry(240, 80, 17, 38);
    return s;
}

int Centre(const zy::ValueSliderModel& s) {
    return (s.m_thumbLeft + s.m_thumbRight) / 2;
}

} // namespace

TEST(ValueSlider, SetPosClampsAndPlacesTheThumb) {
    auto s = Slider(1, 18, true);
    EXPECT_EQ(37, s.m_thumbTop);
    EXPECT_EQ(75, s.m_thumbBottom);
    s.SetPos(-4);
    EXPECT_EQ(1, s.m_position);
    EXPECT_EQ(20, Centre(s));
    s.SetPos(40);
    EXPECT_EQ(18, s.m_position);
    EXPECT_EQ(220, Centre(s));
    EXPECT_EQ(18, s.ReadBack());
}

TEST(ValueSlider, SnapsToWholePositionsAndDragsLeaveThePosition) {
    auto s = Slider(1, 18, true);
    s.SetPos(5);
    // Anywhere along the track the released thumb sits on one of the 18 positions.
    for (int x = -10; x <= 250; x += 7) {
        ASSERT_TRUE(s.ButtonDown(Centre(s), 50));
        s.MouseMove(x);
        EXPECT_TRUE(s.ButtonUp(x, 50));
        const int p = s.ReadBack();
        ASSERT_GE(p, 1);
        ASSERT_LE(p, 18);
        EXPECT_EQ((p - 1) * 200 / 17 - 8 + 20, s.m_thumbLeft) << x;
        EXPECT_EQ(5, s.m_position);
    }
    // A click on the thumb's rows away from it jumps there; above them nothing happens.
    EXPECT_TRUE(s.ButtonUp(20, 40));
    EXPECT_EQ(1, s.ReadBack());
    EXPECT_FALSE(s.ButtonUp(200, 20));
    EXPECT_EQ(1, s.ReadBack());
    EXPECT_FALSE(s.ButtonDown(200, 50));
}

TEST(ValueSlider, KeysMoveAndNotifyWhenLetGo) {
    auto s = Slider(0, 100, false);
    s.SetPos(50);
    // a key that moved the thumb notifies once it is let go, as a mouse release does; one that could
    // not move it (at an end already) does not
    const struct {
        int key, position;
        bool notify;
    } keys[] = {{WXK_PAGEUP, 30, true}, {WXK_PAGEDOWN, 50, true}, {WXK_LEFT, 49, true}, {WXK_DOWN, 50, true},
                {WXK_END, 100, true},   {WXK_RIGHT, 100, false},  {WXK_HOME, 0, true},  {WXK_UP, 0, false}};
    for (const auto& k : keys) {
        EXPECT_TRUE(s.Key(k.key));
        EXPECT_EQ(k.position, s.m_position) << k.key;
        EXPECT_EQ(k.notify, s.KeyReleased()) << k.key;
        EXPECT_FALSE(s.KeyReleased()) << "one notification a key";
    }
    EXPECT_FALSE(s.Key('A'));
    EXPECT_FALSE(s.KeyReleased());
    // a held key (repeated presses) notifies once
    for (int k = 0; k < 5; ++k)
        s.Key(WXK_RIGHT);
    EXPECT_EQ(5, s.m_position);
    EXPECT_TRUE(s.KeyReleased());
    EXPECT_FALSE(s.KeyReleased());
}

TEST(ValueSlider, LabelsAreFlushAtTheEdgesAndFormatsAreChecked) {
    auto s = Slider(0, 100, false);
    EXPECT_EQ(20, s.TickX(0));
    EXPECT_EQ(220, s.TickX(1000));
    EXPECT_EQ(0, s.LabelLeft(20, 60));
    EXPECT_EQ(180, s.LabelLeft(220, 60));
    EXPECT_EQ(110, s.LabelLeft(120, 20));
    EXPECT_EQ("\u221e", s.LabelText({1000, 9999, "%s"}));
    EXPECT_EQ("0.25", s.LabelText({0, 0.25, "%.2f"}));
    EXPECT_EQ("0.5", s.LabelText({0, 0.5, "%s"}));
    EXPECT_EQ("2", s.LabelText({0, 2, "%n%s"}));
}
