/*
 * Carries the traffic to one USB instrument through a table of function pointers, which may be
 * null when the access library could not be bound. Open stores the handle that Exchange and the
 * data reads need; while it is 0, or a needed pointer is null, they answer ERR_DEVICE_COMM without
 * calling the library. Exchange holds the lock across sending a line and fetching its reply, so no
 * other exchange or data read can slip between the two. Statuses reported by the library are
 * translated by MapDeviceStatus before they reach callers.
 */
#include "instrument_control/DeviceCommunicator.h"

#include "instrument_control/DeviceStatusTable.h"
#include "instrument_control/UsbLibraryBinding.h"
#include "shared/ResultCodes.h"

namespace zy {
namespace {
constexpr std::size_t kReplySize = 4096;
constexpr std::size_t kWorkSize = 4096;
} // namespace

DeviceCommunicator::DeviceCommunicator(const UsbEntryPoints& entries) : m_entries(entries) {}

// Defined here because deleting the unique_ptr member needs the complete UsbLibraryBinding type,
// which the header only declares.
DeviceCommunicator::~DeviceCommunicator() = default;

std::unique_ptr<DeviceCommunicator> DeviceCommunicator::CreateBound() {
    auto binding = std::make_unique<UsbLibraryBinding>();
    binding->Bind(); // the outcome shows in which entry points are null
    auto communicator = std::make_unique<DeviceCommunicator>(binding->EntryPoints());
    // Without this hand-over the binding would be destroyed on return, while the communicator
    // still holds pointers copied from it.
    communicator->m_binding = std::move(binding);
    return communicator;
}

int DeviceCommunicator::Open(std::int32_t deviceId) {
    Close();
    if (m_entries.GetUSBHandle == nullptr) return ERR_NO_INSTRUMENT;
    zy5k::int16 status = 0;
    const zy5k::int64 handle =
        m_entries.GetUSBHandle(static_cast<zy5k::int64>(deviceId), &status, UsbTimeoutMs);
    // Only the low 32 bits count as the handle: a returned 0x100000000 has a low half of 0 and is
    // treated as no device.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint64_t>(handle) & 0xFFFFFFFFu);
    if (low == 0) return ERR_NO_INSTRUMENT;
    m_handle.store(low);
    return RESULT_OK;
}

void DeviceCommunicator::Close() {
    // Taking and clearing the handle in one atomic step lets only one of two concurrent calls
    // close it; a repeated Close does nothing.
    const std::int32_t handle = m_handle.exchange(0);
    if (handle != 0 && m_entries.CloseUSBHandle != nullptr) {
        zy5k::int16 status = 0;
        m_entries.CloseUSBHandle(handle, &status);
    }
}

int DeviceCommunicator::ListDevices(std::int64_t (&ids)[MaxInstruments]) {
    for (std::int64_t& id : ids)
        id = -1;
    // Without this entry point the answer is an empty list, not an error.
    if (m_entries.GetConnectedList == nullptr) return RESULT_OK;
    zy5k::int16 status = 0;
    if (m_entries.GetConnectedList(ids, &status, UsbTimeoutMs) < 0) {
        for (std::int64_t& id : ids)
            id = -1;
        return MapDeviceStatus(status);
    }
    return RESULT_OK;
}

ExchangeReply DeviceCommunicator::Exchange(const char* line) {
    ExchangeReply reply;
    if (m_handle.load() == 0 || m_entries.SetStrCommand == nullptr || m_entries.GetStrCommand == nullptr) {
        reply.result = ERR_DEVICE_COMM;
        return reply;
    }
    std::lock_guard guard(m_lock);
    const zy5k::int64 handle = m_handle.load();
    zy5k::int16 status = 0;
    if (m_entries.SetStrCommand(handle, line, &status, UsbTimeoutMs) < 0) {
        reply.result = MapDeviceStatus(status);
        return reply;
    }
    // Zero-filled because Parse searches the whole buffer for a CR, and stale stack bytes could
    // otherwise supply one.
    char buffer[kReplySize] = {};
    status = 0;
    if (m_entries.GetStrCommand(handle, buffer, &status, UsbTimeoutMs) < 0) {
        reply.result = MapDeviceStatus(status);
        return reply;
    }
    return ExchangeReply::Parse(buffer, sizeof buffer);
}

int DeviceCommunicator::ReadFrame(void* destination) {
    if (m_handle.load() == 0 || m_entries.GetMesDataLong == nullptr) return ERR_DEVICE_COMM;
    std::lock_guard guard(m_lock);
    unsigned char work[kWorkSize] = {};
    zy5k::int16 status = 0;
    // The outcome is taken from status alone; it starts at 0, which maps to RESULT_OK.
    m_entries.GetMesDataLong(m_handle.load(), work, 0, destination, &status, UsbTimeoutMs);
    return MapDeviceStatus(status);
}

int DeviceCommunicator::Read16BitFrame(void* destination) {
    if (m_handle.load() == 0 || m_entries.GetMesDataShort == nullptr) return ERR_DEVICE_COMM;
    std::lock_guard guard(m_lock);
    unsigned char work[kWorkSize] = {};
    zy5k::int16 status = 0;
    m_entries.GetMesDataShort(m_handle.load(), work, 2, destination, &status, UsbTimeoutMs);
    return MapDeviceStatus(status);
}

int DeviceCommunicator::ReadTemperature(float* temperature) {
    if (m_handle.load() == 0 || m_entries.GetTempData == nullptr) return ERR_DEVICE_COMM;
    std::lock_guard guard(m_lock);
    unsigned char work[kWorkSize] = {};
    zy5k::uint32 block[5] = {};
    float value = 0.0f;
    zy5k::int16 status = 0;
    m_entries.GetTempData(m_handle.load(), work, 10, &value, block, &status, UsbTimeoutMs);
    const int result = MapDeviceStatus(status);
    if (result == RESULT_OK) *temperature = value;
    return result;
}

} // namespace zy
