#pragma once

#include "extlibs/zy5kusba/FaultRule.h"
#include "extlibs/zy5kusba/Scenario.h"
#include "extlibs/zy5kusba/SimulatedInstrument.h"
#include "extlibs/zy5kusba/Zy5kUsb.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zy5k {

// The process's simulated USB bus: the instruments of the scenario, their handles, the fault plan
// and the transcript. Every entry point and control function goes through the one instance, under
// its lock, because the host calls open, close and enumeration without its own lock.
class Simulator {
public:
    static Simulator& instance();

    // Control surface.
    void reset();
    bool loadScenarioText(std::string_view text);
    bool loadScenarioFile(const char* path);
    bool addFault(std::string_view rule);
    void clearFaults();
    std::string transcript();
    void clearTranscript();
    // The calling thread becomes the watched one, with an empty record of its own calls.
    void watchThread();
    std::string watchedCalls();
    void setTimeScale(double scale);
    void setVideoFrameMs(double ms);
    bool setScene(int serial, const float* x, const float* y, const float* z, int width, int height);
    std::string lastError();
    bool setting(int serial, std::string_view name, long long& value);

    // Entry points.
    int16 closeHandle(int64 handle, int16* status);
    int64 openHandle(int64 deviceId, int16* status);
    int16 connectedList(int64* ids, int16* status);
    int16 sendCommand(int64 handle, const char* line, int16* status);
    int16 readReply(int64 handle, char* reply, int16* status);
    int16 readFrame(std::string_view entryPoint, int64 handle, int32 type, void* destination, int16* status);
    int16 readTemperature(int64 handle, int32 type, float* temperature, int16* status);

    static constexpr int16 kStatusGone = -200; // unknown, closed or unplugged device

private:
    struct Slot {
        std::unique_ptr<SimulatedInstrument> instrument;
        uint32 handle = 0; // 0 while closed
        bool dropped = false;
        std::string reply;
        bool hasReply = false;
    };

    Simulator() = default;
    void ensureLoadedLocked();
    void applyScenarioLocked(Scenario&& scenario);
    Slot* slotOfHandleLocked(int64 handle);
    // The first rule that fires on this call, or null. Every matching rule counts the call.
    const FaultRule* fireLocked(std::string_view subject, int serial);
    // Applies an entry-point fault; true when the call must fail.
    bool entryFaultLocked(std::string_view entryPoint, Slot* slot, int16* status);
    void logLocked(std::string_view line);

    std::mutex mutex_;
    bool loaded_ = false;
    std::vector<Slot> slots_;
    std::vector<FaultRule> faults_;
    std::string transcript_;
    std::thread::id watched_;
    std::string watchedCalls_;
    std::string lastError_;
    double timeScale_ = 0.0;
    double videoFrameMs_ = 0.0;
    uint32 openCount_ = 0;
};

} // namespace zy5k
