#pragma once

#include <cstddef>

// Sizes of the image blocks that travel between the libraries and the program.
namespace zy {

inline constexpr int XyzWidth = 980;
inline constexpr int XyzHeight = 980;
inline constexpr std::size_t XyzPlaneValues = std::size_t(XyzWidth) * XyzHeight; // 960,400
inline constexpr std::size_t XyzDataBytes = 3 * XyzPlaneValues * sizeof(float);  // 11,524,800
inline constexpr int FinderWidth = 490;
inline constexpr int FinderHeight = 490;
inline constexpr std::size_t FinderFrameBytes = std::size_t(FinderWidth) * FinderHeight * 2; // 480,200

static_assert(XyzDataBytes == 11524800);
static_assert(FinderFrameBytes == 480200);

} // namespace zy
