#pragma once

#include "app/core/ColorImage.h"
#include "app/core/DataOutputSettings.h"
#include "app/core/DisplayItemLists.h"
#include "app/views/DataTextExport.h"
#include "extlibs/res/ResourceIds.h"

#include <array>
#include <string>
#include <vector>

namespace zy {

// The texts of the observation panel's two tables: the region list (one row per evaluation region
// with its limits and statistics) and the spot result table (one row per spot, then statistics).
class ObservationListTexts {
public:
    // String ids of the region list's captions, in column order.
    static constexpr unsigned kRegionCaptions[7] = {
        res::IDS_REGION_NUMBER,  res::IDS_UPPER_LIMIT, res::IDS_LOWER_LIMIT,     res::IDS_REGION_MAXIMUM,
        res::IDS_REGION_MINIMUM, res::IDS_REGION_MEAN, res::IDS_REGION_DEVIATION};
    // Caption string of each colour quantity (codes 0 to 14) and of each statistic (kinds 0 to 4).
    static constexpr unsigned kQuantityCaptions[15] = {
        res::IDS_QUANTITY_X,        res::IDS_QUANTITY_Y,       res::IDS_QUANTITY_Z,
        res::IDS_QUANTITY_LV,       res::IDS_QUANTITY_SMALL_X, res::IDS_QUANTITY_SMALL_Y,
        res::IDS_QUANTITY_U,        res::IDS_QUANTITY_V,       res::IDS_QUANTITY_T,
        res::IDS_QUANTITY_DUV,      res::IDS_QUANTITY_T_JIS,   res::IDS_QUANTITY_DUV_JIS,
        res::IDS_QUANTITY_DOMINANT, res::IDS_QUANTITY_PURITY,  res::IDS_QUANTITY_EV};
    static constexpr unsigned kStatisticCaptions[5] = {res::IDS_STAT_MAXIMUM, res::IDS_STAT_MINIMUM,
                                                       res::IDS_STAT_AVERAGE, res::IDS_STAT_DEVIATION,
                                                       res::IDS_STAT_RATIO};

    // Columns 1 to 6 of a region row: upper and lower limit in use, maximum, minimum, mean, deviation
    // with the quantity's decimals; a flat region, a missing value or a sentinel shows "----".
    static std::array<std::string, 6> RegionCells(const ColorImage::ImageRegion& region, int quantity,
                                                  const DataOutputSettings& output);

    struct ResultTable {
        std::vector<std::string> captions;
        std::vector<int> quantities; // the quantity of each value column
        std::vector<std::vector<std::string>> rows;
    };
    // spotCount rows (from 1) with the values of the range's results, then one row per chosen
    // statistic over those results (every statistic "----" without spots or without the library).
    static ResultTable SpotResultTable(const DisplayItemLists& lists, const ExportTexts& texts, int spotCount,
                                       const RangeSpotResults* results, SpotStatisticsCalculation statistics,
                                       const DataOutputSettings& output);
    // Caption columns only (the table's header).
    static std::vector<std::string> ResultCaptions(const DisplayItemLists& lists, const ExportTexts& texts,
                                                   std::vector<int>* quantities = nullptr);
    // The rows joined by tabs, each ended by CR LF.
    static std::string RowsText(const std::vector<std::vector<std::string>>& rows);
};

} // namespace zy
