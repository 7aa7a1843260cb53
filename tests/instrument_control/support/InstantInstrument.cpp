/*
 * Plays the instrument behind a table of plain function entry points, so a measurement runs
 * without hardware, and without waiting unless a read is held on purpose. A filter command stores
 * the wheel position, and each frame read then picks a role from that position and the bright one
 * read before it. Depending on handOver, the read copies the frame or finds it already at the
 * destination through a small table of earlier places. All of it works on one shared object, so
 * state carries over from one measurement to the next.
 */
#include "instrument_control/support/InstantInstrument.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace zy::test {

namespace {
constexpr std::size_t kFrameBytes = InstantInstrument::kFrameValues * sizeof(std::int32_t);
} // namespace

InstantInstrument& InstantInstrument::Get() {
    static InstantInstrument instrument;
    return instrument;
}

struct InstantInstrumentCalls {
    static zy5k::int16 SetStrCommand(zy5k::int64, const char* line, zy5k::int16* status, zy5k::int32) {
        *status = 0;
        // Only this command has an effect, the others just succeed: "FST,0,4" stores position 4,
        // and atoi gives 0 when no digits follow.
        if (std::strncmp(line, "FST,0,", 6) == 0) InstantInstrument::Get().m_filter = std::atoi(line + 6);
        return 0;
    }
    static zy5k::int16 GetMesDataLong(zy5k::int64, void*, zy5k::int32, void* destination, zy5k::int16* status,
                                      zy5k::int32) {
        InstantInstrument& i = InstantInstrument::Get();
        *status = 0;
        // Failed reads are counted too, and heldRead 0 holds none because the count starts at 1. A
        // failing read returns before Read, so the destination and m_lastBright stay as they were.
        if (++i.reads == i.heldRead) {
            std::this_thread::sleep_for(std::chrono::milliseconds(i.holdMs));
            if (i.fails) {
                *status = -1;
                return -1;
            }
        }
        i.Read(destination);
        return 0;
    }
};

UsbEntryPoints InstantInstrument::EntryPoints() {
    UsbEntryPoints e;
    e.GetUSBHandle = [](zy5k::int64, zy5k::int16* status, zy5k::int32) -> zy5k::int64 {
        *status = 0;
        return 7;
    };
    e.CloseUSBHandle = [](zy5k::int64, zy5k::int16* status) -> zy5k::int16 {
        *status = 0;
        return 0;
    };
    e.SetStrCommand = &InstantInstrumentCalls::SetStrCommand;
    e.GetStrCommand = [](zy5k::int64, char* reply, zy5k::int16* status, zy5k::int32) -> zy5k::int16 {
        *status = 0;
        // The reply buffer must have room for 4096 bytes.
        std::memset(reply, 0, 4096);
        std::memcpy(reply, "00\r\n", 4);
        return 0;
    };
    e.GetMesDataLong = &InstantInstrumentCalls::GetMesDataLong;
    e.GetTempData = [](zy5k::int64, void*, zy5k::int32, float* out, zy5k::uint32*, zy5k::int16* status,
                       zy5k::int32) -> zy5k::int16 {
        *out = 25.0f;
        *status = 0;
        return 0;
    };
    return e;
}

void InstantInstrument::Read(void* destination) {
    const int roles[4] = {0, 2, 3, 4}; // wheel positions 0 to 3 (3 is unused)
    // Position 0 read and then 4 gives role 1, position 1 read and then 4 gives role 4.
    const int role = m_filter == 4 ? (m_lastBright == 0 ? 1 : 4) : roles[std::clamp(m_filter, 0, 3)];
    // Dark reads leave this alone, so a repeated dark read gets the same frame.
    if (m_filter != 4) m_lastBright = m_filter;
    const auto* to = static_cast<const std::byte*>(destination);
    if (handOver != HandOver::Copy) {
        const Placed* places = m_places;
        const Placed* end = places + m_placeCount;
        const Placed* found =
            std::find_if(places, end, [&](const Placed& p) { return p.destination == to && p.role == role; });
        if (found != end) {
            if (handOver == HandOver::InPlace) return;
            if (std::memcmp(destination, Frame(role), kFrameBytes) == 0) return;
            ++overwritten;
        }
    }
    std::memcpy(destination, Frame(role), kFrameBytes);
    ++copies;
    Place(to, role);
}

void InstantInstrument::Place(const void* destination, int role) {
    const auto* to = static_cast<const std::byte*>(destination);
    // A copy replaces whatever it overlaps (compared as addresses: the frames may be unrelated objects).
    const auto address = [](const std::byte* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const auto overlaps = [&](const Placed& p) {
        return address(p.destination) < address(to) + kFrameBytes &&
               address(to) < address(p.destination) + kFrameBytes;
    };
    m_placeCount = static_cast<int>(std::remove_if(m_places, m_places + m_placeCount, overlaps) - m_places);
    // A full table is emptied rather than grown: later reads copy again, and FramesInPlace checks
    // only the places noted since.
    if (m_placeCount == kPlaces) m_placeCount = 0;
    m_places[m_placeCount++] = {to, role};
}

bool InstantInstrument::FramesInPlace() const {
    return std::all_of(m_places, m_places + m_placeCount, [this](const Placed& p) {
        return std::memcmp(p.destination, frames.data() + p.role * kFrameValues, kFrameBytes) == 0;
    });
}

} // namespace zy::test
