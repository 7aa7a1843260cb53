#pragma once

#include "instrument_control/ExchangeReply.h"
#include "instrument_control/UsbEntryPoints.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zy {

class UsbLibraryBinding;

inline constexpr int MaxInstruments = 10;

// Owns the one open device handle and the lock around all device traffic. Every command exchange and
// every data read holds the lock for exactly one call (pair); sequences do not hold it across commands.
class DeviceCommunicator {
public:
    // Over entry points bound elsewhere (a fake transport in tests).
    explicit DeviceCommunicator(const UsbEntryPoints& entries);
    ~DeviceCommunicator();
    DeviceCommunicator(const DeviceCommunicator&) = delete;
    DeviceCommunicator& operator=(const DeviceCommunicator&) = delete;

    // Loads and binds the USB access library; the communicator exists even when that fails.
    static std::unique_ptr<DeviceCommunicator> CreateBound();

    // 1 or ERR_NO_INSTRUMENT; an open device is closed first.
    int Open(std::int32_t deviceId);
    void Close();
    bool IsOpen() const { return m_handle.load() != 0; }

    // 1 with the connected ids (-1 after the last), or the mapped device status with every id -1.
    // Runs without the device lock; the caller keeps workers away.
    int ListDevices(std::int64_t (&ids)[MaxInstruments]);

    // One command line and its reply, under the lock. ERR_DEVICE_COMM without an open device.
    ExchangeReply Exchange(const char* line);

    // Data reads under the lock; each gives the device status mapped by the status table.
    int ReadFrame(void* destination);
    int Read16BitFrame(void* destination);
    // The temperature is written only on success.
    int ReadTemperature(float* temperature);

private:
    std::unique_ptr<UsbLibraryBinding> m_binding; // keeps the library loaded while bound
    UsbEntryPoints m_entries;
    std::atomic<std::int32_t> m_handle{0};
    std::mutex m_lock;
};

} // namespace zy
