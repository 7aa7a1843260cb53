#pragma once

#include "extlibs/zy5kusba/Zy5kUsb.h"

namespace zy {

// The sixteen entry points of the USB access library, in binding order. Null until bound; tests fill
// the struct with a fake transport.
struct UsbEntryPoints {
    zy5k::CloseUSBHandleFn CloseUSBHandle = nullptr;
    zy5k::GetUSBHandleFn GetUSBHandle = nullptr;
    zy5k::GetConnectedListFn GetConnectedList = nullptr;
    zy5k::SetStrCommandFn SetStrCommand = nullptr;
    zy5k::GetStrCommandFn GetStrCommand = nullptr;
    zy5k::GetMesDataLongFn GetMesDataLong = nullptr;
    zy5k::GetMesDataShortFn GetMesDataShort = nullptr;
    zy5k::SetMesDataLongFn SetMesDataLong = nullptr;
    zy5k::SetDefectAddressFn SetDefectAddress = nullptr;
    zy5k::GetDefectAddressFn GetDefectAddress = nullptr;
    zy5k::GetTempDataFn GetTempData = nullptr;
    zy5k::GetInternalStatusFn GetInternalStatus = nullptr;
    zy5k::SetInternalStatusFn SetInternalStatus = nullptr;
    zy5k::ClearInterruptFn ClearInterrupt = nullptr;
    zy5k::GetDllVersionFn GetDllVersion = nullptr;
    zy5k::GetDriverVersionFn GetDriverVersion = nullptr;
};

// Passed as the last argument of every entry point that takes a time-out.
inline constexpr zy5k::int32 UsbTimeoutMs = 5000;

} // namespace zy
