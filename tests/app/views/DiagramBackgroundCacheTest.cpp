/*
 * Compares diagrams drawn through the background cache with the same diagrams drawn directly by
 * the drawing library, pixel by pixel. Both sides start from a white canvas with a black source
 * colour, so a difference can only come from the cache. Without a loaded library the cache must
 * draw nothing and hold nothing.
 */
#include "app/views/DiagramBackgroundCache.h"
#include "app/views/DrawingLibrary.h"
#include "drawing/PixelCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using zy::views::DiagramBackgroundCache;
using zy::views::DrawingLibrary;

// Needs a loaded library: without one the call also answers 0, and the result would be a blank
// white canvas.
std::vector<uint32_t> Direct(const DrawingLibrary& library, int side, int kind, int labels) {
    PixelCanvas canvas(side, side, 0xFFFFFF);
    cairo_set_source_rgb(canvas.Dc(), 0, 0, 0);
    EXPECT_EQ(0, ZY_DRAWING_CALL(&library, CZy2DDrawing_ChromaticityDiagram, canvas.Dc(),
                                 ZyDrawRect{0, 0, side, side}, kind, 0, labels));
    return canvas.Pixels();
}

// Compares the low three bytes and ignores the top one. 0xFF0000 against 0xFE0003 gives 3, the
// larger of 1 and 3. Both pictures must have the same size, as the first one's length drives the
// loop.
int LargestChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
    return largest;
}

TEST(DiagramBackgroundCache, RedrawsShowTheSamePictureAsTheLibrary) {
    DrawingLibrary library;
    ASSERT_EQ(0, library.Load());
    DiagramBackgroundCache cache;
    // One cache serves all three pairs, so a picture kept for the previous kind or label setting
    // would show up as a difference. The second round repeats the same request on a fresh canvas.
    for (auto [kind, labels] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " labels " << labels);
        for (int round = 0; round < 2; ++round) {
            PixelCanvas canvas(200, 200, 0xFFFFFF);
            cairo_set_source_rgb(canvas.Dc(), 0, 0, 0);
            ASSERT_EQ(0, cache.Draw(&library, canvas.Dc(), {0, 0, 200, 200}, kind, 0, labels));
            EXPECT_TRUE(cache.Holds());
            // Exact without labels; anti-aliased label edges may round one step apart.
            EXPECT_LE(LargestChannelDifference(Direct(library, 200, kind, labels), canvas.Pixels()),
                      labels ? 2 : 0);
        }
    }
}

TEST(DiagramBackgroundCache, WithoutTheLibraryNothingIsDrawnOrKept) {
    DrawingLibrary none;
    DiagramBackgroundCache cache;
    PixelCanvas canvas(50, 50, 0xFFFFFF);
    // An unloaded library and a null pointer both count as success with nothing drawn, so the
    // canvas must equal this snapshot after both calls.
    const auto before = canvas.Pixels();
    EXPECT_EQ(0, cache.Draw(&none, canvas.Dc(), {0, 0, 50, 50}, 0, 0, 1));
    EXPECT_EQ(0, cache.Draw(nullptr, canvas.Dc(), {0, 0, 50, 50}, 0, 0, 1));
    EXPECT_FALSE(cache.Holds());
    EXPECT_TRUE(canvas.ChangedSince(before).empty());
}

} // namespace
