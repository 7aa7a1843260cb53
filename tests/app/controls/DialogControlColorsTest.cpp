#include "app/controls/DialogControlColors.h"

#include <gtest/gtest.h>

using zy::DialogControlColors;

TEST(DialogControlColors, TextsAreTransparentAndEditsThatCannotBeTypedIntoAreWhite) {
    using Fill = DialogControlColors::Fill;
    using Kind = DialogControlColors::Kind;
    EXPECT_EQ((DialogControlColors::Rule{true, Fill::None}), DialogControlColors::For(Kind::Button));
    EXPECT_EQ((DialogControlColors::Rule{true, Fill::White}), DialogControlColors::For(Kind::Static));
    EXPECT_EQ((DialogControlColors::Rule{false, Fill::Toolkit}), DialogControlColors::For(Kind::Other));
    EXPECT_EQ(Fill::Toolkit, DialogControlColors::EditFill(true, false));
    EXPECT_EQ(Fill::White, DialogControlColors::EditFill(false, false));
    EXPECT_EQ(Fill::White, DialogControlColors::EditFill(true, true));
    EXPECT_EQ(Fill::White, DialogControlColors::EditFill(false, true));
}

// Dialogs that leave read-only edit boxes out of the white show them on the window face, read-only
// whether enabled or not; their other edit boxes follow the shared rule.
TEST(DialogControlColors, ReadOnlyEditsOfTheirOwnLookSitOnTheWindowFace) {
    using Fill = DialogControlColors::Fill;
    EXPECT_EQ(Fill::Face, DialogControlColors::EditFill(true, true, true));
    EXPECT_EQ(Fill::Face, DialogControlColors::EditFill(false, true, true));
    EXPECT_EQ(Fill::Toolkit, DialogControlColors::EditFill(true, false, true));
    EXPECT_EQ(Fill::White, DialogControlColors::EditFill(false, false, true));
}
