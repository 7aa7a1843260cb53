#pragma once

#include "app/mura/MuraTrimRect.h"
#include "shared/tagEvalRangeRect.h"

#include <cstdint>
#include <string>

namespace zy {

// The trim proposed for data of dataSize pixels from its first evaluation range: ranges that are
// not hand-made are in the data's pixels and are brought to 980 pixels (x 2 for 490, x 5 for 196);
// a range under 100 pixels either way gives the whole image.
MuraTrimRect ProposeMuraTrim(const tagEvalRangeRect& firstRange, std::int16_t rangeMode, int dataSize);

// The trim's text under the data view: "(left,top) (right,bottom)" and a line with the sizes after
// their labels.
std::string MuraTrimText(const MuraTrimRect& trim, const std::string& widthLabel,
                         const std::string& heightLabel);

} // namespace zy
