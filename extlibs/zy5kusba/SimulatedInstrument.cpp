/*
 * Interprets text command lines against the state of one simulated instrument and renders its
 * frames. A capture command computes the whole frame at once into a pending buffer and sets a
 * completion time. No thread or timer runs: callers pass in the current time, and settle()
 * publishes the pending frame once that time has been reached. Polling, frame reads and state
 * queries therefore settle first, so that they agree on whether a capture is finished.
 */
#include "extlibs/zy5kusba/SimulatedInstrument.h"

#include "extlibs/zy5kusba/DisplayScene.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace zy5k {

namespace {

constexpr double kWhiteX = 0.95047; // D65 white relative to Y
constexpr double kWhiteZ = 1.08883;

// The command word and its comma-separated arguments, each a run of 1..9 digits.
struct ParsedLine {
    // A view into the caller's line, so a ParsedLine must not outlive that text.
    std::string_view word;
    std::vector<int> arguments;
    bool valid = true;
};

// Splits at commas: "FST,1,2" gives the word "FST" and the arguments 1 and 2, while "GMS" gives no
// arguments. A trailing comma, as in "GMS,", makes an empty field and so an invalid line.
ParsedLine parseLine(std::string_view line) {
    ParsedLine parsed;
    size_t comma = line.find(',');
    parsed.word = line.substr(0, comma);
    while (comma != std::string_view::npos) {
        line = line.substr(comma + 1);
        comma = line.find(',');
        const std::string_view field = line.substr(0, comma);
        int value = 0;
        const char* end = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(field.data(), end, value);
        // from_chars accepts a minus sign, so it is rejected here. Arguments are thus 0 to
        // 999999999, which is why execute() tests just the upper bound where zero is allowed. The
        // empty test must come before field[0].
        if (field.empty() || field.size() > 9 || field[0] == '-' || ec != std::errc() || ptr != end) {
            parsed.valid = false;
            return parsed;
        }
        parsed.arguments.push_back(value);
    }
    return parsed;
}

std::string okWith(const std::string& value) {
    return "00," + value;
}

constexpr const char* kOk = "00";
constexpr const char* kBusy = "01";
constexpr const char* kRefused = "99";

} // namespace

// The serial is mixed into the seed so that instruments of one scenario draw different noise, yet
// repeat it from run to run. Seed 0 turns noise off.
SimulatedInstrument::SimulatedInstrument(const DeviceConfig& config, std::uint64_t seed)
    : config_(config), rng_(seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(config.serial))),
      noise_(seed != 0) {
    const double y = config.brightness;
    if (config.scene == SceneKind::Display) {
        // Every reset makes the instruments again: the picture is drawn once per white level.
        static std::mutex cacheLock;
        static double cachedPeak = -1.0;
        static std::vector<float> cachedX, cachedY, cachedZ;
        // The cache is shared by all instruments in the process. The lock is held until the scene
        // has been handed over, so another constructor cannot redraw the vectors while they are
        // read. One level is kept, so a change of brightness draws again.
        std::lock_guard lock(cacheLock);
        if (cachedPeak != y) {
            DisplayScene::build(y, cachedX, cachedY, cachedZ);
            cachedPeak = y;
        }
        sensor_.setSensorSizedScene(cachedX, cachedY, cachedZ);
    } else {
        // Scales the white point to the brightness: y = 100 gives about X 95.05, Y 100 and Z
        // 108.88.
        sensor_.setUniformScene(static_cast<float>(kWhiteX * y), static_cast<float>(y),
                                static_cast<float>(kWhiteZ * y));
    }
}

// Finishes a capture whose time has come; a jammed one stays running however late it is. Swapping
// hands over the frame without a copy and leaves the old buffer for the next capture. There is one
// lastKind_, so a finished video frame makes an earlier raw frame unreadable, and the reverse.
void SimulatedInstrument::settle(Clock::time_point now) {
    if (!running_ || jammed_ || now < completesAt_) return;
    running_ = false;
    if (pendingKind_ == FrameKind::Raw)
        lastRaw_.swap(pendingRaw_);
    else
        lastVideo_.swap(pendingVideo_);
    lastKind_ = pendingKind_;
    pendingKind_ = FrameKind::None;
    ++completedCaptures_;
}

bool SimulatedInstrument::capturing(Clock::time_point now) {
    settle(now);
    return running_;
}

// Uses the settings as they are now; commands that change them during the capture affect the next
// one. A capture still running gives the busy reply and is left untouched.
std::string SimulatedInstrument::startCapture(FrameKind kind, Clock::time_point now, double timeScale,
                                              double videoFrameMs) {
    settle(now);
    if (running_) return kBusy;
    const double exposureS = settings_.exposureUs * 1e-6;
    double durationS = exposureS + 0.030;
    std::mt19937_64* rng = noise_ ? &rng_ : nullptr;
    if (kind == FrameKind::Raw) {
        // Four accumulations of a 1 s exposure take 4 * 1.03 + 0.3 = 4.42 s before scaling; a
        // video frame with that exposure takes 1.03 s.
        durationS = settings_.accumulation * (exposureS + 0.030) + 0.3;
        pendingRaw_.resize(static_cast<size_t>(SensorModel::kRawRows) * SensorModel::kColumns);
        sensor_.captureRaw(settings_, pendingRaw_.data(), rng);
        HotPixels::applyRaw(config_.hotPixels, settings_, pendingRaw_.data());
    } else {
        pendingVideo_.resize(static_cast<size_t>(SensorModel::kVideoSize) * SensorModel::kVideoSize);
        sensor_.captureVideo(settings_, pendingVideo_.data(), rng);
        HotPixels::applyVideo(config_.hotPixels, settings_, pendingVideo_.data());
    }
    running_ = true;
    pendingKind_ = kind;
    double scaledS = durationS * timeScale;
    // With a time scale of 0 and videoFrameMs of 40, a video frame still takes 40 ms, while a raw
    // capture takes no time.
    if (kind == FrameKind::Video) scaledS = std::max(scaledS, videoFrameMs * 1e-3);
    completesAt_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(scaledS));
    // A capture of zero duration completes here, so the next GMS already finds it done.
    settle(now);
    return kOk;
}

std::string SimulatedInstrument::execute(std::string_view line, Clock::time_point now, double timeScale,
                                         double videoFrameMs, bool& busyPoll) {
    busyPoll = false;
    const ParsedLine parsed = parseLine(line);
    if (!parsed.valid) return kRefused;
    const std::string_view word = parsed.word;
    const std::vector<int>& a = parsed.arguments;
    const size_t n = a.size();

    if (word == "FIN" && n == 1 && a[0] <= 1) {
        // Initialisation clears a running or jammed capture.
        running_ = false;
        jammed_ = false;
        pendingKind_ = FrameKind::None;
        return kOk;
    }
    // The first argument picks the wheel: 0 sets the filter, 1 the ND step.
    if (word == "FST" && n == 2) {
        if (a[0] == 0 && a[1] <= 4) {
            settings_.filter = a[1];
            return kOk;
        }
        if (a[0] == 1 && a[1] < SensorModel::kNdSteps) {
            settings_.ndStep = a[1];
            return kOk;
        }
        return kRefused;
    }
    if (word == "GMS" && n == 0) {
        settle(now);
        busyPoll = running_;
        return running_ ? kBusy : kOk;
    }
    if (word == "MES" && n == 1) {
        if (a[0] == 0) return startCapture(FrameKind::Raw, now, timeScale, videoFrameMs);
        // Settling first keeps a capture that was already due; one still in progress is dropped
        // and the last completed frame stays readable.
        if (a[0] == 1) {
            settle(now);
            running_ = false;
            jammed_ = false;
            pendingKind_ = FrameKind::None;
            return kOk;
        }
        return kRefused;
    }
    if (word == "MVF" && n == 0) return startCapture(FrameKind::Video, now, timeScale, videoFrameMs);
    if (word == "SSS" && n == 1 && a[0] >= 1 && a[0] <= 9999999) {
        settings_.exposureUs = a[0];
        return kOk;
    }
    if (word == "SAG" && n == 1 && a[0] < SensorModel::kGainSteps) {
        settings_.gainIndex = a[0];
        return kOk;
    }
    if (word == "SAT" && n == 1 && a[0] >= 1 && a[0] <= 256) {
        settings_.accumulation = a[0];
        return kOk;
    }
    if (word == "SCF" && n == 1 && a[0] <= 9) return kOk;
    if (word == "GVN" && n == 0) return okWith(config_.firmware);
    if (word == "gci" && n == 0) return okWith(config_.informationText());
    if (word == "pdr" && n == 0) {
        // Four 32-bit values with sign and three commas need at most 48 bytes with the terminator.
        char text[64];
        std::snprintf(text, sizeof text, "%04d,%02d,%02d,%02d", config_.periodic[0], config_.periodic[1],
                      config_.periodic[2], config_.periodic[3]);
        return okWith(text);
    }
    if (word == "pds" && n == 4) {
        for (int i = 0; i < 4; ++i)
            config_.periodic[i] = a[i];
        return kOk;
    }
    if (word == "gfs" && n == 0) return okWith(std::to_string(config_.functionFlag));
    if (word == "gau" && n == 1 && a[0] <= 1) return okWith(std::to_string(config_.maintenanceValue[a[0]]));
    if (word == "gdt" && n == 2 && a[0] <= 1) {
        // The counter is read with the value its "gau" gave.
        if (a[1] != config_.maintenanceValue[a[0]]) return kRefused;
        return okWith(std::to_string(config_.maintenanceCounter[a[0]]));
    }
    // Unknown words, wrong argument counts and values out of range end here with the settings
    // unchanged.
    return kRefused;
}

// The destination must hold kRawRows * kColumns 32-bit values. While a capture runs the read is
// refused, even if an older raw frame exists.
bool SimulatedInstrument::readRaw(void* destination, Clock::time_point now) {
    settle(now);
    if (running_ || lastKind_ != FrameKind::Raw) return false;
    std::memcpy(destination, lastRaw_.data(), lastRaw_.size() * sizeof(std::int32_t));
    return true;
}

bool SimulatedInstrument::readVideo(void* destination, Clock::time_point now) {
    settle(now);
    if (running_ || lastKind_ != FrameKind::Video) return false;
    std::memcpy(destination, lastVideo_.data(), lastVideo_.size() * sizeof(std::uint16_t));
    return true;
}

// An unknown name leaves value untouched. The periodic values show what the last "pds" stored.
bool SimulatedInstrument::setting(std::string_view name, Clock::time_point now, long long& value) {
    settle(now);
    if (name == "filter")
        value = settings_.filter;
    else if (name == "nd")
        value = settings_.ndStep;
    else if (name == "exposure_us")
        value = settings_.exposureUs;
    else if (name == "gain")
        value = settings_.gainIndex;
    else if (name == "accumulation")
        value = settings_.accumulation;
    else if (name == "capturing")
        value = running_ ? 1 : 0;
    else if (name == "captures")
        value = completedCaptures_;
    else if (name == "periodic_year")
        value = config_.periodic[0];
    else if (name == "periodic_month")
        value = config_.periodic[1];
    else if (name == "periodic_day")
        value = config_.periodic[2];
    else if (name == "periodic_interval")
        value = config_.periodic[3];
    else
        return false;
    return true;
}

} // namespace zy5k
