/*
 * Keeps a 24-bit picture in memory with its rows stored bottom-up and each pixel as blue, green,
 * red. Create or CreateFromBits allocates the buffer, and m_created tells the other methods
 * whether there is one to work on. Callers count rows from the top; GetPixelAddress turns them
 * into buffer positions for SetPixel and ToTopDownRgb.
 */
#include "app/views/CMyDibSection.h"
#include "platform/LargeBuffer.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace zy {

void InitDibHeader(int width, int dpi, DibHeader& header, int height) {
    header = DibHeader{};
    header.width = width;
    header.height = height;
    header.sizeImage = static_cast<std::uint32_t>(DibStride(width, 24)) * static_cast<std::uint32_t>(height);
    // Dots per inch become pixels per metre, truncated: 96 dpi gives 3779.
    const auto perMeter = static_cast<std::int32_t>(dpi * 1000 / 25.4);
    header.xPelsPerMeter = perMeter;
    header.yPelsPerMeter = perMeter;
}

int CMyDibSection::Create(int width, int height) {
    // A section of the same size is kept with its pixels, so only a newly allocated one is sure to
    // start zeroed.
    if (m_created && m_header.width == width && m_header.height == height && m_header.bitCount == 24 &&
        m_resolution == 96)
        return kOk;
    // The old section goes before the new size is checked, so a failed call leaves the object
    // empty.
    Destroy();
    // A section needs a real size that fits the header's 32-bit image size.
    if (width <= 0 || height <= 0 ||
        static_cast<long long>(DibStride(width, 24)) * height > std::numeric_limits<std::int32_t>::max())
        return kCannotCreate;
    InitDibHeader(width, 96, m_header, height);
    m_resolution = 96;
    try {
        platform::AssignLarge(m_bits, std::size_t(m_header.sizeImage), std::uint8_t(0));
    } catch (const std::bad_alloc&) {
        Destroy();
        return kOutOfMemory;
    }
    m_created = true;
    return kOk;
}

int CMyDibSection::Destroy() {
    m_created = false;
    m_header = DibHeader{};
    m_header.width = 0;
    m_resolution = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_bits);
    return kOk;
}

void CMyDibSection::Fill(std::uint32_t color) {
    if (!m_created) return;
    // The colour holds red in its lowest byte, then green, then blue.
    const std::uint8_t b = static_cast<std::uint8_t>(color >> 16);
    const std::uint8_t g = static_cast<std::uint8_t>(color >> 8);
    const std::uint8_t r = static_cast<std::uint8_t>(color);
    const int stride = Stride();
    for (int y = 0; y < m_header.height; ++y) {
        std::uint8_t* row = m_bits.data() + static_cast<std::size_t>(stride) * y;
        if (b == g && g == r) {
            std::memset(row, b, static_cast<std::size_t>(m_header.width) * 3);
            continue;
        }
        for (int x = 0; x < m_header.width; ++x) {
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
}

// The source must hold sizeImage bytes in the section's own row order and stride. It must not
// point into this section, whose buffer is freed first.
int CMyDibSection::CreateFromBits(const void* bits, int width, int height) {
    Destroy();
    if (!bits) return kBadArgument;
    if (const int rc = Create(width, height); rc != kOk) return rc;
    std::memcpy(m_bits.data(), bits, m_header.sizeImage);
    return kOk;
}

const std::uint8_t* CMyDibSection::GetPixelAddress(int row, int column) const {
    if (!m_created) return nullptr;
    // Row -1 asks for the start of the buffer, which is the bottom row.
    if (row == -1) return m_bits.data();
    // With height 4, row 1 starts at 2 strides. Neither row nor column is range-checked here.
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(Stride()) * (m_header.height - row - 1) +
                                  (column * m_header.bitCount + 7) / 8;
    return m_bits.data() + offset;
}

std::uint8_t* CMyDibSection::GetPixelAddress(int row, int column) {
    // as_const selects the const overload; without it this method would call itself.
    return const_cast<std::uint8_t*>(std::as_const(*this).GetPixelAddress(row, column));
}

int CMyDibSection::SetPixel(int x, int y, std::uint32_t color) {
    if (!m_created || x < 0 || x >= m_header.width || y < 0 || y >= m_header.height ||
        m_header.bitCount != 24)
        return kBadArgument;
    std::uint8_t* p = GetPixelAddress(y, x);
    p[0] = static_cast<std::uint8_t>(color >> 16);
    p[1] = static_cast<std::uint8_t>(color >> 8);
    p[2] = static_cast<std::uint8_t>(color);
    return kOk;
}

std::vector<std::uint8_t> CMyDibSection::ToTopDownRgb() const {
    std::vector<std::uint8_t> out;
    if (!m_created) return out;
    const int w = m_header.width;
    out.resize(static_cast<std::size_t>(w) * m_header.height * 3);
    std::uint8_t* dst = out.data();
    for (int y = 0; y < m_header.height; ++y) {
        // The address is taken anew for each row because rows run backwards in the buffer and may
        // end in padding, which the output lacks.
        const std::uint8_t* src = GetPixelAddress(y, 0);
        for (int x = 0; x < w; ++x, dst += 3, src += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return out;
}

} // namespace zy
