#pragma once

// Entry points of the USB access library, as the instrument-control library binds and calls them.
// The simulated instrument in this folder provides all sixteen. Every call writes the device status
// (0 OK, negative a transport or device failure) to *status; a negative int16 result means failure.

#include <cstdint>

namespace zy5k {
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
} // namespace zy5k

#define ZY5KUSB_API extern "C" __attribute__((visibility("default")))

// Sizes the callers rely on.
#define ZY5KUSB_MAX_DEVICES 10
#define ZY5KUSB_REPLY_SIZE 4096
#define ZY5KUSB_WORK_SIZE 4096
#define ZY5KUSB_FRAME_COLUMNS 1000
#define ZY5KUSB_FRAME_ROWS 1002     // 1000 image rows and 2 smear rows, int32 each
#define ZY5KUSB_VIDEO_SIZE 500      // 500 x 500 uint16
#define ZY5KUSB_DATA_LONG 0         // the data type of GetMesDataLong
#define ZY5KUSB_DATA_SHORT 2        // the data type of GetMesDataShort
#define ZY5KUSB_DATA_TEMPERATURE 10 // the data type of GetTempData

// Device id of a connected instrument: (0x5A59 << 32) | serial number. Opening matches the low
// 32 bits only. A handle is never 0 in its low 32 bits; 0 is returned on failure.
ZY5KUSB_API zy5k::int16 CloseUSBHandle(zy5k::int64 handle, zy5k::int16* status);
ZY5KUSB_API zy5k::int64 GetUSBHandle(zy5k::int64 deviceId, zy5k::int16* status, zy5k::int32 timeout);
// ids receives up to ten device ids, the rest set to -1; the result is the count.
ZY5KUSB_API zy5k::int16 GetConnectedList(zy5k::int64 ids[ZY5KUSB_MAX_DEVICES], zy5k::int16* status,
                                         zy5k::int32 timeout);

// One command line ("GVN\r\n") and its reply ("00,1.21.0003\r\n", zero-terminated).
ZY5KUSB_API zy5k::int16 SetStrCommand(zy5k::int64 handle, const char* line, zy5k::int16* status,
                                      zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 GetStrCommand(zy5k::int64 handle, char reply[ZY5KUSB_REPLY_SIZE], zy5k::int16* status,
                                      zy5k::int32 timeout);

// The last completed capture: type 0 gives 1002 x 1000 int32, type 2 gives 500 x 500 uint16.
ZY5KUSB_API zy5k::int16 GetMesDataLong(zy5k::int64 handle, void* work, zy5k::int32 type, void* destination,
                                       zy5k::int16* status, zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 GetMesDataShort(zy5k::int64 handle, void* work, zy5k::int32 type, void* destination,
                                        zy5k::int16* status, zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 SetMesDataLong(zy5k::int64 handle, void* work, zy5k::int32 type, const void* source,
                                       zy5k::int16* status, zy5k::int32 timeout);

// Defect address table: count addresses of one uint32 each.
ZY5KUSB_API zy5k::int16 SetDefectAddress(zy5k::int64 handle, void* work, zy5k::int32 count,
                                         const zy5k::uint32* addresses, zy5k::int16* status,
                                         zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 GetDefectAddress(zy5k::int64 handle, void* work, zy5k::int32 count,
                                         zy5k::uint32* addresses, zy5k::int16* status, zy5k::int32 timeout);

// Type 10: the instrument temperature; block (five words) is left as the caller zeroed it.
ZY5KUSB_API zy5k::int16 GetTempData(zy5k::int64 handle, void* work, zy5k::int32 type, float* temperature,
                                    zy5k::uint32 block[5], zy5k::int16* status, zy5k::int32 timeout);

ZY5KUSB_API zy5k::int16 GetInternalStatus(zy5k::int64 handle, zy5k::uint32* value, zy5k::int16* status,
                                          zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 SetInternalStatus(zy5k::int64 handle, zy5k::uint32 value, zy5k::int16* status,
                                          zy5k::int32 timeout);
ZY5KUSB_API zy5k::int16 ClearInterrupt(zy5k::int64 handle, zy5k::int16* status, zy5k::int32 timeout);

// Version texts ("1.00.0000"), zero-terminated, at most size bytes.
ZY5KUSB_API zy5k::int16 GetDllVersion(char* version, zy5k::int32 size);
ZY5KUSB_API zy5k::int16 GetDriverVersion(char* version, zy5k::int32 size);

// Pointer types for binding by name.
namespace zy5k {
using CloseUSBHandleFn = int16 (*)(int64, int16*);
using GetUSBHandleFn = int64 (*)(int64, int16*, int32);
using GetConnectedListFn = int16 (*)(int64*, int16*, int32);
using SetStrCommandFn = int16 (*)(int64, const char*, int16*, int32);
using GetStrCommandFn = int16 (*)(int64, char*, int16*, int32);
using GetMesDataLongFn = int16 (*)(int64, void*, int32, void*, int16*, int32);
using GetMesDataShortFn = int16 (*)(int64, void*, int32, void*, int16*, int32);
using SetMesDataLongFn = int16 (*)(int64, void*, int32, const void*, int16*, int32);
using SetDefectAddressFn = int16 (*)(int64, void*, int32, const uint32*, int16*, int32);
using GetDefectAddressFn = int16 (*)(int64, void*, int32, uint32*, int16*, int32);
using GetTempDataFn = int16 (*)(int64, void*, int32, float*, uint32*, int16*, int32);
using GetInternalStatusFn = int16 (*)(int64, uint32*, int16*, int32);
using SetInternalStatusFn = int16 (*)(int64, uint32, int16*, int32);
using ClearInterruptFn = int16 (*)(int64, int16*, int32);
using GetDllVersionFn = int16 (*)(char*, int32);
using GetDriverVersionFn = int16 (*)(char*, int32);
} // namespace zy5k
