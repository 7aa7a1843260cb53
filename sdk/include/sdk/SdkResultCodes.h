#pragma once

#include <cstdint>

// Result codes of the SDK library's own work (the instrument-control library's codes are in
// shared/ResultCodes.h and pass through unchanged).
namespace zy {

enum : std::int32_t {
    ERR_AREA_DATA_RECT = -1660, // rectangle of Zy2DSDK_GetAreaData
    ERR_DATA_KIND = -1670,      // data kind, or spot value type
    ERR_DATA_BINNING = -1671,
    ERR_DATA_MASK_PERCENT = -1672,
    ERR_AREA_TYPE = -1680,
    ERR_AREA_RECT = -1681,
    ERR_AREA_COUNT = -1682,
    ERR_AREA_PERCENT = -1683,
    ERR_SPOT_GRID = -1690,
    ERR_SPOT_SHAPE = -1691,
    ERR_SPOT_SIZE = -1692,
    ERR_SPOT_MARGIN_MODE = -1693,
    ERR_SPOT_CENTRING = -1694,
    ERR_SPOT_MARGIN = -1695,
    ERR_AREA_INDEX = -1700, // area index, or no area to lay spots out in
    ERR_SPOT_INDEX = -1701,
    ERR_NO_AREA_FOUND = -1710, // automatic search found nothing, or cannot run
    ERR_SPOT_LAYOUT = -1711,
};

} // namespace zy
