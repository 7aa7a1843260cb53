/*
 * Checks how three float planes, X, Y and Z, become a 24-bit bitmap, in colour through a
 * conversion library or in grey from Y alone. The first tests pin down the bitmap itself, whose
 * rows are stored bottom-up and padded, because the later ones read their results through its
 * pixel addresses. The colour tests then use a library that counts its calls, to show which pixels
 * are converted and which get a fixed sentinel colour. A final comparison holds the real library's
 * picture against the plain conversion, byte for byte.
 */
#include "app/views/XyzPictureRenderer.h"
#include "app/views/CMyDibSection.h"
#include "extlibs/Zy2DCalculateColor/ColorCalculator.h"
#include "shared/PixelSentinels.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace zy {
namespace {

// Counts the conversions and answers a colour built from the pixel's column and row.
class CountingRgb : public XyzToRgbLibrary {
public:
    bool loadable = true;
    int loads = 0, frees = 0, calls = 0;
    bool Load() override {
        ++loads;
        return loadable;
    }
    void Free() override { ++frees; }
    // X is added to the bits from 16 up and Y to the lowest ones, so X 5 and Y 7 give 0x00152037;
    // Z is ignored. X passes through int because a negative double has no defined conversion to an
    // unsigned type; X -1 wraps and gives 0x000F2030.
    std::uint32_t Rgb(double x, double y, double) override {
        ++calls;
        return 0x00102030u + (static_cast<std::uint32_t>(static_cast<int>(x)) << 16) +
               static_cast<std::uint32_t>(y);
    }
};

// The planes lie one after the other, each with kXyzPlaneValues places whatever the size of the
// picture.
std::vector<float> Planes(float x, float y, float z) {
    std::vector<float> v(3 * kXyzPlaneValues);
    std::fill(v.begin(), v.begin() + kXyzPlaneValues, x);
    std::fill(v.begin() + kXyzPlaneValues, v.begin() + 2 * kXyzPlaneValues, y);
    std::fill(v.begin() + 2 * kXyzPlaneValues, v.end(), z);
    return v;
}

// The first byte in memory becomes the highest one, which matches the colour values passed to
// SetPixel and Fill.
std::uint32_t PixelOf(const CMyDibSection& s, int row, int column) {
    const std::uint8_t* p = s.GetPixelAddress(row, column);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

TEST(CMyDibSection, HeaderAndPaddingOf490) {
    CMyDibSection s;
    ASSERT_EQ(s.Create(490, 490), 0);
    const DibHeader* h = s.Header();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->size, 40u);
    EXPECT_EQ(h->width, 490);
    EXPECT_EQ(h->height, 490);
    EXPECT_EQ(h->planes, 1);
    EXPECT_EQ(h->bitCount, 24);
    EXPECT_EQ(h->compression, 0u);
    // 490 pixels take 1470 bytes, and rows are padded to a multiple of 4, giving 1472.
    EXPECT_EQ(s.Stride(), 1472);
    EXPECT_EQ(h->sizeImage, 1472u * 490u);
    EXPECT_EQ(h->xPelsPerMeter, 3779);
    EXPECT_EQ(h->yPelsPerMeter, 3779);
    EXPECT_EQ(h->clrUsed, 0u);
    // 3779 pixels per metre * 0.0254 = 95.99, rounded to 96 per inch.
    EXPECT_EQ(s.Resolution(), 96);
    // Row 0 is the top, stored last.
    EXPECT_EQ(s.GetPixelAddress(0, 0), s.Bits() + 1472 * 489);
    // A row outside the picture yields the start of the bits; computed like a valid row, -1 would
    // point just past the last one.
    EXPECT_EQ(s.GetPixelAddress(-1, 0), s.Bits());
    EXPECT_EQ(s.GetPixelAddress(489, 2), s.Bits() + 6);
}

TEST(CMyDibSection, SetPixelBoundsAndByteOrder) {
    CMyDibSection s;
    ASSERT_EQ(s.Create(4, 3), 0);
    s.Fill(0x00AABBCC);
    EXPECT_EQ(PixelOf(s, 2, 3), 0x00AABBCCu);
    const std::vector<std::uint8_t> before(s.Bits(), s.Bits() + s.Header()->sizeImage);
    // In a 4 by 3 picture each pair lies one step outside a different edge; all are refused with 7
    // and no byte may change.
    for (auto [x, y] : {std::pair{4, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_EQ(s.SetPixel(x, y, 0), 7) << x << "," << y;
    EXPECT_EQ(std::vector<std::uint8_t>(s.Bits(), s.Bits() + s.Header()->sizeImage), before);
    EXPECT_EQ(s.SetPixel(1, 0, 0x00010203), 0);
    // SetPixel takes x before y, GetPixelAddress the row before the column, so (1, 0) and (0, 1)
    // are the same pixel.
    const std::uint8_t* p = s.GetPixelAddress(0, 1);
    EXPECT_EQ(p[0], 0x01); // blue first
    EXPECT_EQ(p[2], 0x03);
    const auto rgb = s.ToTopDownRgb();
    EXPECT_EQ(rgb[3], 0x03); // red first, row 0 first
    EXPECT_EQ(rgb[5], 0x01);
}

TEST(CMyDibSection, SameSizeCreateKeepsPixelsOtherSizeRebuilds) {
    CMyDibSection s;
    ASSERT_EQ(s.Create(8, 8), 0);
    ASSERT_EQ(s.SetPixel(3, 3, 0x00123456), 0);
    const std::uint8_t* bits = s.Bits();
    ASSERT_EQ(s.Create(8, 8), 0);
    EXPECT_EQ(s.Bits(), bits);
    EXPECT_EQ(PixelOf(s, 3, 3), 0x00123456u);
    ASSERT_EQ(s.Create(9, 8), 0);
    // A different size starts out black, with nothing carried over.
    EXPECT_EQ(PixelOf(s, 3, 3), 0u);
}

TEST(CMyDibSection, CreateFromBitsAndFailures) {
    CMyDibSection s;
    ASSERT_EQ(s.Create(2, 2), 0);
    EXPECT_EQ(s.CreateFromBits(nullptr, 2, 2), 7);
    EXPECT_FALSE(s.IsCreated()); // the old section went first
    // Two pixels take 6 bytes and 2 of padding, so the second row of the source starts at index 8.
    // It is the top row, and its second pixel is 10, 11, 12.
    const std::uint8_t src[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    ASSERT_EQ(s.CreateFromBits(src, 2, 2), 0);
    EXPECT_EQ(PixelOf(s, 1, 0), 0x00010203u); // bottom row first in the source
    EXPECT_EQ(PixelOf(s, 0, 1), 0x000A0B0Cu);
    EXPECT_EQ(s.Create(0, 5), 1);
    EXPECT_EQ(s.Header(), nullptr);
    EXPECT_EQ(s.Destroy(), 0);
}

TEST(RenderXyzColorBitmap, SentinelPrecedenceAndOneCallPerValidPixel) {
    struct Case {
        float x, y, z;
        std::uint32_t color;
    };
    // Over-range in any plane gives white, then under-range black, then error grey. The third row
    // holds both of the latter and comes out black.
    const Case cases[] = {
        {OverRangeValue, UnderRangeValue, 1, 0x00FFFFFF}, // over-range wins
        {-FLT_MAX, 1, 1, 0x00FFFFFF},                     // no value counts as over-range
        {1, UnderRangeValue, ErrorValue, 0},
        {1, 1, ErrorValue, 0x00808080},
        {-1.0f, 0, 0, 0x00102030}, // negative but no sentinel: converted
    };
    auto xyz = Planes(5, 7, 1);
    for (int i = 0; i < 5; ++i) {
        xyz[i] = cases[i].x;
        xyz[kXyzPlaneValues + i] = cases[i].y;
        xyz[2 * kXyzPlaneValues + i] = cases[i].z;
    }
    CountingRgb lib;
    CMyDibSection out;
    RenderXyzColorBitmap(&out, 196, xyz.data(), lib);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PixelOf(out, 0, i), cases[i].color) << i;
    EXPECT_EQ(PixelOf(out, 0, 4), 0x00102030u - 0x00010000u);
    EXPECT_EQ(PixelOf(out, 1, 0), 0x00102030u + 0x00050007u);
    // Four of the five cases are sentinels and never reach the library: 38416 - 4 = 38412 calls.
    // Loading and freeing happen once per picture, not per pixel.
    EXPECT_EQ(lib.calls, 196 * 196 - 4);
    EXPECT_EQ(lib.loads, 1);
    EXPECT_EQ(lib.frees, 1);
}

TEST(RenderXyzColorBitmap, SmallImageReadsPackedStartOfPlanes) {
    auto xyz = Planes(0, 0, 0);
    // The values of a smaller picture are packed by its own width, so row 1 starts at 490 and not
    // at 980.
    xyz[1 * 490 + 0] = 9; // row 1, column 0 of a 490 image
    CountingRgb lib;
    CMyDibSection out;
    RenderXyzColorBitmap(&out, 490, xyz.data(), lib);
    EXPECT_EQ(out.Stride(), 1472);
    EXPECT_EQ(PixelOf(out, 1, 0), 0x00102030u + 0x00090000u);
    EXPECT_EQ(PixelOf(out, 0, 0), 0x00102030u);
}

TEST(RenderXyzColorBitmap, NullArgumentsAndMissingLibrary) {
    CountingRgb lib;
    CMyDibSection out;
    RenderXyzColorBitmap(&out, 196, nullptr, lib);
    RenderXyzColorBitmap(nullptr, 196, Planes(1, 1, 1).data(), lib);
    EXPECT_FALSE(out.IsCreated());
    // Without the library, sentinel pixels keep their own colours and only the pixels needing a
    // conversion get kNoLibraryColor.
    lib.loadable = false;
    auto xyz = Planes(1, 1, 1);
    xyz[0] = ErrorValue;
    RenderXyzColorBitmap(&out, 196, xyz.data(), lib);
    EXPECT_EQ(lib.calls, 0);
    EXPECT_EQ(PixelOf(out, 0, 0), 0x00808080u);
    EXPECT_EQ(PixelOf(out, 0, 1), kNoLibraryColor);
}

// The colour library's conversion in its plain form, the channel codes taken from the curve by pow.
class PlainFormRgb : public XyzToRgbLibrary {
public:
    bool Load() override { return true; }
    void Free() override {}
    std::uint32_t Rgb(double x, double y, double z) override {
        std::uint32_t rgb = 0;
        color::ColorCalculator::RgbByCurve(x, y, z, rgb);
        return rgb;
    }
};

TEST(RenderXyzColorBitmap, TheLibrarysPictureIsBitIdenticalToThePlainForm) {
    // A measured-like field with saturated, dark, grey and sentinel pixels scattered through it.
    std::vector<float> xyz(3 * kXyzPlaneValues);
    // v runs between 20 and 100. Every 13th Z is lowered by 80, which makes many of them negative,
    // and every 101st pixel gets a sentinel in a plane that changes with i. Over-range is written
    // last, so nothing overwrites it.
    for (int i = 0; i < kXyzPlaneValues; ++i) {
        const float v = 60.0f + 40.0f * std::sin(float(i % 980) * 0.01f) * std::cos(float(i / 980) * 0.013f);
        xyz[i] = v * (0.5f + float(i % 7) * 0.2f);
        xyz[kXyzPlaneValues + i] = v;
        xyz[2 * kXyzPlaneValues + i] = v * (0.3f + float(i % 11) * 0.15f) - (i % 13 == 0 ? 80.0f : 0.0f);
        if (i % 101 == 0) xyz[(i % 3) * kXyzPlaneValues + i] = (i % 2 ? ErrorValue : UnderRangeValue);
        if (i % 997 == 0) xyz[i] = OverRangeValue;
    }
    for (int size : {980, 490, 196}) {
        SCOPED_TRACE(size);
        CMyDibSection library, plain;
        ColorLibraryRgb real;
        PlainFormRgb reference;
        RenderXyzColorBitmap(&library, size, xyz.data(), real);
        RenderXyzColorBitmap(&plain, size, xyz.data(), reference);
        ASSERT_TRUE(library.IsCreated());
        ASSERT_TRUE(plain.IsCreated());
        // Not the missing library's colour everywhere: the real one was loaded.
        EXPECT_NE(PixelOf(library, 0, 1), kNoLibraryColor);
        // sizeImage includes the row padding, so those bytes have to agree too.
        const std::size_t bytes = library.Header()->sizeImage;
        ASSERT_EQ(bytes, plain.Header()->sizeImage);
        EXPECT_EQ(std::memcmp(library.Bits(), plain.Bits(), bytes), 0);
    }
}

TEST(RenderLuminanceGrayBitmap, LevelsBetweenMinimumAndMaximum) {
    auto xyz = Planes(1, 10, 1);
    float* y = xyz.data() + kXyzPlaneValues;
    y[0] = 20; // maximum
    y[1] = 15; // middle: 127.5 + 0.5 -> 128
    // The scan finds 10 to 20, so 15 gives 5 / 10 * 255 = 127.5. If -5 counted as the minimum, the
    // same pixel would come out at 204.
    y[2] = -5; // negative: not in the scan, clamped to 0
    y[3] = OverRangeValue;
    xyz[2 * kXyzPlaneValues + 4] = ErrorValue; // only Z at error: black
    y[5] = UnderRangeValue;
    CMyDibSection out;
    RenderLuminanceGrayBitmap(196, xyz.data(), &out);
    // The last entry is an untouched pixel at the minimum 10, hence black.
    const std::uint32_t expected[] = {0xFFFFFF, 0x808080, 0, 0xFFFFFF, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PixelOf(out, 0, i), expected[i]) << i;
}

TEST(RenderLuminanceGrayBitmap, FlatPlaneIsBlack) {
    // Maximum and minimum are equal, so there is no span to divide by.
    auto xyz = Planes(1, 3, 1);
    CMyDibSection out;
    RenderLuminanceGrayBitmap(196, xyz.data(), &out);
    EXPECT_EQ(PixelOf(out, 0, 0), 0u);
    EXPECT_EQ(PixelOf(out, 195, 195), 0u);
    RenderLuminanceGrayBitmap(196, xyz.data(), nullptr); // no crash
}

} // namespace
} // namespace zy
