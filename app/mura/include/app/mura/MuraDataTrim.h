#pragma once

#include "app/mura/MuraTrimRect.h"

#include <functional>

namespace zy {

class DataFile;

// Finds the automatic ranges of a data again at its data size (in the caller's copy of the data,
// never written); false when it could not run.
using MuraRangeReextraction = std::function<bool(DataFile&)>;

// The trim the mura window proposes for a loaded data: automatic ranges are found again first
// (when a re-extraction is given), then the first range is brought to 980 pixels; a range under
// 100 pixels either way, or none, gives the whole image.
MuraTrimRect ProposeMuraTrimForData(DataFile& data, const MuraRangeReextraction& reextract);

} // namespace zy
