/*
 * Checks the cursor number for handles 0 to 8 and for a value on either side, -1 and 9. The chosen
 * held look may change the answer only while a handle is held.
 */
#include "app/core/HandleCursor.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(HandleCursor, EachHandleHoveredAndHeldInBothHeldLooks) {
    // Handle 8 gives 889 in both held looks, and values outside the range give 369 in every state.
    const struct {
        int handle;
        int hovered;
        int heldResize;  // HeldHandleCursor::Resize
        int heldEndHeld; // HeldHandleCursor::EndHeld
    } cases[] = {
        {0, 364, 364, 887}, {3, 364, 364, 887},  {1, 368, 368, 887}, {2, 368, 368, 887},
        {4, 362, 362, 887}, {5, 362, 362, 887},  {6, 363, 363, 887}, {7, 363, 363, 887},
        {8, 888, 889, 889}, {-1, 369, 369, 369}, {9, 369, 369, 369},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(c.hovered, HandleCursor(c.handle, false, HeldHandleCursor::Resize));
        EXPECT_EQ(c.hovered, HandleCursor(c.handle, false, HeldHandleCursor::EndHeld));
        EXPECT_EQ(c.heldResize, HandleCursor(c.handle, true, HeldHandleCursor::Resize));
        EXPECT_EQ(c.heldEndHeld, HandleCursor(c.handle, true, HeldHandleCursor::EndHeld));
    }
}

} // namespace
} // namespace zy
