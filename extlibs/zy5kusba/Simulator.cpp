/*
 * Answers the host's USB calls from a set of simulated instruments and lets control functions
 * change the scenario, the faults and the timing. Device calls take the mutex, load a scenario if
 * there is none, look up the slot, let the fault rules step in and then touch the instrument. A
 * command and its reply are separate calls: sendCommand() runs the line at once and leaves the
 * answer in the slot for readReply(). Functions ending in Locked expect the mutex to be held
 * already; it is not recursive.
 */
#include "extlibs/zy5kusba/Simulator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zy5k {

namespace {

// Upper half of a listed device id; the serial fills the lower half. Serial 7 is listed as
// 0x5A5900000007, and openHandle() uses just the lower 32 bits.
constexpr int64 kIdPrefix = static_cast<int64>(0x5A59) << 32;
constexpr int16 kStatusFailed = -1;
// A busy GMS waits this long so that the host's back-to-back polling does not spin hot.
constexpr auto kBusyPollPause = std::chrono::microseconds(200);

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// A scenario is a page of text; a device, FIFO or huge file named by mistake is refused unread.
constexpr std::uintmax_t kMaxScenarioBytes = 1024 * 1024;

// Replaces text only on success. An empty regular file succeeds with empty text.
bool readWholeFile(const char* path, std::string& text) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Checked before opening, because opening a FIFO can block until a writer appears.
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScenarioBytes) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken sets eof and fail but not bad; the resize below
    // then trims the text to what was read.
    if (file.bad()) return false;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    text = std::move(bytes);
    return true;
}

} // namespace

Simulator& Simulator::instance() {
    static Simulator simulator;
    return simulator;
}

// Replaces every slot, so open handles, waiting replies and unplugged states are gone, as are
// pointers into slots_ and faults_. openCount_ carries on, so a handle from the previous scenario
// does not match a newly opened one.
void Simulator::applyScenarioLocked(Scenario&& scenario) {
    slots_.clear();
    for (const DeviceConfig& device : scenario.devices) {
        Slot slot;
        slot.instrument = std::make_unique<SimulatedInstrument>(device, scenario.seed);
        slots_.push_back(std::move(slot));
    }
    faults_ = std::move(scenario.faults);
    timeScale_ = scenario.timeScale;
    videoFrameMs_ = scenario.videoFrameMs;
    loaded_ = true;
}

// Runs on first use. The built-in scenario is the fallback, replaced only if the file named by the
// environment variable is read and parsed completely; an empty variable counts as unset.
void Simulator::ensureLoadedLocked() {
    if (loaded_) return;
    Scenario scenario = Scenario::builtInDefault();
    if (const char* path = std::getenv("ZY5KSIM_SCENARIO"); path && *path) {
        std::string text, error;
        Scenario parsed;
        if (!readWholeFile(path, text))
            error = "cannot read the scenario file " + std::string(path);
        else if (!Scenario::parse(text, parsed, error))
            error = std::string(path) + ": " + error;
        if (error.empty()) {
            scenario = std::move(parsed);
        } else {
            lastError_ = error;
            std::fprintf(stderr, "zy5kusba: %s; using the built-in instrument\n", error.c_str());
        }
    }
    applyScenarioLocked(std::move(scenario));
}

void Simulator::reset() {
    std::lock_guard lock(mutex_);
    // This also marks the simulator as loaded, so the scenario file from the environment is not
    // consulted after a reset.
    applyScenarioLocked(Scenario::builtInDefault());
    transcript_.clear();
    // A default id stands for no watched thread.
    watched_ = std::thread::id();
    watchedCalls_.clear();
    lastError_.clear();
}

// Parses into a local scenario, so a faulty text leaves the current instruments and faults as they
// were. The default need not be loaded first, since success replaces everything.
bool Simulator::loadScenarioText(std::string_view text) {
    std::lock_guard lock(mutex_);
    Scenario scenario;
    std::string error;
    if (!Scenario::parse(text, scenario, error)) {
        lastError_ = error;
        return false;
    }
    applyScenarioLocked(std::move(scenario));
    return true;
}

bool Simulator::loadScenarioFile(const char* path) {
    std::string text;
    if (!path || !readWholeFile(path, text)) {
        // Locked just for the error text: the file is read without the lock, and
        // loadScenarioText() takes the mutex itself, so holding it across that call would
        // deadlock.
        std::lock_guard lock(mutex_);
        lastError_ = "cannot read the scenario file " + std::string(path ? path : "(null)");
        return false;
    }
    return loadScenarioText(text);
}

bool Simulator::addFault(std::string_view text) {
    std::lock_guard lock(mutex_);
    // Must come before the rule is added: a first load afterwards would overwrite faults_ with the
    // scenario's own list.
    ensureLoadedLocked();
    FaultRule rule;
    std::string error;
    if (!FaultRule::parse(text, rule, error)) {
        lastError_ = error;
        return false;
    }
    faults_.push_back(std::move(rule));
    return true;
}

void Simulator::clearFaults() {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    faults_.clear();
}

std::string Simulator::transcript() {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    return transcript_;
}

void Simulator::clearTranscript() {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    transcript_.clear();
}

void Simulator::watchThread() {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    watched_ = std::this_thread::get_id();
    watchedCalls_.clear();
}

std::string Simulator::watchedCalls() {
    std::lock_guard lock(mutex_);
    return watchedCalls_;
}

void Simulator::setTimeScale(double scale) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    // Negative, infinite and NaN values are ignored and the old scale stays. A running capture
    // keeps its completion time; the new scale counts from the next one.
    if (std::isfinite(scale) && scale >= 0.0) timeScale_ = scale;
}

void Simulator::setVideoFrameMs(double ms) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    // Values outside 0 to 10000 ms are ignored, as are infinite and NaN ones.
    if (std::isfinite(ms) && ms >= 0.0 && ms <= 10000.0) videoFrameMs_ = ms;
}

bool Simulator::setScene(int serial, const float* x, const float* y, const float* z, int width, int height) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    for (Slot& slot : slots_)
        if (slot.instrument->serial() == serial)
            return slot.instrument->sensor().setScene(x, y, z, width, height);
    return false;
}

std::string Simulator::lastError() {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool Simulator::setting(int serial, std::string_view name, long long& value) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    for (Slot& slot : slots_)
        if (slot.instrument->serial() == serial)
            return slot.instrument->setting(name, SimulatedInstrument::Clock::now(), value);
    return false;
}

// Puts a line break between entries and none at the end. The watched thread's calls go into both
// records.
void Simulator::logLocked(std::string_view line) {
    if (!transcript_.empty()) transcript_ += '\n';
    transcript_ += line;
    if (watched_ == std::thread::id() || std::this_thread::get_id() != watched_) return;
    if (!watchedCalls_.empty()) watchedCalls_ += '\n';
    watchedCalls_ += line;
}

Simulator::Slot* Simulator::slotOfHandleLocked(int64 handle) {
    // The host keeps only the low 32 bits of a handle.
    const uint32 low = static_cast<uint32>(handle);
    // Closed slots hold handle 0, so without this test a zero handle would match one of them.
    if (low == 0) return nullptr;
    for (Slot& slot : slots_)
        if (slot.handle == low) return &slot;
    return nullptr;
}

const FaultRule* Simulator::fireLocked(std::string_view subject, int serial) {
    const FaultRule* fired = nullptr;
    // fire() stands before the test of fired on purpose: the other way round, short-circuiting
    // would leave rules after the first hit uncounted. The returned pointer is good only while the
    // lock is held and faults_ is unchanged.
    for (FaultRule& rule : faults_)
        if (rule.matches(subject, serial) && rule.fire() && !fired) fired = &rule;
    return fired;
}

// Calls without a device match the rules with serial 0. A Drop then just reports the status, while
// with a slot it also unplugs the instrument until a scenario is applied again.
bool Simulator::entryFaultLocked(std::string_view entryPoint, Slot* slot, int16* status) {
    const FaultRule* rule = fireLocked(entryPoint, slot ? slot->instrument->serial() : 0);
    if (!rule) return false;
    switch (rule->action()) {
    case FaultRule::Action::Drop:
        if (slot) slot->dropped = true;
        *status = kStatusGone;
        break;
    case FaultRule::Action::Handle0:
        *status = kStatusFailed;
        break;
    default:
        *status = static_cast<int16>(rule->statusValue());
        break;
    }
    return true;
}

// The call is logged before the handle is checked, so a close with a stale handle appears in the
// transcript too.
int16 Simulator::closeHandle(int64 handle, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    logLocked("@CloseUSBHandle");
    Slot* slot = slotOfHandleLocked(handle);
    if (!slot || slot->dropped) {
        *status = kStatusGone;
        return -1;
    }
    const bool failed = entryFaultLocked("@CloseUSBHandle", slot, status);
    // A failing close still releases the handle: the host forgets it either way.
    slot->handle = 0;
    slot->hasReply = false;
    if (failed) return -1;
    *status = 0;
    return 0;
}

int64 Simulator::openHandle(int64 deviceId, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    // Logged with the id as the host passed it, before it is cut down to the serial.
    logLocked("@GetUSBHandle " + std::to_string(deviceId));
    // The host passes the low 32 bits of the listed id, sign-extended.
    const int32 serial = static_cast<int32>(static_cast<uint32>(deviceId));
    Slot* found = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].instrument->serial() == serial) {
            found = &slots_[i];
            index = i;
        }
    // Faults come before the check for a missing device, so a rule can also decide the status for
    // an unknown serial.
    if (entryFaultLocked("@GetUSBHandle", found, status)) return 0;
    if (!found || found->dropped) {
        *status = kStatusGone;
        return 0;
    }
    // A fresh handle per open, so that a stale one from an earlier open is refused.
    openCount_ = (openCount_ + 1) & 0xFFFFFF;
    // The first open of the first instrument gives (1 << 8) | 1 = 0x101, the next open of it
    // 0x201. The 24-bit mask keeps the shifted count within 32 bits, and index + 1 keeps the
    // handle from being 0 when the count wraps. Opening an instrument that is already open makes
    // its earlier handle stale.
    found->handle = (openCount_ << 8) | static_cast<uint32>(index + 1);
    found->hasReply = false;
    *status = 0;
    return static_cast<int64>(found->handle);
}

// The ids array must have room for ZY5KUSB_MAX_DEVICES entries, as all of them are written; those
// without a device hold -1. Unplugged instruments are left out and the number listed is returned.
int16 Simulator::connectedList(int64* ids, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    logLocked("@GetConnectedList");
    if (entryFaultLocked("@GetConnectedList", nullptr, status)) return -1;
    if (!ids) {
        *status = kStatusFailed;
        return -1;
    }
    int16 count = 0;
    for (int i = 0; i < ZY5KUSB_MAX_DEVICES; ++i)
        ids[i] = -1;
    for (const Slot& slot : slots_)
        if (!slot.dropped && count < ZY5KUSB_MAX_DEVICES)
            ids[count++] = kIdPrefix | static_cast<uint32>(slot.instrument->serial());
    *status = 0;
    return count;
}

// Faults get two chances: first under the entry point's name, which stops the command before it
// runs, then under the command text, which can also replace or alter the reply. A null line fails
// before anything is logged.
int16 Simulator::sendCommand(int64 handle, const char* line, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    if (!line) {
        *status = kStatusFailed;
        return -1;
    }
    // The length is bounded, so at most ZY5KUSB_REPLY_SIZE characters are looked at, even without
    // a terminator.
    const std::string_view command =
        withoutLineEnd(std::string_view(line, strnlen(line, ZY5KUSB_REPLY_SIZE)));
    bool busyPoll = false;
    {
        // The scope ends before the pause below, so a polling thread does not hold up calls from
        // others while it sleeps.
        std::lock_guard lock(mutex_);
        ensureLoadedLocked();
        logLocked(command);
        Slot* slot = slotOfHandleLocked(handle);
        if (!slot || slot->dropped) {
            *status = kStatusGone;
            return -1;
        }
        if (entryFaultLocked("@SetStrCommand", slot, status)) {
            // Discards the previous command's answer; otherwise readReply() would hand it out as
            // the reply to this one.
            slot->hasReply = false;
            return -1;
        }
        SimulatedInstrument& instrument = *slot->instrument;
        const auto now = SimulatedInstrument::Clock::now();
        std::string reply;
        bool lineEnd = true;
        if (const FaultRule* rule = fireLocked(command, instrument.serial())) {
            switch (rule->action()) {
            // Status and Reply answer without running the command, so the instrument's settings
            // and captures stay as they are.
            case FaultRule::Action::Status:
                reply = rule->statusText();
                break;
            case FaultRule::Action::Reply:
                reply = rule->replyText();
                break;
            // The command runs normally; just the line end is left off the reply.
            case FaultRule::Action::NoCr:
                reply = instrument.execute(command, now, timeScale_, videoFrameMs_, busyPoll);
                lineEnd = false;
                break;
            case FaultRule::Action::Busy: {
                const std::string_view word = command.substr(0, command.find(','));
                // The jam has to be set before the command runs: a capture of zero duration would
                // otherwise complete inside startCapture(). Other commands are answered "01"
                // without being run.
                if (word == "MES" || word == "MVF") {
                    // The capture starts but never reports completion.
                    instrument.jamCapture();
                    reply = instrument.execute(command, now, timeScale_, videoFrameMs_, busyPoll);
                } else {
                    // Gives a faked busy poll the same pause as a real one.
                    busyPoll = word == "GMS";
                    reply = "01";
                }
                break;
            }
            case FaultRule::Action::Drop:
                slot->dropped = true;
                [[fallthrough]];
            default: // transport
                *status = rule->action() == FaultRule::Action::Drop ? kStatusGone
                                                                    : static_cast<int16>(rule->statusValue());
                slot->hasReply = false;
                return -1;
            }
        } else {
            reply = instrument.execute(command, now, timeScale_, videoFrameMs_, busyPoll);
        }
        if (lineEnd) reply += "\r\n";
        slot->reply = std::move(reply);
        slot->hasReply = true;
        *status = 0;
    }
    if (busyPoll) std::this_thread::sleep_for(kBusyPollPause);
    return 0;
}

// Reading does not use up the reply: it can be read again until the next command replaces or
// discards it or the handle is closed. These reads are not logged.
int16 Simulator::readReply(int64 handle, char* reply, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    Slot* slot = slotOfHandleLocked(handle);
    if (!slot || slot->dropped) {
        *status = kStatusGone;
        return -1;
    }
    // A fault other than Drop leaves the stored reply in place, so a repeated read can still get
    // it.
    if (entryFaultLocked("@GetStrCommand", slot, status)) return -1;
    if (!reply || !slot->hasReply) {
        *status = kStatusFailed;
        return -1;
    }
    // The whole buffer is written, so that a reply without line end has no stray CR after it.
    const size_t length = std::min<size_t>(slot->reply.size(), ZY5KUSB_REPLY_SIZE - 1);
    std::memcpy(reply, slot->reply.data(), length);
    std::memset(reply + length, 0, ZY5KUSB_REPLY_SIZE - length);
    *status = 0;
    return 0;
}

// The entry point's name serves three purposes: it is logged, matched against the fault rules and
// used to choose between raw and video data.
int16 Simulator::readFrame(std::string_view entryPoint, int64 handle, int32 type, void* destination,
                           int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    logLocked(entryPoint);
    Slot* slot = slotOfHandleLocked(handle);
    if (!slot || slot->dropped) {
        *status = kStatusGone;
        return -1;
    }
    if (entryFaultLocked(entryPoint, slot, status)) return -1;
    const bool isLong = entryPoint == "@GetMesDataLong";
    const auto now = SimulatedInstrument::Clock::now();
    // The type must agree with the entry point: long reads the 32-bit raw frame, short the 16-bit
    // video frame. The read also fails while a capture is running or if the last completed frame
    // is of the other kind.
    const bool ok = destination && type == (isLong ? ZY5KUSB_DATA_LONG : ZY5KUSB_DATA_SHORT) &&
                    (isLong ? slot->instrument->readRaw(destination, now)
                            : slot->instrument->readVideo(destination, now));
    if (!ok) {
        *status = kStatusFailed;
        return -1;
    }
    *status = 0;
    return 0;
}

// Reports the temperature from the device's configuration, so it needs no capture and works while
// one is running.
int16 Simulator::readTemperature(int64 handle, int32 type, float* temperature, int16* status) {
    int16 ignored = 0;
    status = status ? status : &ignored;
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    logLocked("@GetTempData");
    Slot* slot = slotOfHandleLocked(handle);
    if (!slot || slot->dropped) {
        *status = kStatusGone;
        return -1;
    }
    if (entryFaultLocked("@GetTempData", slot, status)) return -1;
    if (!temperature || type != ZY5KUSB_DATA_TEMPERATURE) {
        *status = kStatusFailed;
        return -1;
    }
    *temperature = slot->instrument->config().temperature;
    *status = 0;
    return 0;
}

} // namespace zy5k
