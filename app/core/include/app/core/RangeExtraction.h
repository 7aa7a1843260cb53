#pragma once

#include "platform/Messaging.h"
#include "shared/PixelRect.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <vector>

class EvalRangeExtractorInterface;

namespace zy {

struct EvalRangeDef;

// One automatic extraction as the program asks for it: the expected grid (countX ranges side by side,
// countY rows), the data's size, the search area in its pixels with right and bottom exclusive (as
// the condition keeps it), the threshold and the luminance plane (imageSize x imageSize values).
struct RangeExtractionRequest {
    int countX = 1;
    int countY = 1;
    int imageSize = 980;
    PixelRect area{0, 0, 980, 980};
    float percent = 30.0f;
    const float* plane = nullptr;
};

// The request of a condition's range part on data of imageSize pixels, the area already in them.
RangeExtractionRequest MakeRangeExtractionRequest(const EvalRangeDef& rangeDef, int imageSize,
                                                  const PixelRect& area, const float* plane);

// Starts every extraction of the program, so that all pass the extractor the grid as columns, rows
// and the area inclusive, as it takes them. threaded != 0: on the extractor's worker, messages to
// notify (0 for none); else on this thread, done when the call returns.
void StartRangeExtraction(EvalRangeExtractorInterface& extractor, platform::WindowHandle notify,
                          const RangeExtractionRequest& request, int threaded);

// The extractor's rectangles as ranges: right and bottom one less, in the order found.
std::vector<tagEvalRangeRect> RangesFromExtractorRects(const std::vector<PixelRect>& rects);

} // namespace zy
