#include "extlibs/zy5kusba/DisplayScene.h"

#include <cmath>
#include <cstddef>

namespace zy5k {

namespace {

constexpr double kSceneWhiteX = 0.95047; // D65 white relative to Y
constexpr double kSceneWhiteZ = 1.08883;

// Luminance of the white field at a column: 55 % at the left edge, the peak at the right.
double gradientAt(int column) {
    return 0.55 + 0.45 * column / (DisplayScene::kSize - 1.0);
}

// A soft blob: depth at the centre, falling off as a Gaussian over the radius.
double blobAt(int row, int column, const int centre[2], double depth) {
    const double dr = row - centre[0], dc = column - centre[1];
    const double r = static_cast<double>(DisplayScene::kBlobRadius);
    return depth * std::exp(-(dr * dr + dc * dc) / (r * r));
}

void fillSquare(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, int top, int left,
                int side, double bigX, double bigY, double bigZ) {
    for (int r = top; r < top + side; ++r)
        for (int c = left; c < left + side; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * DisplayScene::kSize + c;
            x[i] = static_cast<float>(bigX);
            y[i] = static_cast<float>(bigY);
            z[i] = static_cast<float>(bigZ);
        }
}

} // namespace

void DisplayScene::build(double peak, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z) {
    const std::size_t count = static_cast<std::size_t>(kSize) * kSize;
    x.assign(count, 0.0f);
    y.assign(count, 0.0f);
    z.assign(count, 0.0f);
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const double mura = 1.0 + blobAt(r, c, kDarkBlob, -0.06) + blobAt(r, c, kBrightBlob, 0.05);
            const double luminance = peak * gradientAt(c) * mura;
            const std::size_t i = static_cast<std::size_t>(r) * kSize + c;
            x[i] = static_cast<float>(kSceneWhiteX * luminance);
            y[i] = static_cast<float>(luminance);
            z[i] = static_cast<float>(kSceneWhiteZ * luminance);
        }
    for (int p = 0; p < kPatchCount; ++p) {
        const double cx = kPatches[p][0], cy = kPatches[p][1];
        const double bigY = peak * kPatches[p][2];
        fillSquare(x, y, z, kPatchTop, patchLeft(p), kPatchSide, cx / cy * bigY, bigY,
                   (1.0 - cx - cy) / cy * bigY);
    }
    // Dead pixels keep a glimmer: a black of exactly 0 has no chromaticity.
    const double dead = peak * 0.02;
    for (const auto& at : kDeadPixels)
        fillSquare(x, y, z, at[0], at[1], kDefectSide, kSceneWhiteX * dead, dead, kSceneWhiteZ * dead);
    // Stuck pixels glow a little above the brightest white, so they stand out without saturating a
    // row exposed for the white.
    const double stuck = peak * 1.15;
    for (const auto& at : kStuckPixels)
        fillSquare(x, y, z, at[0], at[1], kDefectSide, kSceneWhiteX * stuck, stuck, kSceneWhiteZ * stuck);
}

} // namespace zy5k
