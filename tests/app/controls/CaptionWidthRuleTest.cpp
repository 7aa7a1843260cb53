#include "app/controls/TextResolution.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// One rule for every captioned skinned button: the 96-dpi width while the caption fits it with 12
// pixels either side, else what the caption needs but never less than the scaled width.
TEST(CaptionedButtonWidth, KeepsTheTemplateWidthWhileTheCaptionFitsElseGrowsToAtLeastTheScaledOne) {
    struct Case {
        const char* name;
        int caption, width96, dpi, expected;
    } cases[] = {
        {"fits at 96", 50, 100, 96, 100},
        {"just fits", 76, 100, 96, 100},
        {"one pixel over at 96", 77, 100, 96, 101},
        {"long at 96", 150, 100, 96, 174},
        {"fits at 144: the layout keeps its button", 76, 100, 144, 100},
        {"over at 144: the scaled width", 77, 100, 144, 150},
        {"longer than the scaled width at 144", 140, 100, 144, 164},
        {"a wider template", 100, 150, 144, 150},
        {"a wider template grown", 130, 150, 144, 225},
        {"below 96 counts as 96", 77, 100, 72, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, CaptionedButtonWidth(c.caption, c.width96, c.dpi));
    }
}

} // namespace
} // namespace zy
