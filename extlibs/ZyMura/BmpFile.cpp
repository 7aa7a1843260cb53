/*
 * Serialises an RGB picture into the bytes of an uncompressed 24-bit BMP. The header fields go out
 * one at a time in little-endian order, so the result depends neither on struct packing nor on the
 * host's byte order. The pixel rows follow, last row first.
 */
#include "extlibs/ZyMura/BmpFile.h"

#include <cstdint>

namespace zy::mura {
namespace {

void Put16(std::vector<std::byte>& out, std::uint16_t v) {
    out.push_back(std::byte(v & 0xFF));
    out.push_back(std::byte(v >> 8));
}

void Put32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        out.push_back(std::byte((v >> (8 * k)) & 0xFF));
}

} // namespace

std::vector<std::byte> EncodeBmp(const RgbPicture& picture) {
    // Rounds the row length up to a multiple of four: width 5 gives (15 + 3) & ~3 = 16, width 4
    // stays at 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(picture.width) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.height);
    constexpr std::uint32_t headers = 14 + 40;
    std::vector<std::byte> out;
    out.reserve(headers + imageSize);
    out.push_back(std::byte('B'));
    out.push_back(std::byte('M'));
    Put32(out, headers + imageSize);
    Put32(out, 0);
    Put32(out, headers);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    // A positive height declares the rows bottom-up, so the loop below must run from the last row
    // to the first.
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 3780); // 96 dpi
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x) {
            // BMP stores blue first, the picture red first.
            out.push_back(std::byte(row[3 * x + 2]));
            out.push_back(std::byte(row[3 * x + 1]));
            out.push_back(std::byte(row[3 * x]));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(picture.width) * 3; pad < stride; ++pad)
            out.push_back(std::byte{0});
    }
    return out;
}

} // namespace zy::mura
