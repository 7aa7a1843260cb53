#pragma once

#include "shared/InstrumentCondition.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zy {

class DataManager;
class FrameMediator;
struct ProjectSettings;

// The model side of a finished measurement: the XYZ data fetched from the library, the colour-gamut
// calibration, the new data file created, saved and listed, the recorded exposure and the "$N"
// counter. A failure creates nothing and leaves the counter alone; the dialog shows its message.
class MeasurementFinish {
public:
    static constexpr std::size_t kXyzValues = 3u * 980u * 980u; // 11,524,800 bytes

    // The library calls it needs (the program binds the SDK and the gamut engine, tests a script).
    struct Calls {
        std::function<int(float* xyz)> getAreaBaseData;
        // Empty: no gamut engine; a gamut-list measurement then fails instead of landing uncalibrated.
        std::function<int(float* xyz)> applyGamutCalibration;
        std::function<int(InstrumentCondition* out)> getInstrumentCondition;
    };

    enum class Failure { None, Fetch, Gamut, Create };
    struct Result {
        Failure failure = Failure::None;
        int code = 1;   // the library's code of a fetch or gamut failure
        int index = -1; // catalog row of the new data
        bool counterStepped = false;
    };

    // Each step's wall time of the last run, for the benchmark.
    struct Timings {
        double fetchMs = 0, rescanMs = 0, createMs = 0, refreshMs = 0;
    };

    MeasurementFinish(Calls calls, ProjectSettings& settings, DataManager& data, FrameMediator& frame);

    // keptCondition: the instrument object's current condition, refreshed from the library (may be
    // null). gamutFlag: the user calibration was a colour-gamut list.
    Result Run(const std::string& dataPath, const std::u16string& dataName, bool gamutFlag,
               InstrumentCondition* keptCondition);

    const Timings& LastTimings() const { return m_timings; }

    // The project's data settings for the new data, image correction off where it cannot apply.
    static std::int16_t ImageCorrectionFor(std::int16_t requested, int lens, int focusIndex);

private:
    Calls m_calls;
    ProjectSettings& m_settings;
    DataManager& m_data;
    FrameMediator& m_frame;
    std::vector<float> m_xyz;
    Timings m_timings;
};

} // namespace zy
