/*
 * Checks the geometry of a tab row, where the current tab is raised over its neighbours, and the
 * limit on caption length.
 */
#include "app/controls/TabRowLayout.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(TabRow, CurrentTabIsRaisedAndCentredOthersSitAtTheBottom) {
    // Tabs are text width plus 20, at least 40: 70, 40 and 100 from x 2. The current one grows by
    // 2 on both sides, so 72 to 112 becomes 70 to 114.
    const TabRowLayout row({50, 10, 80}, 14);
    EXPECT_EQ(row.RowHeight(), 24);
    EXPECT_EQ(row.TabRect(0, 1), wxRect(2, 2, 70, 22));
    EXPECT_EQ(row.TabRect(1, 1), wxRect(70, 0, 44, 25)) << "40 wide at least, raised";
    EXPECT_EQ(row.TabRect(2, 1).x, 112);
    EXPECT_EQ(row.HitTest(wxPoint(71, 5), 1), 1) << "the raised tab covers its neighbour's edge";
    EXPECT_EQ(row.HitTest(wxPoint(5, 1), 1), -1);
    EXPECT_EQ(row.HitTest(wxPoint(150, 10), 1), 2);
    EXPECT_EQ(row.CaptionTop(1, 1, 14), 5);
    EXPECT_EQ(row.CaptionTop(0, 1, 14), 2 + 22 - 2 - 14);
}

TEST(TabRow, CaptionsAreCutTo255Characters) {
    EXPECT_EQ(TabRowLayout::Caption(wxString('x', 300)).length(), 255u);
    EXPECT_EQ(TabRowLayout::Caption("Paths"), "Paths");
}

} // namespace
} // namespace zy
