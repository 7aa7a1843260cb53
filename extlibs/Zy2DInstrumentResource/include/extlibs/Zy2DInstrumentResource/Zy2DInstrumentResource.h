#pragma once

#include <stdint.h>

// The instrument resource library (libZy2DInstrumentResource.so): the texts of the measurement
// parameters, string ids 50001 to 50089. Loaded by bare name; the one export is looked up by name.

#ifdef __cplusplus
extern "C" {
#endif

// The UTF-8 text of a string id, or NULL when the library has none. The text lives in the library's
// read-only data until it is unloaded.
typedef const char* (*Zy2DInstrumentResource_GetString_Fn)(int32_t id);

#define ZY2D_INSTRUMENT_RESOURCE_GET_STRING "Zy2DInstrumentResource_GetString"

#ifdef __cplusplus
}
#endif
