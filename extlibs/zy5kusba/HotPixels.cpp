/*
 * Turns the hot-pixel texts of a scenario into blocks of sensor pixels and adds their extra dark
 * counts to finished frames. The two parsers append to the caller's list, so blocks and grid
 * pixels can be combined for one instrument. The two apply functions work in place on a captured
 * frame, and they index it without a bounds check, relying on blocks that lie inside the sensor as
 * the parsers ensure.
 */
#include "extlibs/zy5kusba/HotPixels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zy5k {

namespace {

std::string_view trimField(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Comma-separated numbers, exactly count of them.
bool parseNumbers(std::string_view text, double* out, int count) {
    for (int i = 0; i < count; ++i) {
        // The last field takes all the remaining text, so a surplus number fails: with count 4,
        // "1,2,3,4,5" leaves "4,5", where strtod stops at the comma.
        const std::size_t comma = i + 1 < count ? text.find(',') : std::string_view::npos;
        if (i + 1 < count && comma == std::string_view::npos) return false;
        const std::string field(trimField(text.substr(0, comma)));
        char* end = nullptr;
        out[i] = std::strtod(field.c_str(), &end);
        if (field.empty() || end != field.c_str() + field.size() || !std::isfinite(out[i])) return false;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

bool isWhole(double v) {
    return v == std::floor(v);
}

// Uses exposure in seconds: a rate of 1000 at 500000 us and a gain factor of 1 adds 500 counts to
// each read.
double extraPerRead(const HotPixelBlock& block, const CaptureSettings& settings) {
    const double gain =
        SensorModel::kGainFactor[std::clamp(settings.gainIndex, 0, SensorModel::kGainSteps - 1)];
    return block.rate * settings.exposureUs * 1e-6 * gain;
}

} // namespace

bool HotPixels::parseBlocks(std::string_view text, std::vector<HotPixelBlock>& out, std::string& problem) {
    std::vector<HotPixelBlock> blocks;
    while (!trimField(text).empty()) {
        const std::size_t semicolon = text.find(';');
        double v[4];
        // parseNumbers must come first, since v is not completely set when it fails. The casts to
        // int below rely on the whole-number and range tests.
        if (!parseNumbers(text.substr(0, semicolon), v, 4) || !isWhole(v[0]) || !isWhole(v[1]) ||
            !isWhole(v[2]) || v[0] < 0 || v[1] < 0 || v[2] < 1 || v[0] + v[2] > SensorModel::kRows ||
            v[1] + v[2] > SensorModel::kColumns || v[3] < 0) {
            problem = "hot_pixels must be row,column,size,rate blocks inside the sensor, separated by ';'";
            return false;
        }
        blocks.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), v[3]});
        // A semicolon after the last block is accepted, because the empty rest ends the loop.
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return true;
}

bool HotPixels::parseGrid(std::string_view text, std::vector<HotPixelBlock>& out, std::string& problem) {
    // Positions start at half a spacing. With 62 per row, i = 63 lands on row 8 + 16 = 24 and
    // column 24.
    constexpr int perRow = (SensorModel::kColumns - kGridSpacing / 2 - 1) / kGridSpacing + 1;
    double v[2];
    if (!parseNumbers(text, v, 2) || !isWhole(v[0]) || v[0] < 0 || v[0] > perRow * perRow || v[1] < 0) {
        problem = "hot_pixel_grid must be count,rate with a count up to 3844";
        return false;
    }
    const int count = static_cast<int>(v[0]);
    for (int i = 0; i < count; ++i)
        out.push_back({kGridSpacing / 2 + (i / perRow) * kGridSpacing,
                       kGridSpacing / 2 + (i % perRow) * kGridSpacing, 1, v[1]});
    return true;
}

void HotPixels::applyRaw(const std::vector<HotPixelBlock>& blocks, const CaptureSettings& settings,
                         std::int32_t* frame) {
    const int reads = std::clamp(settings.accumulation, 1, 256);
    for (const HotPixelBlock& b : blocks) {
        const double extra = extraPerRead(b, settings);
        for (int r = b.row; r < b.row + b.size; ++r)
            for (int c = b.column; c < b.column + b.size; ++c) {
                std::int32_t& v = frame[static_cast<std::size_t>(r) * SensorModel::kColumns + c];
                // The sum is taken back to its mean read, so that clipping acts per read: a sum of
                // 400 from 4 reads plus 10.3 gives 110.3, clipped to 110 and stored as 440.
                // Overlapping blocks add up.
                v = reads * SensorModel::clipRead(static_cast<double>(v) / reads + extra);
            }
    }
}

void HotPixels::applyVideo(const std::vector<HotPixelBlock>& blocks, const CaptureSettings& settings,
                           std::uint16_t* frame) {
    for (const HotPixelBlock& b : blocks) {
        const double extra = extraPerRead(b, settings);
        // Starts at the first even row, as video samples only even positions: rows 5 to 7 touch
        // only video row 3. A single hot pixel on an odd row or column does not appear.
        for (int r = b.row + (b.row & 1); r < b.row + b.size; r += 2)
            for (int c = b.column + (b.column & 1); c < b.column + b.size; c += 2) {
                std::uint16_t& v = frame[static_cast<std::size_t>(r / 2) * SensorModel::kVideoSize + c / 2];
                v = static_cast<std::uint16_t>(SensorModel::clipRead(v + extra));
            }
    }
}

} // namespace zy5k
