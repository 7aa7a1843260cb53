/*
 * Carries the library's instrument calls from argument and state checks to the instrument list,
 * the condition record, the calibration manager and the engines. A typical call passes Gates,
 * probes the device when it is about to start work, then hands over to one engine. The engines
 * share the flags in m_engines, which Gates and the polling calls read. Enable has to succeed
 * before ConnectInstrument, and a connection has to exist before the calls gated on an open
 * instrument. m_listLock keeps the installation thread away from the list and the calibration
 * selection, so it must not be held while waiting for that thread.
 */
#include "instrument_control/InstrumentController.h"

#include "instrument_control/InstrumentCommands.h"
#include "instrument_control/calibration/LensCalibrationStatus.h"
#include "instrument_control/calibration/PeriodicCalibration.h"
#include "shared/ResultCodes.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace zy {
namespace {

void SleepOneMs() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A value below 0x10000 in place of a path is a string-resource id; this library has none.
std::filesystem::path PathArgument(const char* text) {
    // The pointer value itself is tested before any character is read. The resulting empty path
    // fails FolderExists, so the caller gets ERR_PATH.
    if (reinterpret_cast<std::uintptr_t>(text) < 0x10000) return {};
    return std::filesystem::path(text);
}

// The error_code overload makes an unreadable path count as absent instead of throwing out of the
// call.
bool FolderExists(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::exists(folder, ec);
}

} // namespace

// An empty factory tests false and is replaced by the USB one. Members are built in the header's
// order, so the manager, record, states and notifier exist before the engines that take them. The
// engines are given Device(false) and never create the communicator themselves; only the list can
// pass true.
InstrumentController::InstrumentController(DeviceFactory deviceFactory)
    : m_deviceFactory(deviceFactory ? std::move(deviceFactory)
                                    : [] { return DeviceCommunicator::CreateBound(); }),
      m_list([this](bool create) { return Device(create); }),
      m_calibration(std::make_unique<CalibrationDataManager>()),
      m_diagnosis(*m_calibration, m_condition, m_engines, m_notifier, [this] { return Device(false); }),
      m_finder(*m_calibration, m_condition, m_engines, m_notifier, [this] { return Device(false); }),
      m_measurement(*m_calibration, m_condition, m_engines, m_notifier, [this] { return Device(false); }),
      m_install([this](int index) {
          // Runs as the last step of an installation, and takes the lock because a caller may be
          // using the list at that moment.
          std::lock_guard guard(m_listLock);
          m_list.RecheckLenses(static_cast<unsigned>(index));
      }) {
    // m_list is built before m_calibration, so these hooks reach the manager through this at call
    // time rather than holding a reference to it.
    m_list.SetSelectHook([this](std::int64_t id) { m_calibration->SelectInstrument(id); });
    m_list.SetLensStatusCheck([this](std::int64_t id, InstrumentProperty& property) {
        return LensCalibrationStatus::Check(*m_calibration, id, property);
    });
}

InstrumentController::~InstrumentController() {
    // The installation goes first because its re-check uses the list and the calibration manager.
    // The engine threads are then stopped while all members still exist.
    m_install.Cancel();
    m_install.Wait();
    m_diagnosis.StopDiagnosis();
    m_finder.StopFinder();
    m_finder.StopDarkCount();
}

// The lock covers creation only, so two threads asking at once share one communicator. The pointer
// stays valid until the controller is destroyed, since m_device is never reset. If the factory
// gives null, the next call with create set tries again.
DeviceCommunicator* InstrumentController::Device(bool create) {
    std::lock_guard guard(m_deviceLock);
    if (!m_device && create) m_device = m_deviceFactory();
    return m_device.get();
}

// The first failing check decides the code: a null pointer on a disabled library gives
// ERR_INVALID_ARGUMENT, not ERR_NOT_ENABLED. Gate bits that are not passed are not tested, which
// is how a caller allows a running engine. PointerGiven without a pointer argument fails, because
// the default is null.
int InstrumentController::Gates(unsigned gates, const void* pointer) const {
    if ((gates & PointerGiven) && pointer == nullptr) return ERR_INVALID_ARGUMENT;
    if ((gates & LibraryEnabled) && !m_enabled.load()) return ERR_NOT_ENABLED;
    if ((gates & InstrumentOpen) && !m_list.IsOpen()) return ERR_NO_INSTRUMENT;
    if ((gates & DiagnosisNotRunning) && m_engines.diagnosisRunning.load()) return ERR_DIAGNOSIS_BUSY;
    if ((gates & FinderNotRunning) && m_engines.finderRunning.load()) return ERR_FINDER_BUSY;
    if ((gates & MeasurementNotRunning) && MeasurementBusy()) return ERR_MEASUREMENT_BUSY;
    return RESULT_OK;
}

// Both parts are needed: a slot index with serial number 0 does not count as a selected
// instrument.
bool InstrumentController::InstrumentSelected() const {
    return m_list.Current() != -1 && m_list.CurrentSerial() != 0;
}

// The version is read only to see whether the instrument replies; the number is dropped and the
// command's result is the answer.
int InstrumentController::AnswerCheck() {
    std::int32_t version = 0;
    return InstrumentCommands(*Device(true)).Gvn(version);
}

// Takes no lock, because SetInstrumentCondition calls it with m_listLock held and std::mutex is
// not recursive. Whatever code the list gives on failure, the caller sees ERR_INSTRUMENT_INDEX.
int InstrumentController::CurrentProperty(InstrumentProperty& property) const {
    return m_list.Property(static_cast<unsigned>(m_list.Current()), &property) == RESULT_OK
               ? RESULT_OK
               : ERR_INSTRUMENT_INDEX;
}

void InstrumentController::LoadGainTable() {
    m_condition.ApplyGainTable(m_calibration->GainTablePath(m_condition.Condition().lens));
}

// The sender adds nothing but a reference to the communicator, so one is made for each use. Both
// callers run LoadGainTable first, so that the row sent already carries the gains for the stored
// lens.
int InstrumentController::ApplyExposureRow() {
    DeviceCommunicator* device = Device(true);
    InstrumentCommands commands(*device);
    return m_condition.ApplyExposureRow(-1, commands);
}

int InstrumentController::LoadUserDefectMap(const InstrumentProperty*) {
    return m_diagnosis.LoadUserDefectMap();
}

// May close the instrument through the callback, so after an error the connection can be gone. It
// must not lock m_listLock, in the callback either: ConnectInstrument already holds it, and a
// second lock on the same thread would deadlock.
int InstrumentController::FunctionCheck() {
    InstrumentProperty property;
    if (m_list.Property(static_cast<unsigned>(m_list.Current()), &property) != RESULT_OK)
        return ERR_INSTRUMENT_INDEX;
    return InstrumentCommands(*Device(true)).FunctionCheck(property.modelVariant, [this] { m_list.Close(); });
}

// Refused while an instrument is selected. The calibration factor is loaded only on the way from
// disabled to enabled, whereas the exposure table is rebuilt on each successful call.
int InstrumentController::Enable() {
    if (InstrumentSelected()) return ERR_NOT_ENABLED;
    if (!m_enabled.load()) {
        if (m_calibration->LoadCalibrationFactor() != RESULT_OK) {
            m_enabled.store(false);
            return ERR_NOT_ENABLED;
        }
        m_enabled.store(true);
    }
    m_condition.RebuildExposureTable();
    return RESULT_OK;
}

int InstrumentController::Disable() {
    // An installation ends with the library: its re-check would meet the next enable.
    m_install.Cancel();
    // Waiting here holds no lock, so the installation's re-check can take m_listLock and finish.
    m_install.Wait();
    m_condition.ResetToDefaults();
    // Has to come before the flag is cleared, because DisConnectInstrument returns ERR_NOT_ENABLED
    // at once on a disabled library and would leave the engines and the list untouched.
    DisConnectInstrument();
    m_enabled.store(false);
    return RESULT_OK;
}

int InstrumentController::SetNotifiedParty(platform::WindowHandle window) {
    if (int r = Gates(LibraryEnabled | DiagnosisNotRunning | FinderNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    // The engines share this notifier, so the window changes only after the gates have found none
    // of them running.
    m_notifier.SetWindow(window);
    return RESULT_OK;
}

int InstrumentController::SetCalibrationFolderPath(const char* folder) {
    if (int r = Gates(PointerGiven | LibraryEnabled | DiagnosisNotRunning | FinderNotRunning |
                          MeasurementNotRunning,
                      folder);
        r != RESULT_OK)
        return r;
    // The folder belongs to the manager that the installation's re-check also uses.
    std::lock_guard guard(m_listLock);
    return m_calibration->SetCalibrationFolder(folder);
}

// Checks the arguments before the library state, so a bad folder is reported even on a disabled
// library. The copying is left to m_install; this call only settles source and destination and
// starts it.
int InstrumentController::InstallCalibrationData(int instrumentIndex, const char* sourceFolder,
                                                 int* fileCount) {
    // The count is written through, so a null one is refused like the folder.
    if (sourceFolder == nullptr || fileCount == nullptr) return ERR_INVALID_ARGUMENT;
    const std::filesystem::path source = PathArgument(sourceFolder);
    if (!FolderExists(source)) return ERR_PATH;
    if (int r = Gates(LibraryEnabled | DiagnosisNotRunning | FinderNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    // A second call during an installation succeeds without starting anything, and its arguments
    // are not used.
    if (m_install.Running()) return RESULT_OK;
    InstrumentProperty property;
    std::unique_lock guard(m_listLock);
    if (m_list.Property(static_cast<unsigned>(instrumentIndex), &property) != RESULT_OK)
        return ERR_INSTRUMENT_INDEX;
    const std::string serial = std::to_string(property.serialNumber);
    // A whole number of the path, so that a delivery for another instrument whose number merely
    // contains this one is refused.
    if (!CalibrationInstall::NamesInstrument(source.string(), serial)) return ERR_PATH;
    // Each instrument has its own folder named by serial number: number 1234 is installed into the
    // subfolder 1234 of the calibration folder.
    const std::filesystem::path destination =
        std::filesystem::path(m_calibration->GetCalibrationFolder()) / serial;
    // Only local copies are needed from here on, so the list is free during the file work and for
    // the installation's own re-check.
    guard.unlock();
    std::error_code ec;
    // The outcome is judged by the next line instead of the error code, so a folder that already
    // exists is accepted and a plain file of that name gives ERR_PATH.
    std::filesystem::create_directories(destination, ec);
    if (!std::filesystem::is_directory(destination, ec)) return ERR_PATH;
    return m_install.Start(fileCount, instrumentIndex, source, destination);
}

int InstrumentController::GetInstallCount(int* copied) {
    if (int r = Gates(PointerGiven | LibraryEnabled, copied); r != RESULT_OK) return r;
    *copied = m_install.CopyCount();
    return RESULT_OK;
}

// Only asks the installation to end and returns without waiting for it, unlike Disable and
// DisConnectInstrument.
int InstrumentController::CalibInstallCancel() {
    if (int r = Gates(LibraryEnabled); r != RESULT_OK) return r;
    m_install.Cancel();
    return RESULT_OK;
}

// Has two uses. With a slot already selected, it only confirms that the same index is meant, that
// no engine is busy and that the instrument still replies; nothing is set up again. Otherwise it
// selects the slot and prepares the instrument step by step, returning the first failure.
int InstrumentController::ConnectInstrument(int index) {
    if (!m_enabled.load()) return ERR_NOT_ENABLED;
    std::lock_guard guard(m_listLock);
    if (m_list.Current() != -1) {
        // -1 names no instrument, as for a first connection.
        if (index == -1) return ERR_INSTRUMENT_INDEX;
        if (index != m_list.Current()) return ERR_NO_INSTRUMENT;
        if (m_engines.diagnosisRunning.load() || m_engines.finderRunning.load() || MeasurementBusy())
            return ERR_NO_INSTRUMENT;
        return AnswerCheck() == RESULT_OK ? RESULT_OK : ERR_NO_INSTRUMENT;
    }
    // An index of -1 becomes 4294967295 here, so SlotCheck receives it as a very large slot number
    // rather than a negative one.
    const auto slot = static_cast<unsigned>(index);
    if (int r = m_list.SlotCheck(slot); r != RESULT_OK) return r;
    if (int r = m_list.Select(slot); r != RESULT_OK) return r;
    // Follows Select because it looks up the property of the current slot, not of the index passed
    // in.
    if (int r = FunctionCheck(); r != RESULT_OK) return r;
    if (int r = InstrumentCommands(*Device(true)).ResetPair(); r != RESULT_OK) return r;
    InstrumentProperty property;
    if (int r = m_list.Property(slot, &property); r != RESULT_OK) return r;
    m_condition.SetModelVariant(static_cast<std::uint16_t>(property.modelVariant));
    // The gains go into the exposure rows before the next step sends a row to the instrument.
    LoadGainTable();
    if (int r = ApplyExposureRow(); r != RESULT_OK) return r;
    return LoadUserDefectMap(&property);
}

// Has no gates, so DisConnectInstrument can use it in any state; the exported StopDiagnosis
// refuses while the finder or a measurement runs. The two methods below serve the same purpose for
// their engines.
void InstrumentController::StopDiagnosisAndWait() {
    m_diagnosis.StopDiagnosis();
}

void InstrumentController::StopFinderAndWait() {
    m_finder.StopFinder();
}

void InstrumentController::StopMeasurementAndWait() {
    m_measurement.StopMeasurement();
}

// The exposure check runs a measurement of its own and counts as one throughout.
bool InstrumentController::MeasurementBusy() const {
    return m_engines.measurementRunning.load() || m_measurement.CheckRunning();
}

int InstrumentController::DisConnectInstrument() {
    if (!m_enabled.load()) return ERR_NOT_ENABLED;
    StopDiagnosisAndWait();
    if (m_engines.finderRunning.load()) StopFinderAndWait();
    m_finder.StopDarkCount(); // a build on another caller's thread
    StopMeasurementAndWait();
    // The states are reset only after the engines have stopped, so that a worker on its way out
    // cannot overwrite them.
    m_engines.measurementState.store(MeasurementIdle);
    m_engines.diagnosisState.store(DiagnosisIdle);
    // Marks the dark count as due for renewal, which GetIsRefreshDarkCount then reports as 1.
    m_condition.SetRefreshDarkCount(true);
    m_engines.finderFrameReady.store(false);
    // The installation's re-check selects instruments in the manager that the closing resets.
    m_install.Cancel();
    m_install.Wait();
    // Taken only after the wait: the installation's re-check needs this lock, and holding it while
    // waiting would block both threads for good.
    std::lock_guard guard(m_listLock);
    return m_list.Close();
}

// Answers with the serial number of the current instrument, not with 1, and with 0 when none is
// selected. A failed gate's code comes back through the same value.
int InstrumentController::IsConnectInstrument() {
    if (int r = Gates(LibraryEnabled); r != RESULT_OK) return r;
    return m_list.Current() == -1 ? 0 : m_list.CurrentSerial();
}

int InstrumentController::GetInstrumentCount() {
    if (int r = Gates(LibraryEnabled); r != RESULT_OK) return r;
    std::lock_guard guard(m_listLock);
    return m_list.Count();
}

int InstrumentController::GetInstrumentProperty(unsigned index, InstrumentProperty* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled, out); r != RESULT_OK) return r;
    std::lock_guard guard(m_listLock);
    return m_list.Property(index, out);
}

// Does not cancel a running installation but waits for it to end, so the call can last as long as
// the remaining copying. It is refused while an instrument is selected, because the list that the
// selection points into is replaced.
int InstrumentController::UpdateInstrumentStatus() {
    if (int r = Gates(LibraryEnabled); r != RESULT_OK) return r;
    if (InstrumentSelected()) return ERR_NO_INSTRUMENT;
    // The list the installation re-checks is rebuilt: the re-check goes first.
    m_install.Wait();
    std::lock_guard guard(m_listLock);
    return m_list.Enumerate();
}

// Leaves out the finder gate on purpose: a running finder is stopped, the new condition is
// applied, and the finder is started again. The lens is checked against the instrument's property
// before the stored condition changes.
int InstrumentController::SetInstrumentCondition(const InstrumentCondition* condition) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          MeasurementNotRunning,
                      condition);
        r != RESULT_OK)
        return r;
    // Read before ApplyCondition replaces the stored condition; it decides below whether the
    // defect map has to be loaded again.
    const std::uint16_t previousLens = m_condition.Condition().lens;
    const bool finderWasRunning = m_engines.finderRunning.load();
    if (finderWasRunning) StopFinderAndWait();
    InstrumentProperty property;
    {
        std::lock_guard guard(m_listLock);
        if (int r = CurrentProperty(property); r != RESULT_OK) return r;
    }
    if (int r = ConditionRecord::CheckLensAvailable(property, *condition); r != RESULT_OK) return r;
    if (int r = m_condition.ApplyCondition(*condition); r != RESULT_OK) return r;
    LoadGainTable();
    if (int r = ApplyExposureRow(); r != RESULT_OK) return r;
    int result = RESULT_OK;
    if (m_condition.Condition().lens != previousLens) result = LoadUserDefectMap(nullptr);
    // The finder resumes even if the defect map failed to load. The value returned is the map's
    // result, not that of the restart.
    if (finderWasRunning) StartFinder();
    return result;
}

int InstrumentController::GetInstrumentCondition(InstrumentCondition* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    std::memcpy(out, &m_condition.Condition(), sizeof *out);
    return RESULT_OK;
}

int InstrumentController::CheckExposure(int* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          FinderNotRunning | MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    // Looks at the stored condition: only exposure mode 0 can be checked, and other modes are
    // refused before the engine is involved.
    if (m_condition.Condition().exposureMode != 0) return ERR_INVALID_ARGUMENT;
    return m_measurement.CheckExposure(out);
}

// Has no measurement gate, so a repeated start during a measurement or exposure check returns
// RESULT_OK and starts nothing. The instrument must reply and pass the function check before the
// engine starts.
int InstrumentController::DoMeasurement() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | FinderNotRunning);
        r != RESULT_OK)
        return r;
    if (MeasurementBusy()) return RESULT_OK;
    if (int r = AnswerCheck(); r != RESULT_OK) return r;
    if (int r = FunctionCheck(); r != RESULT_OK) return r;
    return m_measurement.StartMeasurement();
}

int InstrumentController::PollingMeasurement() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | FinderNotRunning);
        r != RESULT_OK)
        return r;
    return m_measurement.PollMeasurement();
}

int InstrumentController::StopMeasurement() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | FinderNotRunning);
        r != RESULT_OK)
        return r;
    StopMeasurementAndWait();
    return RESULT_OK;
}

// Has no busy gate, so a call during a measurement reaches the engine, which decides the answer.
int InstrumentController::GetXYZData(float* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen, out); r != RESULT_OK) return r;
    return m_measurement.GetXyzData(out);
}

// Needs neither an enabled library nor a connected instrument, so a stored file can be loaded
// without a device.
int InstrumentController::LoadDataFile(const char* path) {
    // The running measurement's threads write the same result block.
    if (MeasurementBusy()) return ERR_MEASUREMENT_BUSY;
    return m_measurement.LoadDataFile(path);
}

PollingStatus* InstrumentController::GetPollingStatus() {
    return m_notifier.Poll();
}

int InstrumentController::DiagnosisInstrument() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | FinderNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    if (m_engines.diagnosisRunning.load()) return RESULT_OK;
    if (int r = AnswerCheck(); r != RESULT_OK) return r;
    if (int r = FunctionCheck(); r != RESULT_OK) return r;
    return m_diagnosis.StartDiagnosis();
}

int InstrumentController::PollingDiagnosis() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | FinderNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    // The running flag outranks the state: after a stop request the caller sees POLL_DIAGNOSING
    // while the flag is set, and POLL_STOPPED once it is clear.
    if (m_engines.diagnosisRunning.load()) return POLL_DIAGNOSING;
    switch (const int state = m_engines.diagnosisState.load()) {
    case DiagnosisIdle:
    case DiagnosisFinished:
        return RESULT_OK;
    case DiagnosisRunning:
        return POLL_DIAGNOSING;
    case DiagnosisStopRequested:
        return POLL_STOPPED;
    default:
        // A state that is none of the named ones is passed to the caller as it stands.
        return state;
    }
}

int InstrumentController::StopDiagnosis() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | FinderNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    StopDiagnosisAndWait();
    return RESULT_OK;
}

int InstrumentController::GetDiagnosisInformation(DiagnosisInformation* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          FinderNotRunning | MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    return m_diagnosis.GetDiagnosisInformation(*out);
}

int InstrumentController::CreateDarkCountTable() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    // With the finder running, the call succeeds without building a table.
    if (m_engines.finderRunning.load()) return RESULT_OK;
    return m_finder.BuildDarkCountTable();
}

int InstrumentController::GetIsRefreshDarkCount() {
    return m_condition.RefreshDarkCount() ? 1 : 0;
}

// Also called by SetInstrumentCondition and GetFinderImage, whose own gates are then checked a
// second time here. Starting a running finder is not an error. Only the reply is probed; there is
// no function check as for a measurement or diagnosis.
int InstrumentController::StartFinder() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    if (m_engines.finderRunning.load()) return RESULT_OK;
    if (int r = AnswerCheck(); r != RESULT_OK) return r;
    return m_finder.StartFinder();
}

int InstrumentController::StopFinder() {
    if (int r = Gates(LibraryEnabled | InstrumentOpen | DiagnosisNotRunning | MeasurementNotRunning);
        r != RESULT_OK)
        return r;
    StopFinderAndWait();
    return RESULT_OK;
}

// With the finder running, the current frame is copied at once. Otherwise the finder is started
// for a single frame and stopped again, and the calling thread is blocked meanwhile.
int InstrumentController::GetFinderImage(std::uint16_t* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    if (!m_engines.finderRunning.load()) {
        // Cleared before the start, or a flag left from an earlier run would end the wait below
        // before a new frame has arrived.
        m_engines.finderFrameReady.store(false);
        if (int r = StartFinder(); r != RESULT_OK) return r;
        // Also watches the running flag, since a finder thread that ends early would never set the
        // frame flag.
        while (!m_engines.finderFrameReady.load() && m_engines.finderRunning.load())
            SleepOneMs();
        // The frame flag is tested again because the loop ends for either reason; a finder that
        // delivered its frame and then ended still counts as success.
        if (!m_engines.finderFrameReady.load()) {
            StopFinderAndWait(); // joins the thread that ended
            return m_finder.FinderResult();
        }
        // The finder is stopped before the copy, so the frame taken below no longer changes.
        StopFinderAndWait();
        m_engines.finderFrameReady.store(false);
    }
    m_finder.CopyFrame(out);
    return RESULT_OK;
}

int InstrumentController::GetMaintenanceInformation(int* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          FinderNotRunning | MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    InstrumentProperty property;
    if (int r = CurrentProperty(property); r != RESULT_OK) return r;
    // The same sender object serves as the periodic calibration command interface, so the counters
    // are read through its locked exchanges.
    InstrumentCommands commands(*Device(true));
    return PeriodicCalibration::ReadMaintenanceCounters(property, out, commands);
}

int InstrumentController::CheckPeriodicalCalibration(PeriodicCalibrationInfo* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          FinderNotRunning | MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    InstrumentProperty property;
    if (int r = CurrentProperty(property); r != RESULT_OK) return r;
    InstrumentCommands commands(*Device(true));
    return PeriodicCalibration().CheckPeriodicCalibration(property, *out, commands);
}

// The flag bits differ from the Gate values: 1 is the finder, 2 the measurement and 4 the
// diagnosis. Diagnosis is tested first, then finder, then measurement, so flags 7 with finder and
// measurement both running gives ERR_FINDER_BUSY.
int InstrumentController::CheckControlCondition(int flags, int checkConnected) {
    // Only the low byte counts: 0x100 skips the enabled and connected checks, while 0x101 makes
    // them.
    if ((checkConnected & 0xFF) != 0) {
        if (int r = Gates(LibraryEnabled | InstrumentOpen); r != RESULT_OK) return r;
    }
    if ((flags & 4) && m_engines.diagnosisRunning.load()) return ERR_DIAGNOSIS_BUSY;
    if ((flags & 1) && m_engines.finderRunning.load()) return ERR_FINDER_BUSY;
    if ((flags & 2) && MeasurementBusy()) return ERR_MEASUREMENT_BUSY;
    return RESULT_OK;
}

int InstrumentController::GetDiagnosisDate(DiagnosisDate* out) {
    if (int r = Gates(PointerGiven | LibraryEnabled | InstrumentOpen | DiagnosisNotRunning |
                          MeasurementNotRunning,
                      out);
        r != RESULT_OK)
        return r;
    // Works from the calibration manager's file prefix and gets no command sender, so the finder
    // may keep running.
    return PeriodicCalibration::ReadDiagnosisDate(m_calibration->GetFilePrefix(), *out);
}

} // namespace zy
