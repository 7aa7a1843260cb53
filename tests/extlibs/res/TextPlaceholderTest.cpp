#include "extlibs/res/TextPlaceholder.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zy {
namespace {

// The named placeholder is the literal the dialogs expand, to the byte, at any number of digits.
static_assert(std::string_view(TextPlaceholder<0>) == "{{0}}");
static_assert(std::string_view(TextPlaceholder<56>) == "{{56}}");
static_assert(std::string_view(TextPlaceholder<61618>) == "{{61618}}");

TEST(TextPlaceholder, HoldsInATableOfCaptions) {
    static constexpr const char* kCaptions[] = {TextPlaceholder<30>, TextPlaceholder<925>};
    EXPECT_STREQ("{{30}}", kCaptions[0]);
    EXPECT_STREQ("{{925}}", kCaptions[1]);
    // One literal per id: two uses share its storage.
    EXPECT_EQ(TextPlaceholder<925>, kCaptions[1]);
}

} // namespace
} // namespace zy
