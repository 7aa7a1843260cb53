#pragma once

#include <cstdint>

namespace zy {

// The library's result for a device status reported by the USB access library or found in a reply;
// a status that is not listed gives RESULT_FAILED (-1).
int MapDeviceStatus(std::int16_t status);

} // namespace zy
