// The sixteen entry points of the USB access library, answered by the simulated instruments.

#include "extlibs/zy5kusba/Zy5kUsb.h"

#include "extlibs/zy5kusba/Simulator.h"

#include <cstdio>

using namespace zy5k;

namespace {

constexpr const char* kDllVersion = "1.00.0000";
constexpr const char* kDriverVersion = "1.00.0000";
constexpr int16 kUnsupported = -1;

// A text that does not fit is cut and still counts as success: size 5 gives "1.00" and its zero.
// The size is tested before the cast because a negative one would become a huge size_t.
int16 writeVersion(const char* text, char* version, int32 size) {
    if (!version || size <= 0) return -1;
    std::snprintf(version, static_cast<size_t>(size), "%s", text);
    return 0;
}

// Calls this instrument does not support: they still check the handle like every other call.
int16 refuse(int16* status) {
    // The status pointer is optional here; without it the negative result alone reports the
    // refusal.
    if (status) *status = kUnsupported;
    return -1;
}

} // namespace

int16 CloseUSBHandle(int64 handle, int16* status) {
    return Simulator::instance().closeHandle(handle, status);
}

// The result is the handle itself, so failure has to be read from it or from *status, not from a
// negative return code as in the int16 calls. The unnamed timeout is not passed on.
int64 GetUSBHandle(int64 deviceId, int16* status, int32) {
    return Simulator::instance().openHandle(deviceId, status);
}

int16 GetConnectedList(int64 ids[ZY5KUSB_MAX_DEVICES], int16* status, int32) {
    return Simulator::instance().connectedList(ids, status);
}

int16 SetStrCommand(int64 handle, const char* line, int16* status, int32) {
    return Simulator::instance().sendCommand(handle, line, status);
}

int16 GetStrCommand(int64 handle, char reply[ZY5KUSB_REPLY_SIZE], int16* status, int32) {
    return Simulator::instance().readReply(handle, reply, status);
}

// The work buffer and the timeout are ignored. The text names the call in the form the transcript
// uses, which lets both frame calls share one reader while staying distinguishable.
int16 GetMesDataLong(int64 handle, void*, int32 type, void* destination, int16* status, int32) {
    return Simulator::instance().readFrame("@GetMesDataLong", handle, type, destination, status);
}

int16 GetMesDataShort(int64 handle, void*, int32 type, void* destination, int16* status, int32) {
    return Simulator::instance().readFrame("@GetMesDataShort", handle, type, destination, status);
}

int16 SetMesDataLong(int64, void*, int32, const void*, int16* status, int32) {
    return refuse(status);
}

int16 SetDefectAddress(int64, void*, int32, const uint32*, int16* status, int32) {
    return refuse(status);
}

// The address array is left unwritten, so a caller must look at the result before using it.
int16 GetDefectAddress(int64, void*, int32, uint32*, int16* status, int32) {
    return refuse(status);
}

// The five-word block is not passed on and keeps what the caller put there.
int16 GetTempData(int64 handle, void*, int32 type, float* temperature, uint32[5], int16* status, int32) {
    return Simulator::instance().readTemperature(handle, type, temperature, status);
}

// Nothing is stored in the value; only the status and the result carry information.
int16 GetInternalStatus(int64, uint32*, int16* status, int32) {
    return refuse(status);
}

int16 SetInternalStatus(int64, uint32, int16* status, int32) {
    return refuse(status);
}

int16 ClearInterrupt(int64, int16* status, int32) {
    return refuse(status);
}

int16 GetDllVersion(char* version, int32 size) {
    return writeVersion(kDllVersion, version, size);
}

int16 GetDriverVersion(char* version, int32 size) {
    return writeVersion(kDriverVersion, version, size);
}
