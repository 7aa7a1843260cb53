#pragma once

#include <cstdint>
#include <vector>

namespace zy {

// The 40-byte header of a bottom-up device-independent bitmap, field by field.
struct DibHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // positive: bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0; // uncompressed RGB
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// Bytes of one row of a bitmap, padded to a multiple of 4.
inline int DibStride(int width, int bitCount) {
    return ((width * bitCount + 7) / 8 + 3) / 4 * 4;
}

void InitDibHeader(int width, int dpi, DibHeader& header, int height);

// A 24-bit bottom-up pixel buffer built pixel by pixel. Colours are 0x00BBGGRR; bytes are stored
// blue, green, red. Plain memory, so it may be filled on any thread; a window turns it into a
// bitmap on its own thread.
class CMyDibSection {
public:
    static constexpr int kOk = 0;
    static constexpr int kCannotCreate = 1;
    static constexpr int kOutOfMemory = 2;
    static constexpr int kBadArgument = 7;

    CMyDibSection() = default;
    virtual ~CMyDibSection() = default;

    int Create(int width, int height);
    int Destroy();
    void Fill(std::uint32_t color);
    int CreateFromBits(const void* bits, int width, int height);
    std::uint8_t* GetPixelAddress(int row, int column);
    const std::uint8_t* GetPixelAddress(int row, int column) const;
    int SetPixel(int x, int y, std::uint32_t color);

    bool IsCreated() const { return m_created; }
    const DibHeader* Header() const { return m_created ? &m_header : nullptr; }
    int Width() const { return m_header.width; }
    int Height() const { return m_header.height; }
    int Stride() const { return DibStride(m_header.width, m_header.bitCount); }
    int Resolution() const { return m_resolution; }
    std::uint8_t* Bits() { return m_created ? m_bits.data() : nullptr; }
    const std::uint8_t* Bits() const { return m_created ? m_bits.data() : nullptr; }

    // Top-down RGB triplets, rows unpadded: the layout a wxImage takes.
    std::vector<std::uint8_t> ToTopDownRgb() const;

private:
    bool m_created = false;
    DibHeader m_header;
    int m_resolution = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace zy
