#pragma once

#include <vector>

namespace zy5k {

// The built-in picture of a display under test, so that every view of the host has something to show:
// a left-to-right luminance gradient of D65 white, a row of colour patches of distinct chromaticities,
// two soft mura blobs (one darker, one brighter) and a few dead and stuck pixels.
struct DisplayScene {
    static constexpr int kSize = 1000;

    // Where things lie, for tests that look for them (sensor rows and columns).
    static constexpr int kPatchCount = 6;
    static constexpr int kPatchTop = 720;
    static constexpr int kPatchSide = 110;
    static int patchLeft(int patch) { return 95 + patch * 140; }
    static constexpr int kDarkBlob[2] = {300, 300}; // row, column of the darker mura
    static constexpr int kBrightBlob[2] = {320, 700};
    static constexpr int kBlobRadius = 70;
    static constexpr int kDeadPixels[3][2] = {{150, 150}, {480, 520}, {560, 880}};
    static constexpr int kStuckPixels[3][2] = {{200, 820}, {450, 120}, {600, 420}};
    static constexpr int kDefectSide = 3; // each defect is a small square, so a 490 or 196 view keeps it

    // Chromaticity x, y and relative luminance of each patch (red, green, blue, cyan, magenta, yellow).
    static constexpr double kPatches[kPatchCount][3] = {{0.640, 0.330, 0.25}, {0.300, 0.600, 0.65},
                                                        {0.150, 0.060, 0.10}, {0.225, 0.329, 0.70},
                                                        {0.321, 0.154, 0.30}, {0.419, 0.505, 0.85}};

    // X, Y, Z planes of kSize x kSize for a white of luminance `peak`.
    static void build(double peak, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z);
};

} // namespace zy5k
