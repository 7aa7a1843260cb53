/*
 * Turns region limits, spot results and spot statistics into the text cells of the lists, and
 * joins rows into tab-separated text. SpotResultTable takes its captions and quantity order from
 * ResultCaptions and makes each row as wide as the captions, so cell c + 1 belongs to
 * quantities[c]. Numbers pass through Cell, which shows dashes for a missing value.
 */
#include "app/views/ObservationListTexts.h"

#include "app/core/ValueFormat.h"

#include "extlibs/res/ResourceIds.h"
#include "shared/PixelSentinels.h"

#include <cmath>
#include <cstdio>

namespace zy {

namespace {

// Gives an empty string both when no lookup function is set and when it has no text for the id.
std::string Lookup(const ExportTexts& texts, unsigned id) {
    if (texts)
        if (auto text = texts(id)) return *text;
    return {};
}

// NaN, infinities and the marker values for absent data count as missing; markers are tested on
// the value narrowed to float.
bool Missing(double v) {
    return std::isnan(v) || std::isinf(v) || v == double(NoValue) || IsSentinel(float(v));
}

std::string Cell(int quantity, double v, const DataOutputSettings& output) {
    if (Missing(v)) return "----";
    return FormatQuantityValue(static_cast<unsigned>(quantity), float(v), output);
}

// X, Y, Z, Lv, T and T (JIS) have a minimum / maximum ratio.
bool HasRatio(int q) {
    return q <= 3 || q == 8 || q == 10;
}

} // namespace

std::array<std::string, 6> ObservationListTexts::RegionCells(const ColorImage::ImageRegion& region,
                                                             int quantity, const DataOutputSettings& output) {
    std::array<std::string, 6> cells;
    // Equal extremes are taken as no usable measurement, so all six cells show dashes, the set
    // limits included.
    if (region.measuredMaximum == region.measuredMinimum) {
        cells.fill("----");
        return cells;
    }
    // The order is that of the cells. An automatic limit shows the measured extreme in place of
    // the stored limit.
    const float values[6] = {region.automaticUpper != 0 ? region.measuredMaximum : region.upperLimit,
                             region.automaticLower != 0 ? region.measuredMinimum : region.lowerLimit,
                             region.measuredMaximum,
                             region.measuredMinimum,
                             region.mean,
                             region.deviation};
    for (int i = 0; i < 6; ++i)
        cells[std::size_t(i)] = Cell(quantity, values[i], output);
    return cells;
}

// The number comes first, then the chosen quantities, then two fixed columns. The caller may pass
// null for quantities; otherwise it receives the accepted ones in caption order.
std::vector<std::string> ObservationListTexts::ResultCaptions(const DisplayItemLists& lists,
                                                              const ExportTexts& texts,
                                                              std::vector<int>* quantities) {
    std::vector<std::string> captions{Lookup(texts, res::IDS_GAMUT_NUMBER)};
    for (std::int16_t q : lists.chosenValues) {
        // Keeps the index inside kQuantityCaptions, and inside the value arrays that
        // SpotResultTable later indexes with the same numbers.
        if (q < 0 || q > 14) continue;
        captions.push_back(Lookup(texts, kQuantityCaptions[q]));
        if (quantities != nullptr) quantities->push_back(q);
    }
    captions.push_back(Lookup(texts, res::IDS_PROP_INVALID_PIXELS));
    captions.push_back(Lookup(texts, res::IDS_PROP_USER_CALIBRATION));
    return captions;
}

ObservationListTexts::ResultTable
ObservationListTexts::SpotResultTable(const DisplayItemLists& lists, const ExportTexts& texts, int spotCount,
                                      const RangeSpotResults* results, SpotStatisticsCalculation statistics,
                                      const DataOutputSettings& output) {
    ResultTable table;
    table.captions = ResultCaptions(lists, texts, &table.quantities);
    // Two quantities give five columns: the number in 0, the values in 1 and 2, the invalid pixels
    // in 3 and the calibration in 4.
    const std::size_t columns = table.captions.size();
    for (int j = 0; j < spotCount; ++j) {
        // The cells start empty, so a spot without a result shows just its number.
        std::vector<std::string> row(columns);
        row[0] = std::to_string(j + 1);
        if (results != nullptr && std::size_t(j) < results->spots.size()) {
            const SpotResult& spot = results->spots[std::size_t(j)];
            for (std::size_t c = 0; c < table.quantities.size(); ++c) {
                const int q = table.quantities[c];
                row[c + 1] = Cell(q, spot.values[q], output);
            }
            std::string& invalid = row[columns - 2];
            if (spot.exclusionOn != 0) {
                // Planes 0, 1 and 2 take texts 295, 294 and 296. Any other plane also gets 296
                // here, but the range check below shows dashes instead.
                const unsigned plane = spot.exclusionPlane == 0   ? 295u
                                       : spot.exclusionPlane == 1 ? 294u
                                                                  : 296u;
                if (spot.exclusionPlane >= 0 && spot.exclusionPlane <= 2) {
                    char buffer[256];
                    // The size limit cuts a long plane text to fit the buffer.
                    std::snprintf(buffer, sizeof buffer, "%s:%.2f%%", Lookup(texts, plane).c_str(),
                                  double(spot.exclusionPercent));
                    invalid = buffer;
                } else {
                    invalid = "----";
                }
            } else {
                invalid = Lookup(texts, res::IDS_OFF);
            }
            row[columns - 1] = Lookup(texts, spot.userCalibrationOn != 0 ? res::IDS_ON : res::IDS_OFF);
        }
        table.rows.push_back(std::move(row));
    }
    // Statistics over the results of the range's spots, in spot order.
    std::vector<SpotColorValues> values;
    // With five spots asked for and three results present, three are evaluated.
    if (results != nullptr)
        for (int j = 0; j < spotCount && std::size_t(j) < results->spots.size(); ++j)
            values.push_back(results->spots[std::size_t(j)].values);
    SpotStatistics block{};
    // The order of the tests matters: the function is called only if it is set and there is at
    // least one spot.
    const bool have = statistics != nullptr && !values.empty() &&
                      statistics(int(values.size()), values.data(), &block) != nullptr;
    for (std::int16_t kind : lists.chosenStatistics) {
        if (kind < 0 || kind > 4) continue;
        std::vector<std::string> row(columns);
        row[0] = Lookup(texts, kStatisticCaptions[kind]);
        for (std::size_t c = 0; c < table.quantities.size(); ++c) {
            const int q = table.quantities[c];
            const SpotStatisticsGroup& g = block.group[q];
            // Without statistics each quantity cell shows dashes, and so does the ratio of a
            // quantity that has none. The last two columns stay empty in these rows.
            if (!have || (kind == 4 && !HasRatio(q))) {
                row[c + 1] = "----";
                continue;
            }
            const double v = kind == 0   ? g.maximum
                             : kind == 1 ? g.minimum
                             : kind == 2 ? g.average
                             : kind == 3 ? g.deviation
                                         : g.ratio;
            // A ratio is not a value of the quantity, so -1 is passed in its place; Cell hands it
            // on as the largest unsigned number.
            row[c + 1] = kind == 4 ? Cell(-1, v, output) : Cell(q, v, output);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Tabs stand between cells only, while each row, the last included, ends with a line break: "1"
// and "5.2" give "1\t5.2\r\n".
std::string ObservationListTexts::RowsText(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            text += row[c];
        }
        text += "\r\n";
    }
    return text;
}

} // namespace zy
