#pragma once

#include "app/data/model/DataViewOperations.h"

#include <string>
#include <vector>

namespace zy {

// The values of one rectangle (inclusive pixels) of a width-wide plane: one line per row, values
// separated by tabs, lines ended by CR LF; error and out-of-range values print "----".
std::string RectValuesText(const std::vector<float>& plane, int width, const PixelRect& rect, int decimals);
// A text export request as clipboard text: per rectangle a heading line ("[n] left,top-right,bottom"
// and, with statistics, maximum, minimum, mean and deviation), then its values.
std::string DataRequestText(const DataTextRequest& request, const std::vector<float>& plane, int width);

} // namespace zy
