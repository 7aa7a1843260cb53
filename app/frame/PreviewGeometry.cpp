/*
 * Converts between image pixels, client pixels and the movable frame that marks the shared section
 * of an image in the preview. The functions keep no state: FrameOf turns the shared section into a
 * frame, MoveFrame shifts it, and SharedFromFrame leads back to the image. The image is taken as
 * square, so one side length serves both directions.
 */
#include "app/frame/PreviewGeometry.h"

#include "app/core/DataFile.h"
#include "app/core/EvalRangePixels.h"

#include <algorithm>

namespace zy {

PixelRect PreviewGeometry::DisplayRect(int frameWidth, int frameHeight) {
    // The square leaves 20 pixels free on each side. A 300 x 200 frame gives side 200 at x = 150 -
    // 100 = 50; a 200 x 200 frame gives side 160 at x = 20. The max keeps the side from going
    // negative in a very narrow frame.
    const int side = std::max(0, std::min(frameWidth - 40, frameHeight));
    const int x = frameWidth - 40 <= frameHeight ? 20 : frameWidth / 2 - frameHeight / 2;
    return PixelRect{x, 0, x + side, side};
}

PreviewGeometry::Point PreviewGeometry::MapPoint(int x, int y, int clientWidth, int clientHeight,
                                                 int reference) {
    // Guards the division below; the point is then the default one.
    if (reference <= 0) return {};
    const float ref = static_cast<float>(reference);
    const float cw = static_cast<float>(clientWidth);
    const float ch = static_cast<float>(clientHeight);
    return {static_cast<int>(cw * static_cast<float>(x) / ref + 0.5f),
            static_cast<int>(ch * static_cast<float>(y) / ref + 0.5f)};
}

PixelRect PreviewGeometry::MapRect(const PixelRect& rect, int clientWidth, int clientHeight, int reference) {
    const Point a = MapPoint(rect.left, rect.top, clientWidth, clientHeight, reference);
    const Point b = MapPoint(rect.right, rect.bottom, clientWidth, clientHeight, reference);
    return PixelRect{a.x, a.y, b.x, b.y};
}

PixelRect PreviewGeometry::MapRange(const DataRecord& record, std::size_t range, int clientWidth,
                                    int clientHeight) {
    const EvalRangeDef& def = record.evaluationCondition.rangeDef;
    const int side = record.dataSettings.dataSize;
    // The view, the export and the preview agree on a range's pixels through one conversion.
    const tagEvalRangeRect r = RangeToImagePixels(def.ranges.at(range), def.rangeMode, side);
    return MapRect(PixelRect{r.left, r.top, r.right + 2, r.bottom + 2}, clientWidth, clientHeight, side);
}

std::optional<PixelRect> PreviewGeometry::FrameOf(const PixelRect& shared, int imageWidth, int clientWidth) {
    // No frame is needed while the whole image is shared, and the width test prevents a scale
    // without meaning.
    if (shared == PixelRect{0, 0, imageWidth, imageWidth} || imageWidth <= 0) return std::nullopt;
    const float s = static_cast<float>(clientWidth) / static_cast<float>(imageWidth);
    const int left = static_cast<int>(static_cast<float>(shared.left) * s + 0.5f);
    const int top = static_cast<int>(static_cast<float>(shared.top) * s + 0.5f);
    // The size is scaled by itself instead of taken from two rounded edges, so it does not change
    // by a pixel with the position.
    const int width = static_cast<int>(static_cast<float>(shared.right - shared.left) * s + 0.5f);
    const int height = static_cast<int>(static_cast<float>(shared.bottom - shared.top) * s + 0.5f);
    return PixelRect{left, top, left + width, top + height};
}

PixelRect PreviewGeometry::DrawnFrame(const PixelRect& frame, int clientWidth, int clientHeight) {
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // A frame past the right edge is pushed back: 180 to 230 in a client of 200 is drawn from 150
    // to 200.
    return PixelRect{std::min(std::max(frame.left, 0), clientWidth - width),
                     std::min(std::max(frame.top, 0), clientHeight - height),
                     std::min(frame.right, clientWidth), std::min(frame.bottom, clientHeight)};
}

PixelRect PreviewGeometry::MoveFrame(const PixelRect& frame, int dx, int dy, int clientWidth,
                                     int clientHeight) {
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The inner max matters when the frame is larger than the client: std::clamp requires a lower
    // bound not above the upper one. The frame then stays at 0 and keeps its size.
    const int left = std::clamp(frame.left + dx, 0, std::max(0, clientWidth - width));
    const int top = std::clamp(frame.top + dy, 0, std::max(0, clientHeight - height));
    return PixelRect{left, top, left + width, top + height};
}

PixelRect PreviewGeometry::SharedFromFrame(const PixelRect& shared, const PixelRect& frame, int imageWidth,
                                           int clientWidth) {
    if (clientWidth <= 0) return shared;
    const float f = static_cast<float>(imageWidth) / static_cast<float>(clientWidth);
    const int left = static_cast<int>(static_cast<float>(frame.left) * f + 0.5f);
    const int top = static_cast<int>(static_cast<float>(frame.top) * f + 0.5f);
    // Only the top left corner is taken from the frame, and the other corner moves by the same
    // shift, so rounding never changes the size of the section. With image 980 and client 196, a
    // frame at 20 gives 100, and a section from 50 to 150 becomes 100 to 200.
    return PixelRect{left, top, shared.right + (left - shared.left), shared.bottom + (top - shared.top)};
}

bool PreviewGeometry::Contains(const PixelRect& frame, int x, int y) {
    // The right and bottom edges are outside, so an empty frame contains no point.
    return x >= frame.left && x < frame.right && y >= frame.top && y < frame.bottom;
}

} // namespace zy
