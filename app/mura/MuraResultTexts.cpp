/*
 * Describes the result grids as tables of rows, each with a label id, a member of the results and
 * a format, and turns them into text. A grid id selects a table, and MuraRowText gives the value
 * of one of its rows. The copy text is built from the summary table by the same function, so what
 * is copied agrees with that row text.
 */
#include "app/mura/MuraResultTexts.h"

#include "extlibs/res/ResourceIds.h"

#include <cmath>
#include <cstdio>

namespace zy {
namespace {

using F = MuraValueFormat;
using R = MuraResults;

// The order here is also the order of the lines in the copied text. Headings have no field and
// give an empty value.
const std::vector<MuraGridRow> kSummary = {
    {res::IDS_MURA_OVERALL, nullptr, F::Heading},
    {res::IDS_MURA_GMEV_VALUE, &R::overall3, F::Fixed2},
    {res::IDS_MURA_LEV_VALUE, &R::overall1, F::Fixed2},
    {res::IDS_MURA_CEV_VALUE, &R::overall2, F::Fixed2},
    {res::IDS_MURA_BRIGHTNESS, nullptr, F::Heading},
    {res::IDS_MURA_LEDGE_AREA, &R::lEdgeArea, F::Percent},
    {res::IDS_MURA_UNEVEN_L, &R::unevenLArea, F::Percent},
    {res::IDS_MURA_MAX_L_DIFF, &R::maxLDiff, F::Fixed2},
    {res::IDS_MURA_COLOR, nullptr, F::Heading},
    {res::IDS_MURA_CEDGE_AREA, &R::cEdgeArea, F::Percent},
    {res::IDS_MURA_UNEVEN_C, &R::unevenCArea, F::Percent},
    {res::IDS_MURA_MAX_C, &R::maxC, F::Fixed2},
};
const std::vector<MuraGridRow> kLEdge = {{res::IDS_MURA_LEDGE_COUNT, &R::lEdge1, F::Count},
                                         {res::IDS_MURA_LEDGE_AREA, &R::lEdge2, F::Percent}};
const std::vector<MuraGridRow> kBright = {{res::IDS_MURA_BRIGHT_AREA, &R::bright1, F::Percent},
                                          {res::IDS_MURA_BRIGHT_MAX_DL, &R::bright2, F::Fixed2},
                                          {res::IDS_MURA_BRIGHT_MEAN_DL, &R::bright3, F::Fixed2}};
const std::vector<MuraGridRow> kDark = {{res::IDS_MURA_DARK_AREA, &R::dark1, F::Percent},
                                        {res::IDS_MURA_DARK_MAX_DL, &R::dark2, F::Fixed2},
                                        {res::IDS_MURA_DARK_MEAN_DL, &R::dark3, F::Fixed2}};
const std::vector<MuraGridRow> kUnevenL = {{res::IDS_MURA_UNEVEN_L_VALUE, &R::unevenL1, F::Fixed2}};
const std::vector<MuraGridRow> kCEdge = {{res::IDS_MURA_CEDGE_COUNT, &R::cEdge1, F::Count},
                                         {res::IDS_MURA_CEDGE_AREA, &R::cEdge2, F::Percent}};
// Shares its labels with two summary rows but reads other members of the results.
const std::vector<MuraGridRow> kDisparity = {{res::IDS_MURA_UNEVEN_C, &R::disparity1, F::Percent},
                                             {res::IDS_MURA_MAX_C, &R::disparity2, F::Fixed2}};
// This row has no member to read: it shows "-" before a run and a fixed "0.00" after one.
const std::vector<MuraGridRow> kUnevenC = {{res::IDS_MURA_UNEVEN_C_VALUE, nullptr, F::ZeroAfterRun}};
const std::vector<MuraGridRow> kNone;

} // namespace

// An unknown id gives an empty table, not an error. The tables live as long as the program, so the
// reference may be kept.
const std::vector<MuraGridRow>& MuraGridRows(int gridId) {
    switch (gridId) {
    case 1092:
        return kSummary;
    case 1094:
        return kLEdge;
    case 1095:
        return kBright;
    case 1096:
        return kDark;
    case 1097:
        return kUnevenL;
    case 1098:
        return kCEdge;
    case 1099:
        return kDisparity;
    case 1100:
        return kUnevenC;
    default:
        return kNone;
    }
}

std::string FormatMuraValue(double value, MuraValueFormat format) {
    // These two formats ignore the value, so they are settled before the test for a finite number.
    if (format == F::Heading) return {};
    if (format == F::ZeroAfterRun) return "0.00";
    // NaN and infinity would otherwise appear as "nan" or "inf" in the grid.
    if (!std::isfinite(value)) return "-";
    char text[64];
    switch (format) {
    case F::Percent:
        // The value is a fraction: 0.1234 becomes "12.34%".
        std::snprintf(text, sizeof text, "%.2f%%", value * 100);
        break;
    case F::Count:
        std::snprintf(text, sizeof text, "%.0f", value);
        break;
    default:
        std::snprintf(text, sizeof text, "%.2f", value);
        break;
    }
    return text;
}

std::string MuraRowText(const MuraGridRow& row, const MuraResults* results) {
    if (row.format == F::Heading) return {};
    // Null results mean that there is nothing to show yet. The test stands before the formatting,
    // or the ZeroAfterRun row would claim "0.00" without a run.
    if (!results) return "-";
    // A row without a member passes 0.0, as a null member pointer must not be applied.
    return FormatMuraValue(row.field ? results->*row.field : 0.0, row.format);
}

std::string MuraSummaryCopyText(const MuraResults* results, const std::function<std::string(int)>& labelOf) {
    std::string text;
    for (const MuraGridRow& row : kSummary) {
        // Each finished row has added at least its tab, so the text is empty only before the first
        // row. The line breaks thus stand between rows, with none at the end.
        if (!text.empty()) text += '\n';
        text += labelOf(row.labelId);
        text += '\t';
        text += MuraRowText(row, results);
    }
    return text;
}

} // namespace zy
