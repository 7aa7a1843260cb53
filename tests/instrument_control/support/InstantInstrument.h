#pragma once

#include "instrument_control/UsbEntryPoints.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zy::test {

// An instrument that answers at once, for whole measurements in tests and benchmarks: every command
// answers "00", the temperature is 25 degrees, and a frame read hands out one of five frames made
// beforehand: that of the wheel position last set, and for the dark position Y's dark frame after
// Y's bright one, else that of X and Z. Its entry points are plain functions, so there is one
// instrument per process (Get), serving one measurement at a time.
class InstantInstrument {
public:
    static constexpr std::size_t kFrameValues = 1002 * 1000;

    // How a frame read hands its frame over.
    enum class HandOver {
        // Copied into the destination on every read, as a read over the cable fills it.
        Copy,
        // Nothing done when the frame is still at the destination from this instrument's last read
        // there: an instrument that costs nothing per read. Valid only while nothing else writes into
        // the destinations (FramesInPlace checks it afterwards).
        InPlace,
        // As InPlace, but the destination is compared first and copied again when it was changed.
        CheckedInPlace,
    };

    static InstantInstrument& Get();
    // Entry points over Get(): GetUSBHandle, CloseUSBHandle, the two command calls, GetMesDataLong
    // and GetTempData.
    static UsbEntryPoints EntryPoints();

    // The frame of a role: 0 Y, 1 dark of Y, 2 X, 3 Z, 4 dark of X and Z.
    std::int32_t* Frame(int role) { return frames.data() + static_cast<std::size_t>(role) * kFrameValues; }
    // Every destination still holds the frame this instrument last handed over there.
    bool FramesInPlace() const;
    // Forgets where frames were handed over, so that the next read of each copies (after the frames
    // were changed).
    void ForgetPlaces() { m_placeCount = 0; }

    std::vector<std::int32_t> frames = std::vector<std::int32_t>(5 * kFrameValues);
    HandOver handOver = HandOver::Copy;
    std::atomic<int> reads{0}; // frame reads, counted from 1
    // Read number heldRead waits holdMs first, and then fails when `fails`.
    int heldRead = 0;
    int holdMs = 0;
    bool fails = false;
    int copies = 0;      // reads that copied their frame
    int overwritten = 0; // checked reads that found their destination changed by someone else

private:
    friend struct InstantInstrumentCalls;
    void Read(void* destination);
    void Place(const void* destination, int role);

    int m_filter = 0;
    int m_lastBright = 0;
    // Where frames were handed over last: few destinations, so a small table.
    struct Placed {
        const std::byte* destination;
        int role;
    };
    static constexpr int kPlaces = 16;
    Placed m_places[kPlaces] = {};
    int m_placeCount = 0;
};

} // namespace zy::test
