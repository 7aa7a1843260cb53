/*
 * Translates a 16-bit device status into the library's result code by walking a fixed table from
 * the top.
 */
#include "instrument_control/DeviceStatusTable.h"

#include "shared/ResultCodes.h"

namespace zy {
namespace {

// One row: the status as reported and the code given to callers. New rows must stand before the
// -9999 row, because the search ends there.
struct StatusPair {
    std::int16_t status;
    std::int32_t result;
};

// Searched in order; the terminator is not itself matched.
constexpr StatusPair kStatusTable[] = {
    {2, RESULT_DEVICE_STATUS2},  {1, RESULT_DEVICE_STATUS1},  {0, RESULT_OK},
    {-1, RESULT_FAILED},         {-2, RESULT_FAILED},         {-3, RESULT_FAILED},
    {-4, RESULT_FAILED},         {-5, RESULT_FAILED},         {-6, RESULT_FAILED},
    {-7, RESULT_FAILED},         {-8, RESULT_FAILED},         {-9, RESULT_FAILED},
    {-10, ERR_DEVICE_FST},       {-11, ERR_DEVICE_CODE_11},   {-12, ERR_DEVICE_CODE_11},
    {-13, ERR_DEVICE_CODE_11},   {-100, RESULT_FAILED},       {-101, RESULT_FAILED},
    {-102, ERR_DEVICE_CODE_102}, {-103, ERR_DEVICE_CODE_103}, {-104, RESULT_FAILED},
    {-110, RESULT_FAILED},       {-200, ERR_DEVICE_COMM},     {-202, RESULT_FAILED},
    {-203, RESULT_FAILED},       {-204, RESULT_FAILED},       {-205, RESULT_FAILED},
    {-206, RESULT_FAILED},       {-300, ERR_DEVICE_CODE_300}, {-9999, RESULT_FAILED},
};

} // namespace

int MapDeviceStatus(std::int16_t status) {
    for (const StatusPair& pair : kStatusTable) {
        // Tested before the comparison, so a status of -9999 also ends in the RESULT_FAILED below;
        // -12, by contrast, matches its row and gives ERR_DEVICE_CODE_11.
        if (pair.status == -9999) break;
        if (pair.status == status) return pair.result;
    }
    return RESULT_FAILED;
}

} // namespace zy
