/*
 * Turns a finished measurement into a data entry: it fetches the values, applies the gamut
 * calibration if asked, rescans the folder, creates the entry, refreshes the panes and advances
 * the name counter. The first failure is kept in the result and skips the steps that depend on it.
 * Run works directly on the project's measure condition, so the exposure and calibration it
 * records there outlast the call. Each stage's duration goes to m_timings.
 */
#include "app/measure/MeasurementFinish.h"

#include "app/core/DataManager.h"
#include "app/core/FrameMediator.h"
#include "app/core/ProjectSettings.h"
#include "app/core/SettingManager.h"
#include "app/measure/MeasurementProgressModel.h"
#include "shared/archive/ArchiveTextCodec.h"

#include <chrono>

namespace zy {

namespace {

class Stopwatch {
public:
    // Each lap restarts the watch, so successive laps measure adjoining stretches; the steady
    // clock is immune to changes of the system time.
    double Lap() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - m_start).count();
        m_start = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace

MeasurementFinish::MeasurementFinish(Calls calls, ProjectSettings& settings, DataManager& data,
                                     FrameMediator& frame)
    : m_calls(std::move(calls)), m_settings(settings), m_data(data), m_frame(frame) {}

std::int16_t MeasurementFinish::ImageCorrectionFor(std::int16_t requested, int lens, int focusIndex) {
    // Where the correction is not allowed for this lens and focus, the data is recorded with 0.
    return MeasurementProgressModel::ImageCorrectionAllowed(lens, focusIndex) ? requested : std::int16_t(0);
}

MeasurementFinish::Result MeasurementFinish::Run(const std::string& dataPath, const std::u16string& dataName,
                                                 bool gamutFlag, InstrumentCondition* keptCondition) {
    Result result;
    m_timings = {};
    MeasureCondition& condition = m_settings.measureCondition;
    Stopwatch watch;
    // one buffer kept between measurements: the fetch writes every value
    m_xyz.resize(kXyzValues);
    // A call that is not set yields 0, which like every value but 1 counts as a failed fetch.
    result.code = m_calls.getAreaBaseData ? m_calls.getAreaBaseData(m_xyz.data()) : 0;
    m_timings.fetchMs = watch.Lap();
    if (result.code != 1) {
        result.failure = Failure::Fetch;
    } else if (gamutFlag) {
        // The calibration changes the buffer in place, ahead of the entry's creation. Its time
        // falls into the rescan lap.
        result.code = m_calls.applyGamutCalibration ? m_calls.applyGamutCalibration(m_xyz.data()) : -1600;
        if (result.code != 1) result.failure = Failure::Gamut;
    }
    if (result.failure == Failure::None) {
        {
            // The rescan, the new entry and the panes' refresh each ask for the list and panes:
            // they are shown once, when the hold ends.
            DataRefreshHold hold(&m_frame);
            m_frame.RescanDataFolder();
            m_timings.rescanMs = watch.Lap();

            // A copy, so that a correction forced to 0 applies to this entry and not to the
            // project's display settings.
            DataSettingsRecord settings = m_settings.display.dataSettings;
            settings.imageCorrection =
                ImageCorrectionFor(settings.imageCorrection, condition.lens, condition.focusIndex);

            InstrumentCondition current{};
            if (m_calls.getInstrumentCondition && m_calls.getInstrumentCondition(&current) == 1) {
                // an automatically determined exposure is recorded with the data
                if (keptCondition) *keptCondition = current;
                condition.exposureRow = current.exposureRow;
            }
            // Needed before the creation, which receives this condition; the assignment at the end
            // covers the failed runs.
            if (gamutFlag) condition.userCalibration = 1;

            result.index = m_data.CreateMeasurementData(m_xyz.data(), dataName, dataPath, &settings,
                                                        &condition, &m_settings.evaluationCondition);
            m_timings.createMs = watch.Lap();
            if (result.index < 0) {
                result.failure = Failure::Create;
            } else {
                m_frame.RefreshDataPanes(result.index);
                auto& page = m_settings.display.measurementPage;
                // Reached only once the entry exists, so a failed measurement does not use up a
                // number.
                if (MeasurementProgressModel::AdvanceCounter(ArchiveTextCodec::ToUtf8(page.dataNamePattern),
                                                             page.dataNameCounter)) {
                    result.counterStepped = true;
                    MarkSettingsModified(&m_settings);
                }
            }
        }
        // Taken after the hold's scope has closed, so the deferred display is included.
        m_timings.refreshMs = watch.Lap();
    }
    // the gamut list stays chosen however the measurement ended
    if (gamutFlag) condition.userCalibration = 1;
    return result;
}

} // namespace zy
