/*
 * Turns measured planes into tab-separated text: each rectangle's heading takes its coordinates as
 * requested, while the rows below it are clipped to the plane.
 */
#include "app/data/model/DataTextExport.h"

#include "shared/PixelSentinels.h"

#include <algorithm>
#include <cstdio>

namespace zy {

namespace {

std::string Value(float v, int decimals) {
    // The comparison is false for NaN, so a NaN goes on to snprintf instead of becoming dashes.
    if (v <= UnderRangeValue) return "----";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, double(v));
    return buffer;
}

} // namespace

std::string RectValuesText(const std::vector<float>& plane, int width, const PixelRect& rect, int decimals) {
    std::string text;
    // Also keeps the division below from dividing by zero.
    if (width <= 0) return text;
    // Rounds down, so an incomplete last row is never read: 10 values at width 4 give 2 rows.
    const int height = static_cast<int>(plane.size() / std::size_t(width));
    // A rectangle wholly beside the plane leaves left > right, and each of its rows is then an
    // empty line.
    const int left = std::max(rect.left, 0), right = std::min(rect.right, width - 1);
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (x > left) text += '\t';
            text += Value(plane[std::size_t(y) * std::size_t(width) + std::size_t(x)], decimals);
        }
        text += "\r\n";
    }
    return text;
}

std::string DataRequestText(const DataTextRequest& request, const std::vector<float>& plane, int width) {
    std::string text;
    for (std::size_t i = 0; i < request.rects.size(); ++i) {
        const PixelRect& r = request.rects[i];
        // Without an entry at this index the number is the position counted from 1.
        const int number = i < request.entries.size() ? request.entries[i].number : static_cast<int>(i + 1);
        char head[128];
        std::snprintf(head, sizeof head, "[%d]\t%d,%d-%d,%d", number, r.left, r.top, r.right, r.bottom);
        text += head;
        if (i < request.statistics.size())
            for (float v : request.statistics[i])
                text += "\t" + Value(v, request.decimals);
        text += "\r\n";
        text += RectValuesText(plane, width, r, request.decimals);
    }
    return text;
}

} // namespace zy
