#include "app/mura/MuraResultTexts.h"

#include <cmath>
#include <cstdio>

namespace zy {
namespace {

using F = MuraValueFormat;
using R = MuraResults;

const std::vector<MuraGridRow> kSummary = {
    {40037, nullptr, F::Heading},         {40038, &R::overall3, F::Fixed2},
    {40039, &R::overall1, F::Fixed2},     {40040, &R::overall2, F::Fixed2},
    {40026, nullptr, F::Heading},         {40011, &R::lEdgeArea, F::Percent},
    {40012, &R::unevenLArea, F::Percent}, {40013, &R::maxLDiff, F::Fixed2},
    {40033, nullptr, F::Heading},         {40014, &R::cEdgeArea, F::Percent},
    {40015, &R::unevenCArea, F::Percent}, {40016, &R::maxC, F::Fixed2},
};
const std::vector<MuraGridRow> kLEdge = {{40046, &R::lEdge1, F::Count}, {40011, &R::lEdge2, F::Percent}};
const std::vector<MuraGridRow> kBright = {
    {40066, &R::bright1, F::Percent}, {40049, &R::bright2, F::Fixed2}, {40050, &R::bright3, F::Fixed2}};
const std::vector<MuraGridRow> kDark = {
    {40068, &R::dark1, F::Percent}, {40051, &R::dark2, F::Fixed2}, {40069, &R::dark3, F::Fixed2}};
const std::vector<MuraGridRow> kUnevenL = {{40048, &R::unevenL1, F::Fixed2}};
const std::vector<MuraGridRow> kCEdge = {{40071, &R::cEdge1, F::Count}, {40014, &R::cEdge2, F::Percent}};
const std::vector<MuraGridRow> kDisparity = {{40015, &R::disparity1, F::Percent},
                                             {40016, &R::disparity2, F::Fixed2}};
const std::vector<MuraGridRow> kUnevenC = {{40052, nullptr, F::ZeroAfterRun}};
const std::vector<MuraGridRow> kNone;

} // namespace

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
    if (format == F::Heading) return {};
    if (format == F::ZeroAfterRun) return "0.00";
    if (!std::isfinite(value)) return "-";
    char text[64];
    switch (format) {
    case F::Percent:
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
    if (!results) return "-";
    return FormatMuraValue(row.field ? results->*row.field : 0.0, row.format);
}

std::string MuraSummaryCopyText(const MuraResults* results, const std::function<std::string(int)>& labelOf) {
    std::string text;
    for (const MuraGridRow& row : kSummary) {
        if (!text.empty()) text += '\n';
        text += labelOf(row.labelId);
        text += '\t';
        text += MuraRowText(row, results);
    }
    return text;
}

} // namespace zy
