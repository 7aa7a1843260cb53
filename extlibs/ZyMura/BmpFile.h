#pragma once

#include "extlibs/ZyMura/MuraEvaluation.h"

#include <cstddef>
#include <vector>

namespace zy::mura {

// A bottom-up 24-bit BMP (BITMAPFILEHEADER + BITMAPINFOHEADER, rows padded to four bytes).
std::vector<std::byte> EncodeBmp(const RgbPicture& picture);

} // namespace zy::mura
