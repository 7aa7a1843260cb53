/*
 * Finds hot pixels by comparing dark frames of long and short exposure, and keeps them as a byte
 * map in memory and on disk. StartDiagnosis launches one thread, where Run lets Diagnose capture
 * the rounds and Evaluate judge them, then reports the outcome by notification. LoadUserDefectMap
 * takes an existing map from disk instead. Both routes project the sensor map onto the grid of
 * each channel, look for clusters, count defects and hand the maps to the CalibrationDataManager.
 * Inside a diagnosis, 0 means stopped, RESULT_OK means completed and other values are error or
 * warning codes.
 */
#include "instrument_control/diagnosis/DiagnosisEngine.h"

#include "instrument_control/InstrumentCommands.h"
#include "instrument_control/calibration/CalibrationDataManager.h"
#include "instrument_control/calibration/MappedFile.h"
#include "instrument_control/condition/ConditionRecord.h"
#include "instrument_control/measurement/CaptureWait.h"
#include "platform/AtomicFile.h"
#include "shared/NotifyEvents.h"
#include "shared/ResultCodes.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zy {

namespace {

// A frame holds sums over its accumulation, and MarkHotPixels divides by these same constants, so
// capture and evaluation must share one pair of values.
constexpr std::int32_t kLongExposureUs = 1000000;
constexpr std::int16_t kLongAccumulation = 64;
constexpr std::int32_t kShortExposureUs = 40;
constexpr std::int16_t kShortAccumulation = 256;
// Largest tolerated distance between the long and short means, by round. The round number is also
// the gain index passed to Sag, so the order of the limits follows the order of capture.
constexpr int kRoundLimit[DiagnosisEngine::kRounds] = {200, 400, 800};

// Bounds a map coordinate to the sensor: 57.9 becomes 57, -0.5 becomes 0, and a value past the
// last row or column becomes kSensorSide - 1.
int Clamp999(float v) {
    const int i = static_cast<int>(v); // truncated, as the projection reads it
    return std::clamp(i, 0, DiagnosisEngine::kSensorSide - 1);
}

} // namespace

// The buffers are written before they are read; left uninitialised so that they cost address
// space only until a diagnosis or a load touches them.
DiagnosisEngine::DiagnosisEngine(CalibrationDataManager& manager, ConditionRecord& condition,
                                 EngineStates& states, InstrumentNotifier& notifier, DeviceProvider device)
    : m_manager(manager), m_condition(condition), m_states(states), m_notifier(notifier),
      m_device(std::move(device)), m_frames(new std::int32_t[2 * kRounds * std::size_t(kFrameValues)]),
      m_capture(new std::int32_t[kFrameValues]), m_defectMap(new std::uint8_t[kSensorPixels]),
      m_coordinates(new float[3 * 2 * std::size_t(kGridPixels)]),
      m_channelMaps(new std::uint8_t[3 * std::size_t(kSensorPixels)]) {}

// The thread works on this object's buffers, so it has to end before they are freed; destroying a
// thread that is still joinable would also terminate the program.
DiagnosisEngine::~DiagnosisEngine() {
    StopDiagnosis();
}

// Stopping is cooperative: the diagnosis thread polls this between its steps and while the
// instrument is busy, so a request takes effect only at those points.
bool DiagnosisEngine::Stopping() const {
    return m_states.diagnosisState.load() == DiagnosisStopRequested;
}

// Called before m_defectMap or the channel maps are rewritten, so that the manager is not left
// with a map that is half old and half new.
void DiagnosisEngine::ClearReferences() {
    for (int i = 0; i < 4; ++i)
        m_manager.SetUserDefectMap(i, nullptr);
}

// Slot 0 takes the map on the sensor grid, slots 1 to 3 the projected maps in the order X, Y, Z
// that BuildChannelCoordinates uses.
void DiagnosisEngine::SetReferences() {
    m_manager.SetUserDefectMap(0, m_defectMap.get());
    for (int c = 0; c < 3; ++c)
        m_manager.SetUserDefectMap(1 + c, ChannelMap(c));
}

int DiagnosisEngine::StartDiagnosis() {
    if (m_states.diagnosisRunning.load()) return RESULT_OK;
    // A thread that has finished stays joinable until it is joined, and assigning a new thread
    // over it in that state would terminate the program.
    if (m_thread.joinable()) m_thread.join(); // the last diagnosis has ended
    if (!CheckUserDefectMapAccess()) return ERR_DIAGNOSIS_ACCESS;
    // Both values are set before the thread exists: Run then cannot meet the stop request of an
    // earlier diagnosis, and a StopDiagnosis right after this call finds a running diagnosis to
    // wait for.
    m_states.diagnosisState.store(DiagnosisRunning);
    m_states.diagnosisRunning.store(true);
    m_thread = std::thread([this] { Run(); });
    return RESULT_OK;
}

// Blocks until Run has cleared diagnosisRunning, its last act. It must not be called on the
// diagnosis thread itself, for instance from a notification handler, as that thread would wait for
// itself.
void DiagnosisEngine::StopDiagnosis() {
    if (m_states.diagnosisRunning.load()) {
        m_states.diagnosisState.store(DiagnosisStopRequested);
        while (m_states.diagnosisRunning.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable()) m_thread.join();
}

bool DiagnosisEngine::CheckUserDefectMapAccess() {
    const std::string path = m_manager.UserDefectMapPath();
    if (path.empty()) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // The permission bits are the read-only attribute; they hold for every user, root included.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
        // The map is replaced through a temporary file beside it, so the folder must be writable too.
        const std::string folder = std::filesystem::path(path).parent_path().string();
        return ::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
    }
    // With no map found, writing an empty one is the access test, and it leaves a file of zeros
    // behind. The buffer is cleared for this, so the maps held by the manager are dropped first.
    ClearReferences();
    std::memset(m_defectMap.get(), 0, kSensorPixels);
    return WriteUserDefectMap() == RESULT_OK;
}

int DiagnosisEngine::WriteUserDefectMap() {
    const std::string path = m_manager.UserDefectMapPath();
    std::error_code ec;
    if (path.empty() ||
        !zy::platform::WriteFileAtomically(
            path, std::as_bytes(std::span(m_defectMap.get(), std::size_t(kSensorPixels))), ec)) {
        // Maps that could not be saved are withdrawn, so the correction does not use defects that
        // a later load would not find.
        ClearReferences();
        return ERR_DIAGNOSIS_FAILED;
    }
    return RESULT_OK;
}

int DiagnosisEngine::GetDiagnosisInformation(DiagnosisInformation& out) const {
    out = {};
    const std::string path = m_manager.UserDefectMapPath();
    // O_NONBLOCK keeps the open from hanging on a pipe at this path, and fstat on the descriptor
    // checks the very file that was opened. The date reported is its modification time in UTC.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ERR_CALIBRATION_FILE;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    std::tm utc{};
    if (!ok || !gmtime_r(&st.st_mtime, &utc)) return ERR_CALIBRATION_FILE;
    out.year = static_cast<std::int16_t>(utc.tm_year + 1900);
    out.month = static_cast<std::uint8_t>(utc.tm_mon + 1);
    out.day = static_cast<std::uint8_t>(utc.tm_mday);
    return RESULT_OK;
}

// Fills six planes, columns then rows for each channel, with the sensor position of every grid
// value. Y is a plain shift by 10: grid row 1, column 3 lies at sensor row 11, column 13. X and Z
// come from position maps on disk, shifted by 14 columns and 2 rows. On false the planes may be
// partly filled, so callers return before Project.
bool DiagnosisEngine::BuildChannelCoordinates() {
    const int lens = m_condition.Condition().lens;
    const std::size_t bytes = std::size_t(kGridPixels) * sizeof(float);
    const char channels[3] = {'X', 'Y', 'Z'};
    for (int c = 0; c < 3; ++c) {
        float* columns = m_coordinates.get() + (2 * c) * std::size_t(kGridPixels);
        float* rows = columns + kGridPixels;
        if (channels[c] == 'Y') {
            for (int i = 0; i < kGridPixels; ++i) {
                columns[i] = static_cast<float>(i % kGridSide + 10);
                rows[i] = static_cast<float>(i / kGridSide + 10);
            }
            continue;
        }
        MappedFile h, v;
        const float* hv = static_cast<const float*>(
            h.MapReadOnly(m_manager.ChannelPositionMapPath(lens, channels[c], 'H'), bytes));
        const float* vv = static_cast<const float*>(
            v.MapReadOnly(m_manager.ChannelPositionMapPath(lens, channels[c], 'V'), bytes));
        if (hv == nullptr || vv == nullptr) return false;
        for (int i = 0; i < kGridPixels; ++i) {
            columns[i] = hv[i] - 14.0f;
            rows[i] = vv[i] - 2.0f;
        }
    }
    return true;
}

// A grid value is marked when any of the four sensor pixels around its position is. Row 57.9 and
// column 20.2 read rows 57 and 58 in columns 20 and 21, so one bad pixel can mark several grid
// values. Output rows are packed at kGridSide values, although each channel's buffer has room for
// kSensorPixels.
void DiagnosisEngine::Project() {
    const std::uint8_t* map = m_defectMap.get();
    // The block below and right of the last sensor row or column reaches past the map: those
    // neighbours count as good.
    auto at = [map](int r, int c) -> std::uint8_t {
        return r < kSensorSide && c < kSensorSide ? map[r * kSensorSide + c] : 0;
    };
    for (int ch = 0; ch < 3; ++ch) {
        const float* columns = m_coordinates.get() + (2 * ch) * std::size_t(kGridPixels);
        const float* rows = columns + kGridPixels;
        std::uint8_t* out = m_channelMaps.get() + ch * std::size_t(kSensorPixels);
        for (int i = 0; i < kGridPixels; ++i) {
            const int r = Clamp999(rows[i]), c = Clamp999(columns[i]);
            out[i] = at(r, c) | at(r, c + 1) | at(r + 1, c) | at(r + 1, c + 1);
        }
    }
}

bool DiagnosisEngine::HasCluster(const std::uint8_t* channelMap) {
    // Prefix sums of the bytes equal to 1, so that each window is counted in constant time.
    constexpr int side = kGridSide + 1;
    // An extra row and column of zeros stand before the data, so the sums need no special case at
    // the top and left edges.
    std::vector<std::int32_t> sum(std::size_t(side) * side, 0);
    for (int r = 0; r < kGridSide; ++r)
        for (int c = 0; c < kGridSide; ++c)
            sum[(r + 1) * side + c + 1] = (channelMap[r * kGridSide + c] == 1) + sum[r * side + c + 1] +
                                          sum[(r + 1) * side + c] - sum[r * side + c];
    // A cluster is a 5 by 5 window full of ones. At the borders the window is clipped and the
    // required count shrinks with it: at the corner, 3 by 3 and a count of 9 are enough.
    for (int r = 0; r < kGridSide; ++r) {
        const int top = std::max(r - 2, 0), bottom = std::min(r + 2, kGridSide - 1);
        for (int c = 0; c < kGridSide; ++c) {
            const int left = std::max(c - 2, 0), right = std::min(c + 2, kGridSide - 1);
            const int count = sum[(bottom + 1) * side + right + 1] - sum[top * side + right + 1] -
                              sum[(bottom + 1) * side + left] + sum[top * side + left];
            if (count == (bottom - top + 1) * (right - left + 1)) return true;
        }
    }
    return false;
}

int DiagnosisEngine::CheckClusters() const {
    for (int ch = 0; ch < 3; ++ch)
        if (HasCluster(ChannelMap(ch))) return ERR_DIAGNOSIS_DEFECT_CLUSTER;
    return RESULT_OK;
}

int DiagnosisEngine::LoadUserDefectMap() {
    ClearReferences();
    std::memset(m_defectMap.get(), 0, kSensorPixels);
    const std::string path = m_manager.UserDefectMapPath();
    {
        MappedFile file;
        // Accepts sizes from one byte up, so that a short file reaches the size check below
        // instead of passing for a missing map.
        const void* view = path.empty() ? nullptr : file.MapReadOnly(path, 1, std::size_t(kSensorPixels));
        if (view == nullptr) return RESULT_OK; // no user defects
        // A map of the wrong size is damaged: refused rather than read in part.
        if (file.Size() != std::size_t(kSensorPixels)) return ERR_CALIBRATION_FILE;
        std::memcpy(m_defectMap.get(), view, kSensorPixels);
    }
    if (!BuildChannelCoordinates()) return ERR_CALIBRATION_FILE;
    Project();
    int result = CheckClusters();
    if (result == RESULT_OK) {
        const auto count = std::count(m_defectMap.get(), m_defectMap.get() + kSensorPixels, std::uint8_t{1});
        if (count >= kLimitCount) result = ERR_DIAGNOSIS_DEFECTS_LIMIT;
    }
    // The maps are put to use even when a cluster or the limit is reported; only the failures
    // above leave the manager without them.
    SetReferences();
    return result;
}

// Marks a pixel as soon as one round fails, with its left and right neighbours in the same row. In
// round 0, a long sum of 32000 gives 32000 / 64 = 500 and a short sum of 64000 gives 64000 / 256 =
// 250; the difference of 250 exceeds 200. In round 1 it would pass, the limit being 400. Entries
// are only ever set here, so the caller clears the map first.
void DiagnosisEngine::MarkHotPixels(const std::int32_t* const longFrames[kRounds],
                                    const std::int32_t* const shortFrames[kRounds], std::uint8_t* defectMap) {
    for (int i = 0; i < kSensorPixels; ++i) {
        bool defective = false;
        for (int g = 0; g < kRounds && !defective; ++g) {
            const std::int32_t longMean = longFrames[g][i] / kLongAccumulation;
            const std::int32_t shortMean = shortFrames[g][i] / kShortAccumulation;
            const std::int32_t difference = longMean - shortMean;
            defective = longMean < 0 || longMean > 16382 || difference < -kRoundLimit[g] ||
                        difference > kRoundLimit[g];
        }
        if (!defective) continue;
        const int column = i % kSensorSide;
        defectMap[i] = 1;
        // The column tests keep a mark from wrapping onto the end of the previous row or the start
        // of the next.
        if (column > 0) defectMap[i - 1] = 1;
        if (column < kSensorSide - 1) defectMap[i + 1] = 1;
    }
}

int DiagnosisEngine::CaptureDark(std::int32_t exposureUs, std::int16_t accumulation,
                                 std::int32_t* destination) {
    DeviceCommunicator* device = m_device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    int r = commands.Sss(exposureUs);
    if (r == RESULT_OK) r = commands.Sat(accumulation);
    if (r == RESULT_OK) r = commands.Mes(0);
    if (r != RESULT_OK) return r;
    const CaptureWait wait(exposureUs, accumulation);
    for (;;) {
        const int status = commands.Gms();
        // Zero and negative values end the capture with that code, RESULT_OK means the frame is
        // ready, and any other positive value means still busy.
        if (status <= 0) return status;
        if (status == RESULT_OK) break;
        if (Stopping()) {
            const int aborted = commands.Mes(1);
            return aborted == RESULT_OK ? 0 : aborted;
        }
        if (wait.Expired()) {
            commands.Mes(1); // an instrument that stays busy must not hold the diagnosis for ever
            return ERR_DEVICE_COMM;
        }
    }
    if ((r = commands.ReadFrame(m_capture.get())) != RESULT_OK) return r;
    if (Stopping()) return 0;
    // The copy comes last, so a failed or stopped read leaves the destination as it was.
    std::memcpy(destination, m_capture.get(), sizeof(std::int32_t) * kFrameValues);
    return RESULT_OK;
}

int DiagnosisEngine::CaptureRound(int gainIndex) {
    DeviceCommunicator* device = m_device();
    if (device == nullptr) return ERR_DEVICE_COMM;
    InstrumentCommands commands(*device);
    int r = commands.Fst(0, 4);
    if (r == RESULT_OK) r = commands.Sag(gainIndex);
    if (r != RESULT_OK) return r;
    // m_frames holds the long frames of all rounds first, then the short ones: round 1 uses frames
    // 1 and kRounds + 1. Evaluate relies on the same layout.
    std::int32_t* longFrame = m_frames.get() + gainIndex * std::size_t(kFrameValues);
    std::int32_t* shortFrame = m_frames.get() + (kRounds + gainIndex) * std::size_t(kFrameValues);
    if ((r = CaptureDark(kLongExposureUs, kLongAccumulation, longFrame)) != RESULT_OK) return r;
    return CaptureDark(kShortExposureUs, kShortAccumulation, shortFrame);
}

int DiagnosisEngine::Evaluate() {
    ClearReferences();
    std::uint8_t* map = m_defectMap.get();
    std::memset(map, 0, kSensorPixels);
    const std::int32_t* longFrames[kRounds];
    const std::int32_t* shortFrames[kRounds];
    for (int g = 0; g < kRounds; ++g) {
        longFrames[g] = m_frames.get() + g * std::size_t(kFrameValues);
        shortFrames[g] = m_frames.get() + (kRounds + g) * std::size_t(kFrameValues);
    }
    MarkHotPixels(longFrames, shortFrames, map);
    if (Stopping()) return 0;

    int total = 0;
    {
        // The block unmaps both files before the user map is replaced at the end.
        MappedFile userFile, factoryFile;
        const auto* user = static_cast<const std::uint8_t*>(
            userFile.MapReadOnly(m_manager.UserDefectMapPath(), std::size_t(kSensorPixels)));
        const auto* factory = static_cast<const std::int32_t*>(factoryFile.MapReadOnly(
            m_manager.DefectMapPath(m_condition.Condition().lens), sizeof(std::int32_t) * kSensorPixels));
        // Defects of the existing user map are merged in and written back, so a new diagnosis adds
        // to them and does not clear them. A pixel bad in several sources counts once in the
        // total, while its byte keeps the combined bits: 1 from this diagnosis and 2 from the
        // factory map give 3.
        for (int i = 0; i < kSensorPixels; ++i) {
            const std::uint8_t merged = map[i] | (user ? user[i] : 0);
            const std::int32_t factoryValue = factory ? factory[i] : 0;
            if (factoryValue != 0 || merged != 0) ++total;
            map[i] = merged | static_cast<std::uint8_t>(factoryValue & 0xFF);
        }
    }
    if (!BuildChannelCoordinates()) return ERR_DIAGNOSIS_FAILED;
    Project();
    int result = CheckClusters();
    if (result == RESULT_OK && total >= kLimitCount)
        result = ERR_DIAGNOSIS_DEFECTS_LIMIT;
    else if (result == RESULT_OK && total >= kWarningCount)
        result = ERR_DIAGNOSIS_DEFECTS_WARNING;
    SetReferences();
    // The last point where a stop discards the result: the manager loses the new maps and the file
    // on disk stays unchanged. A request after this no longer prevents the save.
    if (Stopping()) {
        ClearReferences();
        return 0;
    }
    // The map is written in the cluster and count cases too: the correction uses it.
    return WriteUserDefectMap() == RESULT_OK ? result : ERR_DIAGNOSIS_FAILED;
}

int DiagnosisEngine::Diagnose() {
    for (int g = 0; g < kRounds; ++g) {
        m_notifier.Notify(NOTIFY_DIAGNOSIS_ROUND, 0);
        const int r = CaptureRound(g);
        if (r != RESULT_OK) return r;
        if (Stopping()) return 0;
    }
    return Evaluate();
}

void DiagnosisEngine::Run() {
    m_notifier.Notify(NOTIFY_DIAGNOSIS_START, 0);
    const int result = Diagnose();
    // Done after every outcome, stop and error included; the codes of these commands do not alter
    // the diagnosis result.
    if (DeviceCommunicator* device = m_device()) {
        InstrumentCommands commands(*device);
        if (commands.Fst(0, 0) == ERR_DEVICE_FST && commands.Fin(0) == RESULT_OK) commands.Fin(1);
    }
    // A stop stores no final state, so diagnosisState keeps the stop request until the next start
    // overwrites it.
    if (result == 0) {
        m_notifier.Notify(NOTIFY_DIAGNOSIS_STOPPED, 0);
    } else if (result == RESULT_OK) {
        m_notifier.Notify(NOTIFY_DIAGNOSIS_DONE, 0);
        m_states.diagnosisState.store(DiagnosisFinished);
    } else {
        m_notifier.Notify(NOTIFY_DIAGNOSIS_ERROR, result);
        m_states.diagnosisState.store(result);
    }
    if (DeviceCommunicator* device = m_device()) {
        InstrumentCommands commands(*device);
        m_condition.ApplyExposureRow(-1, commands);
    }
    // Cleared only after the last device command and notification, because StartDiagnosis and
    // StopDiagnosis take it as the sign that this thread is done with both.
    m_states.diagnosisRunning.store(false);
}

} // namespace zy
