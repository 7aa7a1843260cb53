/*
 * Checks the rules behind the toggles without windows: how checking one radio node clears the
 * nodes linked after it, which picture slot a toggle shows, and where its picture, caption and
 * focus box go. The ring tests link nodes as a cycle, an open chain and a faulty loop, then
 * compare all four states at once through States.
 */
#include "app/controls/RadioRing.h"
#include "app/controls/ToggleLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zy {
namespace {

// Implements the change hook without any drawing, so the ring logic can run on bare nodes.
class CountingNode : public RadioRingNode {
public:
    int changes = 0;

protected:
    void CheckChanged() override { ++changes; }
};

std::vector<int> States(const std::array<CountingNode, 4>& nodes) {
    std::vector<int> out;
    for (const auto& n : nodes)
        out.push_back(n.GetCheck());
    return out;
}

TEST(RadioRing, CheckingOneClearsTheRestOfACycle) {
    std::array<CountingNode, 4> nodes;
    RadioRingNode* ring[] = {&nodes[0], &nodes[1], &nodes[2]};
    RadioRingNode::LinkCycle(ring, 3);
    nodes[0].SetCheck(1);
    nodes[2].SetCheck(1);
    nodes[1].SetCheck(1);
    EXPECT_EQ(States(nodes), (std::vector<int>{0, 1, 0, 0}));
    nodes[1].SetCheck(0);
    EXPECT_EQ(States(nodes), (std::vector<int>{0, 0, 0, 0})) << "SetCheck(0) clears only itself";
    // Clearing node 2, which is already clear, must not touch the checked node 0.
    nodes[0].SetCheck(1);
    nodes[2].SetCheck(0);
    EXPECT_EQ(States(nodes), (std::vector<int>{1, 0, 0, 0}));
}

TEST(RadioRing, AnOpenChainClearsOnlyWhatFollows) {
    std::array<CountingNode, 4> nodes;
    for (int i = 0; i < 3; ++i)
        nodes[i].SetNext(&nodes[i + 1]); // the last one's next stays null
    // Checked from front to back, each node clears only those after it, so all four end up
    // checked. Checking node 2 again then clears node 3 alone, and checking node 0 again clears 1
    // and 2.
    for (auto& n : nodes)
        n.SetCheck(1);
    nodes[2].SetCheck(1);
    EXPECT_EQ(States(nodes), (std::vector<int>{1, 1, 1, 0}));
    nodes[0].SetCheck(1);
    EXPECT_EQ(States(nodes), (std::vector<int>{1, 0, 0, 0}));
}

TEST(RadioRing, AWrongLinkThatLoopsPastTheButtonEnds) {
    std::array<CountingNode, 4> nodes;
    nodes[0].SetNext(&nodes[1]);
    nodes[1].SetNext(&nodes[2]);
    // From node 0 the links run 1, 2, 1, 2 and so on, so a walk that ended only at its start or at
    // null would never return.
    nodes[2].SetNext(&nodes[1]); // never comes back to 0
    nodes[1].SetCheck(1);
    nodes[0].SetCheck(1);
    EXPECT_EQ(States(nodes), (std::vector<int>{1, 0, 0, 0}));
}

TEST(ToggleLayout, SlotAndPlacement) {
    struct Case {
        bool disabled, held, checked, checkedLoaded, disabledLoaded;
        int slot;
    } cases[] = {
        {false, false, false, true, true, 0}, {false, false, true, true, true, 1},
        {false, true, false, true, true, 1},  {true, false, true, true, true, 3},
        {true, true, false, true, true, 3},   {true, false, true, true, false, 0},
        {false, false, true, false, true, 0},
    };
    // A disabled toggle shows slot 3, or 0 without that picture, even when checked. Held or
    // checked shows 1, and checked falls back to 0 when its picture is not loaded.
    for (const Case& c : cases)
        EXPECT_EQ(ToggleLayout::Slot(c.disabled, c.held, c.checked, c.checkedLoaded, c.disabledLoaded),
                  c.slot);
    // The picture is centred, (20 - 16) / 2 = 2, and the caption starts after it, 8 + 16 = 24.
    EXPECT_EQ(ToggleLayout::PictureTop(20, 16), 2);
    EXPECT_EQ(ToggleLayout::CaptionLeft(8, 16), 24);
}

TEST(ToggleLayout, FocusBoxGrowsOnlyWhereItStaysInside) {
    const wxSize control(100, 20);
    EXPECT_EQ(ToggleLayout::WidenFocusBox(wxRect(24, 3, 40, 14), control), wxRect(23, 2, 42, 16));
    // a caption-less box: the picture's rectangle from x 0, as high as the control
    EXPECT_EQ(ToggleLayout::WidenFocusBox(wxRect(0, 0, 16, 20), control), wxRect(0, 0, 17, 20));
    // The left side grows from 90 to 89, but the right edge stays at 99: one more would reach the
    // control's width of 100. Top and bottom still have room.
    EXPECT_EQ(ToggleLayout::WidenFocusBox(wxRect(90, 2, 9, 16), control), wxRect(89, 1, 10, 18));
}

} // namespace
} // namespace zy
