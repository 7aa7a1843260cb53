/*
 * Checks the pictures embedded in the program and the pixel routines that fit them to controls.
 * Pictures are looked up by number and decoded into a wxImage, whose size and alpha channel must
 * match both the table here and the embedded one. The pixel routines get small synthetic images
 * instead, several of them coloured by position so that a wrong row or column shows up as a wrong
 * value. The last tests cover layout decisions that need no pixels: which tiles cover a window and
 * how a picture is scaled.
 */
#include "app/controls/CSplashImage.h"
#include "app/controls/CZyBGImage.h"
#include "app/controls/PngResource.h"
#include "app/controls/SkinPixels.h"
#include "app/res/SkinResources.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

// One expected picture. The alpha field tells whether the decoded image has an alpha channel, not
// whether a pixel is translucent: 3333 is fully opaque and still true.
struct SkinRow {
    unsigned id;
    int width, height;
    bool alpha;
};

// The pictures the controls rely on, with the size and format their drawing assumes.
const SkinRow kSkins[] = {
    {3271, 100, 24, false},   {3272, 100, 24, false}, {3273, 100, 24, false}, {3274, 100, 24, false},
    {3262, 16, 16, false},    {3263, 16, 16, false},  {3264, 16, 16, false},  {3265, 22, 22, true},
    {3266, 22, 22, true},     {3267, 22, 22, true},   {3214, 136, 26, true},  {3215, 136, 26, true},
    {3216, 136, 26, true},    {3217, 136, 26, true},  {3321, 200, 26, true},  {3322, 200, 26, true},
    {3323, 200, 26, true},    {3324, 200, 26, true},  {3208, 24, 24, true},   {3209, 24, 24, true},
    {3210, 24, 24, true},     {3275, 24, 24, false},  {3278, 24, 24, false},  {3279, 24, 24, false},
    {3282, 24, 24, false},    {3268, 84, 84, false},  {3269, 84, 84, false},  {3333, 476, 20, true},
    {61253, 570, 330, false}, {3325, 480, 360, true}, {3144, 60, 40, false},  {3167, 60, 40, false},
    {3184, 172, 40, false},   {3191, 172, 40, false}, {241, 48, 48, true},    {3225, 246, 48, true},
    {3219, 246, 48, true},    {3232, 24, 24, true},   {3270, 24, 24, true},   {3291, 22, 22, false},
    {3294, 22, 22, false},    {3301, 22, 22, false},  {3307, 22, 22, false},  {3308, 60, 27, true},
    {3309, 280, 27, false},
};

TEST(SkinPictures, EveryListedPictureDecodesAtItsSizeAndFormat) {
    for (const SkinRow& row : kSkins) {
        // The trace puts the picture's number into a failure message. A failed ASSERT ends the
        // whole test, so the size checks never run on an image that did not decode.
        SCOPED_TRACE(row.id);
        ASSERT_NE(zy::FindPngResource(row.id), nullptr);
        wxImage image;
        LoadPngResource(image, row.id, false);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), row.width);
        EXPECT_EQ(image.GetHeight(), row.height);
        EXPECT_EQ(image.HasAlpha(), row.alpha);
    }
    // and the whole embedded table agrees with what decodes
    for (const zy::PngResource& r : zy::AllPngResources()) {
        SCOPED_TRACE(r.id);
        wxImage image;
        LoadPngResource(image, r.id, false);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(wxSize(image.GetWidth(), image.GetHeight()), wxSize(r.width, r.height));
        EXPECT_EQ(image.HasAlpha(), r.alpha);
    }
}

TEST(SkinPictures, MissingIdLeavesTheImageEmpty) {
    for (unsigned id : {0u, 1u, 3000u, 61328u, 70000u}) {
        SCOPED_TRACE(id);
        // The image starts out valid, so a load that merely left its argument alone would fail
        // here: a missing number has to clear it.
        wxImage image(4, 4);
        LoadPngResource(image, id, false);
        EXPECT_FALSE(image.IsOk());
    }
}

TEST(SkinPictures, OpaqueRgbaPictureKeepsItsAlphaChannel) {
    // 3333 is stored with alpha although every pixel is opaque; wx would otherwise drop the channel
    wxImage image;
    LoadPngResource(image, 3333, false);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(10, 10), 255);
}

// Builds a 1 x 1 image. A negative alpha means no alpha channel at all, which is a different case
// from alpha 255. The constructor is told not to clear the pixel, so SetRGB must fill it, and
// SetAlpha needs the channel that InitAlpha creates.
wxImage OnePixel(unsigned char r, unsigned char g, unsigned char b, int alpha) {
    wxImage image(1, 1, false);
    image.SetRGB(0, 0, r, g, b);
    if (alpha >= 0) {
        image.InitAlpha();
        image.SetAlpha(0, 0, static_cast<unsigned char>(alpha));
    }
    return image;
}

TEST(SkinPixels, PremultiplyScalesOnlyTranslucentPixels) {
    // At alpha 128 red is 200 * 128 / 255 = 100.4, stored as 100; green and blue become 50 and 25.
    // The -1 row has no alpha channel and must pass through unchanged.
    struct Case {
        int alpha;
        unsigned char r, g, b;
    } cases[] = {{128, 100, 50, 25}, {255, 200, 100, 50}, {0, 0, 0, 0}, {-1, 200, 100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        wxImage image = OnePixel(200, 100, 50, c.alpha);
        PremultiplyAlpha(image);
        EXPECT_EQ(image.GetRed(0, 0), c.r);
        EXPECT_EQ(image.GetGreen(0, 0), c.g);
        EXPECT_EQ(image.GetBlue(0, 0), c.b);
        if (c.alpha >= 0) {
            EXPECT_EQ(image.GetAlpha(0, 0), c.alpha);
        }
    }
}

TEST(SkinPixels, BlendPutsStraightAlphaOverTheBackground) {
    const wxImage background = OnePixel(10, 20, 30, -1);
    // At alpha 128 red is (200 * 128 + 10 * 127) / 255 = 26870 / 255 = 105.
    struct Case {
        int alpha;
        unsigned char r, g, b;
    } cases[] = {
        {0, 10, 20, 30},     // fully transparent: background unchanged
        {255, 200, 100, 50}, // opaque: the picture
        {128, 105, 60, 40},  // (p*a + b*(255-a)) / 255, integer division
        {-1, 200, 100, 50},  // no alpha: copied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        wxImage out = SkinPixels::BlendOver(OnePixel(200, 100, 50, c.alpha), background);
        EXPECT_EQ(out.GetRed(0, 0), c.r);
        EXPECT_EQ(out.GetGreen(0, 0), c.g);
        EXPECT_EQ(out.GetBlue(0, 0), c.b);
        // The background is already mixed in, so a remaining alpha channel would let the result be
        // blended a second time.
        EXPECT_FALSE(out.HasAlpha());
    }
}

TEST(SkinPixels, StretchedButtonRepeatsTheCentreColumn) {
    // a 100-pixel picture on a 160-pixel button
    for (int x = 0; x < 160; ++x) {
        SCOPED_TRACE(x);
        // Columns 0-49 stay in place, column 50 fills 50-109, and from 110 on the source is x
        // minus the 60 added pixels. As 110 - 60 is 50 too, the centre column appears 61 times.
        int expected = x < 50 ? x : x < 110 ? 50 : x - 60;
        EXPECT_EQ(SkinPixels::StretchSourceColumn(x, 100, 160), expected);
    }
    wxImage picture(100, 1, false);
    for (int x = 0; x < 100; ++x)
        picture.SetRGB(x, 0, x, 0, 0);
    wxImage stretched = SkinPixels::StretchHorizontally(picture, 160);
    ASSERT_EQ(stretched.GetWidth(), 160);
    EXPECT_EQ(stretched.GetRed(49, 0), 49);
    EXPECT_EQ(stretched.GetRed(50, 0), 50);
    EXPECT_EQ(stretched.GetRed(109, 0), 50);
    EXPECT_EQ(stretched.GetRed(110, 0), 50);
    EXPECT_EQ(stretched.GetRed(159, 0), 99);
}

// A button narrower than its picture keeps both edges: the left part of the picture, then its right end.
TEST(SkinPixels, NarrowerButtonKeepsBothEdges) {
    // a 100-pixel picture on a 32-pixel button: columns 0-15, then 84-99
    for (int x = 0; x < 32; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(SkinPixels::StretchSourceColumn(x, 100, 32), x < 16 ? x : x + 68);
    }
    // An odd width has no equal halves, yet the outermost columns must still come from the
    // picture's two ends.
    EXPECT_EQ(SkinPixels::StretchSourceColumn(0, 100, 33), 0);
    EXPECT_EQ(SkinPixels::StretchSourceColumn(32, 100, 33), 99);
    EXPECT_EQ(SkinPixels::StretchSourceColumn(0, 100, 100), 0);
    EXPECT_EQ(SkinPixels::StretchSourceColumn(99, 100, 100), 99);
}

TEST(SkinPixels, TallerButtonRepeatsTheCentreRow) {
    // a 24-pixel picture on a 30-pixel button: rows 0-11, row 12 seven times, rows 13-23
    wxImage picture(2, 24, false);
    // Red holds the row, green the column and alpha 100 plus the row, which shows that alpha moves
    // along with the colour and that columns stay put.
    picture.InitAlpha();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 2; ++x) {
            picture.SetRGB(x, y, y, x, 0);
            picture.SetAlpha(x, y, static_cast<unsigned char>(100 + y));
        }
    wxImage taller = SkinPixels::StretchVertically(picture, 30);
    ASSERT_EQ(taller.GetHeight(), 30);
    ASSERT_TRUE(taller.HasAlpha());
    for (int y = 0; y < 30; ++y) {
        SCOPED_TRACE(y);
        const int expected = y < 12 ? y : y < 18 ? 12 : y - 6;
        EXPECT_EQ(taller.GetRed(1, y), expected);
        EXPECT_EQ(taller.GetGreen(1, y), 1);
        EXPECT_EQ(taller.GetAlpha(0, y), 100 + expected);
    }
    EXPECT_FALSE(SkinPixels::StretchVertically(picture, 0).IsOk());
}

// The spin's picture is drawn at any size: its frame, one pixel on the picture's edge, stays whole
// on every side whether the picture shrinks or grows (a plain scale dropped the right column).
TEST(SkinPixels, ScaledPictureKeepsItsEdgeFrame) {
    wxImage spin(22, 22, false);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            const bool edge = x == 0 || y == 0 || x == 21 || y == 21;
            spin.SetRGB(x, y, edge ? 0x99 : 0xFF, edge ? 0x99 : 0xFF, edge ? 0x99 : 0xFF);
        }
    // 17 x 23 shrinks the width while the height grows, so each axis has to be handled on its own.
    for (const wxSize size :
         {wxSize(17, 23), wxSize(16, 22), wxSize(24, 32), wxSize(33, 33), wxSize(22, 22)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        const wxImage scaled = SkinPixels::ScaleKeepingEdges(spin, size);
        ASSERT_EQ(scaled.GetSize(), size);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const bool edge = x == 0 || y == 0 || x == size.x - 1 || y == size.y - 1;
                ASSERT_EQ(scaled.GetRed(x, y), edge ? 0x99 : 0xFF) << x << ", " << y;
            }
    }
    EXPECT_FALSE(SkinPixels::ScaleKeepingEdges(spin, wxSize(0, 10)).IsOk());
}

// The height is the larger of the picture's and the caption's plus 4 pixels: 20 + 4 still fits in
// 24, 21 + 4 gives 25, and 39 + 4 = 43 exceeds even the 40-pixel picture.
TEST(SkinPixels, ButtonGrowsOnlyForACaptionTallerThanItsPicture) {
    struct Case {
        int picture, caption, height;
    } cases[] = {
        {24, 0, 24},                // no caption
        {24, 15, 24},               // 96 dpi, Latin
        {24, 20, 24},               // exactly fits with its margins
        {24, 21, 25}, {24, 39, 43}, // 144 dpi
        {40, 26, 40}, {40, 39, 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(SkinPixels::CaptionFitHeight(c.picture, c.caption), c.height);
    }
}

TEST(CZyBGImage, TilesHeaderBandThenBodyRows) {
    using Tile = CZyBGImage::Tile;
    // A tile holds the picture part (0 for the top band, 1 for the rows below), then x, y, width
    // and height. The width splits into 84 + 84 + 32 and the height into 84 + 16, so the last
    // tiles are cut at the window's edge.
    const std::vector<Tile> expected = {
        {0, 0, 0, 84, 84},  {0, 84, 0, 84, 84},  {0, 168, 0, 32, 84},
        {1, 0, 84, 84, 16}, {1, 84, 84, 84, 16}, {1, 168, 84, 32, 16},
    };
    EXPECT_EQ(CZyBGImage::Tiles(200, 100, 84, 84), expected);
    EXPECT_TRUE(CZyBGImage::Tiles(200, 100, 0, 0).empty());
    // the main window's 476 x 20 picture fills a wide window in 20-pixel bands
    auto bands = CZyBGImage::Tiles(1000, 50, 476, 20);
    // Three columns (476, 476, 48) times three rows (20, 20, 10) make nine tiles, listed row by
    // row, so index 3 starts the second row. The count is asserted first because the indexes below
    // depend on it.
    ASSERT_EQ(bands.size(), 9u);
    EXPECT_EQ(bands[3], (Tile{1, 0, 20, 476, 20}));
    EXPECT_EQ(bands[8], (Tile{1, 952, 40, 48, 10}));
}

TEST(CSplashImage, CopiesAtItsSizeShrinksPlainAndEnlargesSmooth) {
    using Mode = CSplashImage::Mode;
    EXPECT_EQ(CSplashImage::ChooseMode(570, 330, 570, 330), Mode::Copy);
    EXPECT_EQ(CSplashImage::ChooseMode(400, 300, 570, 330), Mode::Shrink);
    EXPECT_EQ(CSplashImage::ChooseMode(600, 400, 570, 330), Mode::Enlarge);
    // The target size comes before the picture's. An equal width with a lower height is neither a
    // copy nor a shrink, so it takes the smooth path.
    EXPECT_EQ(CSplashImage::ChooseMode(570, 200, 570, 330), Mode::Enlarge);
}

} // namespace
} // namespace zy
