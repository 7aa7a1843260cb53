#pragma once

#include "extlibs/zy5kusba/Scenario.h"
#include "extlibs/zy5kusba/SensorModel.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zy5k {

// One simulated instrument: its persistent settings, the ASCII command set and the captures.
// Not thread-safe; the simulator holds its lock around every call.
class SimulatedInstrument {
public:
    using Clock = std::chrono::steady_clock;

    SimulatedInstrument(const DeviceConfig& config, std::uint64_t seed);

    int serial() const { return config_.serial; }
    const DeviceConfig& config() const { return config_; }
    SensorModel& sensor() { return sensor_; }
    const CaptureSettings& settings() const { return settings_; }

    // Runs one command line (without line end) and returns the reply without line end: "00,..." done,
    // "01" busy, "99" refused. busyPoll tells a GMS that found the capture still running. A video
    // capture takes at least videoFrameMs, whatever the time scale.
    std::string execute(std::string_view line, Clock::time_point now, double timeScale, double videoFrameMs,
                        bool& busyPoll);

    // The capture just started (or about to run) never completes until MES,1 or FIN.
    void jamCapture() { jammed_ = true; }
    bool capturing(Clock::time_point now);

    // Copy of the last completed frame; false when none of that kind or a capture is running.
    bool readRaw(void* destination, Clock::time_point now);
    bool readVideo(void* destination, Clock::time_point now);

    // Named state for tests (filter, nd, exposure_us, gain, accumulation, capturing, captures,
    // periodic_year, periodic_month, periodic_day, periodic_interval); false for an unknown name.
    bool setting(std::string_view name, Clock::time_point now, long long& value);

private:
    enum class FrameKind { None, Raw, Video };

    void settle(Clock::time_point now);
    std::string startCapture(FrameKind kind, Clock::time_point now, double timeScale, double videoFrameMs);

    DeviceConfig config_;
    SensorModel sensor_;
    CaptureSettings settings_;
    std::mt19937_64 rng_;
    bool noise_ = false;

    bool running_ = false;
    bool jammed_ = false;
    FrameKind pendingKind_ = FrameKind::None;
    Clock::time_point completesAt_;
    std::vector<std::int32_t> pendingRaw_, lastRaw_;
    std::vector<std::uint16_t> pendingVideo_, lastVideo_;
    FrameKind lastKind_ = FrameKind::None;
    long long completedCaptures_ = 0;
};

} // namespace zy5k
