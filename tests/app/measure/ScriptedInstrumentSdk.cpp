/*
 * Answers the instrument library's calls for tests from a script and keeps a log of them. A
 * typical method works out its natural result, lets Answer log the call and possibly replace that
 * result, updates the simulated state to match, and then has PostEvents send the notifications
 * scripted under its name. The lock covers the log and the scripts, and is taken separately by
 * Answer and PostEvents. The state changes between those two steps run outside it.
 */
#include "app/measure/ScriptedInstrumentSdk.h"

#include "shared/NotifyEvents.h"

#include <algorithm>
#include <cstring>

namespace zy::test {

namespace {
// Three floats for each pixel of a 980 by 980 image, 2,881,200 in all. GetAreaBaseData copies only
// when areaData has exactly this size.
constexpr int kImageValues = 980 * 980 * 3;
constexpr int kFinderValues = 490 * 490;
// Natural result for an index outside the instrument list.
constexpr int kNoSlot = -1610;
// Natural result when a required pointer is null.
constexpr int kNullArgument = -1600;
} // namespace

// Starts with the full image selected: 979 is the last pixel of a side of 980, so right and bottom
// are inclusive.
ScriptedInstrumentSdk::ScriptedInstrumentSdk() {
    condition.syncFrequency = 60.0;
    condition.areaRight = 979;
    condition.areaBottom = 979;
    condition.accumulation = 1;
}

// The result applies to every later call of that method until ClearResult, except while queued
// results remain. The name must match the method name exactly, as Answer looks it up as text.
void ScriptedInstrumentSdk::SetResult(const std::string& name, int result) {
    std::lock_guard lock(m_lock);
    m_fixed[name] = result;
}

// Removes only the fixed result; queued results for the same name stay in force.
void ScriptedInstrumentSdk::ClearResult(const std::string& name) {
    std::lock_guard lock(m_lock);
    m_fixed.erase(name);
}

// Appends to what is already queued, and each call uses up one entry. With -1 and 1 queued and a
// fixed 5, three calls return -1, 1 and 5.
void ScriptedInstrumentSdk::QueueResults(const std::string& name, std::vector<int> results) {
    std::lock_guard lock(m_lock);
    auto& queue = m_queued[name];
    queue.insert(queue.end(), results.begin(), results.end());
}

// Replaces the events set earlier for this name. They are not used up, so each call of the method
// posts them again. Methods that do not call PostEvents, such as PollingMeasurement, ignore them.
void ScriptedInstrumentSdk::PostOnCall(const std::string& name, std::vector<Event> events) {
    std::lock_guard lock(m_lock);
    m_events[name] = std::move(events);
}

// Returns a copy made under the lock, so a test can walk through it while other threads go on
// calling.
std::vector<ScriptedInstrumentSdk::Call> ScriptedInstrumentSdk::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

std::vector<std::string> ScriptedInstrumentSdk::CallNames() const {
    std::lock_guard lock(m_lock);
    std::vector<std::string> names;
    for (const Call& call : m_calls)
        names.push_back(call.name);
    return names;
}

int ScriptedInstrumentSdk::CountOf(const std::string& name) const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& call) { return call.name == name; }));
}

// Empties only the log; results and events already scripted remain.
void ScriptedInstrumentSdk::ClearCalls() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

// The order of choice is queued result, then fixed result, then natural. The call is logged
// whatever the outcome, so failures appear in the log too.
int ScriptedInstrumentSdk::Answer(Call call, int natural) {
    std::lock_guard lock(m_lock);
    // The name is copied first because the call is moved into the log on the next line.
    const std::string name = call.name;
    m_calls.push_back(std::move(call));
    int result = natural;
    // A used-up queue stays in the map, so finding the name is not enough; front on an empty queue
    // would be undefined.
    if (auto queued = m_queued.find(name); queued != m_queued.end() && !queued->second.empty()) {
        result = queued->second.front();
        queued->second.pop_front();
    } else if (auto fixed = m_fixed.find(name); fixed != m_fixed.end()) {
        result = fixed->second;
    }
    return result;
}

// Callers run this after a failed result as well, so a test can pair an error code with
// notifications.
void ScriptedInstrumentSdk::PostEvents(const std::string& name) {
    std::lock_guard lock(m_lock);
    auto events = m_events.find(name);
    if (events == m_events.end()) return;
    for (const Event& event : events->second) {
        // The status is overwritten for each event, so after the loop it holds the last one. Its
        // value is cut to 32 bits, while the message carries the event's value as scripted.
        status.event = event.code;
        status.value = static_cast<std::int32_t>(event.value);
        platform::PostMessage(notifiedParty, WM_INSTRUMENT_NOTIFY, static_cast<std::uint32_t>(event.code),
                              event.value);
    }
}

int ScriptedInstrumentSdk::SetNotifiedParty(platform::WindowHandle window) {
    const int result = Answer({"SetNotifiedParty", static_cast<std::int64_t>(window)}, 1);
    // The window is stored before posting, so events scripted for this very call already reach the
    // new window.
    if (result == 1) notifiedParty = window;
    PostEvents("SetNotifiedParty");
    return result;
}

int ScriptedInstrumentSdk::UpdateInstrumentList() {
    // The list cannot be refreshed while an instrument is connected, which is recognised by a
    // non-zero serial number.
    const int result = Answer({"UpdateInstrumentList"}, connectedSerial != 0 ? -1001 : 1);
    PostEvents("UpdateInstrumentList");
    return result;
}

int ScriptedInstrumentSdk::GetInstrumentCount() {
    return Answer({"GetInstrumentCount"}, static_cast<int>(instruments.size()));
}

int ScriptedInstrumentSdk::GetInstrumentProperty(int index, InstrumentProperty* out) {
    const bool listed = index >= 0 && index < static_cast<int>(instruments.size());
    // A null pointer takes precedence over a bad index.
    const int result = Answer({"GetInstrumentProperty", index}, out == nullptr ? kNullArgument
                                                                : listed       ? 1
                                                                               : kNoSlot);
    // The result may have been forced to 1, so the pointer and index are tested again before the
    // copy.
    if (result == 1 && out != nullptr && listed) *out = instruments[static_cast<std::size_t>(index)];
    return result;
}

int ScriptedInstrumentSdk::ConnectInstrument(int index) {
    const bool listed = index >= 0 && index < static_cast<int>(instruments.size());
    const int result = Answer({"ConnectInstrument", index}, listed ? 1 : kNoSlot);
    // -1403 still leaves the instrument connected, unlike other codes that differ from 1. The
    // serial number must not be 0, since that means no connection.
    if ((result == 1 || result == -1403) && listed)
        connectedSerial = instruments[static_cast<std::size_t>(index)].serialNumber;
    PostEvents("ConnectInstrument");
    return result;
}

int ScriptedInstrumentSdk::DisconnectInstrument() {
    const int result = Answer({"DisconnectInstrument"}, 1);
    // A scripted failure leaves the instrument connected.
    if (result == 1) connectedSerial = 0;
    PostEvents("DisconnectInstrument");
    return result;
}

int ScriptedInstrumentSdk::IsConnectInstrument() {
    // The serial number itself is the natural result, and 0 when nothing is connected.
    return Answer({"IsConnectInstrument"}, connectedSerial);
}

int ScriptedInstrumentSdk::SetCalibrationFolderPath(const char* folder) {
    Call call{"SetCalibrationFolderPath"};
    if (folder != nullptr) call.text = folder;
    return Answer(std::move(call), folder != nullptr ? 1 : kNullArgument);
}

int ScriptedInstrumentSdk::SetInstrumentCondition(const InstrumentCondition* value) {
    Call call{"SetInstrumentCondition"};
    // The log keeps its own copy of the condition, even if the call is scripted to fail. The
    // current condition changes only on result 1.
    if (value != nullptr) call.condition = *value;
    const int result = Answer(std::move(call), value != nullptr ? 1 : kNullArgument);
    if (result == 1 && value != nullptr) condition = *value;
    PostEvents("SetInstrumentCondition");
    return result;
}

int ScriptedInstrumentSdk::GetInstrumentCondition(InstrumentCondition* out) {
    const int result = Answer({"GetInstrumentCondition"}, out != nullptr ? 1 : kNullArgument);
    if (result == 1 && out != nullptr) *out = condition;
    return result;
}

// Only the path is logged: no file is read and the current condition stays the same.
int ScriptedInstrumentSdk::LoadInstrumentCondition(const char* path) {
    Call call{"LoadInstrumentCondition"};
    if (path != nullptr) call.text = path;
    return Answer(std::move(call), path != nullptr ? 1 : kNullArgument);
}

// Logs the path without writing a file.
int ScriptedInstrumentSdk::SaveInstrumentCondition(const char* path) {
    Call call{"SaveInstrumentCondition"};
    if (path != nullptr) call.text = path;
    return Answer(std::move(call), path != nullptr ? 1 : kNullArgument);
}

int ScriptedInstrumentSdk::SetUserCalibrationData(const UserCalibrationData* record) {
    return Answer({"SetUserCalibrationData"}, record != nullptr ? 1 : kNullArgument);
}

int ScriptedInstrumentSdk::CheckExposure(int* out) {
    const int result = Answer({"CheckExposure"}, out != nullptr ? 1 : kNullArgument);
    // Unlike the other getters, this one fills the output even when the result is an error, so a
    // test can see what the caller does with it. The buffer needs room for two ints, and the
    // second receives the exposure row of the current condition.
    if (out != nullptr) {
        out[0] = 0;
        out[1] = condition.exposureRow;
    }
    PostEvents("CheckExposure");
    return result;
}

// Returns at once. The course of a measurement comes entirely from the events scripted under this
// name.
int ScriptedInstrumentSdk::DoMeasurement() {
    const int result = Answer({"DoMeasurement"}, 1);
    PostEvents("DoMeasurement");
    return result;
}

int ScriptedInstrumentSdk::PollingMeasurement() {
    return Answer({"PollingMeasurement"}, 1);
}

int ScriptedInstrumentSdk::StopMeasurement() {
    const int result = Answer({"StopMeasurement"}, 1);
    PostEvents("StopMeasurement");
    return result;
}

// Returns the address of the live status, not a copy, so later events change what the caller sees.
// The result from Answer is dropped, and scripted results therefore cannot make this call fail.
const PollingStatus* ScriptedInstrumentSdk::GetPollingStatus() {
    Answer({"GetPollingStatus"}, 1);
    return &status;
}

int ScriptedInstrumentSdk::GetAreaBaseData(float* out) {
    const int result = Answer({"GetAreaBaseData"}, out != nullptr ? 1 : kNullArgument);
    // With areaData of another size the buffer is left untouched although the result is still 1.
    if (result == 1 && out != nullptr && areaData.size() == static_cast<std::size_t>(kImageValues))
        std::memcpy(out, areaData.data(), areaData.size() * sizeof(float));
    return result;
}

int ScriptedInstrumentSdk::CreateDarkCountTable() {
    const int result = Answer({"CreateDarkCountTable"}, 1);
    PostEvents("CreateDarkCountTable");
    return result;
}

int ScriptedInstrumentSdk::GetIsRefreshDarkCount() {
    // The refreshDarkCount member is the answer itself, not a success code.
    return Answer({"GetIsRefreshDarkCount"}, refreshDarkCount);
}

int ScriptedInstrumentSdk::StartFinder() {
    const int result = Answer({"StartFinder"}, 1);
    PostEvents("StartFinder");
    return result;
}

int ScriptedInstrumentSdk::StopFinder() {
    const int result = Answer({"StopFinder"}, 1);
    PostEvents("StopFinder");
    return result;
}

int ScriptedInstrumentSdk::GetFinderImage(std::uint16_t* out) {
    const int result = Answer({"GetFinderImage"}, out != nullptr ? 1 : kNullArgument);
    // Fills the whole 490 by 490 picture with one value, so the buffer must hold 240,100 entries.
    if (result == 1 && out != nullptr) std::fill(out, out + kFinderValues, finderValue);
    return result;
}

int ScriptedInstrumentSdk::DiagnosisInstrument() {
    const int result = Answer({"DiagnosisInstrument"}, 1);
    PostEvents("DiagnosisInstrument");
    return result;
}

int ScriptedInstrumentSdk::PollingDiagnosis() {
    return Answer({"PollingDiagnosis"}, 1);
}

int ScriptedInstrumentSdk::StopDiagnosis() {
    const int result = Answer({"StopDiagnosis"}, 1);
    PostEvents("StopDiagnosis");
    return result;
}

int ScriptedInstrumentSdk::GetDiagnosisInformation(DiagnosisInformation* out) {
    const int result = Answer({"GetDiagnosisInformation"}, out != nullptr ? 1 : kNullArgument);
    // Success hands out a value-initialised record; only the date, in GetDiagnosisDate, comes from
    // a member.
    if (result == 1 && out != nullptr) *out = DiagnosisInformation{};
    return result;
}

int ScriptedInstrumentSdk::GetDiagnosisDate(DiagnosisDate* out) {
    const int result = Answer({"GetDiagnosisDate"}, out != nullptr ? 1 : kNullArgument);
    if (result == 1 && out != nullptr) *out = diagnosisDate;
    return result;
}

int ScriptedInstrumentSdk::GetMaintenanceInformation(int* out) {
    const int result = Answer({"GetMaintenanceInformation"}, out != nullptr ? 1 : kNullArgument);
    // The buffer must have room for two ints, and both are set to 0.
    if (result == 1 && out != nullptr) out[0] = out[1] = 0;
    return result;
}

int ScriptedInstrumentSdk::CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    const int result = Answer({"CheckPeriodicalCalibration"}, out != nullptr ? 1 : kNullArgument);
    if (result == 1 && out != nullptr) *out = PeriodicCalibrationInfo{};
    return result;
}

} // namespace zy::test
