/*
 * Packs the inputs of a range extraction, starts the extractor and turns its rectangles into range
 * records. A PixelRect here ends one past its last pixel, while Start and tagEvalRangeRect take
 * the last pixel itself: left 0 and right 100 become 0 and 99.
 */
#include "app/core/RangeExtraction.h"

#include "app/core/EvalRangeDef.h"
#include "shared/EvalRangeExtractorInterface.h"

namespace zy {

// Only the plane's pointer is stored, so the caller's pixels must outlive every use of the
// request.
RangeExtractionRequest MakeRangeExtractionRequest(const EvalRangeDef& rangeDef, int imageSize,
                                                  const PixelRect& area, const float* plane) {
    RangeExtractionRequest request;
    request.countX = rangeDef.countX;
    request.countY = rangeDef.countY;
    request.imageSize = imageSize;
    request.area = area;
    request.percent = rangeDef.extractPercent;
    request.plane = plane;
    return request;
}

void StartRangeExtraction(EvalRangeExtractorInterface& extractor, platform::WindowHandle notify,
                          const RangeExtractionRequest& request, int threaded) {
    const PixelRect& a = request.area;
    extractor.Start(notify, request.countX, request.countY, request.imageSize, a.left, a.top, a.right - 1,
                    a.bottom - 1, request.percent, request.plane, threaded);
}

// Order is kept, and an empty list gives an empty result. Coordinates must fit 16 bits, so right
// and bottom may be at most 32768.
std::vector<tagEvalRangeRect> RangesFromExtractorRects(const std::vector<PixelRect>& rects) {
    std::vector<tagEvalRangeRect> ranges;
    ranges.reserve(rects.size());
    for (const PixelRect& r : rects)
        ranges.push_back(tagEvalRangeRect{std::int16_t(r.left), std::int16_t(r.top),
                                          std::int16_t(r.right - 1), std::int16_t(r.bottom - 1)});
    return ranges;
}

} // namespace zy
