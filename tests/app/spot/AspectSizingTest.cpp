#include "app/spot/AspectSizing.h"

#include <gtest/gtest.h>

using namespace zy;

TEST(AspectSizing, EdgesAndCornersFollowTheRatio) {
    using E = AspectSizing::Edge;
    const AspectSizing sizing(2.0); // 2:1
    struct Case {
        E edge;
        PixelRect dragged, expected;
    };
    const Case cases[] = {
        {E::Right, {10, 20, 410, 300}, {10, 20, 410, 220}},
        {E::Left, {0, 20, 301, 300}, {0, 20, 301, 170}},
        {E::Bottom, {10, 20, 410, 171}, {10, 20, 312, 171}},
        {E::Top, {10, 0, 410, 100}, {10, 0, 210, 100}},
        // 300 x 200 is narrower than 2:1: the width follows the height
        {E::BottomRight, {0, 0, 300, 200}, {0, 0, 400, 200}},
        {E::TopLeft, {100, 0, 400, 200}, {0, 0, 400, 200}},
        // 500 x 200 is wider: the height follows the width
        {E::BottomLeft, {0, 0, 500, 200}, {0, 0, 500, 250}},
        {E::TopRight, {0, 100, 500, 300}, {0, 50, 500, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, sizing.WhileDragging(c.edge, c.dragged)) << int(c.edge);
}

TEST(AspectSizing, ResizeWithoutAnEdgeLetsTheLargerChangeLead) {
    using S = AspectSizing::Size;
    const AspectSizing sizing(1.5);
    EXPECT_EQ((S{900, 600}), sizing.AfterResize({600, 400}, {900, 400}, {600, 400}, {}));
    EXPECT_EQ((S{750, 500}), sizing.AfterResize({600, 400}, {600, 500}, {600, 400}, {}));
    EXPECT_EQ((S{600, 400}), sizing.AfterResize({600, 400}, {300, 400}, {600, 400}, {}));
}

TEST(AspectSizing, ResizeNeverGrowsPastTheSizeGivenOrTheScreen) {
    using S = AspectSizing::Size;
    const AspectSizing sizing(1.5);
    const S minimum{600, 400};
    const struct {
        S wanted, room, kept;
    } cases[] = {
        // given in both directions (maximised, or set by the desktop): the shape inside it
        {{1910, 1040}, {1920, 1050}, {1560, 1040}},
        {{1910, 1040}, {}, {1560, 1040}},
        {{700, 1000}, {1920, 1050}, {700, 466}},
        // one edge dragged: the other side follows up to the screen's room
        {{1500, 400}, {1920, 900}, {1350, 900}},
        {{600, 800}, {1000, 1050}, {1000, 666}},
        {{900, 400}, {1920, 1050}, {900, 600}},
        // the least size holds even where the room is smaller
        {{500, 300}, {550, 350}, {600, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kept, sizing.AfterResize(minimum, c.wanted, minimum, c.room))
            << c.wanted.width << "x" << c.wanted.height;
}
