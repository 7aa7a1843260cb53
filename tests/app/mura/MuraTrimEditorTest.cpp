/*
 * Drives the trim rectangle editor with presses, drags, releases and arrow keys and checks the
 * rectangle that results, then checks how a picture is fitted into a square view. Hit codes tie
 * the editor together: HitTest turns a point into a code, and Press takes a code that decides what
 * the next Drag moves. Edges are inclusive, so 100 to 199 is a span of 100 pixels.
 */
#include "app/mura/MuraTrimEditor.h"
#include "app/mura/MuraPictureFit.h"

#include <gtest/gtest.h>

namespace {

using zy::MuraTrimEditor;
using zy::MuraTrimRect;

TEST(MuraTrimEditor, HitTestFindsTheRectangleItsSidesAndCorners) {
    // Codes 0 to 3 are the top-left, top-right, bottom-left and bottom-right corners, 4 to 7 the
    // left, right, top and bottom sides, 8 the inside and -1 a miss. A point 3 pixels outside
    // still hits, one 5 pixels outside does not. A side is gripped near its middle: (97, 200)
    // gives 4, but (97, 150) gives 8.
    const MuraTrimRect mapped{100, 100, 300, 300};
    struct Case {
        int x, y, code;
    };
    for (const Case& c : {Case{106, 150, 8}, Case{94, 150, -1}, Case{150, 305, -1}, Case{97, 97, 0},
                          Case{302, 302, 3}, Case{302, 97, 1}, Case{97, 302, 2}, Case{97, 200, 4},
                          Case{302, 200, 5}, Case{200, 97, 6}, Case{200, 302, 7}, Case{97, 150, 8}})
        EXPECT_EQ(MuraTrimEditor::HitTest(mapped, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(MuraTrimEditor, StartsWithNoHitAndAPressBesideDeselects) {
    MuraTrimEditor e;
    EXPECT_EQ(e.HitCode(), MuraTrimEditor::kNone);
    e.SetTrimRect({100, 100, 400, 400});
    e.Press(8, 200, 200);
    EXPECT_TRUE(e.TrimActive());
    e.Release();
    e.Press(MuraTrimEditor::kNone, 10, 10);
    EXPECT_FALSE(e.TrimActive());
    EXPECT_FALSE(e.Dragging());
    EXPECT_FALSE(e.Drag(50, 50));
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{100, 100, 400, 400}));
}

TEST(MuraTrimEditor, DragKeepsTheMinimumSpanAndStaysInThePicture) {
    MuraTrimEditor e;
    e.SetImageSize(980, 980);
    e.SetTrimRect({100, 100, 400, 400});
    // the right side dragged past the left one
    e.Press(5, 400, 250);
    // The left side stays at 100 and the right one stops at the minimum span of 100 pixels: 100 +
    // 100 - 1 = 199.
    ASSERT_TRUE(e.Drag(50, 250));
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{100, 100, 199, 400}));
    e.Release();
    // moved beyond the right border: width kept, ends at the last column
    e.SetTrimRect({100, 100, 400, 400});
    e.Press(8, 200, 200);
    // The move is measured from the press point: 900 - 200 = 700 to the right and 50 up. That
    // would put the right side at 1100, so the rectangle is pushed back by 121, from 800 to 679.
    ASSERT_TRUE(e.Drag(900, 150));
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{679, 50, 979, 350}));
    // a corner dragged outside is clamped
    e.Release();
    e.SetTrimRect({100, 100, 400, 400});
    e.Press(0, 100, 100);
    ASSERT_TRUE(e.Drag(-40, -70));
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{0, 0, 400, 400}));
}

TEST(MuraTrimEditor, ArrowKeysActOnlyOnASelectedRectangleWithNoButtonDown) {
    MuraTrimEditor e;
    e.SetImageSize(980, 980);
    e.SetTrimRect({0, 0, 979, 979});
    EXPECT_FALSE(e.ArrowKey(1, 0, false));
    e.Press(8, 500, 500);
    EXPECT_FALSE(e.ArrowKey(1, 0, true));
    e.Release();
    // Setting a new rectangle keeps the selection, so the arrow key below works without another
    // press.
    e.SetTrimRect({10, 10, 500, 500});
    ASSERT_TRUE(e.ArrowKey(-1, 0, false));
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{9, 10, 499, 500}));
    e.SetTrimRect({0, 0, 500, 500});
    ASSERT_TRUE(e.ArrowKey(-1, -1, false)); // pushed back inside
    EXPECT_EQ(e.TrimRect(), (MuraTrimRect{0, 0, 500, 500}));
}

TEST(MuraPictureFit, WidePictureIsCentredVerticallyWithOneScale) {
    // The longer side fills the view: 490 x 245 becomes 200 x 100, and half of the 100 rows left
    // over gives the offset of 50.
    const zy::MuraPictureFit fit({10, 20, 200, 200}, 490, 245);
    EXPECT_EQ(fit.Offset(), 50);
    EXPECT_EQ(fit.SourceSide(), 490);
    EXPECT_EQ(fit.Destination(), (zy::MuraViewRect{10, 70, 200, 200}));
    const auto m = fit.MarkerSquare(245, 122);
    ASSERT_TRUE(m.has_value());
    // centre (100, 50) at the same scale on both axes, moved by the offset, grown by 2
    EXPECT_EQ(*m, (zy::MuraViewRect{10 + 97 - 2, 20 + 50 + 47 - 2, 11, 11}));
    EXPECT_FALSE(fit.MarkerSquare(-1, 100).has_value());
    EXPECT_FALSE(fit.MarkerSquare(100, -1).has_value());
}

TEST(MuraPictureFit, TallAndSquarePictures) {
    const zy::MuraPictureFit tall({0, 0, 200, 200}, 245, 490);
    EXPECT_EQ(tall.Offset(), 50);
    EXPECT_EQ(tall.Destination().x, 50);
    const zy::MuraPictureFit square({0, 0, 200, 200}, 980, 980);
    EXPECT_EQ(square.Offset(), 0);
    EXPECT_EQ(*square.MarkerSquare(0, 0), (zy::MuraViewRect{-2, -2, 11, 11}));
}

} // namespace
