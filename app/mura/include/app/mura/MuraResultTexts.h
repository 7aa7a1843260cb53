#pragma once

#include "app/mura/MuraResults.h"

#include <functional>
#include <string>
#include <vector>

namespace zy {

enum class MuraValueFormat {
    Heading,      // a label without value
    Percent,      // a fraction shown as x 100 "%.2f%%"
    Count,        // "%.0f"
    Fixed2,       // "%.2f"
    ZeroAfterRun, // "0.00" once there are results
};

struct MuraGridRow {
    int labelId;
    double MuraResults::*field; // null for headings and fixed texts
    MuraValueFormat format;
};

// The grids of the mura window by their control id (1092 summary, 1094 L* edge, 1095 bright,
// 1096 dark, 1097 uneven L*, 1098 C* edge, 1099 disparity, 1100 uneven C*); empty for another id.
const std::vector<MuraGridRow>& MuraGridRows(int gridId);

// A row's value text; "-" without results or for a value that is not finite, "" for headings.
std::string MuraRowText(const MuraGridRow& row, const MuraResults* results);

std::string FormatMuraValue(double value, MuraValueFormat format);

// The summary grid as copied to the clipboard: one "label<TAB>value" line a row, LF-separated;
// heading lines end in the tab.
std::string MuraSummaryCopyText(const MuraResults* results, const std::function<std::string(int)>& labelOf);

} // namespace zy
