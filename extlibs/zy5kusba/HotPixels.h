#pragma once

#include "extlibs/zy5kusba/SensorModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zy5k {

// A square of sensor pixels with extra dark current (a hot pixel is a block of size 1).
struct HotPixelBlock {
    int row = 0, column = 0, size = 1;
    double rate = 0.0; // extra counts per second at gain 0, added to every read of the block
};

// Hot pixels and defect clusters of one instrument: what the self-diagnosis is there to find. They
// act on every capture, dark ones included, and grow with exposure time and gain.
class HotPixels {
public:
    // Grid spacing of parseGrid: isolated pixels, far enough apart that no two form a cluster.
    static constexpr int kGridSpacing = 16;

    // "row,column,size,rate" blocks separated by ';'. False with a problem text, out untouched.
    static bool parseBlocks(std::string_view text, std::vector<HotPixelBlock>& out, std::string& problem);
    // "count,rate": count single hot pixels on a regular grid (at most 62 x 62).
    static bool parseGrid(std::string_view text, std::vector<HotPixelBlock>& out, std::string& problem);

    // Adds the extra dark current to a raw frame (sums of settings.accumulation reads) or a video frame
    // (pixel (r, c) from sensor (2r, 2c)); each read stays clipped to the sensor's range.
    static void applyRaw(const std::vector<HotPixelBlock>& blocks, const CaptureSettings& settings,
                         std::int32_t* frame);
    static void applyVideo(const std::vector<HotPixelBlock>& blocks, const CaptureSettings& settings,
                           std::uint16_t* frame);
};

} // namespace zy5k
